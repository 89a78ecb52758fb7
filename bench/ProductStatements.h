#pragma once
// The twins' statements made from the program's own texts, as the shared
// connection (open on the duplicate) translates them: a change to a statement
// changes the figure and its twin alike. A text whose shape a twin relies on and
// no longer has ends the program with the reason, rather than timing another
// statement.
#include "core/Database.h"
#include "ledger/BatchStamps.h"
#include "queries/frmQueryTC.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

[[noreturn]] inline void twinCannotRun(const std::string &why)
{
    std::fprintf(stderr, "FAILED a twin cannot be built: %s\n", why.c_str());
    std::exit(1);
}

// Where `word` (" FROM ", " ORDER BY ") last stands in `sql`, without regard to case.
inline std::size_t lastWord(const std::string &sql, const std::string &word)
{
    std::string lower = sql;
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string w = word;
    for (char &c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind(w);
}

// The county grid's statement as SQLite runs it, cut before its order:
// "SELECT <the grid's columns> FROM TCMaster ", for a twin's own WHERE and order.
inline std::string taxpayerGridColumns()
{
    const std::string sql = core::gcnDatabase.Translate(CountyTaxpayerSelect() + kCountyTaxpayerOrders.byBill);
    const std::size_t order = lastWord(sql, " ORDER BY ");
    if (order == std::string::npos) twinCannotRun("the grid's statement has no order: " + sql);
    return sql.substr(0, order) + " ";
}

// The table the grid reads, as its statement names it ("TCMaster").
inline std::string taxpayerGridTable()
{
    const std::string columns = taxpayerGridColumns();
    const std::size_t from = lastWord(columns, " FROM ");
    if (from == std::string::npos) twinCannotRun("the grid's statement reads no table: " + columns);
    std::string table = columns.substr(from + 6);
    while (!table.empty() && table.back() == ' ') table.pop_back();
    return table;
}

// The distribution file's reading of one table of a batch, as the file takes it.
inline std::string distributedRowsSql(ledger::DistributedTable table)
{
    return core::gcnDatabase.Translate(ledger::DistributedRowsSql(table, false));
}

} // namespace bench
