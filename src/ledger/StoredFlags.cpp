#include "ledger/StoredFlags.h"

#include "ledger/AmountSums.h"
#include "tools/Schema.h"

#include "core/Database.h"

#include "db/Catalog.h"
#include "db/Codec.h"
#include "db/Connection.h"
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <exception>
#include <set>

namespace ledger::flag {

Reading ReadingOf(const vb::Variant &stored, std::string_view letters)
{
    const std::string l = Letter(stored);
    if (l == kBlank)
        return Reading::Blank;
    return l.size() == 1 && letters.find(l[0]) != std::string_view::npos ? Reading::Letter : Reading::NoLetter;
}

std::string LettersOf(const std::string &table, const std::string &column)
{
    // Every edition's letters of the column: a reader is given the file, not
    // the program's edition, and a letter another edition writes there (an
    // installment "I" in a county file) is left to the reader's own letters.
    const std::string key = db::lowerAscii(table + "." + column);
    std::string every;
    for (Edition e : kEveryEdition)
        for (const FlagColumn &f : FlagColumns(e))
            if (db::lowerAscii(f.table + "." + f.column) == key)
                for (char c : f.letters)
                    if (every.find(c) == std::string::npos)
                        every += c;
    return every;
}

std::string Shown(const vb::Variant &stored)
{
    if (stored.isNull())
        return "Null";
    std::string out = "\"";
    for (const char c : stored.text()) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += "[" + std::to_string(int(u)) + "]";
        else
            out += c;
    }
    return out + "\"";
}

namespace {

std::string LettersSaid(const std::string &letters)
{
    std::string out;
    for (std::size_t i = 0; i < letters.size(); ++i)
        out += (i == 0 ? "" : i + 1 == letters.size() ? " or " : ", ") + std::string(1, letters[i]);
    return out;
}

std::string NoLetterText(const std::string &column, const std::string &row, const std::string &shown)
{
    const auto dot = column.find('.');
    const std::string letters = dot == std::string::npos ? std::string() : LettersOf(column.substr(0, dot), column.substr(dot + 1));
    return column + " of " + row + " holds " + shown + ", which is no flag the programs write (blank" +
           (letters.empty() ? std::string() : " or " + LettersSaid(letters)) +
           "): whether it is paid, adjusted or moved cannot be told, so nothing is recorded for it. "
           "Verify Data lists it; correct it, or call Support.";
}

} // namespace

NoLetter::NoLetter(std::string column, std::string row, std::string shown)
    : vb::Error(vb::ErrorNumber::TypeMismatch, NoLetterText(column, row, shown)), column_(std::move(column)),
      row_(std::move(row))
{
}

std::string Read(const vb::Variant &stored, const std::string &table, const std::string &column,
                 const std::string &row)
{
    const std::string letters = LettersOf(table, column);
    if (ReadingOf(stored, letters) == Reading::NoLetter)
        throw NoLetter(table + "." + column, row, Shown(stored));
    return Letter(stored);
}

std::string BillLetter(const db::Recordset &bill, const std::string &column)
{
    return Read(bill[column], "TCMaster", column, "bill " + vb::Trim(bill["BillNo"].text()));
}

std::string WrittenSql(const std::string &column)
{
    const std::string fold = db::storedCodeSql(column);
    return "iif(" + fold + " = '', ' ', " + fold + ")";
}

std::string NoLetterSql(const std::string &column, std::string_view letters)
{
    std::string in = "''";
    for (char letter : letters)
        in += ", '" + std::string(1, letter) + "'";
    return "(" + column + " IS NOT NULL AND " + db::storedCodeSql(column) + " NOT IN (" + in + "))";
}

