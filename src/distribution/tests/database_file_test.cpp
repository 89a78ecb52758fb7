#include "distribution/backup/BackupService.h"
#include "ledger/Millages.h"
#include "ledger/OddValues.h"
#include "ledger/ShellStartup.h"

#include "DatabaseFileCheck.h"
#include "NeededValueTries.h"
#include "TempDatabase.h"

#include "tools/Schema.h"

#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <sqlite3.h>

using core::EditionSettings;
using core::EditionSettingsFor;
using distribution::CheckRestorable;
using distribution::DatabaseLocation;
using distribution::LocationOf;
using distribution::NeededRow;
using distribution::NeededRows;
using distribution::NeededValue;
using distribution::SafetyCopyName;

using fixtures::Native;

TEST(DatabaseFile, TheFolderAndNameComeFromTheDefaultDatabase)
{
    struct Case {
        const char *defaultDatabase, *folder, *name;
    } cases[] = {
        {"/home/tc/Data/Taxcoll-R", "/home/tc/Data/", "Taxcoll-R"},
        {"/Taxcoll-R", "/", "Taxcoll-R"}, // a folder shorter than the name
        {"/srv/tax collector/Taxcoll-S2", "/srv/tax collector/", "Taxcoll-S2"},
    };
    for (const Case &c : cases) {
        DatabaseLocation where = LocationOf(c.defaultDatabase);
        EXPECT_EQ(where.Folder, c.folder);
        EXPECT_EQ(where.Name, c.name);
    }
}

TEST(DatabaseFile, SafetyCopyNameUsesTheTwelveHourClock)
{
    struct Case {
        vb::Date when;
        const char *name;
    } cases[] = {
        {vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7), "Taxcoll 2019-12-01 09-05-07 AM.tmp"},
        {vb::Date::fromYMDHMS(2020, 1, 31, 13, 0, 0), "Taxcoll 2020-01-31 01-00-00 PM.tmp"},
        {vb::Date::fromYMDHMS(2020, 7, 4, 0, 30, 59), "Taxcoll 2020-07-04 12-30-59 AM.tmp"},
        {vb::Date::fromYMDHMS(2020, 7, 4, 12, 0, 1), "Taxcoll 2020-07-04 12-00-01 PM.tmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafetyCopyName(c.when), c.name);
}

class RestorableTest : public ::testing::Test {
protected:
    static void Run(const std::string &path, const std::string &sql, bool native)
    {
        db::Connection c;
        c.Open("Database=" + path);
        if (native)
            c.ExecuteNative(sql);
        else
            c.Execute(sql);
        c.Close();
    }
};

TEST_F(RestorableTest, AcceptsADatabaseOfTheEditionWithItsStartUpRows)
{
    fixtures::TempDatabase county(Edition::County);
    EXPECT_EQ(CheckRestorable(county.path(), EditionSettingsFor(Edition::County)), "");
    fixtures::TempDatabase school(Edition::School);
    EXPECT_EQ(CheckRestorable(school.path(), EditionSettingsFor(Edition::School)), "");
    // A main database's interim number left empty reads as 0.
    Run(county.path(), "Update tbl_District set IntNo = Null", false);
    EXPECT_EQ(CheckRestorable(county.path(), EditionSettingsFor(Edition::County)), "");
}

TEST_F(RestorableTest, RefusesWhatCannotStandInForTheDatabase)
{
    const EditionSettings &county = EditionSettingsFor(Edition::County);
    fixtures::TempDatabase good(Edition::County);

    std::string text = good.folder() + "/notes.bkp";
    std::ofstream(text) << "This is a letter, not a database.\n";
    EXPECT_NE(CheckRestorable(text, county).find("not an SQLite database"), std::string::npos);

    std::string empty = good.folder() + "/empty.bkp";
    std::ofstream(empty).close();
    EXPECT_NE(CheckRestorable(empty, county), "");

    // Another edition's database is named as such, whichever way round.
    fixtures::TempDatabase school(Edition::School);
    fixtures::TempDatabase interim(Edition::CountyInterim1);
    EXPECT_EQ(CheckRestorable(school.path(), county),
              "The file is the database of another edition (Tax collector, school district edition).");
    EXPECT_EQ(CheckRestorable(interim.path(), county),
              "The file is the database of another edition (Tax collector, county interim #1 edition).")
        << "the interim's columns are more than the county's";
    EXPECT_EQ(CheckRestorable(good.path(), EditionSettingsFor(Edition::CountyInterim1)),
              "The file is the database of another edition (Tax collector, county edition).");
    // The two school interims share their tables: the installation row's interim
    // number tells them apart.
    fixtures::TempDatabase second(Edition::SchoolInterim2);
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim1)),
              "The file is the database of another edition (Tax collector, school interim #2 edition).");
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim2)), "");
    Run(second.path(), "Update tbl_District set IntNo = 7", false);
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim2)),
              "The file's installation row has interim number 7, not 2.");

    struct Case {
        const char *sql;
        bool native;
        const char *reason;
    } cases[] = {
        {"Delete from Millfile where District+Ward = '000'", false, "county-wide Millfile row"},
        {"Delete from tbl_District", false, "tbl_District"},
        {"Delete from tbl_Twpboro", false, "tbl_Twpboro"},
        {"ALTER TABLE TCReceipt DROP COLUMN Overage", true, "TCReceipt.Overage"},
        {"DROP TABLE tbl_Printers", true, "tbl_Printers"},
    };
    for (const Case &c : cases) {
        fixtures::TempDatabase db(Edition::County);
        Run(db.path(), c.sql, c.native);
        EXPECT_NE(CheckRestorable(db.path(), county).find(c.reason), std::string::npos) << c.sql;
    }
}

