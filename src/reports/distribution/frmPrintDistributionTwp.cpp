#include "frmPrintDistributionTwp.h"

#include "Database.h"

#include "vb/Runtime.h"

frmPrintDistributionTwp::frmPrintDistributionTwp()
    : DistributionReportForm("frmPrintDistributionTwp", "Print Twp/Boro Distribution Report")
{
}

void frmPrintDistributionTwp::ReadBodyNames()
{
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    mstrMunicipalKind = mstrBoroTwp.str();

    mrsSpectax = db::Recordset();
    mrsSpectax.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase,
                    {District(), Ward()});
    for (int entry = 1; entry <= 3; ++entry)
        mstrSpecNames[entry] = "Spec. " + vb::Format(vb::Variant(entry), "#");
    // A fifth row and beyond has no column and no entry: it is left unread.
    for (std::size_t n = 1; !mrsSpectax.Eof() && n < mstrSpecNames.size(); mrsSpectax.MoveNext(), ++n)
        mstrSpecNames[n] = mrsSpectax["Desc1"].text();
}

std::string frmPrintDistributionTwp::TaxYearOfRun() const { return mstrInstallationTaxYear.str(); }

reports::DistributionLayout frmPrintDistributionTwp::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = vb::Trim(mstrMunicipalKind.str());
    layout.receiptHeadCentre = 4130;
    layout.numberHeadCentre = 4130;
    layout.nameHeadEdge = 6400;
    layout.receiptX = layout.voidReceiptX = 3600;
    layout.nameX = layout.voidNameX = 4900;
    layout.shortenName = true;
    layout.billTextWidth = 11;
    layout.groups = {
        {layout.bodyTitle, "Twp", "DTwp", "PTwp", 7200, 6300},
        {mstrSpecNames[1].str(), "S1Face", "DS1Face", "PS1Face", 5400, 4500},
        {mstrSpecNames[2].str(), "S2Face", "DS2Face", "PS2Face", 3600, 2700},
        {mstrSpecNames[3].str(), "S3Face", "DS3Face", "PS3Face", 1800, 900},
    };
    return layout;
}