void StopAtNoLetter(const db::Reader &cn, const std::string &table, const std::vector<std::string> &columns,
                    const std::string &where, const std::vector<vb::Variant> &params)
{
    // The columns the file has: an older file or another edition's may lack one.
    const db::Recordset shape = cn.Execute("Select Top 1 * from " + table);
    for (const std::string &column : columns) {
        if (!shape.HasField(column))
            continue;
        const db::Recordset rs = cn.Execute("Select Top 1 * from " + table + " where " +
                                                NoLetterSql(column, LettersOf(table, column)) +
                                                (where.empty() ? std::string() : " and (" + where + ")"),
                                            params);
        if (!rs.Eof())
            throw NoLetter(table + "." + column, AmountRowOf(table, rs), Shown(rs[column]));
    }
}

void StopAtNoLetter(const std::string &table, const std::vector<std::string> &columns, const std::string &where,
                    const std::vector<vb::Variant> &params)
{
    StopAtNoLetter(core::gcnDatabase, table, columns, where, params);
}

std::string Letter(const vb::Variant &stored)
{
    if (stored.isNull() || stored.isEmpty())
        return kBlank;
    const std::string folded = db::codeFromStorage(stored.text());
    return folded.empty() ? std::string(kBlank) : folded;
}

bool IsBlank(const vb::Variant &stored) { return Letter(stored) == kBlank; }

bool IsPaidInFull(const vb::Variant &stored)
{
    const std::string l = Letter(stored);
    return l == "D" || l == "F" || l == "P";
}

bool IsExonerated(const vb::Variant &stored) { return Letter(stored) == "X"; }
bool IsAdjusted(const vb::Variant &stored) { return Letter(stored) == "A"; }
bool HasChangedAddress(const vb::Variant &stored) { return Letter(stored) == "A"; }
bool HasExclusion(const vb::Variant &stored) { return Letter(stored) == "A"; }
bool IsPaidByInstallments(const vb::Variant &stored) { return Letter(stored) == "I"; }

bool IsBorough(const vb::Variant &btFlag)
{
    // The title of the county programs, the bills, the returns and every report
    // take a borough by "B" as stored, a small "b" and a blank or Null flag a
    // township; the forms' labels once took everything but "T" for a borough,
    // so the same file read "County/Township" over a "Boro:" box. The set-up
    // writes "B" and "T" alone, and every edition that reads the flag names the
    // installation by its title: the title's reading is the one kept, and no
    // case or blank is folded, unlike the other flags.
    return !btFlag.isNull() && btFlag.text() == "B";
}

std::vector<FlagColumn> FlagColumns(Edition edition)
{
    std::vector<FlagColumn> out;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition))
            if (c.kind == setup::Kind::Flag && !c.letters.empty())
                out.push_back({t.name, c.name, c.letters});
    return out;
}

namespace {

// The file's "table.column" names, without case: an older file may lack a column.
std::set<std::string> ColumnsHere(const std::vector<db::Connection::FileTable> &tables)
{
    std::set<std::string> names;
    for (const auto &t : tables)
        for (const auto &c : t.columns) names.insert(db::lowerAscii(t.name + "." + c.name));
    return names;
}

} // namespace

FlagsFound FlagsNoLetter(db::Connection &connection, Edition edition)
{
    FlagsFound out;
    out.looked = true;
    try {
        const std::set<std::string> columnsHere = ColumnsHere(connection.FileTables());
        for (const FlagColumn &f : FlagColumns(edition)) {
            if (!columnsHere.count(db::lowerAscii(f.table + "." + f.column)))
                continue;
            const std::string count =
                "SELECT count(*) FROM " + f.table + " WHERE " + NoLetterSql(f.column, f.letters);
            if (const long long n = connection.NativeInteger(count).value_or(0))
                out.unreadable.push_back({f.table + "." + f.column, n});
        }
    } catch (const vb::Error &e) {
        out.unreadable.clear();
        out.failed = true;
        out.failure = e.failure();
        out.why = e.what();
    } catch (const std::exception &e) {
        out.unreadable.clear();
        out.failed = true;
        out.why = e.what();
    }
    return out;
}

} // namespace ledger::flag