namespace {

const Edition kEditions[] = {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                             Edition::SchoolInterim2};

// A database of one edition and a scratch copy of it for each change tried.
class EditionFileTest : public ::testing::TestWithParam<Edition> {
protected:
    EditionFileTest() : pristine(GetParam()), settings(EditionSettingsFor(GetParam())) {}

    // The file with `sql` run on a fresh copy of the pristine database.
    std::string Changed(const std::string &sql, const std::string &first = "", const std::string &second = "")
    {
        std::filesystem::copy_file(pristine.path(), scratch, std::filesystem::copy_options::overwrite_existing);
        Native(scratch, sql, first, second);
        return scratch;
    }
    // What the one judge of odd values names in the file, a sentence a line.
    std::string OddSentences(const std::string &file) const
    {
        const ledger::OddValuesFound odd = ledger::OddValuesIn(file, settings.Code);
        std::string said = odd.unreadable;
        for (const ledger::OddValue &v : odd.values)
            said += (said.empty() ? "" : "\n") + v.Sentence();
        return said;
    }

    fixtures::TempDatabase pristine;
    const EditionSettings &settings;
    std::string scratch = pristine.folder() + "/scratch.bkp";
};

} // namespace

// Each row the programs need to start and take a payment, deleted in turn.
TEST_P(EditionFileTest, RefusesAFileWithoutARowTheProgramsNeed)
{
    ASSERT_EQ(CheckRestorable(pristine.path(), settings), "");
    const std::string district = fixtures::FirstValue(pristine.path(), "select District from tbl_District");
    const std::string ward = fixtures::FirstValue(pristine.path(), "select Ward from tbl_District");
    for (const NeededRow &row : NeededRows(settings, district, ward)) {
        SCOPED_TRACE(row.table + " where " + row.condition);
        const std::string file = Changed("delete from " + row.table + " where " + row.condition, district, ward);
        // Deleting one row may take another needed one with it (the school's
        // only Millfile row is both the tax year's and the installation's).
        std::set<std::string> missing;
        for (const NeededRow &r : NeededRows(settings, district, ward)) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, ("select 1 from " + r.table + " where " + r.condition).c_str(), -1, &st, nullptr);
            sqlite3_bind_text(st, 1, district.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_bind_parameter_count(st) >= 2)
                sqlite3_bind_text(st, 2, ward.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_ROW)
                missing.insert(r.what);
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
        ASSERT_TRUE(missing.count(row.what));
        EXPECT_TRUE(missing.count(CheckRestorable(file, settings))) << CheckRestorable(file, settings);
    }
    // The receipt counter, by name: without it every payment fails.
    EXPECT_EQ(CheckRestorable(Changed("delete from TCReceiptNum"), settings),
              "The receipt counter (TCReceiptNum) has no row.");
    EXPECT_EQ(CheckRestorable(Changed("delete from TCBillNum"), settings),
              "The added-bill counter (TCBillNum) has no row.");
}

