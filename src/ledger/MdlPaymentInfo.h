#pragma once
// The payment-information text of a bill, as the "Payment &Info" buttons show it.
#include "db/Recordset.h"

#include "vb/Currency.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ledger {

// The bill recordset stands on the bill (its BillNo and PayFlag are read; it is
// not moved). A bill paid in full gets its last live receipt, an exonerated bill
// its note; both end with "TOTAL PAID: " and the total. Lines end LF CR. Empty
// when nothing was paid, and also for a bill flagged paid whose receipts are all
// voided or missing (there is nothing true to tell about it).
std::string GetPaymentInfo(db::Recordset &rsBill);

// The blocks of a bill paid by installments ("I"), from its live receipts in
// number order, adding what they paid to the total.
using InstallmentBlocks = std::function<std::string(db::Recordset &liveReceipts, vb::Currency &totalPaid)>;
// GetPaymentInfo of any edition: the amount of a receipt is the sum of its
// amountColumns; a bill flagged "I" is told by installments when given.
std::string PaymentInfoText(db::Recordset &rsBill, const std::vector<const char *> &amountColumns,
                            const InstallmentBlocks &installments = {});
// One receipt's lines: the heading, payor, receipt and check numbers, the date
// credited and the amount, and a blank line.
std::string PaymentInfoBlock(const std::string &heading, const db::Recordset &receipt, vb::Currency amount);

// The 21 amount columns of a county receipt: face, discount and penalty
// difference of each body.
const std::vector<const char *> &CountyAmountColumns();
// The 6 of a school receipt: face, discount and penalty of the two levies.
const std::vector<const char *> &SchoolAmountColumns();

// A stored PayFlag that reads "D", "F" or "P" (ledger/StoredFlags.h): the bill
// was paid in full in that period.
bool IsPaidInFull(const std::string &payFlag);

// "Bill Paid In Full at Face by " + payor + " - Receipt # " + number +
// " - Check # " + check, a blank line, and " Amount Paid " with the sum of the
// receipt's amountColumns ("$###,###,###.00"): what the forms say of a bill paid
// in full. The receipt is the bill's last by number that is not voided.
// Discount for "D", Face for "F", Penalty otherwise.
std::string PaidInFullText(const std::string &billNo, const std::string &payFlag,
                           std::span<const char *const> amountColumns);

} // namespace ledger
