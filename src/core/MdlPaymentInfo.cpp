/*
 * Builds the text that tells how a bill was paid and shows it in a message box. GetPaymentInfo
 * works from a bill's own flag and its unvoided receipts; PaidInFullText takes the bill number,
 * flag and amount columns from its caller. Both read TCReceipt through the shared gcnDatabase and
 * report a single receipt, the last by RecNum among those they accept. ShowPaymentInfoText also
 * leaves the text in the global gvPaymentInfo.
 */
#include "MdlPaymentInfo.h"

#include "Database.h"
#include "Globals.h"

#include "forms/Forms.h"

#include "vb/Runtime.h"

// Seven groups of three: a base column followed by its "D" and "P" columns. ReceiptAmount adds up
// all of them, so a column added here changes the amounts shown. The list is built on the first
// call and the reference stays valid afterwards.
const std::vector<const char *> &CountyAmountColumns()
{
    static const std::vector<const char *> columns = {
        "County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face", "PC2Face", "Twp", "DTwp",
        "PTwp",   "S1Face",  "DS1Face", "PS1Face", "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"};
    return columns;
}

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

// The money applied to the bill: face plus the period's difference; overage and
// refund are not part of it.
vb::Currency ReceiptAmount(const db::Recordset &rs)
{
    vb::Currency sum;
    for (const char *column : CountyAmountColumns())
        sum += rs[column].money();
    return sum;
}

std::string DateCredited(const vb::Variant &rdate)
{
    // Without a date the "Date Credited" label is still written, with nothing after it.
    if (rdate.isNull() || rdate.isEmpty())
        return "";
    return vb::Format(rdate, "mm/dd/yyyy");
}

} // namespace

std::string GetPaymentInfo(db::Recordset &rsBill)
{
    vb::Currency totalPaid;
    std::string text;
    const std::string payFlag = rsBill["PayFlag"].text();

    // An exonerated bill needs no receipt: none is read, and totalPaid stays zero for the last
    // line.
    if (payFlag == "X") {
        text = std::string("This bill has been exonerated.") + kLineEnd + kLineEnd;
    } else {
        const Heading *heading = nullptr;
        for (const Heading &h : kHeadings)
            if (payFlag == h.flag)
                heading = &h;
        // A flag that is neither "X" nor in kHeadings, a blank one included, ends here with an
        // empty text, which ShowPaymentInfoText reports as no payments made.
        if (!heading)
            return "";

        db::Recordset rsReceipt;
        // The left join with the null test keeps only receipts that have no row in TCVoidReceipt.
        // The loop below relies on the order by RecNum to end on the latest one.
        rsReceipt.Open("Select TCReceipt.* from TCReceipt Left Join TCVoidReceipt "
                       "On TCReceipt.RecNum = TCVoidReceipt.RecNum "
                       "Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null "
                       "Order By TCReceipt.RecNum",
                       gcnDatabase, {rsBill["BillNo"].text()});
        bool found = false;
        vb::Variant payor, recnum, checknum, rdate;
        vb::Currency amount;
        // Each accepted receipt overwrites the one before, so the values left are those of the
        // highest RecNum with a flag. With receipt 10 flagged "F" and receipt 12 blank, receipt 10
        // is told.
        for (; !rsReceipt.Eof(); rsReceipt.MoveNext()) {
            if (vb::Trim(rsReceipt["PayFlag"].text()).empty())
                continue;
            found = true;
            payor = rsReceipt["Payor"];
            recnum = rsReceipt["RecNum"];
            checknum = rsReceipt["CheckNum"];
            rdate = rsReceipt["RDate"];
            amount = ReceiptAmount(rsReceipt);
        }
        rsReceipt.Close();
        if (!found)
            return "";

        text = std::string(heading->text) + kLineEnd;
        text += "          Paid By: " + payor.text() + kLineEnd;
        text += "          Receipt #: " + recnum.text() + " - Check #: " + checknum.text() + kLineEnd;
        text += "          Date Credited: " + DateCredited(rdate) + " - Amount Paid: " + vb::Format(amount, kMoney) +
                kLineEnd + kLineEnd;
        // Adds the one receipt shown, so the total equals its "Amount Paid" and is not a sum over
        // the bill's receipts.
        totalPaid += amount;
    }

    return text + "TOTAL PAID: " + vb::Format(totalPaid, kMoney);
}

// Unlike GetPaymentInfo, this always returns a text: without receipts the names are blank and the
// amount is zero. It does not skip receipts with a blank flag, and without liveOnly it counts
// voided ones too. A payFlag other than "D" or "F" reads as "Penalty", so the caller must know
// that the bill is paid in full.
std::string PaidInFullText(const std::string &billNo, const std::string &payFlag,
                           const std::vector<const char *> &amountColumns, bool liveOnly)
{
    db::Recordset receipts;
    if (liveOnly)
        receipts.Open("Select TCReceipt.* from TCReceipt Left Join TCVoidReceipt "
                      "On TCReceipt.RecNum = TCVoidReceipt.RecNum "
                      "Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null "
                      "Order By TCReceipt.BillNo, TCReceipt.RecNum",
                      gcnDatabase, {billNo});
    else
        receipts.Open("Select * from TCReceipt where BillNo = ? order by BillNo, RecNum", gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency paid;
    // Keeps MoveLast and the column reads away from an empty result. Both queries sort by RecNum,
    // so the last row is the latest receipt.
    if (!receipts.Eof()) {
        receipts.MoveLast();
        payor = receipts["Payor"].text();
        recNum = receipts["RecNum"].text();
        checkNum = receipts["CheckNum"].text();
        // What the receipt applied to the bill: faces and period differences,
        // not the overage or the refund.
        for (const char *column : amountColumns)
            paid += receipts[column].money();
    }
    receipts.Close();
    const char *period = payFlag == "D" ? "Discount" : payFlag == "F" ? "Face" : "Penalty";
    return std::string("Bill Paid In Full at ") + period + " by " + payor + " - Receipt # " + recNum + " - Check # " +
           checkNum + "\n\r\n\r" + " Amount Paid " + vb::Format(paid, kMoney);
}

// The global is set before either box opens, and a blank text is stored as well, replacing that of
// the bill shown before.
void ShowPaymentInfoText(const std::string &text)
{
    gvPaymentInfo = vb::Variant(text);
    if (!vb::Trim(text).empty())
        forms::MsgBox(text, forms::vbOKOnly, "Payment Information");
    else
        forms::MsgBox("There have been no payments made on this account", forms::vbOKOnly | forms::vbInformation,
                      "Payment Information");
}
