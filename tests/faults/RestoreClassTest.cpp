// Every kind of backup this system can make or meet, restored in every edition
// through the edition's own window: today's set-up, an earlier set-up's indexes
// (with and without the set-up tool's --add-indexes), each row the programs
// read missing in turn, each value they need unusable (a counter Null or past
// its range, a list without a code, period dates that decide nothing), a dead
// writer's journal or a WAL beside it, and the names of the files kept beside
// the database. A backup is
// restored with the data it holds, after which a payment, an adjustment and a
// change of address go through; or it is refused with its reason, and the
// database is as it was.
#include "Actions.h"
#include "Harness.h"
#include "RestoreWindow.h"

#include "BackupWindows.h"
#include "DatabaseFileCheck.h"
#include "EnvScope.h"
#include "HeldProgram.h"
#include "NeededValueTries.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/EditionSettings.h"
#include "core/Globals.h"
#include "distribution/backup/BackupService.h"
#include "tools/Schema.h"
#include "tools/Setup.h"

#include "vb/Date.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using core::EditionSettings;
using core::EditionSettingsFor;
using core::gcnWritable;
using core::grsDistrict;
using distribution::NeededRow;
using distribution::NeededRows;
using distribution::NeededValue;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;
using fixtures::Native;

namespace {

const fixtures::BackupWindows kEditions[] = {
    {"County", Edition::County, fixtures::kCountyBackup, fixtures::kCountyRestore},
    {"CountyInterim1", Edition::CountyInterim1, fixtures::kCountyBackup, fixtures::kCountyRestore},
    {"School", Edition::School, fixtures::kSchoolBackup, fixtures::kSchoolRestore},
    {"SchoolInterim1", Edition::SchoolInterim1, fixtures::kSchoolBackup, fixtures::kSchoolRestore},
    {"SchoolInterim2", Edition::SchoolInterim2, fixtures::kSchoolBackup, fixtures::kSchoolRestore},
};

const char *kInBackup = "IN THE BACKUP";
const char *kLive = "LIVE";

// The indexes of the set-up before the query orders and browse keys had theirs:
// bills by Control and by Name, receipts by BillNo and DisbNum; the unique keys
// and the other tables' indexes were as today's.
void AsAnEarlierSetUpMadeIt(const std::string &path)
{
    const std::set<std::string> earlier = {"TCMaster_Control", "TCMaster_Name", "TCReceipt_BillNo",
                                           "TCReceipt_DisbNum"};
    std::string sql;
    for (const char *table : {"TCMaster", "TCReceipt"})
        for (const setup::IndexDef &ix : setup::findTable(table)->indexes)
            if (!ix.unique && !earlier.count(ix.name))
                sql += "DROP INDEX " + ix.name + ";";
    sql += "CREATE INDEX TCMaster_Control ON TCMaster (Control);"
           "CREATE INDEX TCMaster_Name ON TCMaster (Name);";
    Native(path, sql);
}

// A backup beside which a program died inside a write that had already gone
// into the file: only its journal holds the backup's committed state.
void WithADeadWritersJournal(const std::string &path)
{
    fixtures::HeldProgram writer({QUARVEL_SECOND_PROGRAM, path, "write"}, "the second program",
                                 "the second program could not write");
    writer.Kill();
    ASSERT_TRUE(fs::exists(path + "-journal"));
}

const char *kInTheWal = "LAST COMMITTED, IN THE WAL";

// A backup in WAL mode whose last committed change is in the WAL beside it
// (copied, as a copy from the other computer would be, while it was open).
void WithACommittedWal(const std::string &path)
{
    const std::string open = path + ".open";
    fs::rename(path, open);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(open.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                           "UPDATE tbl_County SET County = 'LAST COMMITTED, IN THE WAL';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(open, path);
    fs::copy_file(open + "-wal", path + "-wal");
    sqlite3_close(db);
    fs::remove(open);
}

// What the restore is to do with a backup.
struct Case {
    std::string name;
    std::function<void(const std::string &backup)> make; // on a copy of the live database holding kInBackup
    std::string refusal;  // empty: restored
    std::string marker = kInBackup;
    std::string fileName = "CASE.BKP";
    bool nameOnly = false; // refused by its name before any file is looked at
    // A row deleted may take another the programs read with it (the school's
    // one Millfile row is the tax year's and the installation's): the refusal
    // names one of the rows now missing, this one among them.
    bool anyMissingRow = false;
};

// The reasons of the rows the programs read that the file lacks.
std::vector<std::string> MissingRows(const std::string &path, const EditionSettings &settings)
{
    const std::string district = fixtures::FirstValue(path, "select District from tbl_District");
    const std::string ward = fixtures::FirstValue(path, "select Ward from tbl_District");
    std::vector<std::string> missing;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const NeededRow &r : NeededRows(settings, district, ward)) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, ("select 1 from " + r.table + " where " + r.condition).c_str(), -1, &st, nullptr);
        const int n = sqlite3_bind_parameter_count(st);
        if (n >= 1)
            sqlite3_bind_text(st, 1, district.c_str(), -1, SQLITE_TRANSIENT);
        if (n >= 2)
            sqlite3_bind_text(st, 2, ward.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW)
            missing.push_back(r.what);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return missing;
}