// Every table of the edition's schema is either a row the programs need (above)
// or one whose readers work on without a row, each for its reason: a table added
// to the schema is placed here before a restore can take a file without it.
TEST_P(EditionFileTest, EveryTableIsNeededOrWorksEmpty)
{
    const std::map<std::string, const char *> worksEmpty = {
        {"TCMaster", "a lookup says the bill is not found; a report prints no bill"},
        {"TCAdjust", "a bill without versions is its first version"},
        {"TCAddress", "a bill without changes of address is at the address it was billed at"},
        {"TCAdds", "no bill has been added"},
        {"TCReceipt", "no payment has been received"},
        {"TCVoidReceipt", "no receipt has been voided"},
        {"TCRefund", "no refund has been given out"},
        {"tbl_DisbDates", "no batch has been distributed: the first is number 1"},
        {"TCDistribution", "no receipt has been distributed"},
        {"TCVoidDistribution", "no void has been distributed"},
        {"Spectax", "an installation without special taxes bills and reports none"},
        {"tbl_Printers", "a role without a printer is said when a form prints"},
    };
    std::set<std::string> needed;
    for (const NeededRow &row : NeededRows(settings, "01", "01"))
        needed.insert(row.table);
    std::set<std::string> inSchema;
    for (const setup::TableDef &table : setup::tables()) {
        inSchema.insert(table.name);
        EXPECT_TRUE(needed.count(table.name) || worksEmpty.count(table.name))
            << table.name << " is neither a needed row nor a table that works empty";
        EXPECT_FALSE(needed.count(table.name) && worksEmpty.count(table.name)) << table.name;
    }
    for (const auto &[table, why] : worksEmpty)
        EXPECT_TRUE(inSchema.count(table)) << table << " is no table of the schema any more (" << why << ")";
    for (const std::string &table : needed)
        EXPECT_TRUE(inSchema.count(table)) << table;
}

// Each value a needed row's readers take from it made unusable in every way a
// file can hold it (Null, blank, out of its range, dates that decide no
// period): refused with that value's reason; at the ends of its range, taken.
TEST_P(EditionFileTest, RefusesAFileWhoseNeededValueCannotBeUsed)
{
    const std::string district = fixtures::FirstValue(pristine.path(), "select District from tbl_District");
    const std::string ward = fixtures::FirstValue(pristine.path(), "select Ward from tbl_District");
    int tried = 0;
    for (const NeededRow &row : NeededRows(settings, district, ward))
        for (const NeededValue &value : row.values) {
            SCOPED_TRACE(row.table + "." + value.column + ": " + value.test);
            const std::vector<std::string> unusable = fixtures::UnusableLiterals(value);
            EXPECT_FALSE(unusable.empty()) << "no unusable value is tried";
            auto set = [&](const std::string &literal) {
                return Changed("PRAGMA ignore_check_constraints = 1; update " + row.table + " set " + value.column +
                                   " = " + literal + " where " +
                                   row.condition,
                               district, ward);
            };
            for (const std::string &literal : unusable) {
                SCOPED_TRACE(literal);
                EXPECT_EQ(CheckRestorable(set(literal), settings), value.what);
                ++tried;
            }
            for (const std::string &literal : fixtures::UsableLiterals(value)) {
                SCOPED_TRACE(literal);
                EXPECT_EQ(CheckRestorable(set(literal), settings), "");
            }
        }
    EXPECT_GT(tried, 0);
    // The period dates of the installation's row, as a payment reads them.
    const struct {
        const char *set;
        const char *reason; // empty: restorable
    } periods[] = {
        {"DiscDate = Null", "The installation's Discount Date is not set."},
        {"PenDate = Null", "The installation's Penalty Date is not set."},
        {"DiscDate = Null, PenDate = Null", "The installation's Discount Date and Penalty Date are not set."},
        {"DiscDate = PenDate", "is not before its Penalty Date"},
        {"DiscDate = substr(PenDate, 1, 10) || ' 00:00:00'", "is not before its Penalty Date"},
        {"DiscDate = date(PenDate, '+1 day')", "is not before its Penalty Date"},
        {"DiscDate = date(PenDate, '-1 day')", ""},
    };
    for (const auto &k : periods) {
        SCOPED_TRACE(k.set);
        const std::string why = CheckRestorable(
            Changed(std::string("update Millfile set ") + k.set + " where District = ?1 and Ward = ?2", district, ward),
            settings);
        if (!*k.reason)
            EXPECT_EQ(why, "");
        else if (std::string(k.reason).starts_with("The "))
            EXPECT_EQ(why, k.reason);
        else
            EXPECT_TRUE(why.starts_with("The installation's Discount Date ") && why.ends_with(".") &&
                        why.find(k.reason) != std::string::npos)
                << why;
    }
    // A list needs one code among its rows, not every row's.
    for (const char *sql : {"insert into tbl_LandUse (LandUse, Desc1) values (Null, Null);"
                            "update tbl_LandUse set LandUse = '' where rowid > (select min(rowid) from tbl_LandUse)",
                            "insert into tbl_States (State) values (Null)"})
        EXPECT_EQ(CheckRestorable(Changed(sql), settings), "") << sql;
}

