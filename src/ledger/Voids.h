#pragma once
// Voiding a receipt: the receipt row stays, stamped with the day of the void; a
// TCVoidReceipt row holds its amounts multiplied by -1 for the next
// distribution; the bill's flags go back to what they were before it; its
// refunds go with it while none has been distributed.
#include "ledger/Receipts.h"

#include "db/Recordset.h"
#include "vb/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace ledger {

// What the void row carries of an edition's receipt: the columns it holds
// multiplied by -1, and those it copies.
struct VoidColumns {
    std::vector<const char *> negated, kept;
};

// The bill's flags once the receipt is voided, from the bill and the receipt as
// they stand inside the unit of work: each flag column and the value it takes.
using FlagsAfterVoid = std::function<Columns(const db::Recordset &bill, const db::Recordset &receipt)>;

enum class VoidStatus { Voidable, NotOnFile, AlreadyVoided, Voided };

struct VoidResult {
    VoidStatus status = VoidStatus::NotOnFile;
    // AlreadyVoided: the void date of the void row that carries the number.
    vb::Variant voidedOn;
    // Voided: a refund of the receipt had been distributed, so all of them stay.
    bool refundsDistributed = false;
    // Voided: the statement that set the bill's flags back ("" when the bill is gone).
    std::string billUpdate;
};

// Opens `receipt` on the TCReceipt row of the number and says whether it can be
// voided: NotOnFile without a row, AlreadyVoided when a void row carries it.
VoidResult ReadReceiptToVoid(const std::string &recNum, db::Recordset &receipt);

// Voids the receipt in one unit of work: read again, refused as above when it is
// no longer voidable; else the bill's flags set back, the receipt stamped with
// today, the void row written with `voidDate` and `reason`, and the receipt's
// refunds deleted unless one of them has been distributed. A database failure is
// raised with everything rolled back.
VoidResult VoidReceipt(const std::string &recNum, const VoidColumns &columns, const FlagsAfterVoid &flags,
                       const std::string &voidDate, const std::string &reason);

} // namespace ledger