std::vector<Case> CasesFor(const fixtures::TempDatabase &live)
{
    const EditionSettings &settings = EditionSettingsFor(live.edition());
    const std::string notValid = "This is not a valid tax collector database to restore!\r\n";
    std::vector<Case> cases = {
        {"today's set-up", [](const std::string &) {}, ""},
        {"an earlier set-up's indexes", AsAnEarlierSetUpMadeIt, ""},
        {"an earlier set-up's, given today's indexes by the set-up tool",
         [](const std::string &backup) {
             AsAnEarlierSetUpMadeIt(backup);
             setup::addIndexes(backup);
         },
         ""},
        {"a dead writer's journal beside it", WithADeadWritersJournal, ""},
        {"its last change in a WAL beside it", WithACommittedWal, "", kInTheWal},
    };
    // Each row a start, a payment, an adjustment, an address change or a bill
    // print reads, deleted in turn.
    const std::string district = fixtures::FirstValue(live.path(), "select District from tbl_District");
    const std::string ward = fixtures::FirstValue(live.path(), "select Ward from tbl_District");
    for (const NeededRow &row : NeededRows(settings, district, ward)) {
        const std::string sql = "delete from " + row.table + " where " + row.condition;
        Case c{"without: " + row.what, [=](const std::string &backup) { Native(backup, sql, district, ward); },
               notValid + row.what};
        c.anyMissingRow = true;
        cases.push_back(c);
    }
    // Each value those rows' readers need, unusable in each way a file can hold it.
    for (const NeededRow &row : NeededRows(settings, district, ward))
        for (const NeededValue &value : row.values)
            for (const std::string &literal : fixtures::UnusableLiterals(value)) {
                // Written with the constraints off, as another tool may.
                const std::string sql = "PRAGMA ignore_check_constraints = 1; update " + row.table + " set " +
                                        value.column + " = " + literal + " where " + row.condition;
                cases.push_back({row.table + "." + value.column + " = " + literal,
                                 [=](const std::string &backup) { Native(backup, sql, district, ward); },
                                 notValid + value.what});
            }
    // Period dates a payment cannot price by.
    for (const char *set : {"DiscDate = Null", "PenDate = Null", "DiscDate = PenDate"}) {
        const std::string sql = std::string("update Millfile set ") + set + " where District = ?1 and Ward = ?2";
        cases.push_back({std::string("Millfile ") + set,
                         [=](const std::string &backup) { Native(backup, sql, district, ward); },
                         notValid + "The installation's " +
                             (std::string(set).starts_with("DiscDate = Null") ? "Discount Date is not set."
                              : std::string(set).starts_with("PenDate")       ? "Penalty Date is not set."
                                                                              : "Discount Date ")});
    }
    // The files kept beside the database, by name.
    const std::string base = fs::path(live.path()).filename().string();
    for (const std::string &name : {base + "-journal", base + "-wal", base + "-shm", "." + base + ".restoring",
                                    "." + fs::path(live.path()).stem().string() + ".bkp.partial-Ab12Cd"}) {
        Case c{"named " + name, [](const std::string &) {},
               "The database cannot be restored from a file it keeps beside it: give the name of a backup."};
        c.fileName = name;
        c.nameOnly = true;
        cases.push_back(c);
    }
    return cases;
}

class RestoreClass : public ::testing::TestWithParam<fixtures::BackupWindows> {};