// Every table of the schema given a trigger, a column and a unique index of its
// own, and every index taken away: what the programs rely on is judged, any
// other index is taken whatever its name.
TEST_P(EditionFileTest, RefusesAFileWhoseStructureIsNotTheEditions)
{
    const std::string notOurs = "The file is not this edition's database: ";
    const setup::Edition edition = *setup::editionFromCode(settings.Code);
    for (const setup::TableDef &t : setup::tables()) {
        SCOPED_TRACE(t.name);
        const std::string first = setup::columnsFor(t, edition).front().name;
        EXPECT_EQ(CheckRestorable(Changed("CREATE TRIGGER Extra_" + t.name + " AFTER INSERT ON " + t.name +
                                          " BEGIN SELECT 1; END"),
                                  settings),
                  notOurs + "trigger Extra_" + t.name + " on " + t.name + " is not one of this edition's.");
        EXPECT_EQ(CheckRestorable(Changed("CREATE INDEX Extra_" + t.name + " ON " + t.name + " (" + first + ")"),
                                  settings),
                  "");
        EXPECT_EQ(CheckRestorable(Changed("CREATE UNIQUE INDEX Extra_" + t.name + " ON " + t.name + " (" + first +
                                          ") WHERE 0"),
                                  settings),
                  notOurs + "unique index Extra_" + t.name + " on " + t.name + " is not one of this edition's.");
        EXPECT_EQ(CheckRestorable(Changed("ALTER TABLE " + t.name + " ADD COLUMN Extra INTEGER"), settings),
                  notOurs + "column " + t.name + ".Extra is not one of this edition's.");
        for (const setup::IndexDef &ix : t.indexes) {
            SCOPED_TRACE(ix.name);
            EXPECT_EQ(CheckRestorable(Changed("DROP INDEX " + ix.name), settings),
                      ix.unique && !ix.addedByUpgrade ? notOurs + "index " + ix.name + " on " + t.name + " is missing."
                                                      : "");
            if (!ix.unique)
                continue;
            // The same key under another name keeps the same numbers unique.
            std::string columns, trimmed;
            for (const std::string &c : ix.columns) {
                columns += (columns.empty() ? "" : ", ") + c;
                trimmed += (trimmed.empty() ? "" : ", ") + c + " COLLATE RTRIM";
            }
            EXPECT_EQ(CheckRestorable(Changed("DROP INDEX " + ix.name + "; CREATE UNIQUE INDEX Renamed ON " + t.name +
                                              " (" + columns + ")"),
                                      settings),
                      "");
            // Unique up to trailing blanks, only in part, or not at all is another key.
            for (const std::string &other : {"CREATE UNIQUE INDEX " + ix.name + " ON " + t.name + " (" + trimmed + ")",
                                             "CREATE UNIQUE INDEX " + ix.name + " ON " + t.name + " (" + columns +
                                                 ") WHERE rowid > 0",
                                             "CREATE INDEX " + ix.name + " ON " + t.name + " (" + columns + ")"}) {
                const std::string why = CheckRestorable(Changed("DROP INDEX " + ix.name + "; " + other), settings);
                // A key an older file may lack is added when a program opens it: without
                // it the file is as such a file is, and its other indexes are its own.
                if (ix.addedByUpgrade && other.rfind("CREATE INDEX", 0) == 0) {
                    EXPECT_EQ(why, "") << other;
                    continue;
                }
                EXPECT_NE(why, "") << other;
                EXPECT_EQ(why.rfind(notOurs, 0), 0u) << other;
            }
        }
    }
    struct Case {
        std::string sql, reason;
    } cases[] = {
        {"CREATE TABLE Extra (x)", "table Extra is not one of this edition's"},
        {"CREATE VIEW Extra AS SELECT 1", "view Extra is not one of this edition's"},
        // The counter kept as text would compare and count otherwise.
        {"DROP TABLE TCReceiptNum; CREATE TABLE TCReceiptNum (ReceiptNum VARCHAR(12)); "
         "INSERT INTO TCReceiptNum VALUES ('1')",
         "column TCReceiptNum.ReceiptNum is not defined as this edition defines it"},
        {"DROP TABLE tbl_States; CREATE TABLE tbl_States (State VARCHAR(2) COLLATE NOCASE, UNIQUE (State))",
         "table tbl_States has a constraint this edition does not have (UNIQUE (State))"},
        // A second payment of a bill would be refused.
        {"DROP INDEX TCReceipt_BillNo; CREATE UNIQUE INDEX TCReceipt_BillNo ON TCReceipt (BillNo)",
         "unique index TCReceipt_BillNo on TCReceipt is not one of this edition's"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckRestorable(Changed(c.sql), settings), notOurs + c.reason + ".") << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionFileTest, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             return EditionSettingsFor(info.param).Code;
                         });

