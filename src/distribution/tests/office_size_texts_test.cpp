// The single-byte texts of an office's file at its own size: a county file of
// 100,000 bills with every text and flag column of every row of every table the
// schema has (where the set-up puts rows) stored in Windows-1252, as an older
// program left it. Made once per run of this program, which ctest runs as one
// test; each case works on a copy of it.
#include "core/ProgramEdition.h"
#include "core/WritableDatabase.h"
#include "distribution/backup/BackupService.h"
#include "ledger/FileUpgrade.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/FaultHook.h"
#include "tools/Schema.h"
#include "tools/Setup.h"
#include "vb/CodePage.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using core::gcnWritable;
using ledger::MakeTextOne;
using ledger::TextConversion;

namespace fs = std::filesystem;

namespace {

constexpr long kBills = 100000;

// Letters of the code page, wide and narrow, each one byte there and two or
// three in UTF-8: the first letter of every value becomes one of them.
const char *const kCodePageBytes[] = {"C9", "D1", "92", "DF", "8C", "E9"};

struct Column {
    std::string table, name;
};

// Every text and flag column the schema gives the county edition.
std::vector<Column> TextColumns()
{
    std::vector<Column> out;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, setup::Edition::County))
            if (c.kind == setup::Kind::Text || c.kind == setup::Kind::Flag)
                out.push_back({t.name, c.name});
    return out;
}

void Exec(sqlite3 *db, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << (err ? err : "") << "\n" << sql;
        sqlite3_free(err);
    }
}

long long Number(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    else
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
    sqlite3_finalize(st);
    return n;
}

std::string Text(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    std::string s;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
        s = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return s;
}

// utf8(x): 1 unless x is a text whose bytes are not UTF-8 (the test's own, past the program's).
void Utf8(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *p = static_cast<const char *>(sqlite3_value_blob(argv[0]));
    const std::string_view bytes(p ? p : "", std::size_t(sqlite3_value_bytes(argv[0])));
    sqlite3_result_int(context, sqlite3_value_type(argv[0]) != SQLITE_TEXT || vb::IsUtf8(bytes));
}

struct Raw {
    explicit Raw(const std::string &path, int flags = SQLITE_OPEN_READONLY)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, flags, nullptr), SQLITE_OK);
        sqlite3_create_function_v2(db, "utf8", 1, SQLITE_UTF8, nullptr, Utf8, nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

// How many values of the class are not UTF-8 text (a blob, or bytes that are not UTF-8).
long long SingleByteValues(const std::string &path)
{
    Raw raw(path);
    long long n = 0;
    for (const Column &c : TextColumns())
        n += Number(raw.db, "select count(*) from " + c.table + " where typeof(" + c.name + ") = 'blob' or not utf8(" +
                                c.name + ")");
    return n;
}

void FillInCodePage(const std::string &path, const std::vector<Column> &columns)
{
    Raw raw(path, SQLITE_OPEN_READWRITE);
    Exec(raw.db, "PRAGMA ignore_check_constraints = 1; BEGIN");
    for (const Column &c : columns) {
        std::string first = "case rowid % 6";
        for (int k = 0; k < 6; ++k)
            first += " when " + std::to_string(k) + " then X'" + kCodePageBytes[k] + "'";
        first += " end";
        Exec(raw.db, "update " + c.table + " set " + c.name + " = cast(" + first + " || cast(coalesce(" + c.name +
                         ", '') as blob) as text)");
    }
    Exec(raw.db, "COMMIT");
}

// The folder of the made files, removed when the run ends: each run's is
// hundreds of megabytes.
std::string gMadeFolder;

// The set-up's 100,000 bills, made once.
const std::string &SetUpFile()
{
    static std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "quarvel-office-texts-XXXXXX").string();
        setup::SetupOptions o;
        o.edition = setup::Edition::County;
        o.folder = ::mkdtemp(pattern.data());
        gMadeFolder = o.folder;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(gMadeFolder, ec);
        });
        o.bills = kBills;
        o.seed = 7;
        o.registerDataSource = false;
        return setup::createDatabase(o);
    }();
    return path;
}

