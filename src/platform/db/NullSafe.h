#pragma once
// SQL text over columns that may hold Null: a stored Null is added and compared
// as the column's own '' or 0 (nz), so one Null never blanks a sum or drops a row.
#include <initializer_list>
#include <string>
#include <string_view>

namespace db {

// "nz(A)"
inline std::string Nz(std::string_view column)
{
    return "nz(" + std::string(column) + ")";
}

// "nz(A, B)": A, or B where A is Null.
inline std::string NzOr(std::string_view column, std::string_view otherwise)
{
    return "nz(" + std::string(column) + ", " + std::string(otherwise) + ")";
}

// "nz(A)+nz(B)+...": a sum of amount columns, or a text key joined to another.
template <class Columns>
std::string NzSum(const Columns &columns, std::string_view table = {})
{
    std::string s;
    for (std::string_view c : columns) {
        if (!s.empty())
            s += "+";
        s += Nz(std::string(table) + std::string(c));
    }
    return s;
}
inline std::string NzSum(std::initializer_list<std::string_view> columns)
{
    std::string s;
    for (std::string_view c : columns) {
        if (!s.empty())
            s += "+";
        s += Nz(c);
    }
    return s;
}

} // namespace db
