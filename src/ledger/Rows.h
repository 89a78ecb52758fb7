#pragma once
// The write primitives: only the ledger changes the office's records, each
// change inside its own unit of work. Built only where the writable connection
// is (core/WritableDatabase.h).
#include "core/WritableDatabase.h"
#include "ledger/Receipts.h"

#include "db/Connection.h"
#include "vb/Variant.h"

#include <string>

namespace ledger {

// Runs a statement that returns no rows on the writable connection. Values go
// in as ? placeholders. Errors reach the caller unchanged. The result is always
// empty.
vb::Variant ExecuteSQL(const std::string &sql, const db::Params &params = {});
// The same on a file the caller holds writable (a restore's candidate, an
// upgrade): the rows it changed.
long ExecuteSQL(db::Connection &connection, const std::string &sql, const db::Params &params = {});

// How many rows the last ExecuteSQL on the writable connection changed.
long RowsChanged();

// ExecuteSQL for an UPDATE of rows a save relies on: when it changed none (the
// row is not on file) it raises a Database error saying `missing`, so the save
// is rolled back and tells it instead of saying it was made.
void ExecuteOnFile(const std::string &sql, const db::Params &params, const std::string &missing);

// Inserts the row into `table` on the writable connection. The column names are
// the program's own; only the values are bound.
void InsertRow(const std::string &table, const Columns &columns);

} // namespace ledger
