#include "school/shell/frmDisplayReceiptTotals.h"

#include "ledger/TaxingBodies.h"

namespace school {

// The second levy has no row of its own: it is added into the school rows.
frmDisplayReceiptTotals::frmDisplayReceiptTotals() : DisplayReceiptTotals(7245, 3795, 6120)
{
    const auto &[school, debt] = ledger::kSchoolLevyColumns;
    LayOutRows({
        {"School:", &txtRSchool, &txtVSchool, &txtTSchool, {school.face, debt.face}},
        {"School Discount:", &txtRDSchool, &txtVDSchool, &txtTDSchool, {school.discount, debt.discount}},
        {"School Penalty:", &txtRPSchool, &txtVPSchool, &txtTPSchool, {school.penalty, debt.penalty}},
    });
}

} // namespace school