namespace {

// A shape another tool may leave, as a native literal, and how the refusal shows it.
struct Shape {
    const char *literal;
    const char *shown;
};

// What a column of each kind is given: shapes its CHECK refuses, shapes out of
// the range its readers take, and values at the ends that are taken.
struct KindShapes {
    setup::Kind kind;
    bool rate; // a rate's column (its readers take less than a rate entry does)
    const char *wrong; // after the value, for the CHECK's shapes
    std::vector<Shape> refused;
    const char *outOfRange;
    std::vector<Shape> outside;
    std::vector<const char *> taken;
};

const KindShapes kShapes[] = {
    {setup::Kind::Long, false,
     "where a whole number belongs",
     {{"'abc'", "the text 'abc'"}, {"''", "the text ''"}, {"12.5", "12.5"}, {"x'00'", "binary data"}},
     "outside -2147483648 to 2147483647, the whole numbers the column takes",
     {{"2147483648", "2147483648"}, {"-2147483649", "-2147483649"}},
     {"2147483647", "-2147483648", "Null"}},
    {setup::Kind::Integer, false,
     "where a whole number belongs",
     {{"'x'", "the text 'x'"}, {"1.5", "1.5"}},
     "outside -32768 to 32767, the whole numbers the column takes",
     {{"32768", "32768"}, {"-32769", "-32769"}},
     {"32767", "-32768"}},
    // An amount is whole ten-thousandths: a fraction is someone else's dollars.
    {setup::Kind::Currency, false,
     "where an amount belongs",
     {{"'abc'", "the text 'abc'"}, {"'$12.50'", "the text '$12.50'"}, {"12.5", "12.5"}, {"x'0102'", "binary data"}},
     "",
     {},
     {"9223372036854775807", "-9223372036854775808", "125000"}},
    {setup::Kind::Double, false,
     "where a number belongs",
     {{"'abc'", "the text 'abc'"}, {"x'00'", "binary data"}},
     "which is not a finite number",
     {{"9e999", "Inf"}, {"-9e999", "-Inf"}},
     {"1.7976931348623157e308", "0.0125", "3"}},
    // The bills and reports take a rate of 100000 or more as no rate.
    {setup::Kind::Double, true,
     "where a number belongs",
     {{"'abc'", "the text 'abc'"}, {"x'00'", "binary data"}},
     "past what a rate can be (less than 100000 either way)",
     {{"100000", "100000.0"}, {"-100000", "-100000.0"}, {"1e300", "1.0e+300"}, {"9e999", "Inf"}},
     {"99999.9999", "-99999.9999", "0.0125", "3", "1e-300"}},
    {setup::Kind::YesNo, false, "where 0 or 1 belongs", {{"'abc'", "the text 'abc'"}, {"2", "2"}, {"0.5", "0.5"}}, "", {},
     {"0", "1"}},
    {setup::Kind::Date, false, "where a date belongs", {{"'abc'", "the text 'abc'"}, {"20190401", "20190401"}}, "", {},
     {"'2019-04-01'"}},
    // Text affinity keeps a number as its text. A letter of the column in any
    // shape ("p " in PayFlag) is its letter; these are no letter of any column
    // (what belongs is said by the column's letters, below), and only a blank
    // of every kind is taken in every column.
    {setup::Kind::Flag, false, "", {}, "where blank or a flag letter ({letters}) belongs",
     {{"'YES'", "the text 'YES'"}, {"'Q '", "the text 'Q '"}, {"10", "the text '10'"}}, {"' '", "''", "Null"}},
};

} // namespace