// A copy of it with `columns` rewritten past the program, each value with a
// code-page letter before it (a Null or an empty value becomes that letter
// alone), keys staying apart.
std::string Filled(const std::string &name, const std::vector<Column> &columns)
{
    const std::string path = (fs::path(SetUpFile()).parent_path() / name).string();
    fs::copy_file(SetUpFile(), path);
    FillInCodePage(path, columns);
    return path;
}

// Every value of the class in the code page.
const std::string &OfficeFile()
{
    static const std::string path = Filled("every.mdb", TextColumns());
    return path;
}

// The bills' names, addresses and descriptions in the code page: what a
// restore's check reads to find the installation (District, Ward, the flags
// and the lookup codes) stays as the set-up wrote it.
const std::string &NamesFile()
{
    static const std::string path = [] {
        std::vector<Column> names;
        for (const Column &c : TextColumns())
            if (c.table == "TCMaster" && c.name != "District" && c.name != "Ward" && c.name != "BillNo" &&
                c.name != "Control" && c.name != "State" && c.name != "LandUse" && !c.name.ends_with("Flag"))
                names.push_back(c);
        return Filled("names.mdb", names);
    }();
    return path;
}

// Every row a table of the class holds in the made file, so that a case knows
// the class was filled (a table the set-up leaves empty holds no value).
long long RowsOfClass(const std::string &path)
{
    Raw raw(path);
    long long n = 0;
    for (const Column &c : TextColumns())
        n += Number(raw.db, "select count(*) from " + c.table);
    return n;
}

std::vector<fs::path> CopiesBeside(const fs::path &folder)
{
    std::vector<fs::path> found;
    for (const auto &f : fs::directory_iterator(folder))
        if (f.path().filename().string().find(" before text conversion ") != std::string::npos)
            found.push_back(f.path());
    return found;
}

std::vector<std::string> LeftBeside(const fixtures::TempDatabase &db)
{
    std::vector<std::string> left;
    for (const auto &f : fs::directory_iterator(db.folder()))
        if (f.path() != fs::path(db.path()) && f.path().extension() != ".ini" && f.path().filename() != "home")
            left.push_back(f.path().filename().string());
    return left;
}

// The process's peak resident memory, in kB, since the last reset.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class OfficeSizeTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::SetProgramEdition(Edition::County);
        ASSERT_GT(RowsOfClass(OfficeFile()), kBills * 20);
        ASSERT_EQ(SingleByteValues(OfficeFile()), RowsOfClass(OfficeFile()));
        fs::copy_file(OfficeFile(), db.path(), fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    fixtures::TempDatabase db{Edition::County, -1};
};

