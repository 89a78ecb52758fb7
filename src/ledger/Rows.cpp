/*
 * Carries the ledger's writes to the writable connection, with values bound as parameters.
 * ExecuteOnFile and InsertRow both go through ExecuteSQL, and database errors pass through
 * uncaught.
 */
#include "ledger/Rows.h"

#include "core/Database.h"

#include "vb/Error.h"

using core::ParameterMarks;
using core::gcnWritable;

namespace ledger {

vb::Variant ExecuteSQL(const std::string &sql, const db::Params &params)
{
    ExecuteSQL(gcnWritable, sql, params);
    return vb::Variant();
}

long ExecuteSQL(db::Connection &connection, const std::string &sql, const db::Params &params)
{
    connection.Execute(sql, params);
    return connection.RecordsAffected();
}

long RowsChanged() { return gcnWritable.RecordsAffected(); }

// The row count belongs to the connection's last statement, so it must be read before another one
// runs.
void ExecuteOnFile(const std::string &sql, const db::Params &params, const std::string &missing)
{
    ExecuteSQL(sql, params);
    if (RowsChanged() == 0)
        throw vb::Error(vb::ErrorNumber::Database, missing);
}

void InsertRow(const std::string &table, const Columns &columns)
{
    std::string names;
    db::Params values;
    for (const Column &c : columns) {
        // The values are still empty only at the first column, which therefore gets no comma; the
        // name must be added before its value.
        names += std::string(values.empty() ? "" : ", ") + c.name;
        values.push_back(c.value);
    }
    ExecuteSQL("Insert into " + table + " (" + names + ") values (" + ParameterMarks(values.size()) + ")", values);
}

} // namespace ledger
