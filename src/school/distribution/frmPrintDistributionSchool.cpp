#include "frmPrintDistributionSchool.h"

#include "Globals.h"

namespace school {

frmPrintDistributionSchool::frmPrintDistributionSchool()
    : DistributionReportForm("frmPrintDistributionSchool", "Print School Distribution Report")
{
}

void frmPrintDistributionSchool::ReadBodyNames()
{
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
}

std::string frmPrintDistributionSchool::TaxYearOfRun() const { return mstrInstallationTaxYear.str(); }

reports::DistributionLayout frmPrintDistributionSchool::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = "School";
    layout.receiptHeadCentre = 4330;
    layout.numberHeadCentre = 3830;
    layout.nameHeadEdge = 7100;
    layout.receiptX = 3800;
    layout.voidReceiptX = 3300;
    layout.nameX = 5600;
    layout.voidNameX = 4800;
    layout.shortenName = true; // a long name stops short of the first face
    layout.billTextWidth = 11;
    layout.groups = {
        {"School", "School", "SDiscount", "SPenalty", 6000, 4500, "Face"},
        {"School", "School1", "S1Discount", "S1Penalty", 3000, 1500, "Debt"},
    };
    return layout;
}

} // namespace school
