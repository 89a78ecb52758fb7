#include "ledger/FileUpgrade.h"

#include "core/Database.h"
#include "core/StartUpScreens.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "db/FaultHook.h"
#include "shell/FaultHook.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using core::gcnWritable;

namespace ledger {
namespace {

// A trouble of the file's own that a test sets up: what it is, the kind of
// failure it must be said as, and how to set it up (giving its end).
struct Cause {
    const char *what;
    vb::Failure failure;
    std::function<std::function<void()>()> make;
};

using fixtures::Count;
using fixtures::Execute;

bool FullDisk(shell::detail::FileStep step, const std::filesystem::path &) { return step == shell::detail::FileStep::Write; }

// Causes a write of the program's meets, each set up now and ended by what it
// returns: another program's write lock on the file, a disk that is full.
std::function<void()> AnotherProgramWriting(const std::string &path)
{
    auto *raw = new sqlite3 *(nullptr);
    sqlite3_open_v2(path.c_str(), raw, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(*raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    return [raw] {
        sqlite3_exec(*raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(*raw);
        delete raw;
    };
}
std::function<void()> DiskFilled()
{
    shell::detail::fileHook = FullDisk;
    return [] { shell::detail::fileHook = nullptr; };
}
// The disk full as the index is written (the statement chosen by its words:
// the hook stands for the disk, not for the program's judgement).
std::function<void()> DiskFilledForIndexes()
{
    db::detail::statementHook = [](db::detail::StatementKind, const std::string &, const std::string &sql) {
        return sql.find("INDEX") != std::string::npos ? SQLITE_FULL : 0;
    };
    return [] { db::detail::statementHook = nullptr; };
}

class FileUpgrade : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    long Index() { return Count("sqlite_master where type = 'index' and name = 'tbl_DisbDates_DisbNum'"); }
    bool SecondBatchOneRefused()
    {
        try {
            Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/02/2019')");
            return false;
        } catch (const std::exception &) {
            return true;
        }
    }

    fixtures::TempDatabase db{GetParam()};
};

TEST_P(FileUpgrade, AFileWithoutTheUniqueBatchNumberGetsItAndAFileThatRepeatsOneStillOpens)
{
    // A new file has it.
    EXPECT_EQ(Index(), 1);
    // An older file does not: it gets it, and a batch is then recorded once only.
    gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(SecondBatchOneRefused());

    // One made twice by two desks before: the file opens as it is, rows and all,
    // and takes the index once the repeat is gone.
    gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    EXPECT_FALSE(SecondBatchOneRefused());
    EXPECT_NO_THROW(BringFileUpToDate(gcnWritable, GetParam()));
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Count("tbl_DisbDates where DisbNum = 1"), 2);
    Execute("Delete from tbl_DisbDates where DisbDate = '03/02/2019'");
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(Index(), 1);
}

// An index the file lacks that its own trouble keeps out (held, full) is said by
// its name and the trouble's kind, and taken at the next opening; rows that
// repeat its key are said nowhere (the test above).
TEST_P(FileUpgrade, AnIndexTheFileItselfKeepsOutIsSaidAndTriedAgain)
{
    const Cause causes[] = {
        {"another program writing the file", vb::Failure::InUse,
         [&] { return AnotherProgramWriting(db.path()); }},
        {"a full disk", vb::Failure::DiskFull,
         DiskFilledForIndexes},
    };
    const int patience = db::detail::busyTimeoutMs;
    db::detail::busyTimeoutMs = 200;
    gcnWritable.Close();
    fixtures::OpenProgramDatabase(db.connectionString());
    for (const Cause &cause : causes) {
        SCOPED_TRACE(cause.what);
        gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
        std::function<void()> end = cause.make();
        const TextConversion opened = BringFileUpToDate(gcnWritable, GetParam());
        end();
        EXPECT_EQ(opened.indexes.notAdded, std::vector<std::string>{"tbl_DisbDates_DisbNum"});
        EXPECT_EQ(opened.indexes.failure, cause.failure) << opened.indexes.why;
        EXPECT_NE(core::TextConversionMessage(opened).find("could not be added to the database now"),
                  std::string::npos);
        EXPECT_EQ(Index(), 0);
        const TextConversion again = BringFileUpToDate(gcnWritable, GetParam());
        EXPECT_TRUE(again.indexes.notAdded.empty()) << again.indexes.why;
        EXPECT_EQ(Index(), 1);
    }
    db::detail::busyTimeoutMs = patience;

    gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/02/2019')");
    EXPECT_TRUE(BringFileUpToDate(gcnWritable, GetParam()).indexes.notAdded.empty());
    EXPECT_EQ(Index(), 0);
}

// Written past the program, as another tool writes the file.
void WriteNatively(const std::string &path, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// The copies of the file as it was, beside it.
std::vector<std::filesystem::path> CopiesBeside(const std::string &folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto &f : std::filesystem::directory_iterator(folder))
        if (f.path().filename().string().find(" before text conversion ") != std::string::npos)
            found.push_back(f.path());
    return found;
}

// Every file in the folder but the database and the settings: what a failed
// attempt must not leave (a copy, a working file, a journal).
std::vector<std::string> LeftBeside(const fixtures::TempDatabase &db)
{
    std::vector<std::string> left;
    for (const auto &f : std::filesystem::directory_iterator(db.folder()))
        if (f.path() != std::filesystem::path(db.path()) && f.path().extension() != ".ini")
            left.push_back(f.path().filename().string());
    return left;
}

std::string HexOf(const std::string &file, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
}

// The file as it was is kept beside it before its single-byte texts are
// rewritten, once, and the collector is told where: an opening with nothing
// left to rewrite copies nothing and does not look through the texts again.
TEST_P(FileUpgrade, SingleByteTextsAreRewrittenOnceWithACopyOfTheFileAsItWasBesideIt)
{
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_TRUE(CopiesBeside(db.folder()).empty());

    WriteNatively(db.path(), "Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1");
    const TextConversion done = BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(done.result, TextConversion::Result::Converted);
    EXPECT_EQ(Count("TCMaster where Name = 'MUÑOZ'"), 1);
    const std::vector<std::filesystem::path> kept = CopiesBeside(db.folder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(done.keptAs, kept[0]);
    EXPECT_EQ(kept[0].extension(), std::filesystem::path(db.path()).extension());
    EXPECT_EQ(HexOf(kept[0].string(), "Select hex(Name) from TCMaster where rowid = 1"), "4D55D14F5A");

    const TextConversion again = BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(again.result, TextConversion::Result::NothingToDo);
    EXPECT_FALSE(again.looked);
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

// A Windows-1252 text another tool writes after the conversion is still found:
// its write ends the file's mark, which the program's own saves carry along.
TEST_P(FileUpgrade, ALaterSingleByteTextIsFoundAndTheProgramsOwnSavesAreNotLookedThrough)
{
    BringFileUpToDate(gcnWritable, GetParam());
    {
        db::Transaction save(gcnWritable);
        Execute("Update TCMaster set Name = 'MÜLLER' where rowid = 2");
        save.Commit();
    }
    gcnWritable.Close();
    fixtures::OpenProgramDatabase(db.connectionString());
    EXPECT_FALSE(MakeTextOne(gcnWritable).looked);

    gcnWritable.Close();
    WriteNatively(db.path(), "Update TCMaster set Addr1 = cast(X'C9' as text) where rowid = 3");
    fixtures::OpenProgramDatabase(db.connectionString());
    const TextConversion found = MakeTextOne(gcnWritable);
    EXPECT_TRUE(found.looked);
    EXPECT_EQ(found.result, TextConversion::Result::Converted);
    EXPECT_EQ(Count("TCMaster where Addr1 = 'É' and rowid = 3"), 1);
    EXPECT_EQ(Count("TCMaster where Name = 'MÜLLER' and rowid = 2"), 1);
}

// Flags are looked for only when another program wrote since the last look:
// the first start after such a write counts what is no letter, the next and
// those after the program's own saves look for none; no start rewrites a flag.
TEST_P(FileUpgrade, FlagsAreLookedForOnlyAfterAnotherProgramsWrite)
{
    BringFileUpToDate(gcnWritable, GetParam());
    gcnWritable.Close();
    WriteNatively(db.path(), "PRAGMA ignore_check_constraints = ON; "
                             "Update TCMaster set PayFlag = 'F' || char(10) where rowid = 1; "
                             "Update TCMaster set PayFlag = 'f' where rowid = 2");
    fixtures::OpenProgramDatabase(db.connectionString());
    const TextConversion first = BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_TRUE(first.flags.looked);
    ASSERT_EQ(first.flags.unreadable.size(), 1u);
    EXPECT_EQ(first.flags.unreadable[0].column, "TCMaster.PayFlag");
    EXPECT_EQ(first.flags.unreadable[0].rows, 1);
    EXPECT_EQ(Count("TCMaster where PayFlag = 'f' and rowid = 2"), 1);
    {
        db::Transaction save(gcnWritable);
        Execute("Update TCMaster set Name = 'SMITH' where rowid = 3");
        save.Commit();
    }
    gcnWritable.Close();
    fixtures::OpenProgramDatabase(db.connectionString());
    const TextConversion next = BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_FALSE(next.flags.looked);
    EXPECT_TRUE(next.flags.unreadable.empty());
}

// Another tool writing a few such values at each start: one copy a day, the
// day's first, and the collector told it is that one.
TEST_P(FileUpgrade, ASecondRewriteTheSameDayKeepsTheDaysCopyAlone)
{
    BringFileUpToDate(gcnWritable, GetParam());
    std::vector<TextConversion> done;
    for (const char *value : {"X'4D55D14F5A'", "X'C9'", "X'E9'"}) {
        gcnWritable.Close();
        WriteNatively(db.path(), std::string("Update TCMaster set Name = cast(") + value + " as text) where rowid = 1");
        fixtures::OpenProgramDatabase(db.connectionString());
        done.push_back(BringFileUpToDate(gcnWritable, GetParam()));
        ASSERT_EQ(done.back().result, TextConversion::Result::Converted);
    }
    const std::vector<std::filesystem::path> kept = CopiesBeside(db.folder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(HexOf(kept[0].string(), "Select hex(Name) from TCMaster where rowid = 1"), "4D55D14F5A");
    for (std::size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].keptAs, kept[0]);
        EXPECT_EQ(done[i].keptEarlier, i > 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, FileUpgrade,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

class SingleByteConversion : public ::testing::Test {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override
    {
        shell::detail::fileHook = nullptr;
        fixtures::CloseProgramDatabase();
    }
    void Store(const std::string &sql)
    {
        gcnWritable.Close();
        WriteNatively(db.path(), sql);
        fixtures::OpenProgramDatabase(db.connectionString());
    }
    std::string StoredName() { return HexOf(db.path(), "Select hex(Name) from TCMaster where rowid = 1"); }

    fixtures::TempDatabase db{Edition::County, 12};
};

// The texts a single-byte program left are rewritten as the text the recordset
// reads, so SQL compares, orders and finds what a form shows; what is UTF-8
// text already, a number, a Null and a value the file's own rules would refuse
// in its new form stay as they were.
TEST_F(SingleByteConversion, TextsAreRewrittenAsTheTextTheyReadAs)
{
    const struct {
        const char *column, *stored; // an SQL expression
        const char *read;
        bool rewritten;
    } cases[] = {
        {"Name", "cast(X'4D55D14F5A' as text)", "MUÑOZ", true},       // 1252 bytes as text
        {"Name", "X'C94C414E'", "ÉLAN", true},                        // 1252 bytes as a blob
        {"Name", "X'4144414D53'", "ADAMS", true},                     // ASCII as a blob: text now
        {"Name", "cast(X'93514D9420C3A9' as text)", "“QM” Ã©", true}, // not UTF-8 as a whole
        {"Name", "'MAR' || char(205) || 'A'", "MARÍA", false},        // UTF-8 already
        {"Name", "Null", "", false},
        {"Map", "cast(X'31322DC933' as text)", "12-É3", true},
        {"Assland", "1000", "1000", false},
        // A column whose check refuses the rewritten text: that value stays as
        // stored (it still shows as its letter), the row's other values are rewritten.
        {"RDate", "cast(X'C9' as text)", "É", false},
        {"Addr1", "cast(X'D1' as text)", "Ñ", true},
    };
    gcnWritable.ExecuteNative(
        "Alter table TCMaster add column RDate VARCHAR(10) CHECK (RDate IS NULL OR RDate GLOB '[0-9]*')");
    std::string sql = "PRAGMA ignore_check_constraints = 1;";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sql += std::string("Update TCMaster set ") + cases[i].column + " = " + cases[i].stored + " where rowid = " +
               std::to_string(i + 1) + ";";
    // The refused date beside a value that is rewritten, in one row.
    sql += "Update TCMaster set Name = cast(X'C9' as text), RDate = cast(X'C9' as text) where rowid = 9;";
    Store(sql);
    const TextConversion done = MakeTextOne(gcnWritable);
    EXPECT_EQ(done.result, TextConversion::Result::Converted) << done.why;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &k = cases[i];
        SCOPED_TRACE(k.stored);
        const std::string where = " from TCMaster where rowid = " + std::to_string(i + 1);
        EXPECT_EQ(fixtures::Value(std::string("Select ") + k.column + where).text(), k.read);
        if (k.rewritten) {
            EXPECT_EQ(fixtures::Value(std::string("Select typeof(") + k.column + ")" + where).text(), "text");
        }
    }
    EXPECT_EQ(HexOf(db.path(), "Select hex(RDate) from TCMaster where rowid = 9"), "C9");
    EXPECT_EQ(HexOf(db.path(), "Select hex(Name) from TCMaster where rowid = 9"), "C389");
    // Found by what the form shows, and ordered by it: MUÑOZ before ÉLAN, as their letters go.
    EXPECT_EQ(Count("TCMaster where Name = ?", {std::string("MUÑOZ")}), 1);
    std::vector<std::string> ordered;
    for (db::Recordset rs = fixtures::Query("Select Name from TCMaster where Name in ('MUÑOZ', 'ÉLAN') order by Name");
         !rs.Eof(); rs.MoveNext())
        ordered.push_back(rs["Name"].text());
    EXPECT_EQ(ordered, (std::vector<std::string>{"MUÑOZ", "ÉLAN"}));
    // What is left is refused by the rules: not looked through, and not copied, again.
    EXPECT_FALSE(MakeTextOne(gcnWritable).looked);
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

// A file whose only such values the rules refuse is marked, not copied.
TEST_F(SingleByteConversion, OnlyRefusedValuesLeaveTheFileUncopiedAndMarked)
{
    gcnWritable.ExecuteNative(
        "Alter table TCMaster add column RDate VARCHAR(10) CHECK (RDate IS NULL OR RDate GLOB '[0-9]*')");
    Store("PRAGMA ignore_check_constraints = 1; Update TCMaster set RDate = cast(X'C9' as text) where rowid = 2");
    const TextConversion done = MakeTextOne(gcnWritable);
    EXPECT_EQ(done.result, TextConversion::Result::NothingToDo);
    EXPECT_TRUE(done.looked);
    EXPECT_TRUE(LeftBeside(db).empty()) << ::testing::PrintToString(LeftBeside(db));
    EXPECT_FALSE(MakeTextOne(gcnWritable).looked);
}

// The rewrite steps over the rows there are, whatever their rowids: a row far
// from the others (set so by another tool, or by SQLite once the largest rowid
// was used) is rewritten like its neighbours, and the start costs by the rows.
TEST_F(SingleByteConversion, RowsAtFarRowidsAreRewrittenAtTheCostOfTheRows)
{
    const long long far[] = {1, 1LL << 40, -(1LL << 40), 9223372036854775807LL};
    // Rowid 1 is the fixture's first bill; the others come as copies of its second.
    std::string sql = "Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1;";
    for (int i = 1; i < int(std::size(far)); ++i) {
        const std::string bill = "'   F" + std::to_string(i) + "'";
        sql += "Create temp table c as select * from TCMaster where rowid = 2;"
               "Update c set BillNo = " + bill + ", Name = cast(X'4D55D14F5A' as text);"
               "Insert into TCMaster select * from c; Drop table c;"
               "Update TCMaster set rowid = " + std::to_string(far[i]) + " where BillNo = " + bill + ";";
    }
    Store(sql);
    ASSERT_EQ(Count("TCMaster where rowid in (1, 1099511627776, -1099511627776, 9223372036854775807)"), 4);
    const TextConversion done = MakeTextOne(gcnWritable);
    EXPECT_EQ(done.result, TextConversion::Result::Converted) << done.why;
    EXPECT_EQ(done.rows, 4);
    for (long long rowid : far) {
        SCOPED_TRACE(rowid);
        EXPECT_EQ(fixtures::Value("Select Name from TCMaster where rowid = " + std::to_string(rowid)).text(), "MUÑOZ");
    }
}

std::string gRenamedWhileJournal; // the database whose journal was checked
bool gJournalAtRename = false;
bool NoteJournalAtRename(shell::detail::FileStep step, const std::filesystem::path &target)
{
    if (step == shell::detail::FileStep::Rename && target.filename().string().find(" before text conversion ") !=
                                                       std::string::npos)
        gJournalAtRename = std::filesystem::exists(gRenamedWhileJournal + "-journal");
    return false;
}

// The copy of the file as it was is named while the rewrite is still open (its
// journal beside the file): a run killed at any moment leaves either the file as
// it was, or the rewrite with its copy under its own name, never the rewrite with
// the copy under a working name that the next start clears away.
TEST_F(SingleByteConversion, TheCopyIsNamedBeforeTheRewriteIsCommitted)
{
    Store("Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1");
    gRenamedWhileJournal = db.path();
    gJournalAtRename = false;
    shell::detail::fileHook = NoteJournalAtRename;
    const TextConversion done = MakeTextOne(gcnWritable);
    shell::detail::fileHook = nullptr;
    ASSERT_EQ(done.result, TextConversion::Result::Converted) << done.why;
    EXPECT_TRUE(gJournalAtRename) << "the copy was named after the commit";
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

// What keeps the conversion from running is said by its kind, nothing is
// changed and nothing is left beside the file; once the cause is gone the next
// opening converts, with one copy.
TEST_F(SingleByteConversion, AConversionThatCannotRunSaysWhyAndLeavesNoCopy)
{
    Store("Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1");
    const std::string asStored = "4D55D14F5A";
    const Cause causes[] = {
        {"another program reading the file, mid-statement", vb::Failure::InUse,
         [&] {
             auto *raw = new sqlite3 *(nullptr);
             auto *st = new sqlite3_stmt *(nullptr);
             sqlite3_open_v2(db.path().c_str(), raw, SQLITE_OPEN_READONLY, nullptr);
             sqlite3_prepare_v2(*raw, "Select Name from TCMaster", -1, st, nullptr);
             EXPECT_EQ(sqlite3_step(*st), SQLITE_ROW);
             return std::function<void()>([raw, st] {
                 sqlite3_finalize(*st);
                 sqlite3_close(*raw);
                 delete st;
                 delete raw;
             });
         }},
        {"another program writing the file", vb::Failure::InUse,
         [&] { return AnotherProgramWriting(db.path()); }},
        {"a full disk", vb::Failure::DiskFull,
         DiskFilled},
        {"a folder that cannot be written", vb::Failure::Other,
         [&] {
             std::filesystem::permissions(db.folder(), std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
             return std::function<void()>([&] {
                 std::filesystem::permissions(db.folder(), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::add);
             });
         }},
    };
    // Another program's lock is waited for as a statement waits: shorter here.
    const int patience = db::detail::busyTimeoutMs;
    db::detail::busyTimeoutMs = 200;
    gcnWritable.Close();
    fixtures::OpenProgramDatabase(db.connectionString());
    for (const Cause &cause : causes) {
        SCOPED_TRACE(cause.what);
        if (std::string(cause.what).starts_with("a folder") && ::geteuid() == 0)
            continue; // the superuser writes in any folder
        std::function<void()> end = cause.make();
        // Tried at every opening while the cause stands: never a copy.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const TextConversion refused = MakeTextOne(gcnWritable);
            EXPECT_EQ(refused.result, TextConversion::Result::NotConverted);
            EXPECT_EQ(refused.failure, cause.failure) << refused.why;
            EXPECT_FALSE(refused.why.empty());
        }
        end();
        EXPECT_EQ(StoredName(), asStored);
        EXPECT_TRUE(LeftBeside(db).empty()) << ::testing::PrintToString(LeftBeside(db));
    }
    db::detail::busyTimeoutMs = patience;
    EXPECT_EQ(MakeTextOne(gcnWritable).result, TextConversion::Result::Converted);
    EXPECT_EQ(StoredName(), "4D55C3914F5A");
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

} // namespace
} // namespace ledger
