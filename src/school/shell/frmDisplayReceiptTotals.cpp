#include "school/shell/frmDisplayReceiptTotals.h"

namespace school {

// The second levy has no row of its own: it is added into the school rows.
frmDisplayReceiptTotals::frmDisplayReceiptTotals() : DisplayReceiptTotals(7245, 3795, 6120)
{
    LayOutRows({
        {"School:", &txtRSchool, &txtVSchool, &txtTSchool, {"School", "School1"}},
        {"School Discount:", &txtRDSchool, &txtVDSchool, &txtTDSchool, {"SDiscount", "S1Discount"}},
        {"School Penalty:", &txtRPSchool, &txtVPSchool, &txtTPSchool, {"SPenalty", "S1Penalty"}},
    });
}

} // namespace school
