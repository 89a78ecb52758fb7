// Another program writing to the database as a program opens it: at its start,
// and as a restore opens the restored file again. A lock let go within the
// wait of a save is waited out, and the program goes on as if there had been
// none; one held longer is told as another program using the file, and a
// restore's backup, checked whole before it went in, stays in place.
#include "Harness.h"
#include "LockHolder.h"
#include "RestoreWindow.h"

#include "BackupWindows.h"
#include "DatabaseFileCheck.h"
#include "EnvScope.h"

#include "apps/frmZivIduvezudu.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "db/Connection.h"
#include "db/FaultHook.h"
#include "db/FileOperations.h"

#include "vb/Date.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

using core::gcnWritable;
using core::grsDistrict;
using core::gstrTaxYear;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;

namespace {

const char *kInUse = "Another program is using the database file.\r\nWait a moment, then try again.";

// Well inside the wait of a save (db::kFileLockWaitMs), and well past it.
constexpr int kShorterMs = 500;
constexpr int kLongerMs = 2 * db::kFileLockWaitMs + 500;

struct Hold {
    const char *name;
    int ms;
    bool waitedOut;
};
const Hold kHolds[] = {{"shorter", kShorterMs, true}, {"longer", kLongerMs, false}};

std::string EditionName(Edition edition)
{
    const std::pair<Edition, const char *> names[] = {{Edition::County, "County"},
                                                      {Edition::CountyInterim1, "CountyInterim1"},
                                                      {Edition::School, "School"},
                                                      {Edition::SchoolInterim1, "SchoolInterim1"},
                                                      {Edition::SchoolInterim2, "SchoolInterim2"}};
    for (const auto &[e, name] : names)
        if (e == edition)
            return name;
    return "Edition";
}

// Every program's start, the lock taken by a writer about to commit (it keeps
// readers out too) before the program opens its database.
class StartLocks : public ::testing::TestWithParam<std::tuple<Edition, Hold>> {};

TEST_P(StartLocks, TheStartWaitsForAWriterOrSaysAnotherProgramIsUsingTheFile)
{
    const auto &[edition, hold] = GetParam();
    fixtures::TempDatabase database(edition, 3);
    const OwnHome home(database.folder(), false);
    StartAfresh(edition);
    RecordingDialogs dialogs;
    LockHolder writer(database.path(), Lock::Exclusive, hold.ms);
    frmZivIduvezudu &main = Instance<frmZivIduvezudu>();
    main.Load();
    if (hold.waitedOut) {
        EXPECT_TRUE(main.IsLoaded()) << dialogs.Said();
        EXPECT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(dialogs.Said(), "");
        EXPECT_EQ(main.Caption().substr(0, 4), gstrTaxYear.str());
    } else {
        EXPECT_FALSE(main.IsLoaded());
        EXPECT_FALSE(gcnWritable.IsOpen());
        // (The start says why in the library's words, as for any file it cannot open.)
        EXPECT_TRUE(dialogs.Saw("Tax Collector Database Not Available\r\n")) << dialogs.Said();
    }
    writer.Release();
    App().Reset();
    grsDistrict.Close();
    gcnWritable.Close();
}

INSTANTIATE_TEST_SUITE_P(Editions, StartLocks,
                         ::testing::Combine(::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                                              Edition::SchoolInterim1, Edition::SchoolInterim2),
                                            ::testing::ValuesIn(kHolds)),
                         [](const auto &info) {
                             return EditionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// Starts the writer as the restore opens the restored database again: the
// first open of `database` once the backup has been copied over it.
std::unique_ptr<LockHolder> gWriter;
std::string gDatabase;
int gHoldMs = 0;
int WriterAtTheReopen(db::detail::StatementKind kind, const std::string &path, const std::string &)
{
    if (kind == db::detail::StatementKind::Open && path == gDatabase && !gWriter)
        gWriter = std::make_unique<LockHolder>(gDatabase, Lock::Exclusive, gHoldMs);
    return SQLITE_OK;
}

const fixtures::BackupWindows kWindows[] = {
    {"County", Edition::County, fixtures::kCountyBackup, fixtures::kCountyRestore},
    {"School", Edition::School, fixtures::kSchoolBackup, fixtures::kSchoolRestore},
};

class RestoreLocks : public ::testing::TestWithParam<std::tuple<fixtures::BackupWindows, Hold>> {};

TEST_P(RestoreLocks, TheReopeningWaitsForAWriterOrSaysAnotherProgramIsUsingTheFile)
{
    const auto &[windows, hold] = GetParam();
    fixtures::TempDatabase live(windows.edition, 3);
    const std::string folder = live.folder();
    const OwnHome home(folder, false);
    const std::string backup = folder + "/WEEK.BKP";
    fixtures::Native(live.path(), "update tbl_County set County = 'IN THE BACKUP'");
    fs::copy_file(live.path(), backup);
    fixtures::Native(live.path(), "update tbl_County set County = 'LIVE'");

    RestoreWindow window(windows, live, "WEEK.BKP");
    const RecordingDialogs &dialogs = window.dialogs;
    const MdiForm &main = window.main;
    gDatabase = live.path();
    gHoldMs = hold.ms;
    db::detail::statementHook = WriterAtTheReopen;
    window.Restore();
    db::detail::statementHook = nullptr;
    ASSERT_TRUE(gWriter) << "the restore did not open the database again; " << dialogs.Said();
    gWriter.reset();

    const std::string safety = folder + "/Taxcoll 2019-12-01 09-05-07 AM.tmp";
    EXPECT_FALSE(dialogs.Saw("This is not a valid tax collector database to restore!")) << dialogs.Said();
    EXPECT_EQ(fixtures::FirstValue(safety, "select County from tbl_County"), "LIVE");
    if (hold.waitedOut) {
        EXPECT_TRUE(dialogs.Saw("Your data has been restored successfully!")) << dialogs.Said();
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_TRUE(main.IsLoaded());
        db::Recordset county;
        county.Open("Select County from tbl_County", gcnWritable);
        EXPECT_EQ(county["County"].text(), "IN THE BACKUP");
        county.Close();
    } else {
        // The backup is in place; the program cannot go on without its database.
        EXPECT_TRUE(dialogs.Saw("Tax Collector Database Not Available\r\nThe backup was restored into " + live.path() +
                                ", but the database could not be opened again.\r\n" + kInUse))
            << dialogs.Said();
        EXPECT_FALSE(dialogs.Saw("Your data has been restored successfully!"));
        EXPECT_FALSE(gcnWritable.IsOpen());
        EXPECT_FALSE(main.IsLoaded());
        EXPECT_EQ(fixtures::FirstValue(live.path(), "select County from tbl_County"), "IN THE BACKUP");
    }
    EXPECT_EQ(fixtures::IntegrityOf(live.path()), "ok");
    App().Reset();
    grsDistrict.Close();
    gcnWritable.Close();
}

INSTANTIATE_TEST_SUITE_P(Editions, RestoreLocks,
                         ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(kHolds)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
