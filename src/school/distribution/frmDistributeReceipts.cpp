/*
 * Hands the inherited batch close its column names, split into those before and those after the
 * distribution number, and a window size.
 */
#include "school/distribution/frmDistributeReceipts.h"

#include "ledger/TaxingBodies.h"

using distribution::frmDistributeReceipts;

namespace school {

std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    std::vector<std::string> c = {"Control", "BillNo", "AdjNo", "Recnum", "Name", "Map"};
    // The levy amounts come from the ledger's shared list, so a change there reaches this copy
    // too.
    c.insert(c.end(), ledger::kSchoolReceiptAmounts.begin(), ledger::kSchoolReceiptAmounts.end());
    c.insert(c.end(), {"Overage", "PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"});
    return c;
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
