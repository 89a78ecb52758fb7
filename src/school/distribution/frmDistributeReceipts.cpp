#include "school/distribution/frmDistributeReceipts.h"

namespace school {

std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    return {"Control", "BillNo",    "AdjNo",     "Recnum",  "Name",    "Map",      "School",   "SDiscount", "SPenalty",
            "School1", "S1Discount", "S1Penalty", "Overage", "PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"};
}

std::vector<std::string> frmDistributeReceipts::ColumnsAfterNumber() const
{
    return {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"};
}

std::pair<int, int> frmDistributeReceipts::FormSize() const
{
    return {6350, 2900};
}

} // namespace school
