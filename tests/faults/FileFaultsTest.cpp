// The files the programs write: the backup and its desktop copy, the restore's
// safety copy and replacement, the distribution file and its zipped transfer.
// Every write and rename fails in turn; a failed one leaves the older file of
// its name as it was and no partial file under a name a later step would take.
#include "Harness.h"

#include "distribution/frmBackupData.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmRestoreData.h"
#include "distribution/frmTransferDistribution.h"
#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "vb/Date.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::gcnWritable;
using distribution::RecordBatchWritten;
using distribution::frmBackupData;
using distribution::frmCreateDistributionFile;
using distribution::frmRestoreData;
using distribution::frmTransferDistributionDesktop;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;

namespace {

// The values match the names the tests use: district 13 and ward 0 agree with the 130 in
// County-130-05, and tax year 2019 with the typed 05 agrees with batch 201905.
void Installation(Session &run)
{
    run.Execute("Delete from tbl_District");
    run.Execute("Insert into tbl_District (District, Ward) values ('13', '0')");
    run.Execute("Update Millfile set TaxYear = '2019'");
}

// The settings the tests here share: the sweep counts file steps, and checkFiles makes the harness
// compare the folder after each failed run with the one before it and with the clean run's.
Action FileAction(const char *name)
{
    Action a;
    a.name = name;
    a.edition = Edition::County;
    a.counted = Count::Files;
    a.mainWindow = true;
    a.checkFiles = true;
    return a;
}

TEST(FileFaults, Backup)
{
    Action a = FileAction("backup with its desktop copy");
    a.prepare = [](Session &run) {
        // Older files under the names the backup writes: after a failure each must still hold this
        // text or the whole of what the clean run wrote.
        std::ofstream(run.files / "Taxcoll-R.bkp") << "LAST WEEK'S BACKUP";
        std::ofstream(run.files / "home" / "Desktop" / "Taxcoll-R.bkp") << "LAST WEEK'S DESKTOP COPY";
    };
    a.act = [](Session &run) {
        auto &form = Instance<frmBackupData>();
        form.Show();
        run.driver.Tick(form.chkDesktop);
        run.driver.Click(form.cmdBackup);
    };
    // Only the click is repeated, so the retry also shows that the form stayed open with its box
    // as the first try left it.
    a.retry = [](Session &run) {
        auto &form = Instance<frmBackupData>();
        run.driver.Click(form.cmdBackup);
    };
    a.success = "Your data has been backed up successfully!";
    // Either beginning will do; the second is for a run whose backup stands although a later step
    // failed.
    a.failure = "The backup was not made.|The backup was made in ";
    RunAllFailurePoints(a);
}

TEST(FileFaults, Restore)
{
    Action a = FileAction("restore");
    a.prepare = [](Session &run) {
        // Fixed, so that whatever the restore takes from the clock is the same in the clean and
        // the failing runs, whose files are compared by name and content.
        frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7); };
        run.Execute("Update tbl_County set County = 'IN THE BACKUP'");
        const std::string path = gcnWritable.DatabasePath();
        // Closed around the copy so that the file is copied while this connection does not hold
        // it. The two County values then tell the backup's database from the current one when the
        // dumps are compared.
        gcnWritable.Close();
        fs::copy_file(path, run.files / "Taxcoll-R.bkp");
        gcnWritable.Open(run.database.connectionString());
        run.Execute("Update tbl_County set County = 'CURRENT'");
    };
    // A failed restore closes its form: the collector opens it again.
    a.act = [](Session &run) {
        auto &form = Instance<frmRestoreData>();
        form.Show();
        run.driver.Click(form.cmdRestore);
    };
    a.success = "Your data has been restored successfully!";
    a.failure = "The backup could not|The safety copy ";
    RunAllFailurePoints(a);
    // The clock is static and would otherwise keep the fixed time for later tests.
    frmRestoreData::Clock = [] { return vb::Date::now(); };
}

TEST(FileFaults, DistributionFile)
{
    Action a = FileAction("distribution file");
    a.prepare = [](Session &run) {
        Installation(run);
        run.Execute("Delete from TCDistribution");
        run.Execute("Insert into TCDistribution (Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum, County) "
                    "values ('100001', '    1', 0, '201903050001', 'SMITH JOHN', 'MAP', 'F', '201905', 100)");
        fs::create_directories(run.files / "Dist-R");
        std::ofstream(run.files / "Dist-R" / "County-130-05.txt") << "AN EARLIER RUN";
        // The form is opened and filled before the fault is armed, so act is the bare click and
        // serves as the retry too.
        auto &f = Instance<frmCreateDistributionFile>();
        f.Show();
        f.txtDisbNum.SetText("");
        run.driver.Type(f.txtDisbNum, "05");
        run.button = &f.cmdCreate;
    };
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "Distribution File Created";
    a.failure = "The distribution file was not created.";
    RunAllFailurePoints(a);
}

TEST(FileFaults, TransferToTheDesktop)
{
    Action a = FileAction("distribution transfer to the desktop");
    a.prepare = [](Session &run) {
        Installation(run);
        fs::create_directories(run.files / "Dist-R");
        // Binary keeps the line end as written, so the file holds the same bytes as the text
        // recorded for the batch below.
        std::ofstream(run.files / "Dist-R" / "County-130-05.txt", std::ios::binary) << "LINE ONE\r\n";
        // A failed assertion leaves only this lambda; RunSweep then sees the failure after the
        // clean run and tries no failure points.
        ASSERT_EQ(RecordBatchWritten((run.files / "Dist-R" / "County-130-05.txt").string(),
                                     ledger::BatchStamp("201905"), "LINE ONE\r\n"),
                  "");
        // Without the PK signature DumpFiles compares this by its bytes, while a real archive is
        // compared by its entries.
        std::ofstream(run.files / "Dist-R" / "County-130-05.zip") << "AN EARLIER ARCHIVE";
        std::ofstream(run.files / "home" / "Desktop" / "County-130-05.zip") << "AN EARLIER DESKTOP COPY";
        auto &f = Instance<frmTransferDistributionDesktop>();
        f.Show();
        f.txtDisbNum.SetText("");
        run.driver.Type(f.txtDisbNum, "05");
        run.button = &f.cmdTransfer;
    };
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "County Distribution #05 has been copied to the desktop as a zipped file.";
    a.failure = "Error Copying File To Desktop.";
    RunAllFailurePoints(a);
}

} // namespace
