/*
 * Turns a payment flag and one bill's TCReceipt rows into a single message text; it reads the
 * database once and changes nothing.
 */
#include "PaidBillText.h"

#include "BillAmounts.h"
#include "Database.h"
#include "FormSupport.h"

std::string PaidBillText(const std::string &billNo, const std::string &payFlag, std::span<const char *const> columns)
{
    // Only "D" and "F" are told apart: whatever else comes in, an empty flag included, reads as
    // penalty, so ask only for a bill already known to be paid in full.
    const char *prefix = payFlag == "D"   ? "Bill Paid In Full at Discount by "
                         : payFlag == "F" ? "Bill Paid In Full at Face by "
                                          : "Bill Paid In Full at Penalty by ";
    db::Recordset receipt;
    receipt.Open("Select * from TCReceipt where BillNo=? order by BillNo, RecNum", gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency applied;
    if (!receipt.Eof()) {
        // The order by RecNum makes this the highest receipt; without a receipt the names stay
        // empty and the amount zero.
        receipt.MoveLast();
        payor = receipt["Payor"].text();
        recNum = receipt["RecNum"].text();
        checkNum = receipt["CheckNum"].text();
        if (columns.empty()) {
            for (const bills::BodyColumns &b : bills::kBodyColumns)
                for (const char *col : {b.face, b.discount, b.penalty})
                    applied += receipt.Fields(col).money();
        }
        for (const char *col : columns)
            applied += receipt.Fields(col).money();
    }
    return std::string(prefix) + payor + " - Receipt # " + recNum + " - Check # " + checkNum + "\n\r\n\r" +
           " Amount Paid " + bills::MoneyText(applied);
}
