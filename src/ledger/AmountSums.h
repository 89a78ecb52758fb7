#pragma once
// The amounts a report adds up over many rows. A column holds any whole number
// of ten-thousandths, and a sum of several can go past what an amount holds:
// such a row is said in the words of StoredNumbers, naming its table, column
// and row, rather than by the runtime's or the engine's word for an overflow.
#include <functional>
#include <string>
#include <vector>

namespace db {
class Cursor;
class Recordset;
} // namespace db

namespace ledger {

// A row of `table` as a message names it: "bill 00012" for a bill and its
// versions, "receipt # 202601050001" for a receipt and its distribution, "the
// void of receipt # 202601050001" for a void and its distribution.
std::string AmountRowOf(const std::string &table, const db::Recordset &row);
std::string AmountRowOf(const std::string &table, const db::Cursor &row);

// AmountsAddUp and AddedUp (StoredNumbers.h) with the row named as above.
void AmountsAddUp(const db::Recordset &row, const std::string &table);
void AmountsAddUp(const db::Cursor &row, const std::string &table);
void AddedUp(const db::Recordset &rs, const std::string &table, const std::function<void()> &add);
// A bill's row or one of its versions, by the table it was read from (BillTableOf).
void BillAmountsAddUp(const db::Recordset &bill);

// A table a report sums by SQL, and the amount columns it sums there; `from`
// where its rows are read through a join (a row of the join once for every
// match, as the sum takes it).
struct SummedTable {
    std::string table;
    std::vector<std::string> columns;
    std::string from = {};
};

// Before the sums are asked of the engine: the sizes of the tables' amounts in
// `columns`, all added together, must fit what an amount holds; every sum of
// those rows, and every difference or balance worked out from the sums, is then
// at most that total, so none of them can overflow. Where the engine's floating
// point sums show them well within it, that is all; otherwise every row is read
// and added into one running total, and a row that takes it past what an amount
// holds is said by AddedUp.
void SummedAmountsFit(const std::vector<SummedTable> &tables);

} // namespace ledger
