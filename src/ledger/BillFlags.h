#pragma once
// A bill's three flags that say it has rows elsewhere: adjusted (TCAdjust),
// address changed (TCAddress), paid (TCReceipt). The data verification sets them
// straight where they and the rows disagree.
#include "vb/Variant.h"

#include <string>

namespace ledger {

enum class BillFlag { AdjFlag, CAddrFlag, PayFlag };

// "AdjFlag", "CAddrFlag", "PayFlag".
const char *ColumnOf(BillFlag flag);

// Sets the flag of the bill of that number and control to `value` in its own
// unit of work; a control stored as Null is the empty one. True when it changed
// the bill's row, false when no bill has that number and control. A database
// failure is raised with nothing written.
bool SetBillFlag(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control, const std::string &value);

} // namespace ledger
