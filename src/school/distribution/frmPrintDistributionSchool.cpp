#include "frmPrintDistributionSchool.h"

namespace school {

frmPrintDistributionSchool::frmPrintDistributionSchool()
    : DistributionReportForm("frmPrintDistributionSchool", "Print School Distribution Report")
{
}

std::string frmPrintDistributionSchool::TaxYearOfRun() const { return mstrInstallationTaxYear.str(); }

// The county report's grid, but for the "Number" under "Receipt", which stands
// 500 twips further left, and the wider bill column.
reports::DistributionLayout frmPrintDistributionSchool::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = "School";
    layout.numberHeadCentre = 3830;
    layout.billTextWidth = 11;
    layout.groups = {
        {"School", "School", "SDiscount", "SPenalty", 6000, 4500, "Face"},
        {"School", "School1", "S1Discount", "S1Penalty", 3000, 1500, "Debt"},
    };
    return layout;
}

} // namespace school
