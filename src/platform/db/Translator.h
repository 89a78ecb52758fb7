#pragma once
// Statements are written in the Access (Jet) dialect, as the forms quote them;
// this turns one into SQLite text, with the column types of the open database at
// hand:
//   text + text          -> ||                (numbers keep +; Null stays Null)
//   a & b                -> both as text, Null as empty
//   Select Top n         -> LIMIT n
//   left, mid, right, UCase, LCase, len, isnull, nz, ccur, clng, cint, cstr
//   cdate('..'), #..#    -> the stored date form (two-digit years as typed dates read)
//   text comparisons and orderings on expressions -> COLLATE NOCASE, as the columns
//   money literals, and numbers meeting money in arithmetic -> ten-thousandths
//   literals and ? placeholders going into or compared with a typed column take
//   that column's type (a date text into a date column is stored as that date)
//   Alter Table ... ADD Column <text type> -> COLLATE NOCASE like the other columns
// SQLite already has iif, trim, rtrim, Distinct, joins, correlated subqueries and
// integer conditions, which pass through.
#include "Catalog.h"
#include "Types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

struct Translation {
    enum class Kind { Select, Action, Schema } kind = Kind::Action;
    std::string sql;
    std::vector<ColumnType> paramTypes;                        // per ?, in order
    std::unordered_map<std::string, ColumnType> computedTypes; // lower-case result name -> type
};

// Raises a Database error for a statement it cannot read.
Translation translate(std::string_view accessSql, const Catalog &catalog);

} // namespace db
