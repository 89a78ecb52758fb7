/*
 * Builds the text that tells how a bill was paid, from its pay flag and its receipts that have not
 * been voided. GetPaymentInfo goes through PaymentInfoText, which picks a heading by the flag,
 * finds the receipt to show or hands the receipts to an installment callback, and adds the total.
 * PaidInFullText runs its own query and makes a one-sentence form of the same facts. Both sum a
 * receipt over the amount columns the caller passes, so county and school receipts can share the
 * code.
 */
#include "ledger/MdlPaymentInfo.h"
#include "ledger/AmountSums.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/StoredFlags.h"
#include "ledger/TaxingBodies.h"

#include "vb/Runtime.h"

using core::gcnDatabase;

namespace ledger {

const std::vector<const char *> &CountyAmountColumns()
{
    // Built once from the fixed list and kept for the whole run, so the returned reference stays
    // valid.
    static const std::vector<const char *> columns(ledger::kCountyReceiptAmounts.begin(),
                                                   ledger::kCountyReceiptAmounts.end());
    return columns;
}

const std::vector<const char *> &SchoolAmountColumns()
{
    static const std::vector<const char *> columns(ledger::kSchoolReceiptAmounts.begin(),
                                                   ledger::kSchoolReceiptAmounts.end());
    return columns;
}

bool IsPaidInFull(const std::string &payFlag) { return flag::IsPaidInFull(payFlag); }

namespace {

// Written LF then CR: the message boxes and the stored habits expect this order.
const char *const kLineEnd = "\n\r";
const char *const kMoney = "$###,###,###.00";


struct Heading {
    const char *flag;
    const char *text;
};
const Heading kHeadings[] = {
    {"D", "This bill has been paid in full at DISCOUNT."},
    {"F", "This bill has been paid in full at FACE."},
    {"P", "This bill has been paid in full at PENALTY."},
};

std::string DateCredited(const vb::Variant &rdate)
{
    if (rdate.isNull() || rdate.isEmpty())
        return "";
    return vb::Format(rdate, "mm/dd/yyyy");
}

} // namespace

std::string PaymentInfoBlock(const std::string &heading, const db::Recordset &receipt, vb::Currency amount)
{
    std::string text = heading + kLineEnd;
    text += "          Paid By: " + receipt["Payor"].text() + kLineEnd;
    text += "          Receipt #: " + receipt["RecNum"].text() + " - Check #: " + receipt["CheckNum"].text() + kLineEnd;
    text += "          Date Credited: " + DateCredited(receipt["RDate"]) + " - Amount Paid: " +
            vb::Format(amount, kMoney) + kLineEnd + kLineEnd;
    return text;
}

std::string PaymentInfoText(db::Recordset &rsBill, const std::vector<const char *> &amountColumns,
                            const InstallmentBlocks &installments)
{
    vb::Currency totalPaid;
    const std::string payFlag = flag::Letter(rsBill["PayFlag"]);
    // Answered before any receipt is read, so the total formatted here is still zero.
    if (payFlag == "X")
        return std::string("This bill has been exonerated.") + kLineEnd + kLineEnd + "TOTAL PAID: " +
               vb::Format(totalPaid, kMoney);

    const Heading *heading = nullptr;
    for (const Heading &h : kHeadings)
        if (payFlag == h.flag)
            heading = &h;
    // A flag of "I" goes on only when the caller gave an installment callback; without one it
    // gives empty text, as does an unpaid bill.
    if (!heading && !(installments && payFlag == "I"))
        return "";

    db::Recordset receipts;
    // The outer join leaves TCVoidReceipt.RecNum Null for a receipt with no void row, so the Is
    // Null test keeps just the live ones.
    receipts.Open("Select TCReceipt.* from TCReceipt Left Join TCVoidReceipt "
                  "On TCReceipt.RecNum = TCVoidReceipt.RecNum "
                  "Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null "
                  "Order By TCReceipt.RecNum",
                  gcnDatabase, {rsBill["BillNo"].text()});
    std::string text;
    if (heading) {
        // The live receipt with the highest number that records a payment.
        bool found = false;
        // This pass only learns whether a flagged receipt exists, and ends past the last row. That
        // answer is what lets the backward search below stop: it has no test for the beginning of
        // the set.
        for (; !receipts.Eof(); receipts.MoveNext())
            if (!flag::IsBlank(receipts["PayFlag"]))
                found = true;
        if (found) {
            receipts.MoveLast();
            while (flag::IsBlank(receipts["PayFlag"]))
                receipts.MovePrevious();
            for (const char *column : amountColumns)
                totalPaid += receipts[column].money();
            text = PaymentInfoBlock(heading->text, receipts, totalPaid);
        }
    } else {
        text = installments(receipts, totalPaid);
    }
    receipts.Close();
    // Empty here means a paid flag with no live flagged receipt, or a callback that told nothing,
    // so no total is shown on its own.
    if (text.empty())
        return "";
    return text + "TOTAL PAID: " + vb::Format(totalPaid, kMoney);
}

std::string GetPaymentInfo(db::Recordset &rsBill) { return PaymentInfoText(rsBill, CountyAmountColumns()); }

std::string PaidInFullText(const std::string &billNo, const std::string &payFlag,
                           std::span<const char *const> amountColumns)
{
    // The latest receipt that still stands: a voided one paid nothing.
    db::Recordset receipts;
    receipts.Open("Select TCReceipt.* from TCReceipt Left Join TCVoidReceipt "
                  "On TCReceipt.RecNum = TCVoidReceipt.RecNum "
                  "Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null "
                  "Order By TCReceipt.BillNo, TCReceipt.RecNum",
                  gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency paid;
    if (!receipts.Eof()) {
        // Unlike PaymentInfoText, this takes the last live receipt even when its own PayFlag is
        // blank. With no live receipt the strings stay empty and the amount zero.
        receipts.MoveLast();
        payor = receipts["Payor"].text();
        recNum = receipts["RecNum"].text();
        checkNum = receipts["CheckNum"].text();
        // What the receipt applied to the bill: faces and period differences,
        // not the overage or the refund.
        AddedUp(receipts, "TCReceipt", [&] {
            for (const char *column : amountColumns)
                paid += receipts[column].money();
        });
    }
    receipts.Close();
    const std::string letter = flag::Letter(payFlag);
    // Any letter but D or F reads as Penalty, so the caller has to know already that the bill was
    // paid in full.
    const char *period = letter == "D" ? "Discount" : letter == "F" ? "Face" : "Penalty";
    return std::string("Bill Paid In Full at ") + period + " by " + payor + " - Receipt # " + recNum + " - Check # " +
           checkNum + "\n\r\n\r" + " Amount Paid " + vb::Format(paid, kMoney);
}

} // namespace ledger
