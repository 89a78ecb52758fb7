#pragma once
// A bill's history as a form shows it when the bill is looked up: after the bill
// as billed, each adjustment in AdjNo order and then each change of address in
// AddrID order, each shown and announced in turn, so the collector sees how the
// bill came to stand as it does.
#include "db/Recordset.h"

#include <functional>
#include <string>

namespace ledger {

struct BillHistory {
    std::string title; // of the announcements
    // The bill's versions as they are walked: the adjustments (TCAdjust) when
    // true, else only the changes of address.
    bool adjustments = true;
    std::function<void(db::Recordset &version)> showAdjustment;
    std::function<void(db::Recordset &change)> showAddress;
};

// With the bill as billed (`master`) already shown: announces that it is the
// original bill when it has versions, then shows and announces each. Leaves
// `adjust` on the current version and `address` on the last change, each
// opened afresh for the bill only when its flag is set.
void ShowBillHistory(const db::Recordset &master, const std::string &billNo, db::Recordset &adjust,
                     db::Recordset &address, const BillHistory &steps);

} // namespace ledger
