#include "ledger/AmountSums.h"

#include "ledger/AmountsDue.h"
#include "ledger/StoredNumbers.h"

#include "core/Database.h"

#include "db/Cursor.h"
#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <string_view>

using core::gcnDatabase;

namespace ledger {

namespace {

// How each table's rows are named, by its key.
struct RowWords {
    const char *table, *key, *before;
    bool trimmed;
};
const RowWords kRowWords[] = {
    {"TCMaster", "BillNo", "bill ", true},
    {"TCAdjust", "BillNo", "bill ", true},
    {"TCReceipt", "RecNum", "receipt # ", false},
    {"TCVoidReceipt", "RecNum", "the void of receipt # ", false},
    {"TCDistribution", "RecNum", "receipt # ", false},
    {"TCVoidDistribution", "RecNum", "the void of receipt # ", false},
};

// Asked once a row: the names compared without a copy.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

const RowWords *WordsOf(const std::string &table)
{
    for (const RowWords &w : kRowWords)
        if (SameName(table, w.table))
            return &w;
    return nullptr;
}

template <class Row> std::string NamedRow(const std::string &table, const Row &row)
{
    const RowWords *w = WordsOf(table);
    if (!w)
        return "a row of " + table;
    const std::string key = row[w->key].text();
    return w->before + (w->trimmed ? vb::Trim(key) : key);
}

} // namespace

std::string AmountRowOf(const std::string &table, const db::Recordset &row) { return NamedRow(table, row); }

std::string AmountRowOf(const std::string &table, const db::Cursor &row) { return NamedRow(table, row); }

void AmountsAddUp(const db::Recordset &row, const std::string &table) { AmountsAddUp(row, table, AmountRowOf(table, row)); }

void AmountsAddUp(const db::Cursor &row, const std::string &table) { AmountsAddUp(row, table, AmountRowOf(table, row)); }

void AddedUp(const db::Recordset &rs, const std::string &table, const std::function<void()> &add)
{
    AddedUp(rs, table, AmountRowOf(table, rs), add);
}

void BillAmountsAddUp(const db::Recordset &bill) { AmountsAddUp(bill, BillTableOf(bill)); }

void SummedAmountsFit(const std::vector<SummedTable> &tables)
{
    // Sums in floating point cannot overflow: where all of them together stay
    // under half of what an amount holds, no exact sum can reach it, and the
    // rows need not be read one by one.
    double screened = 0;
    for (const SummedTable &t : tables) {
        if (t.columns.empty())
            continue;
        std::string sums;
        for (const std::string &column : t.columns)
            sums += (sums.empty() ? "Sum(CDbl(Abs(" : ", Sum(CDbl(Abs(") + t.table + "." + column + ")))";
        const db::Recordset rs = gcnDatabase.Execute("Select " + sums + " from " + (t.from.empty() ? t.table : t.from));
        for (int i = 0; !rs.Eof() && i < rs.FieldCount(); ++i)
            screened += rs.Fields(i).isNull() ? 0.0 : rs.Fields(i).toDouble();
    }
    if (screened < vb::Currency::fromRaw(INT64_MAX).toDouble() / 2)
        return;
    vb::Currency together;
    for (const SummedTable &t : tables) {
        if (t.columns.empty())
            continue;
        const RowWords *w = WordsOf(t.table);
        // Only the columns summed, beside the key that names the row: the
        // amount said is one the sums read.
        std::string select = w ? t.table + "." + w->key : "";
        for (const std::string &column : t.columns)
            select += (select.empty() ? "" : ", ") + t.table + "." + column;
        // Read forward a batch at a time: a year's receipts are never held whole.
        db::Recordset rs = gcnDatabase.Execute("Select " + select + " from " + (t.from.empty() ? t.table : t.from));
        const int first = w ? 1 : 0;
        for (; !rs.Eof(); rs.MoveNext())
            AddedUp(rs, t.table, [&] {
                for (int i = first; i < rs.FieldCount(); ++i) {
                    const vb::Currency amount = rs.Fields(i).money();
                    together += amount < vb::Currency() ? -amount : amount;
                }
            });
    }
}

} // namespace ledger
