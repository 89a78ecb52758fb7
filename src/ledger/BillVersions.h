#pragma once
// A bill's versions: TCMaster keeps the bill as billed, each adjustment adds a
// numbered TCAdjust row holding the whole bill after it, so the row with the
// highest AdjNo is the bill as it stands.
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

namespace ledger {

// Opens `bill` on the bill's TCMaster row, the bill as billed, on `cn`; false
// when the bill is not on file. Opened in place: a recordset sharing `bill`
// stands on the new row as well.
bool OpenBill(db::Recordset &bill, const db::Connection &cn, const vb::Variant &billNo);
// The same, found only while the bill still carries `control`.
bool OpenBill(db::Recordset &bill, const db::Connection &cn, const vb::Variant &billNo, const vb::Variant &control);

// Opens the bill's TCAdjust rows in AdjNo order on `cn` and leaves `versions` on
// the last, the bill's current version; false when the bill has none (TCMaster
// is then the bill as it stands).
bool OpenCurrentVersion(db::Recordset &versions, const db::Connection &cn, const vb::Variant &billNo);

} // namespace ledger
