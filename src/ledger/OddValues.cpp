#include "ledger/OddValues.h"

#include "ledger/KeyShapes.h"
#include "ledger/Millages.h"
#include "ledger/StoredFlags.h"

#include "core/TypedEntry.h"

#include "tools/Schema.h"

#include "db/FileOperations.h"
#include "db/Catalog.h"

#include <iterator>
#include <set>

namespace ledger {

namespace {

// What a column of each kind must hold beside its CHECK, for its readers: what
// belongs there (the collector's words) and the range the readers take (a Long
// is 32-bit, an Integer 16-bit, a Double a finite number, a flag one letter).
struct KindValues {
    setup::Kind kind;
    const char *belongs;
    const char *range;      // native SQL on the column as ?, empty: any value of the kind
    const char *outOfRange; // what follows the value when it is out of the range
};
constexpr KindValues kKindValues[] = {
    {setup::Kind::Long, "a whole number", "? between -2147483648 and 2147483647",
     "outside -2147483648 to 2147483647, the whole numbers the column takes"},
    {setup::Kind::Integer, "a whole number", "? between -32768 and 32767",
     "outside -32768 to 32767, the whole numbers the column takes"},
    {setup::Kind::Currency, "an amount", "", ""},
    {setup::Kind::Double, "a number", "abs(?) <= 1.7976931348623157e308", "which is not a finite number"},
    {setup::Kind::YesNo, "0 or 1", "", ""},
    {setup::Kind::Date, "a date", "", ""},
    {setup::Kind::Flag, "a flag", "length(?) <= 1", "where a flag of one letter belongs"},
    {setup::Kind::Text, "a text", "", ""},
};

const KindValues &ValuesOf(setup::Kind kind)
{
    for (const KindValues &k : kKindValues)
        if (k.kind == kind)
            return k;
    return kKindValues[std::size(kKindValues) - 1];
}

std::string Replaced(std::string text, const std::string &column)
{
    for (std::size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at + column.size()))
        text.replace(at, 1, column);
    return text;
}

// A test a column's every value must pass (true or Null, as a CHECK), and what
// follows the value the collector is shown when one fails it.
struct ValueTest {
    std::string column;
    std::string sql;
    std::string wrong;
};

// The column's CHECK as the set-up creates it, its kind's range, then the shape
// of a key the programs look rows up by.
// A rate's readers take one below what its entry takes (RateReads): one past
// that is no rate to them, so it is named here as it is refused there.
void AddTestsOf(const std::string &table, const setup::ColumnDef &c, std::vector<ValueTest> &tests)
{
    const KindValues &k = ValuesOf(c.kind);
    const bool flag = c.kind == setup::Kind::Flag && !c.letters.empty();
    if (const std::string check = setup::columnCheck(c); !check.empty() && !flag)
        tests.push_back({c.name, check, std::string("where ") + k.belongs + " belongs"});
    if (flag) {
        // The flag rule's own word (ledger/StoredFlags.h), not the CHECK's: a
        // letter in any case with blanks around it reads as the letter and is
        // in order; every other value is no letter, and stops its readers.
        std::string letters;
        for (char l : c.letters)
            letters += std::string(letters.empty() ? "" : ", ") + l;
        tests.push_back({c.name, "not " + flag::NoLetterSql(c.name, c.letters),
                         "where blank or a flag letter (" + letters + ") belongs"});
    } else if (c.kind == setup::Kind::Double && IsRateColumn(table, c.name))
        tests.push_back({c.name, Replaced("abs(?) < " + std::to_string(int(core::kRateLimit)), c.name),
                         "past what a rate can be (less than " + std::to_string(int(core::kRateLimit)) +
                             " either way)"});
    else if (*k.range)
        tests.push_back({c.name, Replaced(k.range, c.name), k.outOfRange});
    for (const KeyShape &key : KeyShapes())
        if (db::lowerAscii(c.name) == db::lowerAscii(key.column))
            tests.push_back({c.name, Replaced(key.fits, c.name), std::string("where ") + key.shape});
}

std::string Shown(const std::string &column)
{
    return "case typeof(" + column + ") when 'blob' then 'binary data' when 'text' then 'the text ' || quote(substr(" +
           column + ", 1, 40)) else quote(" + column + ") end";
}

// A control character stored in a text is shown by its code, so that the
// report's line does not break and nothing unseen is named.
std::string Visible(const std::string &shown)
{
    std::string out;
    for (const char c : shown) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7F ? "[" + std::to_string(int(u)) + "]" : std::string(1, c);
    }
    return out;
}

} // namespace

std::string OddValue::Sentence() const
{
    return table + "." + column + " holds " + shown + " " + wrong + " (row " + row + ").";
}

// One pass over each table finds every row with such a value, each failed test
// giving its own column of the answer. A read-only connection reads a file's
// schema without its CHECKs, so the file's own constraints cannot do this.
OddValuesFound OddValuesIn(const std::string &path, const std::string &editionCode, std::size_t limit)
{
    OddValuesFound found;
    const std::optional<setup::Edition> edition = setup::editionFromCode(editionCode);
    db::ReadOnlyFile file(path);
    if (!edition || !file.Error().empty()) {
        found.unreadable = edition ? file.Error() : "unknown edition " + editionCode;
        return found;
    }
    for (const setup::TableDef &t : setup::tables()) {
        std::set<std::string> present;
        if (!file.Names("select name from pragma_table_info(?)", present, 0, {t.name})) {
            found.unreadable = "table " + t.name + ": " + file.Error();
            return found;
        }
        std::vector<ValueTest> tests;
        for (const setup::ColumnDef &c : setup::columnsFor(t, *edition))
            if (present.count(db::lowerAscii(c.name)))
                AddTestsOf(t.name, c, tests);
        if (tests.empty())
            continue;
        std::string shown, anyFails;
        for (const ValueTest &test : tests) {
            shown += ", case when not (" + test.sql + ") then " + Shown(test.column) + " end";
            anyFails += (anyFails.empty() ? "" : " or ") + std::string("not (") + test.sql + ")";
        }
        const std::size_t left = limit ? limit - found.values.size() : 0;
        std::vector<std::vector<std::string>> rows;
        if (!file.Rows("select rowid" + shown + " from " + t.name + " where " + anyFails + " order by rowid" +
                           (left ? " limit " + std::to_string(left) : std::string()),
                       rows)) {
            found.unreadable = "table " + t.name + ": " + file.Error();
            return found;
        }
        // A value is named once, by the first of its column's tests it fails.
        for (const std::vector<std::string> &row : rows) {
            std::set<std::string> named;
            for (std::size_t i = 0; i < tests.size(); ++i)
                if (!row[i + 1].empty() && named.insert(tests[i].column).second)
                    found.values.push_back({t.name, tests[i].column, row[0], Visible(row[i + 1]), tests[i].wrong});
        }
        if (limit && found.values.size() >= limit) {
            found.values.resize(limit);
            return found;
        }
    }
    return found;
}

} // namespace ledger
