#pragma once
// A bill's history as a lookup reads it: after the bill as billed, its
// adjustments in AdjNo order and its changes of address in AddrID order, so the
// form can show how the bill came to stand as it does (core/BillHistoryShown.h).
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <string>

namespace ledger {

// Which of the bill's versions were opened to be walked.
struct BillHistory {
    bool adjusted = false; // `adjust` holds the bill's TCAdjust rows
    bool moved = false;    // `address` holds its TCAddress rows
};

// Opens a bill's changes of address (TCAddress) in AddrID order: the last is
// the address it stands at.
void OpenAddressChanges(db::Recordset &rs, const vb::Variant &billNo, const db::Reader &cn);
void OpenAddressChanges(db::Recordset &rs, const vb::Variant &billNo);

// Where a bill's current name and address come from, the one rule of every form,
// report and bill: its last change of address whenever it has one, whatever
// CAddrFlag says (a flag a hand edit or a restore left blank hides no change);
// else the name and address of the bill's current version.
enum class AddressOfRecord {
    Version,         // no change of address (the printed school bills take the
                     // bill as billed)
    Changed,         // `changes` stands on the last one (the highest AddrID)
    FlagWithoutRows, // CAddrFlag "A" but no row: read as Version, and an incomplete
                     // change for the printed bills and the returns, which refuse it
};
// Opens the bill's changes of address on `cn` for `master`, its TCMaster row.
AddressOfRecord OpenCurrentAddress(db::Recordset &changes, const db::Recordset &master, const db::Reader &cn);
AddressOfRecord OpenCurrentAddress(db::Recordset &changes, const db::Recordset &master);

// Opens afresh, for the bill as billed (`master`), its adjustments when its
// AdjFlag names them and `adjustments` (the change-of-address form walks only
// the changes of address), and its changes of address whenever it has rows,
// whatever CAddrFlag says. A flag without rows opens an empty set.
BillHistory OpenBillHistory(const db::Recordset &master, const std::string &billNo, db::Recordset &adjust,
                            db::Recordset &address, bool adjustments = true);

} // namespace ledger
