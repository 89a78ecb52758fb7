#pragma once
// The shared connections and recordsets of the whole program. Everyone reads
// the edition's database through gcnDatabase, a read-only view; writing to the
// records is the ledger's alone, on a connection only the ledger and the backup
// and restore service are built to see (core/WritableDatabase.h).
#include "db/Connection.h"
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <string>

namespace core {

// The edition's own database, read: opened at start-up, closed around backup
// and restore and at exit by those who hold it writable.
extern const db::Reader gcnDatabase;
// School editions: the installation's tbl_District row, open for the whole run.
extern db::Recordset grsDistrict;

// Closes the edition's database at exit, rolling back whatever is left open.
void CloseDatabase();

// "?, ?, ?": the placeholders of n bound values, for a statement whose columns
// are listed by the caller.
std::string ParameterMarks(std::size_t n);

} // namespace core