// The conversion that failed at every start on such a file: done at the first,
// every value of the class now the text it showed, within the connection's
// cache and not the file's size, with one copy of the file as it was beside it.
TEST_F(OfficeSizeTexts, TheConversionSucceedsWithinBoundedMemoryAndKeepsOneCopy)
{
    db::Connection c;
    c.Open("Database=" + db.path());
    const std::string before = [&] {
        Raw raw(db.path());
        return Text(raw.db, "select hex(Name) || '|' || hex(Addr1) from TCMaster where rowid = 77777");
    }();
    const long resident = ResidentKb();
    ResetPeak();
    sqlite3_memory_highwater(1);
    const TextConversion done = MakeTextOne(c);
    const long grew = PeakKb() - resident;
    const sqlite3_int64 library = sqlite3_memory_highwater(0);
    ASSERT_EQ(done.result, TextConversion::Result::Converted) << done.why;
    // The file is some 50 MB and every page of it changes; the connection caches
    // 8 MB. The library's own peak counts what the process had freed before too.
    EXPECT_LT(grew, 40 * 1024) << "kB";
    EXPECT_LT(library, 40 << 20) << "bytes";
    c.Close();

    EXPECT_EQ(SingleByteValues(db.path()), 0);
    const std::vector<fs::path> kept = CopiesBeside(db.folder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(done.keptAs, kept[0]);
    EXPECT_EQ(SingleByteValues(kept[0].string()), RowsOfClass(OfficeFile()));
    {
        Raw copy(kept[0].string());
        EXPECT_EQ(Text(copy.db, "select hex(Name) || '|' || hex(Addr1) from TCMaster where rowid = 77777"), before);
        Raw now(db.path());
        // Each value is what the recordsets read the bytes as.
        const std::string name = Text(now.db, "select Name from TCMaster where rowid = 77777");
        const std::string stored = Text(copy.db, "select cast(Name as blob) from TCMaster where rowid = 77777");
        EXPECT_EQ(name, vb::FromWindows1252(stored));
        EXPECT_EQ(Text(now.db, "PRAGMA integrity_check"), "ok");
    }
    // Nothing left: the next start neither looks nor copies.
    c.Open("Database=" + db.path());
    const TextConversion again = MakeTextOne(c);
    EXPECT_EQ(again.result, TextConversion::Result::NothingToDo);
    EXPECT_FALSE(again.looked);
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

// Another program mid-statement on the file through start after start: each
// attempt says so and leaves nothing; once it is gone the next converts.
TEST_F(OfficeSizeTexts, AReaderHoldingTheFileLeavesNoCopyAtAnyStart)
{
    const int patience = db::detail::busyTimeoutMs;
    db::detail::busyTimeoutMs = 300;
    Raw reader(db.path());
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader.db, "select Name from TCMaster", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    for (int start = 0; start < 3; ++start) {
        db::Connection c;
        c.Open("Database=" + db.path());
        const TextConversion refused = MakeTextOne(c);
        EXPECT_EQ(refused.result, TextConversion::Result::NotConverted);
        EXPECT_EQ(refused.failure, vb::Failure::InUse) << refused.why;
        c.Close();
        EXPECT_TRUE(LeftBeside(db).empty()) << ::testing::PrintToString(LeftBeside(db));
    }
    sqlite3_finalize(st);
    db::detail::busyTimeoutMs = patience;
    EXPECT_EQ(SingleByteValues(db.path()), RowsOfClass(OfficeFile()));
    db::Connection c;
    c.Open("Database=" + db.path());
    EXPECT_EQ(MakeTextOne(c).result, TextConversion::Result::Converted);
    EXPECT_EQ(CopiesBeside(db.folder()).size(), 1u);
}

// A restore of a backup holding such text, and another: the file as it was is
// the backup itself, named as where it is kept; no copy of its own is made
// beside it (a 100,000-bill file each time); the restored file's texts are one.
TEST_F(OfficeSizeTexts, EachRestoreOfSuchABackupKeepsTheFileAsItWasInTheBackupAlone)
{
    const fs::path backup = fs::path(db.folder()) / "Taxcoll-R.bkp";
    fs::copy_file(NamesFile(), backup);
    const long long stored = SingleByteValues(backup.string());
    ASSERT_GT(stored, kBills * 10);
    fixtures::OpenProgramDatabase(db.connectionString());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const distribution::RestoreOutcome restored = distribution::RestoreBackup(
            {db.path(), backup, vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, k)}, core::ProgramEdition(), {}, {});
        ASSERT_EQ(int(restored.result), int(distribution::RestoreResult::Restored)) << restored.reason;
        EXPECT_EQ(restored.texts.result, TextConversion::Result::Converted) << restored.texts.why;
        EXPECT_EQ(restored.texts.keptAs, backup);
        EXPECT_EQ(SingleByteValues(restored.texts.keptAs.string()), stored);
        EXPECT_TRUE(CopiesBeside(db.folder()).empty());
    }
    gcnWritable.Close();
    EXPECT_EQ(SingleByteValues(db.path()), 0);
    EXPECT_EQ(SingleByteValues(backup.string()), stored);
}

} // namespace
