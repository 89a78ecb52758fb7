#pragma once
// A row the ledger writes, column by column.
#include "ledger/Receipts.h"

#include <string>

namespace ledger {

// Inserts the row into `table` on the shared connection. The column names are
// the program's own; only the values are bound.
void InsertRow(const std::string &table, const Columns &columns);

} // namespace ledger
