/*
 * Builds a school bill's payment text by giving the shared ledger routine the school amount
 * columns and a callback for installments. The callback reads the receipts from the current row to
 * the end, writing a block for each paid installment and adding the same amount to the caller's
 * total. Text and total therefore come from one pass.
 */
#include "SchoolPaymentInfo.h"
#include "ledger/StoredFlags.h"

#include "ledger/MdlPaymentInfo.h"

using ledger::GetPaymentInfo;
using ledger::PaymentInfoBlock;
using ledger::PaymentInfoText;
using ledger::SchoolAmountColumns;

namespace school {

namespace {

struct InstallmentColumns {
    const char *flag, *payment, *penalty;
};
const InstallmentColumns kInstallmentColumns[] = {
    {"Pay1Flag", "Payment1", "PenPayment1"},
    {"Pay2Flag", "Payment2", "PenPayment2"},
    {"Pay3Flag", "Payment3", "PenPayment3"},
};

std::string InstallmentHeading(int n, bool penalty)
{
    return "The INSTALLMENT PAYMENT #" + std::to_string(n) + " portion of this bill has been paid at " +
           (penalty ? "PENALTY." : "FACE.");
}

// One block per installment that a live installment receipt paid.
std::string InstallmentsPaid(db::Recordset &receipts, vb::Currency &total)
{
    std::string text;
    for (; !receipts.Eof(); receipts.MoveNext()) {
        if (ledger::flag::Letter(receipts["PayFlag"]) != "I")
            continue;
        for (int n = 0; n < 3; ++n) {
            const InstallmentColumns &c = kInstallmentColumns[n];
            // One receipt can pay several installments, each judged by its own flag; only "F" and
            // "P" count as paid here.
            const std::string flag = receipts[c.flag].text();
            if (flag != "F" && flag != "P")
                continue;
            // At penalty the penalty part is added: 100.00 with 10.00 gives 110.00 in both the
            // block and the total.
            vb::Currency amount = receipts[c.payment].money();
            if (flag == "P")
                amount += receipts[c.penalty].money();
            total += amount;
            text += PaymentInfoBlock(InstallmentHeading(n + 1, flag == "P"), receipts, amount);
        }
    }
    return text;
}

} // namespace

std::string GetPaymentInfo(db::Recordset &rsMaster)
{
    return PaymentInfoText(rsMaster, SchoolAmountColumns(), InstallmentsPaid);
}

} // namespace school
