// A file another tool wrote may hold in any column whatever its type and CHECK
// admit. Every text and number column of every table of each program's schema
// is given, in turn, each shape another tool may leave there: for a text Null,
// '', blanks of every kind, control characters, letters of other scripts, a
// text at the column's width and one past it; for a number whole numbers at and
// past 32 bits and at 64, a fraction, a negative, and a double's extremes and its
// negative zero. Whether the column takes a shape is asked of a file of the
// edition (the shape inserted, refused by the database's kind of failure).
// Each program then runs its desk and every report, proof, tax return and
// distribution run, each run judged on its own, so that one stopping hides none
// of the others:
//  - no message, printed item or file line is the runtime's or the database
//    engine's bare word for a failure (each taken as it is raised);
//  - no run lets an error out (the collector would read "Run-time error");
//  - every record of every file written stays one line: a fixed-width file's
//    lines keep the width they have for the fixture as filled, a
//    comma-separated file's lines their fields.
// What a flag means in each shape is judged by flag_shapes_test and
// blank_flags_test, a date in each shape by stored_dates_test: flags and dates
// are left out here. Other columns left out are in kLeftOut with the reason.
// The shapes go one at a time, in every admitting column of one table at once:
// a column of a unique key or a text the rows are found by on the table's first
// row alone (the rest keep the fixture's relations), every other column on
// every row.
#include "MenuRuns.h"

#include <gtest/gtest-spi.h>

#include "vb/Currency.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cstdint>
#include <limits>
#include <optional>

using namespace forms;
using namespace menu_runs;

