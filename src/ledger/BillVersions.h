#pragma once
// A bill's versions: TCMaster keeps the bill as billed, each adjustment adds a
// numbered TCAdjust row holding the whole bill after it, so the row with the
// highest AdjNo is the bill as it stands.
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace ledger {

// Opens `bill` on the bill's TCMaster row, the bill as billed, on `cn`; false
// when the bill is not on file. Opened in place: a recordset sharing `bill`
// stands on the new row as well.
bool OpenBill(db::Recordset &bill, const db::Reader &cn, const vb::Variant &billNo);
// The same, found only while the bill still carries `control`.
bool OpenBill(db::Recordset &bill, const db::Reader &cn, const vb::Variant &billNo, const vb::Variant &control);

// Opens the bill's TCAdjust rows in AdjNo order on `cn` and leaves `versions` on
// the last, the bill's current version; false when the bill has none (TCMaster
// is then the bill as it stands).
bool OpenCurrentVersion(db::Recordset &versions, const db::Reader &cn, const vb::Variant &billNo);

// A bill as a form was shown it at its lookup: every value of its TCMaster row
// (its flags, the installments paid) and of the version it showed (AdjNo,
// amounts). A write compares it with the bill as it stands inside its unit of
// work, so nothing the form decided on has changed under it. CAddrFlag is left
// out: a change of address lives in its own rows and changes no amount.
struct BillSeen {
    std::vector<std::string> master, version; // "Column=value", in the table's order; no version: empty
    bool operator==(const BillSeen &) const = default;
};

// What the form shows: the TCMaster row and the version shown (nullptr: the bill
// as billed).
BillSeen SeenOf(const db::Recordset &master, const db::Recordset *version);
// The bill as a lookup would show it now on `cn`: its current version while its
// AdjFlag says it has one. Nothing when the bill is not on file.
std::optional<BillSeen> BillAsItStands(const db::Reader &cn, const vb::Variant &billNo);

// The name and mailing address a bill stands at (OpenCurrentAddress): its last
// change of address, else its current version, else the bill as billed; what a
// lookup shows last. Nothing when no bill has the number.
struct BillAddress {
    std::string Name, Addr1, Addr2, City, State, ZipCode, ZipCode2;
};
std::optional<BillAddress> AddressAsItStands(const db::Reader &cn, const vb::Variant &billNo);
// Its name only; empty when no bill has the number.
std::string NameAsItStands(const db::Reader &cn, const vb::Variant &billNo);

} // namespace ledger
