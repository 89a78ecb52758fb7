#include "Database.h"

#include "WritableDatabase.h"

#include "db/KeyHold.h"

namespace core {

// The reader is made from the connection, so both stand in this one file in this order.
WritableDatabase gcnWritable;
const db::Reader gcnDatabase{gcnWritable};
db::Recordset grsDistrict;

void CloseDatabase()
{
    gcnWritable.Close();
    db::DatabaseClaim::Release();
}

std::string ParameterMarks(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

} // namespace core
