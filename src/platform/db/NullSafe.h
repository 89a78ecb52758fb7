#pragma once
// SQL text over columns that may hold Null: a stored Null is added as the
// column's own 0 (nz), so one Null never blanks a sum.
#include <string>
#include <string_view>

namespace db {

// "nz(A)+nz(B)+...": the sum of the columns, each with `table` ("TCMaster.") before it.
template <class Columns>
std::string NzSum(const Columns &columns, std::string_view table = {})
{
    std::string s;
    for (std::string_view c : columns) {
        if (!s.empty())
            s += "+";
        s += "nz(" + std::string(table) + std::string(c) + ")";
    }
    return s;
}

} // namespace db
