#include "ledger/Rows.h"

#include "core/Database.h"

namespace ledger {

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
