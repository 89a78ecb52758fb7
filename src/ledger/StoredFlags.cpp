#include "ledger/StoredFlags.h"

#include "tools/Schema.h"

#include "db/Catalog.h"
#include "db/Codec.h"
#include "db/Connection.h"

#include <exception>
#include <set>

namespace ledger::flag {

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

// The letter as the programs write it, " " for a blank one.
std::string WrittenSql(const std::string &column)
{
    const std::string fold = db::storedCodeSql(column);
    return "CASE WHEN " + fold + " = '' THEN ' ' ELSE " + fold + " END";
}

// A letter of the column stored in another shape than the letter ("f", " F",
// "F  "; blanks for the blank flag); Null and the empty text are the blank flag
// as they are and stay.
std::string StoredOtherwise(const FlagColumn &f)
{
    return f.column + " IS NOT NULL AND NOT (" + db::storedCodeCheck(f.column, f.letters) + ")";
}

// A value that is no letter of its column (nor blank), whatever its shape.
std::string NoLetter(const FlagColumn &f)
{
    std::string in = "''";
    for (char letter : f.letters)
        in += ", '" + std::string(1, letter) + "'";
    return f.column + " IS NOT NULL AND " + db::storedCodeSql(f.column) + " NOT IN (" + in + ")";
}

} // namespace

FlagsSetRight SetStoredFlagsRight(db::Connection &connection, Edition edition)
{
    FlagsSetRight out;
    try {
        const std::vector<db::Connection::FileTable> tables = connection.FileTables();
        const std::set<std::string> columnsHere = ColumnsHere(tables);
        std::vector<FlagColumn> here;
        for (const FlagColumn &f : FlagColumns(edition))
            if (columnsHere.count(db::lowerAscii(f.table + "." + f.column)))
                here.push_back(f);
        auto count = [&](const FlagColumn &f, const std::string &where) {
            return connection.NativeInteger("SELECT count(*) FROM " + f.table + " WHERE " + where).value_or(0);
        };
        bool anyToSet = false;
        for (const FlagColumn &f : here) {
            anyToSet = anyToSet || count(f, StoredOtherwise(f)) > 0;
            if (const long long n = count(f, NoLetter(f)))
                out.unreadable.push_back({f.table + "." + f.column, n});
        }
        // A file in order is only read: its opening writes nothing.
        if (!anyToSet)
            return out;
        // Counted again and set in one unit: what is said is what was changed.
        db::Transaction unit(connection);
        for (const FlagColumn &f : here)
            if (const long long n = count(f, StoredOtherwise(f))) {
                connection.ExecuteNative("UPDATE " + f.table + " SET " + f.column + " = " + WrittenSql(f.column) +
                                         " WHERE " + StoredOtherwise(f));
                out.setRight.push_back({f.table + "." + f.column, n});
            }
        unit.Commit();
    } catch (const vb::Error &e) {
        out.setRight.clear();
        out.failed = true;
        out.failure = e.failure();
        out.why = e.what();
    } catch (const std::exception &e) {
        out.setRight.clear();
        out.failed = true;
        out.why = e.what();
    }
    return out;
}

} // namespace ledger::flag
