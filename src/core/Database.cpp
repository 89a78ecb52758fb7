#include "Database.h"
#include "RowChecks.h"

#include "vb/Error.h"

db::Connection gcnDatabase;
db::Connection gcnInterim1;
db::Connection gcnInterim2;
db::Recordset grsGlobal;
db::Recordset grsDistrict;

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

std::string ParameterMarks(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}
