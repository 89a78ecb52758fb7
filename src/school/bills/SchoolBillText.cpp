#include "SchoolBillText.h"

#include "Database.h"
#include "FormSupport.h"

namespace school {

bool IsPaidInFull(const std::string &payFlag) { return payFlag == "D" || payFlag == "F" || payFlag == "P"; }

std::string PaidBillText(const std::string &billNo, const std::string &payFlag)
{
    const char *prefix = payFlag == "D"   ? "Bill Paid In Full at Discount by "
                         : payFlag == "F" ? "Bill Paid In Full at Face by "
                                          : "Bill Paid In Full at Penalty by ";
    db::Recordset receipt;
    receipt.Open("Select * from TCReceipt where BillNo=? order by BillNo, RecNum", gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency applied;
    if (!receipt.Eof()) {
        receipt.MoveLast();
        payor = receipt["Payor"].text();
        recNum = receipt["RecNum"].text();
        checkNum = receipt["CheckNum"].text();
        for (const char *col : {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"})
            applied += receipt.Fields(col).money();
    }
    return std::string(prefix) + payor + " - Receipt # " + recNum + " - Check # " + checkNum + "\n\r\n\r" +
           " Amount Paid " + bills::MoneyText(applied);
}

} // namespace school
