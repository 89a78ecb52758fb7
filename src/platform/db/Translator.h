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
//   text + ''            -> the text itself, so an ORDER BY on it can use an index
// SQLite already has iif, trim, rtrim, Distinct, joins, correlated subqueries and
// integer conditions, which pass through.
#include "Catalog.h"
#include "Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

// A SELECT of one table with an ORDER BY and nothing that narrows, groups or
// limits it: every row of the table in a known order, so a recordset can read
// it a window at a time (by position, both ends) instead of all at once.
struct WindowPlan {
    std::string select;             // "SELECT <list> FROM <table>"
    std::string from;               // "<table>" as the statement names it
    std::string rowid;              // "<table or alias>.rowid": the last tie-breaker
    std::vector<std::string> order; // the ORDER BY terms, without direction
    std::vector<bool> desc;
    // lower-case result name -> the SQLite text of its expression
    std::unordered_map<std::string, std::string> exprs;
    std::string orderBy(bool reversed) const;   // " ORDER BY " the terms, then the tie-breaker
    std::string statement(bool reversed) const; // select + orderBy
};

struct Translation {
    enum class Kind { Select, Action, Schema } kind = Kind::Action;
    std::string sql;
    std::vector<ColumnType> paramTypes;                        // per ?, in order
    std::unordered_map<std::string, ColumnType> computedTypes; // lower-case result name -> type
    std::shared_ptr<const WindowPlan> window;                  // null when the rows cannot be windowed
    std::string source;                                        // the Access-dialect text it was made from
    // It names a table the catalog does not hold, or a column that none of its
    // tables holds: read again with the file's own catalog, it tells a statement
    // the library refuses for the file's structure from any other refusal.
    bool namesMissing = false;
};

// Raises a Database error for a statement it cannot read.
Translation translate(std::string_view accessSql, const Catalog &catalog);

} // namespace db
