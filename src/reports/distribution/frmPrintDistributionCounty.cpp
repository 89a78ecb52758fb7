#include "frmPrintDistributionCounty.h"

#include "Database.h"

#include "vb/Error.h"

frmPrintDistributionCounty::frmPrintDistributionCounty()
    : DistributionReportForm("frmPrintDistributionCounty", "Print County Distribution Report")
{
}

void frmPrintDistributionCounty::ReadBodyNames()
{
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    mstrMunicipalKind = mstrBoroTwp.str();

    mrsMillfile = db::Recordset();
    mrsMillfile.Open("Select * from Millfile where District='00' and Ward='0'", gcnDatabase);
    // Its tax year names the distribution: without it no row could be selected.
    if (mrsMillfile.Eof())
        throw vb::Error(vb::ErrorNumber::Database, "The county-wide Millfile row (District 00, Ward 0) is not on file.");
    mstrS1TaxName = mrsMillfile["S1TaxName"].text();

    mrsSpectax = db::Recordset();
    mrsSpectax.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    mstrSpecName = mrsSpectax.Eof() ? std::string("Spec. 1") : mrsSpectax["Desc1"].text();
}

std::string frmPrintDistributionCounty::TaxYearOfRun() const { return mrsMillfile["TaxYear"].text(); }

reports::DistributionLayout frmPrintDistributionCounty::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = "County";
    layout.receiptHeadCentre = 4330;
    layout.numberHeadCentre = 4330;
    layout.nameHeadEdge = 7100;
    layout.receiptX = 3800;
    layout.voidReceiptX = 3300;
    layout.nameX = 5600;
    layout.voidNameX = 4800;
    layout.shortenName = true; // a long name stops short of the first face
    layout.billTextWidth = 8;
    layout.groups = {
        {"County", "County", "DCounty", "PCounty", 6000, 5000},
        {mstrS1TaxName.str(), "C1Face", "DC1Face", "PC1Face", 4000, 3000},
        {mstrSpecName.str(), "C2Face", "DC2Face", "PC2Face", 2000, 1000},
    };
    return layout;
}
