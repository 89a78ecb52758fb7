#pragma once
// The shared connections and recordsets of the whole program. Writing to the
// records is the ledger's alone (ledger/Rows.h: ExecuteSQL, ExecuteOnFile, InsertRow).
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <string>

// The edition's own database: opened at start-up, closed around backup and
// restore and at exit.
extern db::Connection gcnDatabase;
// The interim editions' databases, opened by the tax returns report.
extern db::Connection gcnInterim1;
extern db::Connection gcnInterim2;
// Carries ExecuteSQL's statements (ledger/Rows.h).
extern db::Recordset grsGlobal;
// School editions: the installation's tbl_District row, open for the whole run.
extern db::Recordset grsDistrict;

// "?, ?, ?": the placeholders of n bound values, for a statement whose columns
// are listed by the caller.
std::string ParameterMarks(std::size_t n);
