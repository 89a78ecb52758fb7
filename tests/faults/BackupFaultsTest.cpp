// Backup and restore in the editions beyond the county's, every file write,
// copy and rename failing in turn: last week's backup and desktop copy, and the
// safety copy of an earlier restore, stay as they were unless a whole new file
// replaces them; the database is the one from before a failed restore.
#include "Harness.h"

#include "BackupWindows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "vb/Date.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::gcnWritable;
using distribution::frmBackupData;
using distribution::frmRestoreData;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;

namespace {

using BackupCase = fixtures::BackupWindows;
using fixtures::kCountyBackup, fixtures::kCountyRestore, fixtures::kSchoolBackup, fixtures::kSchoolRestore;

std::string BackupName(Session &run) { return fs::path(run.database.path()).stem().string() + ".bkp"; }

Action FilesOf(const BackupCase &c, const std::string &what)
{
    Action a;
    a.name = what + " (" + c.name + ")";
    a.edition = c.edition;
    a.counted = Count::Files;
    a.mainWindow = true;
    a.checkFiles = true;
    // Its only transaction is the school's address-column upgrade on reopening,
    // whose errors the program ignores.
    a.transactionsAside = true;
    return a;
}

class BackupFaults : public ::testing::TestWithParam<BackupCase> {};

TEST_P(BackupFaults, Backup)
{
    const BackupCase &c = GetParam();
    Action a = FilesOf(c, "backup with its desktop copy");
    a.prepare = [](Session &run) {
        std::ofstream(run.files / BackupName(run)) << "LAST WEEK'S BACKUP";
        std::ofstream(run.files / "home" / "Desktop" / BackupName(run)) << "LAST WEEK'S DESKTOP COPY";
    };
    a.act = [&](Session &run) {
        frmBackupData &form = c.backup();
        run.driver.Tick(form.chkDesktop);
        run.button = &form.cmdBackup;
        run.driver.Click(form.cmdBackup);
    };
    // A failed backup keeps its window for another try.
    a.retry = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "Your data has been backed up successfully!";
    a.failure = "The backup was not made.|The backup was made in ";
    RunAllFailurePoints(a);
}

TEST_P(BackupFaults, Restore)
{
    const BackupCase &c = GetParam();
    Action a = FilesOf(c, "restore");
    a.prepare = [](Session &run) {
        frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 12, 1, 15, 5, 7); };
        std::ofstream(run.files / "Taxcoll 2019-11-30 08-00-00 AM.tmp") << "AN EARLIER SAFETY COPY";
        run.Execute("Update TCMaster set Name = 'IN THE BACKUP'");
        const std::string path = gcnWritable.DatabasePath();
        gcnWritable.Close();
        fs::copy_file(path, run.files / BackupName(run));
        gcnWritable.Open(run.database.connectionString());
        run.Execute("Update TCMaster set Name = 'CURRENT'");
    };
    // A failed restore closes its window: the collector opens it again.
    a.act = [&](Session &run) { run.driver.Click(c.restore().cmdRestore); };
    a.success = "Your data has been restored successfully!";
    a.failure = "The backup could not|The safety copy ";
    RunAllFailurePoints(a);
    frmRestoreData::Clock = [] { return vb::Date::now(); };
}

INSTANTIATE_TEST_SUITE_P(
    Editions, BackupFaults,
    ::testing::Values(BackupCase{"county_interim", Edition::CountyInterim1, kCountyBackup, kCountyRestore},
                      BackupCase{"school", Edition::School, kSchoolBackup, kSchoolRestore},
                      BackupCase{"interim1", Edition::SchoolInterim1, kSchoolBackup, kSchoolRestore},
                      BackupCase{"interim2", Edition::SchoolInterim2, kSchoolBackup, kSchoolRestore}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
