#include "frmPrintDistributionSchool.h"

namespace school {

frmPrintDistributionSchool::frmPrintDistributionSchool()
    : DistributionReportForm("frmPrintDistributionSchool", "Print School Distribution Report")
{
}

// The county report's grid, but for the "Number" under "Receipt", which stands
// 500 twips further left, and the wider bill column.
reports::DistributionLayout frmPrintDistributionSchool::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = "School";
    layout.numberHeadCentre = 3830;
    layout.billTextWidth = 11;
    layout.groups = {
        reports::BodyGroup("School", ledger::kSchoolLevyColumns[0], 6000, 4500, "Face"),
        reports::BodyGroup("School", ledger::kSchoolLevyColumns[1], 3000, 1500, "Debt"),
    };
    return layout;
}

} // namespace school
