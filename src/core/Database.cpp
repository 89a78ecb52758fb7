#include "Database.h"

db::Connection gcnDatabase;
db::Connection gcnInterim1;
db::Connection gcnInterim2;
db::Recordset grsGlobal;
db::Recordset grsDistrict;

std::string ParameterMarks(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}