namespace {

// A shape as another tool writes it, native SQL: none where it has no form for
// the column (a width the column does not fix). The programs' own writes turn
// a value into the column's type; another tool's do not.
struct Shape {
    const char *name;
    bool text; // a shape of text columns; otherwise of number columns
    std::optional<std::string> (*sql)(const setup::ColumnDef &);
};

// A text as a native literal: any byte but the quote stands for itself.
std::string Quoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

template <const char *Sql> std::optional<std::string> As(const setup::ColumnDef &) { return std::string(Sql); }
template <const char *Text> std::optional<std::string> TextOf(const setup::ColumnDef &) { return Quoted(Text); }

constexpr char kEmpty[] = "", kBlank[] = " ", kBlanks[] = "   ", kTab[] = "\t", kNoBreak[] = "\xC2\xA0",
               kCrLf[] = "ONE\r\nTWO", kLf[] = "ONE\nTWO", kSoh[] = "ONE\x01TWO", kDel[] = "ONE\x7FTWO",
               kAcute[] = "\xC3\xA9", kSharpS[] = "\xC3\x9F", kHan[] = "\xE4\xB8\xAD", kEmoji[] = "\xF0\x9F\x98\x80";
constexpr char kNull[] = "Null", kMax32[] = "2147483647", kPast32[] = "2147483648", kBelow32[] = "-2147483649",
               k2p40[] = "1099511627776", kMax64[] = "9223372036854775807", kMinusOne[] = "-1", kHalf[] = "0.5",
               kHuge[] = "1e300", kMinusHuge[] = "-1e300", kTiny[] = "1e-300", kMinusZero[] = "-0.0";

// A text of wide letters at the column's width, and one past it: its letters
// counted, not its bytes.
std::optional<std::string> WidthOf(const setup::ColumnDef &c, int more)
{
    if (c.width <= 0)
        return std::nullopt;
    std::string s;
    for (int i = 0; i < c.width + more; ++i)
        s += kAcute;
    return Quoted(s);
}

const Shape kShapes[] = {
    {"Null", true, As<kNull>},
    {"''", true, TextOf<kEmpty>},
    {"a blank", true, TextOf<kBlank>},
    {"three blanks", true, TextOf<kBlanks>},
    {"a tab", true, TextOf<kTab>},
    {"a no-break space", true, TextOf<kNoBreak>},
    {"CR LF within", true, TextOf<kCrLf>},
    {"LF within", true, TextOf<kLf>},
    {"01 within", true, TextOf<kSoh>},
    {"7F within", true, TextOf<kDel>},
    {"e acute", true, TextOf<kAcute>},
    {"sharp s", true, TextOf<kSharpS>},
    {"a Han letter", true, TextOf<kHan>},
    {"an emoji", true, TextOf<kEmoji>},
    {"at its width", true, [](const setup::ColumnDef &c) { return WidthOf(c, 0); }},
    {"one past its width", true, [](const setup::ColumnDef &c) { return WidthOf(c, 1); }},
    {"2^31-1", false, As<kMax32>},
    {"2^31", false, As<kPast32>},
    {"-2^31-1", false, As<kBelow32>},
    {"2^40", false, As<k2p40>},
    {"2^63-1", false, As<kMax64>},
    {"-1", false, As<kMinusOne>},
    {"0.5", false, As<kHalf>},
    {"1e300", false, As<kHuge>},
    {"-1e300", false, As<kMinusHuge>},
    {"1e-300", false, As<kTiny>},
    {"-0.0", false, As<kMinusZero>},
};

// The kinds each family of shapes is tried in. A flag's shapes are judged by
// flag_shapes_test and blank_flags_test, a date's by stored_dates_test; a Null
// number by null_columns_test. A yes/no column's CHECK admits 0, 1 and Null
// alone, so the file refuses every number shape there.
bool IsTextKind(setup::Kind k) { return k == setup::Kind::Text; }
bool IsNumberKind(setup::Kind k)
{
    switch (k) {
    case setup::Kind::Long:
    case setup::Kind::Integer:
    case setup::Kind::Double:
    case setup::Kind::Currency:
    case setup::Kind::YesNo:
        return true;
    case setup::Kind::Text:
    case setup::Kind::Flag: // flag_shapes_test, blank_flags_test
    case setup::Kind::Date: // stored_dates_test
        return false;
    }
    return false;
}

// The columns left out, by table and column ("" every column of the table), with the reason.
const std::map<std::pair<std::string, std::string>, const char *> kLeftOut = {
    // The installation's rows are found by District and Ward: in another shape
    // there is no installation, and no program starts (the start-up names the
    // row, the restore refuses such a file; both tried in their own tests).
    {{"tbl_District", "District"}, "the installation's row is found by it"},
    {{"tbl_District", "Ward"}, "the installation's row is found by it"},
    {{"Millfile", "District"}, "the installation's row is found by it"},
    {{"Millfile", "Ward"}, "the installation's row is found by it"},
    {{"tbl_Twpboro", "District"}, "the installation's row is found by it"},
    {{"tbl_Twpboro", "Ward"}, "the installation's row is found by it"},
};

bool LeftOut(const std::string &table, const std::string &column)
{
    return kLeftOut.count({table, ""}) || kLeftOut.count({table, column});
}

// The texts the rows are found by across tables: another shape there is
// another row, so only the table's first row takes it.
bool FindsRows(const setup::TableDef &t, const setup::ColumnDef &c)
{
    static const char *const kFinders[] = {"BillNo", "RecNum", "District", "Ward", "PrinterType", "DeviceName"};
    for (const char *k : kFinders)
        if (vb::UCase(c.name) == vb::UCase(k))
            return true;
    return InUniqueKey(t, c.name);
}

// One shape in the columns of one table that take it.
struct Placed {
    std::string table;
    const Shape *shape;
    std::vector<std::pair<std::string, std::string>> everyRow, firstRow; // column, native SQL
    std::string Name() const { return table + " " + shape->name; }
};

// The runtime's bare words for its failures, as it raises them, and the
// database engine's for a sum past what its whole numbers hold, as it says it.
std::vector<std::string> BareWords(Edition e)
{
    std::vector<std::string> words;
    fixtures::TempDatabase file(e, 1);
    db::Connection memory = file.open();
    const std::function<void()> raisers[] = {
        [] { (void)vb::Variant(1e300).toLong(); },                      // Overflow
        [] { (void)vb::Variant(std::string("NO NUMBER")).toDouble(); }, // Type mismatch
        [] { (void)vb::Variant(vb::NullValue{}).toDouble(); },          // Invalid use of Null
        [] { (void)(vb::Currency::fromCents(1) / vb::Currency()); },     // Division by zero
        [] { (void)vb::Left("TEXT", -1); },                             // Invalid procedure call
        [&memory] { memory.ExecuteNative("SELECT sum(a) FROM (SELECT 9223372036854775807 AS a UNION ALL SELECT 1)"); },
    };
    for (const auto &raise : raisers) {
        try {
            raise();
        } catch (const vb::Error &e) {
            words.push_back(e.what());
        }
    }
    memory.Close();
    return words;
}

// A file's lines: CR LF, LF or CR ends one, as a reader of the file takes them.
std::vector<std::string> LinesOf(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A comma-separated record's fields, a quoted comma inside one.
std::size_t FieldsOf(const std::string &line)
{
    std::size_t fields = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            ++fields;
    }
    return fields;
}

// A file the runs wrote, as the fixture as filled has it: the width every line
// has, or (lines of several widths, a comma-separated file) the fields of each.
// A record broken over lines has a part of another width or with fewer fields.
struct FileShape {
    std::size_t width = 0, fields = 0;
};

// "file <name>: <bytes>" as name and bytes; none for a batch's stamp (a
// digest, not a file the office sends).
std::optional<std::pair<std::string, std::string>> FileOf(const std::string &line)
{
    if (!line.starts_with("file "))
        return std::nullopt;
    const std::size_t colon = line.find(": ");
    std::string name = line.substr(5, colon - 5);
    if (name.find("/.") != std::string::npos || name.starts_with("."))
        return std::nullopt;
    // The mortgage company's file is the desk's own input, not the runs' output.
    if (name.starts_with("mortgage/"))
        return std::nullopt;
    return std::pair{name, line.substr(colon + 2)};
}

class ColumnShapesTest : public DeskAndRunsTest {
protected:
    ColumnShapesTest() { eachOnItsOwn = true; }

