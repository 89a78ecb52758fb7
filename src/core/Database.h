#pragma once
// The shared connections and recordsets of the whole program, and ExecuteSQL.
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
// Carries ExecuteSQL's statements.
extern db::Recordset grsGlobal;
// School editions: the installation's tbl_District row, open for the whole run.
extern db::Recordset grsDistrict;

// Runs a statement that returns no rows on gcnDatabase through grsGlobal, which
// is left closed for the next call. Values go in as ? placeholders. Errors reach
// the caller unchanged. The result is always empty.
vb::Variant ExecuteSQL(const std::string &sql, const db::Params &params = {});

// "?, ?, ?": the placeholders of n bound values, for a statement whose columns
// are listed by the caller.
std::string ParameterMarks(std::size_t n);
