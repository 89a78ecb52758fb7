#include "ledger/Rows.h"

#include "core/Database.h"

#include "vb/Error.h"

namespace ledger {

vb::Variant ExecuteSQL(const std::string &sql, const db::Params &params)
{
    grsGlobal.setActiveConnection(gcnDatabase);
    grsGlobal.setSource(sql);
    if (params.empty()) grsGlobal.Open();
    else grsGlobal.Open(sql, gcnDatabase, params);
    return vb::Variant();
}

void ExecuteOnFile(const std::string &sql, const db::Params &params, const std::string &missing)
{
    ExecuteSQL(sql, params);
    if (gcnDatabase.RecordsAffected() == 0)
        throw vb::Error(vb::ErrorNumber::Database, missing);
}

void InsertRow(const std::string &table, const Columns &columns)
{
    std::string names;
    db::Params values;
    for (const Column &c : columns) {
        names += std::string(values.empty() ? "" : ", ") + c.name;
        values.push_back(c.value);
    }
    ExecuteSQL("Insert into " + table + " (" + names + ") values (" + ParameterMarks(values.size()) + ")", values);
}

} // namespace ledger
