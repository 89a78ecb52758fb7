#include "SchoolPaymentInfo.h"

#include "Database.h"

#include "vb/Runtime.h"


namespace school {

namespace {

// Written LF then CR: the message boxes and the stored habits expect this order.
const char *const kLineEnd = "\n\r";
const char *const kMoney = "$###,###,###.00";

struct FullHeading {
    const char *flag;
    const char *text;
};
const FullHeading kFullHeadings[] = {
    {"D", "This bill has been paid in full at DISCOUNT."},
    {"F", "This bill has been paid in full at FACE."},
    {"P", "This bill has been paid in full at PENALTY."},
};

const char *const kLevyColumns[] = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"};

struct InstallmentColumns {
    const char *flag, *payment, *penalty;
};
const InstallmentColumns kInstallmentColumns[] = {
    {"Pay1Flag", "Payment1", "PenPayment1"},
    {"Pay2Flag", "Payment2", "PenPayment2"},
    {"Pay3Flag", "Payment3", "PenPayment3"},
};

std::string DateCredited(const vb::Variant &rdate)
{
    if (rdate.isNull() || rdate.isEmpty())
        return "";
    return vb::Format(rdate, "mm/dd/yyyy");
}

std::string Block(const std::string &heading, const db::Recordset &receipt, vb::Currency amount)
{
    std::string text = heading + kLineEnd;
    text += "          Paid By: " + receipt["Payor"].text() + kLineEnd;
    text += "          Receipt #: " + receipt["RecNum"].text() + " - Check #: " + receipt["CheckNum"].text() + kLineEnd;
    text += "          Date Credited: " + DateCredited(receipt["RDate"]) + " - Amount Paid: " +
            vb::Format(amount, kMoney) + kLineEnd + kLineEnd;
    return text;
}

std::string InstallmentHeading(int n, bool penalty)
{
    return "The INSTALLMENT PAYMENT #" + std::to_string(n) + " portion of this bill has been paid at " +
           (penalty ? "PENALTY." : "FACE.");
}

} // namespace

std::string GetPaymentInfo(db::Recordset &rsMaster)
{
    const std::string payFlag = rsMaster["PayFlag"].text();
    vb::Currency total;
    std::string text;

    if (payFlag == "X") {
        text = std::string("This bill has been exonerated.") + kLineEnd + kLineEnd;
        return text + "TOTAL PAID: " + vb::Format(total, kMoney);
    }
    const FullHeading *full = nullptr;
    for (const FullHeading &h : kFullHeadings)
        if (payFlag == h.flag)
            full = &h;
    if (!full && payFlag != "I")
        return "";

    db::Recordset receipts;
    receipts.Open("Select TCReceipt.* from TCReceipt Left Join TCVoidReceipt "
                  "On TCReceipt.RecNum = TCVoidReceipt.RecNum "
                  "Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null "
                  "Order By TCReceipt.RecNum",
                  gcnDatabase, {rsMaster["BillNo"].text()});
    if (full) {
        // The live receipt with the highest number that records a payment.
        bool found = false;
        for (receipts.MoveFirst(); !receipts.Eof(); receipts.MoveNext())
            if (!vb::Trim(receipts["PayFlag"].text()).empty())
                found = true;
        if (found) {
            receipts.MoveLast();
            while (vb::Trim(receipts["PayFlag"].text()).empty())
                receipts.MovePrevious();
            for (const char *column : kLevyColumns)
                total += receipts[column].money();
            text = Block(full->text, receipts, total);
        }
    } else {
        for (receipts.MoveFirst(); !receipts.Eof(); receipts.MoveNext()) {
            if (receipts["PayFlag"].text() != "I")
                continue;
            for (int n = 0; n < 3; ++n) {
                const InstallmentColumns &c = kInstallmentColumns[n];
                const std::string flag = receipts[c.flag].text();
                if (flag != "F" && flag != "P")
                    continue;
                vb::Currency amount = receipts[c.payment].money();
                if (flag == "P")
                    amount += receipts[c.penalty].money();
                total += amount;
                text += Block(InstallmentHeading(n + 1, flag == "P"), receipts, amount);
            }
        }
    }
    receipts.Close();
    if (text.empty())
        return "";
    return text + "TOTAL PAID: " + vb::Format(total, kMoney);
}

} // namespace school