// Which number columns are rates, the bills' and the odd values' rule alike:
// every Double column of the edition's schema is a rate but those listed here.
TEST_P(EditionFileTest, EveryDoubleColumnIsARateButTheExclusions)
{
    const std::set<std::pair<std::string, std::string>> notRates = {
        // An exclusion is dollars of assessment, read as a whole number.
        {"Millfile", "HSExclusion"},
        {"Millfile", "FSExclusion"},
    };
    const setup::Edition edition = *setup::editionFromCode(settings.Code);
    int rates = 0;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
            const bool rate = ledger::IsRateColumn(t.name, c.name);
            if (c.kind != setup::Kind::Double) {
                EXPECT_FALSE(rate) << t.name << "." << c.name << " is no number column";
                continue;
            }
            EXPECT_NE(rate, notRates.count({t.name, c.name}) > 0) << t.name << "." << c.name;
            rates += rate;
        }
    EXPECT_GT(rates, 0);
}

// Every column of the edition's schema, by its kind, given in a row of its own
// what another tool may leave (written with the constraints off): each shape is
// refused naming the table, the column and what is wrong, each column gets one
// shape of its kind in turn (the first column of a kind every shape), and the
// ends of a kind's range are taken in every column at once. Left out: text
// columns, which keep any text (how single-byte text reads is another check's).
TEST_P(EditionFileTest, RefusesAValueNoReaderOfItsColumnCanUse)
{
    const setup::Edition edition = *setup::editionFromCode(settings.Code);
    const std::string off = "PRAGMA ignore_check_constraints = 1; ";
    std::map<const KindShapes *, int> seen;
    std::map<const KindShapes *, std::string> takenEverywhere;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
            if (c.kind == setup::Kind::Text)
                continue;
            const auto k = std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [&](const KindShapes &s) {
                                            return s.kind == c.kind &&
                                                   s.rate == (c.kind == setup::Kind::Double && ledger::IsRateColumn(t.name, c.name));
                                        });
            ASSERT_NE(k, std::end(kShapes)) << t.name << "." << c.name << " is of a kind with no shapes";
            std::vector<std::pair<Shape, std::string>> all;
            for (const Shape &s : k->refused)
                all.emplace_back(s, k->wrong);
            for (const Shape &s : k->outside)
                all.emplace_back(s, k->outOfRange);
            const int n = seen[&*k]++;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (n > 0 && i != std::size_t(n) % all.size())
                    continue;
                const auto &[shape, wrongOfKind] = all[i];
                std::string wrong = wrongOfKind;
                // BTFlag has no letters of the schema's: read by its bytes, one character.
                if (wrong.find("{letters}") != std::string::npos && c.letters.empty())
                    wrong = "where a flag of one letter belongs";
                if (const auto at = wrong.find("{letters}"); at != std::string::npos) {
                    std::string letters;
                    for (char l : c.letters)
                        letters += std::string(letters.empty() ? "" : ", ") + l;
                    wrong.replace(at, 9, letters);
                }
                SCOPED_TRACE(t.name + "." + c.name + " = " + shape.literal);
                const std::string file =
                    Changed(off + "insert into " + t.name + " (" + c.name + ") values (" + shape.literal + ")");
                const std::string row = fixtures::FirstValue(file, "select max(rowid) from " + t.name);
                // Restored, and named by the one judge.
                EXPECT_EQ(CheckRestorable(file, settings), "");
                EXPECT_EQ(OddSentences(file), t.name + "." + c.name + " holds " + shape.shown + " " + wrong +
                                                  " (row " + row + ").");
            }
            for (const char *literal : k->taken)
                takenEverywhere[&*k] +=
                    "insert into " + t.name + " (" + c.name + ") values (" + literal + "); ";
        }
    for (const KindShapes &k : kShapes) {
        // Only the school district's Millfile holds exclusions, the Double
        // columns that are no rates; every other edition's are all rates.
        if (!seen[&k] && k.kind == setup::Kind::Double && !k.rate && settings.Code != "S")
            continue;
        EXPECT_GT(seen[&k], 0) << "no column of a kind that has shapes";
        const std::string file = Changed(takenEverywhere[&k]);
        EXPECT_EQ(CheckRestorable(file, settings), "") << takenEverywhere[&k];
        EXPECT_EQ(OddSentences(file), "") << takenEverywhere[&k];
    }
}