    // Every shape in the columns of every table that take it, asked of a new
    // file of the edition: a shape the database refuses as a failed statement
    // is one the column does not admit.
    static std::vector<Placed> Placements(Edition e)
    {
        fixtures::TempDatabase file(e, 1);
        db::Connection cn = file.open();
        std::vector<Placed> out;
        for (const setup::TableDef &t : setup::tables())
            for (const Shape &shape : kShapes) {
                Placed p{t.name, &shape, {}, {}};
                for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e))) {
                    if (!(shape.text ? IsTextKind(c.kind) : IsNumberKind(c.kind)) || LeftOut(t.name, c.name))
                        continue;
                    const std::optional<std::string> value = shape.sql(c);
                    if (!value)
                        continue;
                    try {
                        cn.ExecuteNative("DELETE FROM " + t.name);
                        cn.ExecuteNative("INSERT INTO " + t.name + " (" + c.name + ") VALUES (" + *value + ")");
                    } catch (const vb::Error &refused) {
                        if (refused.number() != vb::ErrorNumber::Database)
                            throw;
                        continue;
                    }
                    (FindsRows(t, c) ? p.firstRow : p.everyRow).emplace_back(c.name, *value);
                }
                if (!p.everyRow.empty() || !p.firstRow.empty())
                    out.push_back(std::move(p));
            }
        cn.Close();
        return out;
    }

    // The desk and every run with the shape placed; what the start said first.
    std::vector<std::string> RunPlaced(const Program &program, const Placed *p)
    {
        std::vector<std::string> log;
        GoAhead atStart(log);
        // The desk types on after a lookup its form refused, into boxes the form
        // keeps shut: the driver's word for that is no fault of the program,
        // whose refusal is judged from what it said. Every other failure stands.
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            RunPlacedOnce(program, p, log);
        }
        for (int i = 0; i < failures.size(); ++i) {
            const ::testing::TestPartResult &r = failures.GetTestPartResult(i);
            if (r.file_name() && std::string(r.file_name()).ends_with("FormDriver.cpp"))
                continue;
            ADD_FAILURE_AT(r.file_name() ? r.file_name() : "", r.line_number()) << r.message();
        }
        return log;
    }

    void RunPlacedOnce(const Program &program, const Placed *p, std::vector<std::string> &log)
    {
        try {
            const std::vector<std::string> ran = RunChanged(program, [&](db::Connection &cn, Edition e) {
                if (!p)
                    return;
                // An interim file has the columns of its own edition.
                std::set<std::string, CaseLess> here;
                for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable(p->table), SetupEdition(e)))
                    here.insert(c.name);
                const auto update = [&](const std::vector<std::pair<std::string, std::string>> &columns,
                                        const std::string &where) {
                    std::string set;
                    for (const auto &[column, value] : columns)
                        if (here.count(column))
                            set += (set.empty() ? "" : ", ") + column + " = " + value;
                    if (!set.empty())
                        cn.ExecuteNative("UPDATE " + p->table + " SET " + set + " WHERE " + where);
                };
                update(p->everyRow, "1");
                update(p->firstRow, "rowid = (SELECT min(rowid) FROM " + p->table + ")");
            });
            log.insert(log.end(), ran.begin(), ran.end());
        } catch (const std::exception &e) {
            log.push_back(std::string("thrown ") + e.what());
            EndProgram(nullptr);
        }
    }
};

