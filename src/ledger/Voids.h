#pragma once
// Recording a void: the receipt row stays, stamped with the day of the void; a
// TCVoidReceipt row holds its amounts multiplied by -1 for the next
// distribution; its refunds go with it while none has been distributed.
#include "db/Recordset.h"

#include <string>
#include <vector>

namespace ledger {

// Inside the caller's unit of work, after the bill's flags are set back:
// `negated` are the receipt's amount columns the void row carries multiplied
// by -1, `kept` the columns it copies. True when a refund of the receipt has
// been distributed (the refunds then stay).
bool RecordVoid(const db::Recordset &receipt, const std::vector<const char *> &negated,
                const std::vector<const char *> &kept, const std::string &voidDate, const std::string &reason);

} // namespace ledger