TEST_P(RestoreClass, EveryBackupIsRestoredWithItsDataOrRefusedWithItsReason)
{
    const fixtures::BackupWindows &edition = GetParam();
    fixtures::TempDatabase live(edition.edition, 3);
    const std::string folder = live.folder();
    const OwnHome home(folder);
    const std::string pristine = folder + "/pristine";
    fs::copy_file(live.path(), pristine);
    const std::vector<Case> cases = CasesFor(live);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The live database afresh, and its backup as the case makes it.
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(folder, ec))
            if (entry.path() != pristine && entry.is_regular_file())
                fs::remove(entry.path(), ec);
        fs::copy_file(pristine, live.path());
        const std::string backup = folder + "/" + c.fileName;
        Native(live.path(), "update tbl_County set County = ?1", kInBackup);
        if (!c.nameOnly)
            fs::copy_file(live.path(), backup, fs::copy_options::overwrite_existing);
        Native(live.path(), "update tbl_County set County = ?1", kLive);
        c.make(backup);
        if (::testing::Test::HasFatalFailure())
            return;
        const Dump before = DumpDatabase(live.path());
        std::vector<std::string> refusals = {c.refusal};
        if (c.anyMissingRow) {
            refusals.clear();
            for (const std::string &why : MissingRows(backup, EditionSettingsFor(edition.edition)))
                refusals.push_back("This is not a valid tax collector database to restore!\r\n" + why);
            EXPECT_NE(std::find(refusals.begin(), refusals.end(), c.refusal), refusals.end());
        }

        RestoreWindow window(edition, live, c.fileName);
        const RecordingDialogs &dialogs = window.dialogs;
        window.Restore();
        ASSERT_TRUE(gcnWritable.IsOpen()) << dialogs.Said();

        if (!c.refusal.empty()) {
            EXPECT_TRUE(std::any_of(refusals.begin(), refusals.end(),
                                    [&](const std::string &why) { return dialogs.Saw(why); }))
                << dialogs.Said();
            EXPECT_FALSE(dialogs.Saw("Your data has been restored successfully!"));
            grsDistrict.Close();
            gcnWritable.Close();
            EXPECT_TRUE(DumpDatabase(live.path()) == before) << "the database changed";
            EXPECT_FALSE(fs::exists(folder + "/Taxcoll 2019-12-01 09-05-07 AM.tmp"));
            App().Reset();
            continue;
        }
        EXPECT_TRUE(dialogs.Saw("Your data has been restored successfully!")) << dialogs.Said();
        db::Recordset county;
        county.Open("Select County from tbl_County", gcnWritable);
        EXPECT_EQ(county["County"].text(), c.marker);
        county.Close();
        // Today's indexes, and the programs' own journal, whatever the backup had.
        for (const setup::TableDef &t : setup::tables())
            for (const setup::IndexDef &ix : t.indexes)
                EXPECT_EQ(fixtures::FirstValue(live.path(), "select count(*) from sqlite_master where type = 'index' "
                                                            "and name = '" + ix.name + "'"),
                          "1")
                    << ix.name;
        EXPECT_EQ(fixtures::FirstValue(live.path(), "PRAGMA journal_mode"), "delete");
        EXPECT_EQ(fixtures::IntegrityOf(live.path()), "ok");
        App().Reset();
        grsDistrict.Close();
        gcnWritable.Close();

        // The restored database takes the work of the day.
        for (const Action &action : {PaymentActionFor(edition.edition), AdjustmentActionFor(edition.edition),
                                     AddressActionFor(edition.edition)}) {
            SCOPED_TRACE(action.name);
            StartAfresh(edition.edition);
            RecordingDialogs said;
            said.answers = action.answers;
            forms::testing::FormDriver keys;
            Session run{live, said, keys, fs::path(folder), nullptr, nullptr, {}, {}};
            if (action.modal)
                said.modal = [&](Form &f) { action.modal(f, run); };
            gcnWritable.Open(live.connectionString());
            action.prepare(run);
            if (action.act)
                action.act(run);
            else
                run.Press();
            EXPECT_TRUE(said.Saw(action.success)) << said.Said();
            App().Reset();
            grsDistrict.Close();
            gcnWritable.Close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, RestoreClass, ::testing::ValuesIn(kEditions),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