TEST_P(ColumnShapesTest, EveryShapeAColumnAdmitsRunsThroughEveryRunInTheOfficesWords)
{
    const Program &program = GetParam();
    const std::vector<std::string> bare = BareWords(program.edition);
    ASSERT_EQ(bare.size(), 6u);

    // The files as the fixture as filled has them.
    std::map<std::string, FileShape> files;
    for (const std::string &line : RunPlaced(program, nullptr)) {
        ASSERT_FALSE(line.starts_with("thrown ")) << line;
        if (const auto file = FileOf(line)) {
            const std::vector<std::string> lines = LinesOf(file->second);
            FileShape &f = files[file->first];
            f.width = lines.empty() ? 0 : lines[0].size();
            f.fields = lines.empty() ? 0 : FieldsOf(lines[0]);
            for (const std::string &l : lines)
                if (l.size() != f.width)
                    f.width = 0;
            for (const std::string &l : lines)
                ASSERT_TRUE(f.width || FieldsOf(l) == f.fields) << file->first << " as filled: " << l;
        }
    }
    ASSERT_FALSE(files.empty()) << "the runs wrote no file";

    const std::vector<Placed> placements = Placements(program.edition);
    for (const Placed &p : placements) {
        SCOPED_TRACE(p.Name());
        std::string run = "start";
        for (const std::string &line : RunPlaced(program, &p)) {
            if (line.starts_with("run ") || line.starts_with("desk ")) {
                run = line.substr(line.find(' ') + 1);
                continue;
            }
            const auto fault = [&](const std::string &what) {
                ADD_FAILURE() << p.Name() << ", " << run << ": " << what << "\n  " << line;
            };
            if (line.starts_with("thrown ")) {
                fault("an error let out of the run");
                continue;
            }
            const bool message = line.starts_with("message [");
            const std::string said = message ? line.substr(line.find("] ") + 2) : line;
            for (const std::string &word : bare)
                if (message ? said.ends_with(word) || said.find(": " + word) != std::string::npos ||
                                  said.find("\n" + word) != std::string::npos
                            : said.find(word) != std::string::npos)
                    fault("a library's bare word");
            if (const auto file = FileOf(line)) {
                const auto known = files.find(file->first);
                if (known == files.end())
                    continue;
                for (const std::string &l : LinesOf(file->second))
                    if (known->second.width ? l.size() != known->second.width
                                            : FieldsOf(l) != known->second.fields) {
                        fault("a record of " + file->first + " broken over lines");
                        break;
                    }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ColumnShapesTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