// The values the issue found restored as good, in the rows their readers read:
// the installation's tolerance and the receipt counter.
TEST_P(EditionFileTest, RefusesTheCounterAPaymentCannotUseAndNamesTheTolerance)
{
    const std::string district = fixtures::FirstValue(pristine.path(), "select District from tbl_District");
    const std::string ward = fixtures::FirstValue(pristine.path(), "select Ward from tbl_District");
    const std::string millfileRow = fixtures::FirstValue(
        pristine.path(), "select rowid from Millfile where District = '" + district + "' and Ward = '" + ward + "'");
    const std::string off = "PRAGMA ignore_check_constraints = 1; ";
    const struct {
        std::string sql, refused, named;
    } cases[] = {
        {off + "update Millfile set Tolerance = 'abc' where District = ?1 and Ward = ?2", "",
         "Millfile.Tolerance holds the text 'abc' where an amount belongs (row " + millfileRow + ")."},
        {off + "update TCReceiptNum set ReceiptNum = 12.5", "The receipt counter (TCReceiptNum) is not a whole number.",
         "TCReceiptNum.ReceiptNum holds 12.5 where a whole number belongs (row 1)."},
        {off + "update TCReceiptNum set ReceiptNum = 'x'", "The receipt counter (TCReceiptNum) is not a whole number.",
         "TCReceiptNum.ReceiptNum holds the text 'x' where a whole number belongs (row 1)."},
        // A second row no reader counts from is only named.
        {off + "insert into TCReceiptNum (ReceiptNum) values ('x')", "",
         "TCReceiptNum.ReceiptNum holds the text 'x' where a whole number belongs (row 2)."},
    };
    for (const auto &c : cases) {
        const std::string file = Changed(c.sql, district, ward);
        EXPECT_EQ(CheckRestorable(file, settings), c.refused) << c.sql;
        EXPECT_EQ(OddSentences(file), c.named) << c.sql;
    }
}

// The start-up's tax year is read from the county-wide row exactly where the
// edition says so: without that row its reading finds nothing.
TEST_P(EditionFileTest, TheTaxYearRowIsTheOneTheEditionsQueryReads)
{
    const std::string file = Changed("delete from Millfile where District = '00' and Ward = '0'");
    db::Connection c;
    c.Open("Database=" + file);
    const ledger::TitleRows rows = ledger::ReadTitleRows(c, settings);
    EXPECT_EQ(rows.missing == ledger::MissingRow::Millfile, settings.TaxYearFrom == core::TaxYearRow::CountyWide);
    c.Close();
}
