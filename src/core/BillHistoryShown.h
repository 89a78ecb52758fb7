#pragma once
// What a form says as it shows a bill looked up: the walk through its versions,
// each shown and announced in turn, and the payment information of a bill.
#include "db/Recordset.h"

#include <functional>
#include <string>

namespace core {

struct BillHistorySteps {
    std::string title; // of the announcements
    std::function<void(db::Recordset &version)> showAdjustment;
    std::function<void(db::Recordset &change)> showAddress;
};

// With the bill as billed already shown and its versions opened (the ledger's
// OpenBillHistory): announces that it is the original bill when it has versions,
// then shows and announces each adjustment, then each change of address. Leaves
// `adjust` on the current version and `address` on the last change.
void ShowBillHistory(bool adjusted, bool moved, db::Recordset &adjust, db::Recordset &address,
                     const BillHistorySteps &steps);

// What a "Payment &Info" button shows: the text, kept in gvPaymentInfo, whole
// and with the OK button only, or "There have been no payments made on this
// account" when it is empty.
void ShowPaymentInfoText(const std::string &text);

} // namespace core
