#include "ChildProcess.h"
#include "DatabaseFileCheck.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "distribution/backup/BackupService.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"
#include "distribution/frmBackupData.h"
#include "distribution/frmRestoreData.h"
#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"
#include "ledger/KeyShapes.h"
#include "ledger/OddValues.h"
#include "ledger/Refunds.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "db/Catalog.h"
#include "db/Codec.h"
#include "db/OdbcConfig.h"
#include "shell/FaultHook.h"
#include "shell/Shell.h"
#include "vb/Runtime.h"
#include "forms/FormDriver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using core::EditionSettingsFor;
using core::ProgramEdition;
using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;
using core::gstrTaxYear;
using distribution::BackUp;
using distribution::BatchStampPath;
using distribution::RecordBatchWritten;
using distribution::RestoreBackup;
using distribution::RestoreOutcome;
using distribution::RestoreResult;
using distribution::frmBackupData;
using distribution::frmRestoreData;

using namespace forms;
namespace fs = std::filesystem;

namespace {

class frmZivIduvezudu : public MdiForm {
public:
    frmZivIduvezudu() : MdiForm("frmZivIduvezudu") {}
};

// Another working form that backup and restore must close.
class frmWorking : public Form {
public:
    frmWorking() : Form("frmWorking") { SetMDIChild(true); }
    bool unloaded = false;
    void Form_Unload() override { unloaded = true; }
};

class frmOther : public Form {
public:
    frmOther() : Form("frmOther") {}
};

const char *kBackupTitle = "Backup Tax Collector Database";
const char *kRestoreTitle = "Restore Tax Collector Database";
const char *kBackedUp = "Your data has been backed up successfully!";
const char *kRestored = "Your data has been restored successfully!";
const char *kNotValid = "This is not a valid tax collector database to restore!";
const char *kEmptyName = "The backup file name is empty: type the name of the backup file.";

class BackupRestoreTest : public forms::testing::FormTest {
protected:
    BackupRestoreTest()
        : db(Edition::County), home(db.folder() + "/home"), homeEnv("HOME", home),
          configEnv("XDG_CONFIG_HOME", home + "/.config")
    {
        SetProgramEdition(Edition::County);
        ResetGlobalState();
        main.EndDesign();
        main.Show();
        gcnWritable.Open(db.connectionString());
        frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7); };
    }
    ~BackupRestoreTest() override
    {
        gcnWritable.Close();
        frmRestoreData::Clock = [] { return vb::Date::now(); };
    }

    // A value that tells one state of the data from another.
    std::string Marker()
    {
        db::Recordset rs;
        rs.Open("Select * from tbl_County", gcnWritable);
        std::string v = rs["County"].text();
        rs.Close();
        return v;
    }
    void SetMarker(const std::string &v) { gcnWritable.Execute("Update tbl_County set County = ?", {v}); }
    // A backup under the name the form proposes, said to be made.
    void BackUp()
    {
        frmBackupData &backup = Instance<frmBackupData>();
        backup.Show();
        dialogs.ExpectMessage(kBackedUp);
        driver.Click(backup.cmdBackup);
    }
    void SetTaxYear(const std::string &year) { gcnWritable.Execute("Update Millfile set TaxYear = ?", {year}); }

    std::string Folder() const { return fs::path(db.path()).parent_path().string(); }
    // The names and sizes of the files in the database's folder (the home folder aside).
    std::string FolderListing() const
    {
        std::set<std::string> names;
        for (auto &e : fs::directory_iterator(Folder()))
            if (e.is_regular_file())
                names.insert(e.path().filename().string() + " " + std::to_string(e.file_size()));
        std::string out;
        for (const std::string &n : names)
            out += n + "\n";
        return out;
    }
    // What the library, the backup and the restore keep beside the database.
    static std::vector<std::string> CompanionNames()
    {
        return {"Taxcoll-R.mdb-journal", "Taxcoll-R.mdb-wal", "Taxcoll-R.mdb-shm", ".Taxcoll-R.mdb.restoring",
                ".Taxcoll-R.bkp.partial-Ab12Cd", ".Taxcoll-R.mdb.partial-Zz0000"};
    }

    // The restore's question names the current database and its own date.
    void ExpectRestoreQuestion(int answer)
    {
        std::string when = vb::Format(*shell::FileDateTime(db.path()));
        dialogs.ExpectMessage({"Do you want to restore the file named '" + Folder() + "/Taxcoll-R.mdb' with a date of '" +
                                   when + "'?",
                               kRestoreTitle, vbYesNo | vbQuestion},
                              answer);
    }

    fixtures::TempDatabase db;
    std::string home;
    EnvScope homeEnv, configEnv;
    frmZivIduvezudu main;
};

} // namespace

TEST_F(BackupRestoreTest, BackupFormShowsTheDatabaseAndProposesItsBackup)
{
    frmBackupData &form = Instance<frmBackupData>();
    form.Show();
    EXPECT_EQ(form.lblFileName1.Caption(), "Taxcoll-R.mdb");
    EXPECT_EQ(form.lblLocation1.Caption(), Folder() + "/");
    EXPECT_EQ(form.txtFileName.Text(), "Taxcoll-R.bkp");
    EXPECT_EQ(form.txtFileLocation.Text(), Folder() + "/");
    EXPECT_TRUE(form.txtFileLocation.Locked());
    EXPECT_FALSE(form.lblMessage.Visible());
    EXPECT_FALSE(form.IsMDIChild());
    EXPECT_EQ(form.Width(), 6750);
    EXPECT_EQ(form.Height(), 5940);
}

// A live file holding values past their own CHECKs (another tool that switched
// the checks off: a flag that is no letter, a tolerance that is no amount) is
// whole, and the programs work on it: it is backed up as any other, never
// called damaged; its values are Verify Data's to name.
TEST_F(BackupRestoreTest, ALiveFileHoldingValuesPastTheirChecksIsBackedUp)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    gcnWritable.ExecuteNative("UPDATE TCMaster SET PayFlag = 'F' || char(10) WHERE rowid = 1");
    gcnWritable.ExecuteNative("UPDATE Millfile SET Tolerance = 'abc'");
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = OFF");
    frmBackupData &form = Instance<frmBackupData>();
    form.Show();
    dialogs.ExpectMessage({kBackedUp, kBackupTitle, vbOKOnly | vbInformation});
    driver.Click(form.cmdBackup);
    dialogs.Verify();
    gcnWritable.Close();
    EXPECT_EQ(fixtures::ContentsOf(Folder() + "/Taxcoll-R.bkp"), fixtures::ContentsOf(db.path()));
}

TEST_F(BackupRestoreTest, BackupCopiesTheDatabaseClosesOtherFormsAndSetsTheTitleAgain)
{
    gcnWritable.Execute("Update tbl_Twpboro set BTFlag = 'B'");
    SetTaxYear("2020");
    SetMarker("BEFORE BACKUP");
    frmWorking &working = Instance<frmWorking>();
    working.Show();
    Instance<frmOther>().Show();
    frmBackupData &form = Instance<frmBackupData>();
    form.Show();
    dialogs.ExpectMessage({kBackedUp, kBackupTitle, vbOKOnly | vbInformation});
    driver.Click(form.cmdBackup);

    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(working.unloaded);
    EXPECT_FALSE(Instance<frmOther>().IsLoaded());
    EXPECT_TRUE(main.IsLoaded());
    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_EQ(main.Caption(), "2020 County/Borough - Valcrest County Tax Collector     Version 13.1.1");
    EXPECT_EQ(gstrTaxYear.str(), "2020");
    gcnWritable.Close();
    EXPECT_EQ(fixtures::IntegrityOf(Folder() + "/Taxcoll-R.bkp"), "ok");
    EXPECT_EQ(fixtures::ContentsOf(Folder() + "/Taxcoll-R.bkp"), fixtures::ContentsOf(db.path()));
}

TEST_F(BackupRestoreTest, ASecondBackupUnderTheSameNameReplacesTheFirstAndTheDesktopGetsTheSameName)
{
    for (const char *marker : {"FIRST", "SECOND"}) {
        SetMarker(marker);
        frmBackupData &form = Instance<frmBackupData>();
        form.Show();
        form.txtFileName.SetText("MONDAY.BKP");
        if (std::string(marker) == "SECOND")
            driver.Tick(form.chkDesktop);
        dialogs.ExpectMessage(kBackedUp);
        driver.Click(form.cmdBackup);
    }
    gcnWritable.Close();
    EXPECT_EQ(fixtures::ContentsOf(Folder() + "/MONDAY.BKP"), fixtures::ContentsOf(db.path()));
    // The desktop folder is created when missing.
    EXPECT_EQ(FileBytes(home + "/Desktop/MONDAY.BKP"), FileBytes(Folder() + "/MONDAY.BKP"));
    EXPECT_FALSE(fs::exists(Folder() + "/Taxcoll-R.bkp"));
}

TEST_F(BackupRestoreTest, BackupRefusesNamesOutsideTheFolderAndTheDatabasesOwnName)
{
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"../elsewhere.bkp", "The backup file name must be a name only, without a folder."},
        {"/tmp/x.bkp", "The backup file name must be a name only, without a folder."},
        {" ../elsewhere.bkp", "The backup file name must be a name only, without a folder."},
        {"Taxcoll-R.mdb", "The backup file cannot have the name of the database itself."},
        // The name is taken without the blanks at its ends.
        {"  Taxcoll-R.mdb ", "The backup file cannot have the name of the database itself."},
        {"", kEmptyName},
        {" ", kEmptyName},
        {"    ", kEmptyName},
        {"\t", kEmptyName},
        {" \t  \t", kEmptyName},
    };
    Instance<frmWorking>().Show();
    const std::string before = FolderListing();
    for (const Case &c : cases) {
        frmBackupData &form = Instance<frmBackupData>();
        form.Show();
        form.txtFileName.SetText(c.name);
        dialogs.ExpectMessage({c.message, kBackupTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdBackup);
        dialogs.Verify();
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_FALSE(form.mbBusy);
        EXPECT_TRUE(gcnWritable.IsOpen()) << c.name;
        EXPECT_TRUE(Instance<frmWorking>().IsLoaded()) << "nothing is closed for a refused name";
    }
    // Every file the library, the backup and the restore keep beside the
    // database: a backup under its name would be deleted at once or at the next start.
    const std::string companion = "The backup file cannot have the name of a file the database keeps beside it.";
    for (const std::string &name : CompanionNames()) {
        SCOPED_TRACE(name);
        frmBackupData &form = Instance<frmBackupData>();
        form.Show();
        form.txtFileName.SetText(name);
        dialogs.ExpectMessage({companion, kBackupTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdBackup);
        dialogs.Verify();
        EXPECT_TRUE(Instance<frmWorking>().IsLoaded());
    }
    // The desktop copy is judged as well: here the desktop is the database's folder.
    {
        fs::create_directories(home + "/.config");
        std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << Folder() << "\"\n";
        frmBackupData &form = Instance<frmBackupData>();
        form.Show();
        form.txtFileName.SetText("Taxcoll-R.mdb");
        driver.Tick(form.chkDesktop);
        dialogs.ExpectMessage({"The backup file cannot have the name of the database itself.", kBackupTitle,
                               vbOKOnly | vbExclamation});
        driver.Click(form.cmdBackup);
        dialogs.Verify();
    }
    EXPECT_EQ(FolderListing(), before) << "nothing was written";
    EXPECT_EQ(Marker(), Marker()); // the connection works
}

// A backup kept under the database's own name in another folder (a stick, a
// copy from the other computer) is another file: it is made and restored.
TEST_F(BackupRestoreTest, AFileOfTheDatabasesNameInAnotherFolderIsNoDatabaseOfOurs)
{
    SetMarker("ON THE STICK");
    const std::string desktop = home + "/Desktop";
    frmBackupData &backup = Instance<frmBackupData>();
    backup.Show();
    backup.txtFileName.SetText("Taxcoll-R.mdb2");
    driver.Tick(backup.chkDesktop);
    dialogs.ExpectMessage(kBackedUp);
    driver.Click(backup.cmdBackup);
    fs::rename(desktop + "/Taxcoll-R.mdb2", desktop + "/Taxcoll-R.mdb");
    SetMarker("CURRENT");

    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    driver.Tick(form.chkDesktop);
    form.txtFileName.SetText("Taxcoll-R.mdb");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    EXPECT_EQ(Marker(), "ON THE STICK");
}

TEST_F(BackupRestoreTest, RestoreRefusesTheFilesKeptBesideTheDatabase)
{
    SetMarker("KEEP");
    for (const std::string &name : CompanionNames()) {
        SCOPED_TRACE(name);
        std::ofstream(Folder() + "/" + name) << "beside the database";
        const std::string before = FolderListing();
        frmRestoreData &form = Instance<frmRestoreData>();
        form.Show();
        form.txtFileName.SetText(name);
        dialogs.ExpectMessage(
            {"The database cannot be restored from a file it keeps beside it: give the name of a backup.",
             kRestoreTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdRestore);
        dialogs.Verify();
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_EQ(FolderListing(), before);
        fs::remove(Folder() + "/" + name);
    }
    EXPECT_EQ(Marker(), "KEEP");
}

TEST_F(BackupRestoreTest, AFailedCopyIsReportedTheConnectionComesBackAndNoPartialFileStays)
{
    fs::create_directory(Folder() + "/Taxcoll-R.bkp"); // a folder where the backup should go
    frmBackupData &form = Instance<frmBackupData>();
    form.Show();
    dialogs.ExpectMessage({"The backup was not made.\r\nCannot replace " + Folder() + "/Taxcoll-R.bkp: Is a directory",
                           kBackupTitle, vbOKOnly | vbCritical});
    driver.Click(form.cmdBackup);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.lblMessage.Visible());
    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_FALSE(Marker().empty());
    for (auto &e : fs::directory_iterator(Folder()))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

TEST_F(BackupRestoreTest, CancelChangesNothing)
{
    std::string title = main.Caption();
    Instance<frmWorking>().Show();
    frmBackupData &backup = Instance<frmBackupData>();
    backup.Show();
    driver.Click(backup.cmdCancel);
    frmRestoreData &restore = Instance<frmRestoreData>();
    restore.Show();
    driver.Click(restore.cmdCancel);
    EXPECT_FALSE(backup.IsLoaded());
    EXPECT_FALSE(restore.IsLoaded());
    EXPECT_TRUE(gcnWritable.IsOpen());
    EXPECT_TRUE(Instance<frmWorking>().IsLoaded());
    EXPECT_EQ(main.Caption(), title);
}

TEST_F(BackupRestoreTest, RestorePutsTheBackupBackAndKeepsTheDatabaseAsASafetyCopy)
{
    gcnWritable.Execute("Update tbl_Twpboro set BTFlag = 'B'");
    SetTaxYear("2019");
    SetMarker("IN THE BACKUP");
    BackUp();

    SetMarker("AFTER THE BACKUP");
    SetTaxYear("2021");
    gcnWritable.Close();
    std::string before = fixtures::ContentsOf(db.path());
    gcnWritable.Open(db.connectionString());
    Instance<frmWorking>().Show();

    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    EXPECT_EQ(form.txtFileName.Text(), "Taxcoll-R.bkp");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage({kRestored, kRestoreTitle, vbOKOnly | vbInformation});
    driver.Click(form.cmdRestore);

    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(Instance<frmWorking>().unloaded);
    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_EQ(Marker(), "IN THE BACKUP");
    EXPECT_EQ(gstrTaxYear.str(), "2019");
    EXPECT_EQ(main.Caption(), "2019 County/Borough - Valcrest County Tax Collector     Version 13.1.1");
    std::string safety = Folder() + "/Taxcoll 2019-12-01 09-05-07 AM.tmp";
    EXPECT_EQ(fixtures::ContentsOf(safety), before);
    for (auto &e : fs::directory_iterator(Folder()))
        EXPECT_EQ(e.path().filename().string().find(".restoring"), std::string::npos) << e.path();
}

// Start-up, the backup and the restore read the title's year one way: in the
// county editions from the county-wide row, even where another row comes
// first and says another year.
TEST_F(BackupRestoreTest, BackupAndRestoreTitleTheWindowWithTheStartUpsTaxYear)
{
    SetTaxYear("2020");
    gcnWritable.Execute("Update Millfile set TaxYear = '2019', rowid = (select max(rowid) from Millfile) + 1 "
                        "where District = '00' and Ward = '0'");
    gcnWritable.Close();
    const ledger::StartUpFindings start = ledger::OpenDatabaseForStartUp(ProgramEdition());
    ASSERT_EQ(start.unavailable + start.problem, "");
    EXPECT_EQ(start.rows.TaxYear, "2019");
    const std::string title = core::MainWindowTitle(ProgramEdition(), "2019", start.rows.Borough);

    BackUp();
    EXPECT_EQ(gstrTaxYear.str(), "2019");
    EXPECT_EQ(main.Caption(), title);

    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    EXPECT_EQ(gstrTaxYear.str(), "2019");
    EXPECT_EQ(main.Caption(), title);
}

// A distribution file written after the backup was made holds a batch the
// restored tables do not: the restore leaves none behind to be sent for it.
TEST_F(BackupRestoreTest, RestoreLeavesNoDistributionFileOfABatchTheBackupDoesNotHold)
{
    BackUp();

    db::Recordset inst = gcnWritable.Execute("Select District, Ward from tbl_District");
    const std::string dist = Folder() + "/Dist-R/County-" + inst["District"].text() + inst["Ward"].text() + "-";
    inst.Close();
    gcnWritable.Execute("Insert into TCDistribution (Control, BillNo, AdjNo, Recnum, Name, Map, DisbNum, County) "
                        "values ('1', '    1', 0, '201905150001', 'SMITH', 'M', '201901', 100)");
    fs::create_directories(Folder() + "/Dist-R");
    // #01 after the backup; #02 of no rows in either, as the backup holds it.
    for (const char *nn : {"01", "02"}) {
        std::ofstream(dist + nn + ".txt", std::ios::binary) << "ONE LINE\r\n";
        std::ofstream(dist + nn + ".zip") << "ZIPPED";
        ASSERT_EQ(RecordBatchWritten(dist + nn + ".txt", ledger::BatchStamp(std::string("2019") + nn), "ONE LINE\r\n"),
                  "");
    }
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    // The office is told which went, and why.
    const std::string name = fs::path(dist + "01.txt").filename().string();
    dialogs.ExpectMessage({"The restore removed these distribution files, written before it, so that none is sent "
                           "that the restored data does not match:\r\n" +
                               name + " and its zipped file: the restored data does not hold distribution #01 as it "
                                      "was when the file was written.\r\nCreate the distribution file again before "
                                      "it is transferred.",
                           "Restore Tax Collector Database", vbOKOnly | vbInformation});
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    for (const char *ext : {".txt", ".zip"}) {
        EXPECT_FALSE(fs::exists(dist + "01" + ext)) << ext;
        EXPECT_TRUE(fs::exists(dist + "02" + ext)) << ext;
    }
    EXPECT_FALSE(fs::exists(BatchStampPath(dist + "01.txt")));
}

TEST_F(BackupRestoreTest, NoAtTheQuestionChangesNothingAndKeepsTheFormOpen)
{
    SetMarker("KEEP");
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    ExpectRestoreQuestion(vbNo);
    dialogs.ExpectMessage({"File Not Restored", "Restore Database", vbOKOnly | vbExclamation});
    driver.Click(form.cmdRestore);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(gcnWritable.IsOpen());
    EXPECT_EQ(Marker(), "KEEP");
    EXPECT_FALSE(fs::exists(Folder() + "/Taxcoll 2019-12-01 09-05-07 AM.tmp"));
}

TEST_F(BackupRestoreTest, TheDesktopBoxHidesTheLocationAndTheDesktopCopyIsRestored)
{
    SetMarker("ON THE DESKTOP");
    gcnWritable.Close();
    fs::create_directories(home + "/Desktop");
    fs::copy_file(db.path(), home + "/Desktop/FROM CD.BKP");
    gcnWritable.Open(db.connectionString());
    SetMarker("CURRENT");

    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    driver.Tick(form.chkDesktop);
    EXPECT_FALSE(form.txtFileLocation.Visible());
    driver.Tick(form.chkDesktop);
    EXPECT_TRUE(form.txtFileLocation.Visible());
    driver.Tick(form.chkDesktop);
    form.txtFileName.SetText("FROM CD.BKP");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(form.cmdRestore);
    EXPECT_EQ(Marker(), "ON THE DESKTOP");
}

// A backup copied from a CD is read-only, and may belong to another account:
// its working copy is the program's own, and the restored database stays the
// program's file, writable as before.
TEST_F(BackupRestoreTest, AReadOnlyBackupIsRestoredAndTheDatabaseStaysWritable)
{
    SetMarker("FROM THE CD");
    BackUp();
    const std::string cd = Folder() + "/Taxcoll-R.bkp";
    fs::permissions(cd, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto mode = fs::status(db.path()).permissions();
    SetMarker("CURRENT");

    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage({kRestored, kRestoreTitle, vbOKOnly | vbInformation});
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_EQ(Marker(), "FROM THE CD");
    EXPECT_EQ(fs::status(db.path()).permissions(), mode);
    SetMarker("SAVED AFTER THE RESTORE");
    EXPECT_EQ(Marker(), "SAVED AFTER THE RESTORE");
    EXPECT_EQ(fs::status(cd).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
        << "the backup itself is left as it was";
    EXPECT_FALSE(fs::exists(shell::RestoringName(db.path())));
}

// 0xFF over the whole page at `page` of the file (negative: from the end).
void Overwrite(const std::string &path, long page)
{
    const long pageSize = 4096, pages = long(fs::file_size(path)) / pageSize;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page < 0 ? pages + page : page) * pageSize);
    f << std::string(std::size_t(pageSize), '\xFF');
}

TEST_F(BackupRestoreTest, ARefusedRestoreSaysWhyAndLeavesTheOldDataWorking)
{
    fixtures::TempDatabase school(Edition::School);
    fixtures::TempDatabase interim(Edition::CountyInterim1);
    // The school and interim databases took their own data source names only.
    fixtures::TempDatabase noTwpboro(Edition::County), noCounter(Edition::County), trigger(Edition::County);
    // Each opened by its file: the data source names the last one made.
    auto change = [](const fixtures::TempDatabase &file, const std::string &sql) {
        db::Connection c;
        c.Open("Database=" + file.path());
        c.ExecuteNative(sql);
        c.Close();
    };
    change(noTwpboro, "DELETE FROM tbl_Twpboro");
    change(noCounter, "DELETE FROM TCReceiptNum");
    change(trigger, "CREATE TRIGGER NoReceipts BEFORE INSERT ON TCReceipt BEGIN SELECT RAISE(ABORT, 'no'); END");
    // noTwpboro's creation moved the county data source name: point it back.
    gcnWritable.Close();
    ASSERT_TRUE(db::registerDataSource("TC2019-R", "SQLite3", db.path()));
    fs::copy_file(db.path(), Folder() + "/MIDDLE.BKP");
    fs::copy_file(db.path(), Folder() + "/LASTPAGE.BKP");
    ASSERT_GT(fs::file_size(db.path()), 10 * 4096u);
    Overwrite(Folder() + "/MIDDLE.BKP", long(fs::file_size(db.path()) / 4096 / 2));
    Overwrite(Folder() + "/LASTPAGE.BKP", -1);
    gcnWritable.Open(db.connectionString());

    std::ofstream(Folder() + "/LETTER.BKP") << "Dear collector, this is no database.";
    fs::copy_file(school.path(), Folder() + "/SCHOOL.BKP");
    fs::copy_file(interim.path(), Folder() + "/INTERIM.BKP");
    fs::copy_file(noTwpboro.path(), Folder() + "/NOTWPBORO.BKP");
    fs::copy_file(noCounter.path(), Folder() + "/NOCOUNTER.BKP");
    fs::copy_file(trigger.path(), Folder() + "/TRIGGER.BKP");

    struct Case {
        const char *name;
        std::string reason; // the second line, or its beginning when it ends in "..."
    } cases[] = {
        {"LETTER.BKP", "The file is not an SQLite database: file is not a database"},
        {"MIDDLE.BKP", "The file is damaged: ..."},
        {"LASTPAGE.BKP", "The file is damaged: ..."},
        {"SCHOOL.BKP", "The file is the database of another edition (Tax collector, school district edition)."},
        {"INTERIM.BKP", "The file is the database of another edition (Tax collector, county interim #1 edition)."},
        {"NOTWPBORO.BKP", "The database has no tbl_Twpboro row for District 01, Ward 1."},
        // Every payment would fail on it.
        {"NOCOUNTER.BKP", "The receipt counter (TCReceiptNum) has no row."},
        {"TRIGGER.BKP",
         "The file is not this edition's database: trigger NoReceipts on TCReceipt is not one of this edition's."},
    };
    SetMarker("STILL HERE");
    std::string title = main.Caption();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Instance<frmWorking>().Show();
        frmRestoreData &form = Instance<frmRestoreData>();
        form.Show();
        form.txtFileName.SetText(c.name);
        AnyMessages any; // Yes to the question, then the refusal
        driver.Click(form.cmdRestore);
        ASSERT_EQ(any.messages.size(), 2u);
        EXPECT_EQ(any.messages[0].style, vbYesNo | vbQuestion);
        const std::string &refusal = any.messages[1].prompt;
        std::string expected = kNotValid + ("\r\n" + c.reason);
        if (expected.ends_with("..."))
            EXPECT_EQ(refusal.rfind(expected.substr(0, expected.size() - 3), 0), 0u) << refusal;
        else
            EXPECT_EQ(refusal, expected);
        EXPECT_EQ(any.messages[1].title, kRestoreTitle);
        EXPECT_EQ(any.messages[1].style, vbOKOnly | vbCritical);
        EXPECT_FALSE(form.IsLoaded());
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(Marker(), "STILL HERE");
        EXPECT_EQ(main.Caption(), title);
        EXPECT_TRUE(Instance<frmWorking>().IsLoaded()) << "nothing was closed for a refused file";
    }
    for (auto &e : fs::directory_iterator(Folder())) {
        std::string n = e.path().filename().string();
        EXPECT_EQ(n.find(".restoring"), std::string::npos) << n;
        EXPECT_NE(n.rfind("Taxcoll 20", 0), 0u) << "no safety copy for a refused file: " << n;
    }
}

// A stray blank at either end makes no second file: the backup the restore
// proposes is the one just made.
TEST_F(BackupRestoreTest, ABackupNameIsTakenWithoutTheBlanksAtItsEnds)
{
    for (const char *typed : {" Taxcoll-R.bkp", "Taxcoll-R.bkp  ", "\t Taxcoll-R.bkp \t"}) {
        SCOPED_TRACE(typed);
        SetMarker(std::string("BACKED UP AS '") + typed + "'");
        frmBackupData &form = Instance<frmBackupData>();
        form.Show();
        form.txtFileName.SetText(typed);
        driver.Tick(form.chkDesktop);
        dialogs.ExpectMessage(kBackedUp);
        driver.Click(form.cmdBackup);
        dialogs.Verify();
        for (const std::string &folder : {Folder(), home + "/Desktop"}) {
            std::set<std::string> backups;
            for (auto &e : fs::directory_iterator(folder))
                if (e.path().filename().string().find("bkp") != std::string::npos)
                    backups.insert(e.path().filename().string());
            EXPECT_EQ(backups, std::set<std::string>{"Taxcoll-R.bkp"}) << folder;
        }
    }
    const std::string last = Marker();
    SetMarker("AFTER THE BACKUPS");
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    EXPECT_EQ(form.txtFileName.Text(), "Taxcoll-R.bkp");
    form.txtFileName.SetText("  Taxcoll-R.bkp ");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    EXPECT_EQ(Marker(), last);
}

TEST_F(BackupRestoreTest, RestoreRefusesAMissingBackupAndTheDatabasesOwnName)
{
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    for (const char *blank : {"", "   ", "\t \t"}) {
        form.txtFileName.SetText(blank);
        dialogs.ExpectMessage({kEmptyName, kRestoreTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdRestore);
        dialogs.Verify();
        EXPECT_TRUE(form.IsLoaded());
    }
    form.txtFileName.SetText("Taxcoll-R.mdb");
    dialogs.ExpectMessage({"The database cannot be restored from itself: give the name of a backup.", kRestoreTitle,
                           vbOKOnly | vbExclamation});
    driver.Click(form.cmdRestore);
    dialogs.Verify();
    form.txtFileName.SetText("NEVER MADE.BKP");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage({"There is no backup file " + Folder() + "/NEVER MADE.BKP. Nothing was restored.", kRestoreTitle,
                           vbOKOnly | vbExclamation});
    driver.Click(form.cmdRestore);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(gcnWritable.IsOpen());
}

TEST_F(BackupRestoreTest, WhenTheDataSourceWillNotReopenTheSafetyCopyGoesBackAndTheProgramEnds)
{
    SetMarker("ORIGINAL");
    BackUp();
    SetMarker("CHANGED");
    gcnWritable.Close();
    std::string current = fixtures::ContentsOf(db.path());
    gcnWritable.Open(db.connectionString());

    // The data source now names a file that does not exist: no reopening works.
    ASSERT_TRUE(db::registerDataSource("TC2019-R", "SQLite3", Folder() + "/gone.mdb"));
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    ExpectRestoreQuestion(vbYes);
    const std::string gone = "Could not find file '" + Folder() + "/gone.mdb'.";
    dialogs.ExpectMessage({kNotValid + ("\r\n" + gone), kRestoreTitle, vbOKOnly | vbCritical})
        .ExpectMessage({"Tax Collector Database Not Available\r\n" + gone, "Tax Collector System", vbOKOnly});
    driver.Click(form.cmdRestore);
    EXPECT_FALSE(gcnWritable.IsOpen());
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(fixtures::ContentsOf(db.path()), current) << "the safety copy is back in place";
    EXPECT_EQ(fixtures::IntegrityOf(db.path()), "ok");
    ASSERT_TRUE(db::registerDataSource("TC2019-R", "SQLite3", db.path()));
}

namespace {

// What a backup, a safety copy and a restore killed part-way leave beside the database.
const char *kLeftovers[] = {".Taxcoll-R.bkp.partial-Ab12Cd",         ".Taxcoll 2019-11-30 04-00-00 PM.tmp.partial-x9Y8z7",
                            ".Taxcoll-R.mdb.partial-Zz0000",         ".Taxcoll-R.mdb.restoring",
                            ".Taxcoll-R.mdb.restoring-journal",      ".Taxcoll-R.mdb.restoring-wal",
                            ".Taxcoll-R.mdb.restoring-shm"};
// What a backup's copy to the desktop killed part-way leaves there, under the
// name the collector gave: the start of the database, or nothing yet.
const char *kDesktopLeftovers[] = {".Taxcoll-R.bkp.partial-Ab12Cd", ".MONDAY.BKP.partial-000000"};

} // namespace

TEST_F(BackupRestoreTest, BackupAndRestoreRemoveWhatAKilledRunLeftBesideTheDatabase)
{
    const std::string desktop = home + "/Desktop";
    fs::create_directories(desktop);
    // Another program's partial file on the desktop is none of ours.
    const std::string theirs = desktop + "/.letter.odt.partial-Qq1234";
    std::ofstream(theirs) << "PK half a letter";
    auto leave = [&] {
        for (const char *n : kLeftovers)
            std::ofstream(Folder() + "/" + n) << "half a copy";
        std::ofstream(desktop + "/" + kDesktopLeftovers[0]) << std::string("SQLite format 3\0", 16) << "half";
        std::ofstream(desktop + "/" + kDesktopLeftovers[1]).close();
    };
    leave();
    BackUp();
    for (const char *n : kLeftovers)
        EXPECT_FALSE(fs::exists(Folder() + "/" + n)) << "after the backup: " << n;
    for (const char *n : kDesktopLeftovers)
        EXPECT_FALSE(fs::exists(desktop + "/" + n)) << "after the backup: " << n;

    leave();
    frmRestoreData &restore = Instance<frmRestoreData>();
    restore.Show();
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(restore.cmdRestore);
    for (const char *n : kLeftovers)
        EXPECT_FALSE(fs::exists(Folder() + "/" + n)) << "after the restore: " << n;
    for (const char *n : kDesktopLeftovers)
        EXPECT_FALSE(fs::exists(desktop + "/" + n)) << "after the restore: " << n;
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(Folder() + "/Taxcoll-R.bkp"));
}

// A file-size limit smaller than the database: the backup says it was not made,
// as on a full disk, and the program goes on with its database (a child process
// takes the limit).
TEST_F(BackupRestoreTest, ABackupOverTheFileSizeLimitIsReportedLikeAFullDisk)
{
    int status = 0;
    std::string report = fixtures::OutputOfChild(
        [&] {
            shell::IgnoreFileSizeSignal();
            rlimit limit{rlim_t(fs::file_size(db.path()) / 2), rlim_t(fs::file_size(db.path()) / 2)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            AnyMessages any;
            frmBackupData &form = Instance<frmBackupData>();
            form.Show();
            driver.Click(form.cmdBackup);
            std::string said = gcnWritable.IsOpen() && form.IsLoaded() ? "" : "NO DATABASE ";
            for (const auto &m : any.messages)
                said += m.prompt + "\n";
            return said;
        },
        &status);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(report, "The backup was not made.\r\nCannot write " + Folder() + "/Taxcoll-R.bkp: File too large\n");
    for (auto &e : fs::directory_iterator(Folder()))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
    EXPECT_FALSE(fs::exists(Folder() + "/Taxcoll-R.bkp"));

    // A change of the database whose journal would pass the limit fails with an
    // error the save shows, and the database keeps what it had.
    SetMarker("BEFORE");
    report = fixtures::OutputOfChild(
        [&] {
            shell::IgnoreFileSizeSignal();
            rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                SetMarker("UNDER THE LIMIT");
                return std::string("written");
            } catch (const std::exception &e) {
                return std::string("refused: ") + e.what();
            }
        },
        &status);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(report.rfind("refused: ", 0), 0u) << report;
    EXPECT_EQ(Marker(), "BEFORE");
}

// ---- Cancel while a backup or a restore runs ---------------------------------

namespace {

class CancelledCopy : public BackupRestoreTest {
protected:
    CancelledCopy()
    {
        // Rows enough for the copy to go in several steps.
        gcnWritable.ExecuteNative("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                  "INSERT INTO TCDistribution (Recnum, Name, DisbNum) "
                                  "SELECT printf('2019%08d', i), 'O''NEIL-WORTHINGTON MARY ELIZABETH', '201901' FROM n");
        App().SetPaintInterval(std::chrono::milliseconds(0));
    }
    ~CancelledCopy() override { App().SetDoEventsHandler({}); }

    long Pages() { return std::stol(fixtures::FirstValue(db.path(), "PRAGMA page_count")); }
    // The run's looks at its Cancel counted; the one numbered `at` presses it (0: none).
    int looks = 0;
    void CancelAt(Control &cancel, int at)
    {
        looks = 0;
        App().SetDoEventsHandler([this, &cancel, at] {
            if (++looks == at)
                driver.Click(cancel);
        });
    }
    void ExpectNothingBeside()
    {
        for (auto &e : fs::directory_iterator(Folder())) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
            EXPECT_EQ(name.find(".restoring"), std::string::npos) << name;
        }
    }
};

} // namespace

TEST_F(CancelledCopy, ACancelledBackupMakesNoFileAndLeavesTheEarlierOneAsItWas)
{
    ASSERT_GT(Pages(), 3 * db::kPagesPerStep);
    SetMarker("FIRST BACKUP");
    frmBackupData &form = Instance<frmBackupData>();
    form.Show();
    CancelAt(form.cmdCancel, 0);
    dialogs.ExpectMessage(kBackedUp);
    driver.Click(form.cmdBackup);
    const int all = looks;
    ASSERT_GT(all, 3);
    const std::string bkp = Folder() + "/Taxcoll-R.bkp";
    const std::string first = FileBytes(bkp);

    SetMarker("SECOND BACKUP");
    // Pressed at the first step, half-way, and at the last look before the copy is put in place.
    for (const int at : {1, all / 2, all}) {
        SCOPED_TRACE(at);
        Instance<frmWorking>().Show();
        form.Show();
        CancelAt(form.cmdCancel, at);
        dialogs.ExpectMessage(
            {"The backup was cancelled; no backup was made.", kBackupTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdBackup);
        EXPECT_EQ(looks, at);
        EXPECT_FALSE(form.IsLoaded());
        EXPECT_EQ(FileBytes(bkp), first);
        ExpectNothingBeside();
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(Marker(), "SECOND BACKUP");
    }
    // With none before it, a cancelled backup leaves none.
    fs::remove(bkp);
    form.Show();
    CancelAt(form.cmdCancel, 1);
    dialogs.ExpectMessage("The backup was cancelled; no backup was made.");
    driver.Click(form.cmdBackup);
    EXPECT_FALSE(fs::exists(bkp));
    ExpectNothingBeside();
}

TEST_F(CancelledCopy, ACancelledRestoreLeavesTheDatabaseExactlyAsItWas)
{
    SetMarker("IN THE BACKUP");
    BackUp();
    const std::string title = main.Caption();

    // A restore run to its end, to count its looks at Cancel.
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    CancelAt(form.cmdCancel, 0);
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage(kRestored);
    driver.Click(form.cmdRestore);
    const int all = looks;
    ASSERT_GT(all, 3);

    SetMarker("AFTER THE BACKUP");
    // Pressed as the backup's first pages are taken, half-way, and at the last
    // look before the database is held.
    for (const int at : {1, all / 2, all}) {
        SCOPED_TRACE(at);
        gcnWritable.Close();
        const std::string before = FileBytes(db.path());
        gcnWritable.Open(db.connectionString());
        form.Show();
        CancelAt(form.cmdCancel, at);
        ExpectRestoreQuestion(vbYes);
        dialogs.ExpectMessage(
            {"The restore was cancelled; nothing was restored.", kRestoreTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdRestore);
        EXPECT_EQ(looks, at);
        EXPECT_FALSE(form.IsLoaded());
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(Marker(), "AFTER THE BACKUP");
        EXPECT_EQ(main.Caption(), title);
        gcnWritable.Close();
        EXPECT_EQ(FileBytes(db.path()), before);
        gcnWritable.Open(db.connectionString());
        ExpectNothingBeside();
    }
}

namespace {

const std::string kDiskFull = "The disk that holds the database file is full.\r\nFree space on the disk, then try again.";

std::string gFullAt;
bool FullAt(shell::detail::FileStep step, const fs::path &target)
{
    return step == shell::detail::FileStep::Write && target.string() == gFullAt;
}

// The restore's own working file, whatever its name.
bool FullAtTheWorkingFile(shell::detail::FileStep step, const fs::path &target)
{
    return step == shell::detail::FileStep::Write && shell::IsRestoringFileOf(gFullAt, target.filename().string());
}

std::vector<std::string> RestoringFilesIn(const std::string &folder, const std::string &database)
{
    std::vector<std::string> found;
    for (const auto &f : fs::directory_iterator(folder))
        if (shell::IsRestoringFileOf(database, f.path().filename().string()) ||
            f.path() == shell::RestoringName(database))
            found.push_back(f.path().filename().string());
    return found;
}

} // namespace

// Two desks restoring the one database at once: each restore has its own
// working file, the second is refused while the first runs, and each is told
// what its own restore did; the data in place is the first desk's backup.
TEST_F(BackupRestoreTest, TwoRestoresAtOnceEachHaveTheirOwnWorkingFileAndOneWaitsItsTurn)
{
    SetMarker("DESK A");
    BackUp();
    fs::rename(Folder() + "/Taxcoll-R.bkp", Folder() + "/A.bkp");
    SetMarker("DESK B");
    BackUp();
    fs::rename(Folder() + "/Taxcoll-R.bkp", Folder() + "/B.bkp");
    SetMarker("CURRENT");
    const vb::Date now = vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7);
    std::vector<std::string> workingSeen;
    RestoreOutcome second;
    bool asked = false;
    const RestoreOutcome first = RestoreBackup(
        {db.path(), Folder() + "/A.bkp", now}, ProgramEdition(), {}, [&] {
            if (!asked) {
                asked = true;
                workingSeen = RestoringFilesIn(Folder(), db.path());
                second = RestoreBackup({db.path(), Folder() + "/B.bkp", now}, ProgramEdition(), {}, {});
            }
            return true;
        });
    EXPECT_EQ(int(first.result), int(RestoreResult::Restored)) << first.reason;
    EXPECT_EQ(int(second.result), int(RestoreResult::Busy)) << second.reason;
    // The claim of the restore under way and its own working file.
    ASSERT_EQ(workingSeen.size(), 2u) << ::testing::PrintToString(workingSeen);
    EXPECT_EQ(Marker(), "DESK A");
    EXPECT_TRUE(RestoringFilesIn(Folder(), db.path()).empty());
    // Once the first has ended, the second desk's restore goes through.
    const RestoreOutcome again = RestoreBackup({db.path(), Folder() + "/B.bkp", now}, ProgramEdition(), {}, {});
    EXPECT_EQ(int(again.result), int(RestoreResult::Restored)) << again.reason;
    EXPECT_EQ(Marker(), "DESK B");
}

// A restore's working file is its own: another program's start leaves a live
// one, and clears one whose restore died.
TEST_F(BackupRestoreTest, AStartLeavesALiveRestoresWorkingFileAndClearsADeadOnes)
{
    {
        shell::RestoringFile live(db.path());
        ASSERT_TRUE(fs::exists(live.Path()));
        shell::RemoveLeftoversBeside(db.path());
        EXPECT_TRUE(fs::exists(live.Path()));
    }
    const fs::path dead = Folder() + "/" + shell::RestoringName(db.path()).filename().string() + "-Ab12Cd";
    std::ofstream(dead) << "SQLite format 3";
    std::ofstream(dead.string() + "-journal") << "x";
    shell::RemoveLeftoversBeside(db.path());
    shell::RemoveLeftoversBeside(db.path());
    EXPECT_TRUE(RestoringFilesIn(Folder(), db.path()).empty())
        << ::testing::PrintToString(RestoringFilesIn(Folder(), db.path()));
}

// A live file the programs work on but a restore would refuse (its receipt
// counter is blank): the backup is made, and says so when it is made, naming
// the table, so that the office can mend it and back up again.
TEST_F(BackupRestoreTest, ABackupARestoreWouldRefuseSaysSoWhenItIsMade)
{
    gcnWritable.Execute("Update TCReceiptNum set ReceiptNum = Null");
    frmBackupData &backup = Instance<frmBackupData>();
    backup.Show();
    AnyMessages any;
    driver.Click(backup.cmdBackup);
    ASSERT_EQ(any.messages.size(), 1u);
    EXPECT_EQ(any.messages[0].prompt.rfind("Your data has been backed up, but a restore would not take this backup "
                                           "back as it stands:\r\nThe receipt counter (TCReceiptNum)",
                                           0),
              0u)
        << any.messages[0].prompt;
    EXPECT_EQ(any.messages[0].style, vbOKOnly | vbExclamation);
    EXPECT_TRUE(fs::exists(Folder() + "/Taxcoll-R.bkp"));
}

TEST_F(BackupRestoreTest, EachStepOfTheRestoreThatMeetsAFullDiskNamesItsFile)
{
    SetMarker("IN THE BACKUP");
    BackUp();
    SetMarker("CURRENT");
    const std::string safety = Folder() + "/Taxcoll 2019-12-01 09-05-07 AM.tmp";
    const std::string working = Folder() + "/" + shell::RestoringName(db.path()).filename().string() + "-";
    const struct {
        std::string at; // empty: the working file
        std::string said, then;
    } steps[] = {
        {"", "The backup could not be copied to " + working, " beside the database; nothing was restored."},
        {safety, "The safety copy " + safety + " could not be made; nothing was restored.", ""},
        {db.path(), "The backup could not be copied over the database " + db.path() + "; nothing was restored.", ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.said);
        frmRestoreData &form = Instance<frmRestoreData>();
        form.Show();
        AnyMessages any;
        gFullAt = step.at.empty() ? db.path() : step.at;
        shell::detail::fileHook = step.at.empty() ? FullAtTheWorkingFile : FullAt;
        driver.Click(form.cmdRestore);
        shell::detail::fileHook = nullptr;
        ASSERT_EQ(any.messages.size(), 2u);
        const std::string &told = any.messages[1].prompt;
        EXPECT_EQ(told.rfind(step.said, 0), 0u) << told;
        EXPECT_NE(told.find(step.then + "\r\n" + kDiskFull), std::string::npos) << told;
        EXPECT_EQ(any.messages[1].style, vbOKOnly | vbCritical);
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(Marker(), "CURRENT");
        EXPECT_TRUE(RestoringFilesIn(Folder(), db.path()).empty())
            << ::testing::PrintToString(RestoringFilesIn(Folder(), db.path()));
        App().Reset();
        main.Show();
    }
}

namespace {

// As another account meets a file: the program's own account may be one that
// passes over file modes. Nothing to do for any other.
class AsAnotherAccount {
public:
    static constexpr uid_t kNobody = 65534;
    AsAnotherAccount() : root_(::geteuid() == 0)
    {
        if (root_) {
            EXPECT_EQ(::seteuid(kNobody), 0);
        }
    }
    ~AsAnotherAccount()
    {
        if (root_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // The files the other account is to meet as its own.
    static void Own(const fs::path &path)
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
    }

private:
    bool root_;
};

} // namespace

// A read-only backup (from a CD, or in a folder the program may not write)
// beside which a program died mid-change: its change cannot be undone where it
// lies, so it cannot be read; the refusal says so and what to do, not that the
// file is no database.
TEST_F(BackupRestoreTest, AReadOnlyBackupLeftMidChangeIsRefusedWithWhatToDo)
{
    const auto ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto rx = ro | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const auto rw = ro | fs::perms::owner_write;
    struct Case {
        const char *name;
        fs::perms file, folder;
    } cases[] = {{"read-only file", ro, rx | fs::perms::owner_write}, {"read-only folder", rw, rx}};
    gcnWritable.Close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string pattern = (fs::temp_directory_path() / "quarvel-cd-XXXXXX").string();
        const fs::path cd = ::mkdtemp(pattern.data());
        const fs::path backup = cd / "Taxcoll-R.bkp";
        fs::copy_file(db.path(), backup);
        fixtures::DieMidWrite(backup.string());
        ASSERT_TRUE(fs::exists(backup.string() + "-journal"));
        for (const fs::path &p : {cd, backup, fs::path(backup.string() + "-journal")})
            AsAnotherAccount::Own(p);
        fs::permissions(backup, c.file);
        fs::permissions(cd, c.folder);
        const std::string before = fixtures::ContentsOf(db.path());
        RestoreOutcome outcome;
        {
            AsAnotherAccount other;
            outcome = RestoreBackup({db.path(), backup, vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7)},
                                    ProgramEdition(), {}, {});
        }
        EXPECT_EQ(int(outcome.result), int(RestoreResult::NotRead)) << outcome.reason;
        EXPECT_EQ(outcome.file, backup);
        EXPECT_EQ(outcome.reason,
                  "It was left in the middle of a change by another program, and the change cannot be undone where "
                  "the backup lies: the file or its folder is read-only.\r\nMake the backup writable, or copy it to "
                  "another folder first and restore that copy.");
        EXPECT_TRUE(fixtures::ContentsOf(db.path()) == before);
        EXPECT_FALSE(fs::exists(shell::RestoringName(db.path())));
        EXPECT_TRUE(fs::exists(backup.string() + "-journal")) << "the backup was changed";
        fs::permissions(cd, rx | fs::perms::owner_write);
        fs::remove_all(cd);
    }
    gcnWritable.Open(db.connectionString());
}

namespace {

// The restore window of each edition over its own database.
class RestoreValueTest : public forms::testing::FormTest, public ::testing::WithParamInterface<Edition> {
protected:
    RestoreValueTest() : db(GetParam())
    {
        SetProgramEdition(GetParam());
        ResetGlobalState();
        main.EndDesign();
        main.Show();
        gcnWritable.Open(db.connectionString());
    }
    ~RestoreValueTest() override { gcnWritable.Close(); }

    std::string Folder() const { return fs::path(db.path()).parent_path().string(); }
    static std::string Bytes(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fixtures::TempDatabase db;
    frmZivIduvezudu main;
};

} // namespace

// The one message a restore said that holds `part`; empty when none does.
std::string Told(const AnyMessages &any, const std::string &part)
{
    for (const auto &m : any.messages)
        if (m.prompt.find(part) != std::string::npos)
            return m.prompt;
    return {};
}

// A backup another tool wrote with the constraints off. A receipt counter no
// payment can number by is a value the programs cannot work on: refused, naming
// it, the live file left byte for byte as it was. A tolerance or a rate that is
// no number is restored, and named as Verify Data names it.
TEST_P(RestoreValueTest, ABackupHoldingAValueNoReaderCanUseIsRefusedOrRestoredNamingItsColumn)
{
    const std::string millfileRow = fixtures::FirstValue(
        db.path(), "select m.rowid from Millfile m join tbl_District d on m.District = d.District and m.Ward = d.Ward");
    ASSERT_FALSE(millfileRow.empty());
    const std::string off = "PRAGMA ignore_check_constraints = 1; ";
    const struct {
        const char *name;
        std::string sql, reason;
        bool refused;
    } cases[] = {
        {"TOLERANCE.BKP", off + "update Millfile set Tolerance = 'abc' where rowid = " + millfileRow,
         "Millfile.Tolerance holds the text 'abc' where an amount belongs (row " + millfileRow + ").", false},
        {"FRACTION.BKP", off + "update TCReceiptNum set ReceiptNum = 12.5",
         "The receipt counter (TCReceiptNum) is not a whole number.", true},
        {"LETTER.BKP", off + "update TCReceiptNum set ReceiptNum = 'x'",
         "The receipt counter (TCReceiptNum) is not a whole number.", true},
        {"RATE.BKP", off + "update Millfile set SMR = 'high' where rowid = " + millfileRow,
         "Millfile.SMR holds the text 'high' where a number belongs (row " + millfileRow + ").", false},
    };
    for (const auto &c : cases) {
        fs::copy_file(db.path(), Folder() + "/" + c.name);
        fixtures::Native(Folder() + "/" + c.name, c.sql);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmRestoreData &form = Instance<frmRestoreData>();
        form.Show();
        form.txtFileName.SetText(c.name);
        const std::string before = Bytes(db.path());
        AnyMessages any; // Yes to the question, then what came of it
        driver.Click(form.cmdRestore);
        ASSERT_GE(any.messages.size(), 2u);
        ASSERT_TRUE(gcnWritable.IsOpen());
        if (c.refused) {
            ASSERT_EQ(any.messages.size(), 2u);
            EXPECT_EQ(any.messages[1].prompt, kNotValid + ("\r\n" + c.reason));
            EXPECT_EQ(any.messages[1].style, vbOKOnly | vbCritical);
            EXPECT_TRUE(Bytes(db.path()) == before) << "the live file changed";
        } else {
            EXPECT_EQ(any.messages[1].prompt, kRestored);
            EXPECT_NE(Told(any, c.reason), "") << ::testing::PrintToString(any.messages.back().prompt);
        }
    }
}

// Keys the programs would never find a row by, and a receipt whose Refund its
// refund rows do not make: the backup is restored as it is, and the office is
// told each by its column and row (or its receipt), as Verify Data names them.
// Every key of the class, each in every table of the edition that holds it, is
// tried on its first row.
TEST_P(RestoreValueTest, ABackupHoldingAKeyOutOfShapeOrARefundItsRowsDoNotMakeIsRestoredNamingIt)
{
    const setup::Edition edition = *setup::editionFromCode(EditionSettingsFor(GetParam()).Code);
    const std::string off = "PRAGMA ignore_check_constraints = 1; ";
    struct Case {
        std::string name, sql, reason;
    };
    std::vector<Case> cases;
    // A value of each key's class out of its shape, for the tables that hold rows.
    const std::map<std::string, std::pair<std::string, std::string>> outOfShape = {
        {"billno", {"'1'", "a bill number right-justified to 5 characters belongs, as the programs look it up"}},
        {"ibillno", {"'0'", "an interim bill number right-justified to 5 characters belongs, as the programs look it up"}},
        {"state", {"'PENNSYLVANIA'", "a state of two letters belongs, as the list of states holds it"}},
        {"recnum", {"'2019030500'", "a receipt number of 12 characters belongs"}},
    };
    // A receipt and its refund row, so the receipts' and refunds' keys have a row to be tried on.
    const std::string bill = fixtures::FirstValue(db.path(), "select BillNo from TCMaster order by BillNo limit 1");
    fixtures::Native(db.path(), "insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Refund, PayFlag, DisbNum) "
                                "values ('100001', '" + bill + "', 0, '201903050001', 20000, 'F', '      ');"
                                "insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                                "values ('100001', '" + bill + "', 0, '201903050001', 1, 20000, 0)");
    std::set<std::string> keysTried;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
            const auto key = outOfShape.find(db::lowerAscii(c.name));
            if (key == outOfShape.end())
                continue;
            const std::string rowid = fixtures::FirstValue(db.path(), "select min(rowid) from " + t.name);
            if (rowid.empty())
                continue; // a table the fixture leaves empty
            keysTried.insert(key->first);
            const std::string name = t.name + "-" + c.name + ".BKP";
            const std::string update = "update " + t.name + " set " + c.name + " = " + key->second.first +
                                       " where rowid = " + rowid;
            const std::string shown = fixtures::FirstValue(
                db.path(), "select quote(" + key->second.first + ") from " + t.name + " where rowid = " + rowid);
            cases.push_back({name, off + update,
                             t.name + "." + c.name + " holds the text " + shown + " where " + key->second.second +
                                 " (row " + rowid + ")."});
        }
    // Each key of the class was tried somewhere (the interims' bill numbers only where they are kept).
    for (const char *key : {"billno", "state", "recnum"})
        EXPECT_TRUE(keysTried.count(key)) << key;
    cases.push_back({"REFUND.BKP",
                     "insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Refund, PayFlag, DisbNum) values "
                     "('100001', '" + bill + "', 0, '201903059999', 10000, 'F', '      ');"
                     "insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                     "values ('100001', '" + bill + "', 0, '201903059999', 1, 20000, 0)",
                     "The refund of Receipt # 201903059999 for Bill # " + vb::Trim(bill) +
                         " is $1.00, but its refund rows give out $2.00."});
    for (const Case &c : cases) {
        fs::copy_file(db.path(), Folder() + "/" + c.name);
        fixtures::Native(Folder() + "/" + c.name, c.sql);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmRestoreData &form = Instance<frmRestoreData>();
        form.Show();
        form.txtFileName.SetText(c.name);
        AnyMessages any;
        driver.Click(form.cmdRestore);
        ASSERT_GE(any.messages.size(), 2u);
        EXPECT_EQ(any.messages[1].prompt, kRestored);
        EXPECT_NE(Told(any, c.reason), "") << c.reason << "\n" << any.messages.back().prompt;
        ASSERT_TRUE(gcnWritable.IsOpen());
    }
}

// A backup of a file an earlier set-up made, whose date columns carry the CHECK
// of that set-up: restored, its dates read by today's rule.
TEST_P(RestoreValueTest, ABackupOfAnEarlierSetUpsFileIsRestoredWithItsOwnDateChecks)
{
    const setup::Edition edition = *setup::editionFromCode(EditionSettingsFor(GetParam()).Code);
    std::string script = "PRAGMA writable_schema = ON;";
    int changed = 0;
    for (const setup::TableDef &t : setup::tables()) {
        const std::vector<std::string> earlier = setup::earlierColumnDefinitions(t, edition);
        for (const std::string &definition : earlier) {
            const std::string column = definition.substr(0, definition.find(' '));
            const std::string now = column + " DATETIME CHECK (" + db::storedDateCheck(column) + ")";
            script += "update sqlite_master set sql = replace(sql, '" + vb::Replace(now, "'", "''") + "', '" +
                      vb::Replace(definition, "'", "''") + "') where type = 'table' and name = '" + t.name + "';";
            ++changed;
        }
    }
    ASSERT_GT(changed, 0);
    const int version = std::stoi(fixtures::FirstValue(db.path(), "PRAGMA schema_version"));
    script += "PRAGMA schema_version = " + std::to_string(version + 1) + "; PRAGMA writable_schema = OFF;";
    fs::copy_file(db.path(), Folder() + "/EARLIER.BKP");
    fixtures::Native(Folder() + "/EARLIER.BKP", script);
    const std::string schema = fixtures::FirstValue(Folder() + "/EARLIER.BKP",
                                                    "select group_concat(sql) from sqlite_master where name = 'TCAdjust'");
    ASSERT_NE(schema.find("GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]*'"), std::string::npos) << schema;
    EXPECT_EQ(schema.find("rtrim("), std::string::npos) << schema;
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    form.txtFileName.SetText("EARLIER.BKP");
    AnyMessages any;
    driver.Click(form.cmdRestore);
    ASSERT_EQ(any.messages.size(), 2u);
    EXPECT_EQ(any.messages[1].prompt, kRestored);
}

// A backup whose bill flags and rows disagree (a hand edit, another tool) comes
// back with each flag standing for the rows on file, as the data verification
// sets them: a change of address or a version there flags its bill, a flag
// with nothing behind it is blank. A payment flag over no receipt is blank too.
TEST_P(RestoreValueTest, TheFlagsOfARestoredFileStandForTheRowsItHolds)
{
    auto nth = [&](int n) {
        return fixtures::FirstValue(db.path(), "select BillNo from TCMaster where BillNo not in (select BillNo from "
                                               "TCAdjust) and BillNo not in (select BillNo from TCAddress) and "
                                               "BillNo not in (select BillNo from TCReceipt) order by BillNo limit 1 "
                                               "offset " + std::to_string(n));
    };
    const std::string moved = nth(0), adjusted = nth(1), flaggedMoved = nth(2), flaggedAdjusted = nth(3),
                      flaggedPaid = nth(4);
    ASSERT_FALSE(flaggedPaid.empty()) << "the fixture has too few plain bills";
    const std::string control = "(select Control from TCMaster where BillNo = '";
    fs::copy_file(db.path(), Folder() + "/FLAGS.BKP");
    fixtures::Native(Folder() + "/FLAGS.BKP",
                     "insert into TCAddress (Control, BillNo, AddrID, Name) values (" + control + moved + "'), '" +
                         moved + "', 1, 'NEW OWNER');"
                         "update TCMaster set CAddrFlag = null where BillNo = '" + moved + "';"
                         "insert into TCAdjust (Control, BillNo, AdjNo, AdjFlag) values (" + control + adjusted +
                         "'), '" + adjusted + "', 1, 'A');"
                         "update TCMaster set AdjFlag = ' ' where BillNo = '" + adjusted + "';"
                         "update TCMaster set CAddrFlag = 'A' where BillNo = '" + flaggedMoved + "';"
                         "update TCMaster set AdjFlag = 'A' where BillNo = '" + flaggedAdjusted + "';"
                         "update TCMaster set PayFlag = 'F' where BillNo = '" + flaggedPaid + "';");
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    form.txtFileName.SetText("FLAGS.BKP");
    AnyMessages any;
    driver.Click(form.cmdRestore);
    ASSERT_EQ(any.messages.size(), 3u);
    EXPECT_EQ(any.messages[1].prompt, kRestored);
    // The collector is told which bills' flags changed, each under its repair.
    const std::string &told = any.messages[2].prompt;
    for (const auto &[billNo, repair] : std::vector<std::pair<std::string, std::string>>{
             {moved, "CAddrFlag set to \"A\""}, {adjusted, "AdjFlag set to \"A\""}, {flaggedMoved, "CAddrFlag set blank"},
             {flaggedAdjusted, "AdjFlag set blank"}, {flaggedPaid, "PayFlag set blank"}}) {
        const std::string line = "Bill # " + vb::Trim(billNo) + ": " + repair;
        EXPECT_NE(told.find(line), std::string::npos) << line << "\n" << told;
    }
    auto flag = [&](const char *column, const std::string &billNo) {
        return fixtures::FirstValue(db.path(), std::string("select ") + column + " from TCMaster where BillNo = '" +
                                                   billNo + "'");
    };
    EXPECT_EQ(flag("CAddrFlag", moved), "A");
    EXPECT_EQ(flag("AdjFlag", adjusted), "A");
    EXPECT_EQ(flag("CAddrFlag", flaggedMoved), " ");
    EXPECT_EQ(flag("AdjFlag", flaggedAdjusted), " ");
    EXPECT_EQ(flag("PayFlag", flaggedPaid), " ");
}

// A backup taken while a refund was still being given out (the program ended before
// a payee took the rest) is the office's own state: it is restored, and the rest is
// still found to be given out.
TEST_P(RestoreValueTest, ABackupHoldingARefundNotYetAllGivenOutIsRestoredWithItsRestOwed)
{
    const std::string bill = fixtures::FirstValue(db.path(), "select BillNo from TCMaster order by BillNo limit 1");
    fs::copy_file(db.path(), Folder() + "/REST.BKP");
    fixtures::Native(Folder() + "/REST.BKP",
                     "insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Refund, PayFlag, DisbNum) values "
                     "('100001', '" + bill + "', 0, '201903058888', 50000, 'F', '      ');"
                     "insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                     "values ('100001', '" + bill + "', 0, '201903058888', 1, 20000, 0)");
    frmRestoreData &form = Instance<frmRestoreData>();
    form.Show();
    form.txtFileName.SetText("REST.BKP");
    AnyMessages any;
    driver.Click(form.cmdRestore);
    ASSERT_GE(any.messages.size(), 2u);
    EXPECT_EQ(any.messages[1].prompt, kRestored);
    const std::vector<ledger::RefundNotMadeUp> owed = ledger::RefundsNotMadeUp();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].refund.RecNum, "201903058888");
    EXPECT_EQ(owed[0].refund.Unrecorded(), vb::Currency::fromCents(300)); // stored as ten-thousandths
}

namespace {

// Whether SQLite's own statement runs on the file with its constraints on:
// false when the file's rules refuse it.
bool Admitted(const std::string &path, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    bool ran = false;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        ran = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(raw);
    return ran;
}

// The file's date columns made as an earlier set-up made them: any text that
// begins with a day's digits.
void WithTheEarlierSetUpsDateChecks(const std::string &path, setup::Edition edition)
{
    std::string script = "PRAGMA writable_schema = ON;";
    for (const setup::TableDef &t : setup::tables()) {
        const std::vector<std::string> earlier = setup::earlierColumnDefinitions(t, edition);
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
            if (c.kind != setup::Kind::Date)
                continue;
            // The earlier definitions hold the flags' too: take this date column's own.
            const auto was = std::find_if(earlier.begin(), earlier.end(), [&](const std::string &d) {
                return d.rfind(c.name + " ", 0) == 0 && d.find(" GLOB ") != std::string::npos;
            });
            ASSERT_NE(was, earlier.end()) << t.name << "." << c.name;
            const std::string now = c.name + " DATETIME CHECK (" + db::storedDateCheck(c.name) + ")";
            script += "update sqlite_master set sql = replace(sql, '" + vb::Replace(now, "'", "''") + "', '" +
                      vb::Replace(*was, "'", "''") + "') where type = 'table' and name = '" + t.name + "';";
        }
    }
    const int version = std::stoi(fixtures::FirstValue(path, "PRAGMA schema_version"));
    fixtures::Native(path, script + "PRAGMA schema_version = " + std::to_string(version + 1) +
                               "; PRAGMA writable_schema = OFF;");
}

// A value of each class a column's kind admits that the programs would not
// write, as an SQL literal; empty: none of the class for the column.
std::string OddValueFor(const setup::ColumnDef &c, const std::string &kindOfValue)
{
    if (kindOfValue == "Null")
        return "NULL";
    if (kindOfValue == "earlier set-up's date")
        return c.kind == setup::Kind::Date ? "'2019-02-29'" : "";
    if (kindOfValue == "earlier set-up's date and more")
        return c.kind == setup::Kind::Date ? "'2019-07-17x'" : "";
    if (kindOfValue == "earlier set-up's typed date")
        return c.kind == setup::Kind::Date ? "'2019-07-17 2:30 PM'" : "";
    // Out of its shape or range.
    for (const ledger::KeyShape &k : ledger::KeyShapes())
        if (db::lowerAscii(c.name) == db::lowerAscii(k.column))
            for (const char *v : {"7", "ONT", "2019"})
                if (!k.Fits(v))
                    return std::string("'") + v + "'";
    switch (c.kind) {
    case setup::Kind::Text: return "'" + std::string(std::size_t(c.width + 3), 'W') + "'";
    case setup::Kind::Flag: return "'ONT'";
    case setup::Kind::Long: return "3000000000";
    case setup::Kind::Integer: return "70000";
    case setup::Kind::Currency: return "9223372036854775807";
    case setup::Kind::Double: return "1e308";
    case setup::Kind::YesNo: return "2";
    case setup::Kind::Date: return "'2019-02-30'";
    }
    return {};
}

} // namespace

// Every value a live file of the edition can hold that the programs would not
// write: for each table that holds rows, each class of value (enumerated from
// the schema's kinds and keys, and the earlier set-up's date checks) written
// into its first row where the file's own rules take it, and a receipt whose
// refund rows give out more than its Refund. Each is backed up as the office
// backs up; what the backup says it made, the restore takes, and a value the
// odd-value judge names is named to the office after the restore.
TEST_P(RestoreValueTest, EveryBackupOfAFileTheProgramsWorkOnIsRestored)
{
    const setup::Edition edition = *setup::editionFromCode(EditionSettingsFor(GetParam()).Code);
    const std::string pristine = Folder() + "/PRISTINE.mdb";
    gcnWritable.Close();
    fs::copy_file(db.path(), pristine);
    const vb::Date now = vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7);
    const std::string bill = fixtures::FirstValue(db.path(), "select BillNo from TCMaster order by BillNo limit 1");
    struct Case {
        std::string name;
        std::vector<std::string> sql; // each statement on its own: one the file refuses is left out
        bool earlier = false;
    };
    std::vector<Case> cases;
    // Tables the fixture leaves empty have no row to hold a value: left out.
    for (const char *kindOfValue : {"Null", "out of shape or range", "earlier set-up's date",
                                    "earlier set-up's date and more", "earlier set-up's typed date"})
        for (const setup::TableDef &t : setup::tables()) {
            const std::string rowid = fixtures::FirstValue(db.path(), "select min(rowid) from " + t.name);
            if (rowid.empty())
                continue;
            Case c{t.name + " " + kindOfValue, {}, std::string(kindOfValue).rfind("earlier", 0) == 0};
            for (const setup::ColumnDef &col : setup::columnsFor(t, edition))
                if (const std::string v = OddValueFor(col, kindOfValue); !v.empty())
                    c.sql.push_back("update " + t.name + " set " + col.name + " = " + v + " where rowid = " + rowid);
            cases.push_back(c);
        }
    cases.push_back({"refund rows beyond the receipt's Refund",
                     {"insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Refund, PayFlag, DisbNum) values "
                      "('100001', '" + bill + "', 0, '201903059999', 10000, 'F', '      ')",
                      "insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) values "
                      "('100001', '" + bill + "', 0, '201903059999', 1, 20000, 0)"}});
    int written = 0, saidWhenMade = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(pristine, db.path(), fs::copy_options::overwrite_existing);
        if (c.earlier)
            WithTheEarlierSetUpsDateChecks(db.path(), edition);
        for (const std::string &sql : c.sql)
            if (Admitted(db.path(), sql))
                ++written;
        gcnWritable.Open(db.connectionString());
        const distribution::BackupOutcome made =
            distribution::BackUp({db.path(), "CASE.bkp", Folder(), {}, {"itself", "beside"}}, ProgramEdition(), {});
        ASSERT_EQ(int(made.result), int(distribution::BackupResult::Made)) << made.reason;
        const RestoreOutcome restored =
            RestoreBackup({db.path(), Folder() + "/CASE.bkp", now}, ProgramEdition(), {}, {});
        if (made.notRestorable.empty()) {
            EXPECT_EQ(int(restored.result), int(RestoreResult::Restored)) << restored.reason;
        } else {
            // Said when the backup was made, in the words the restore refuses it in.
            ++saidWhenMade;
            EXPECT_EQ(int(restored.result), int(RestoreResult::NotValid));
            EXPECT_EQ(restored.reason, made.notRestorable);
        }
        // What the judge finds in the data put in place (its flags set by their
        // rows) is what the office is told of.
        if (restored.result == RestoreResult::Restored) {
            const ledger::OddValuesFound odd = ledger::OddValuesIn(db.path(), EditionSettingsFor(GetParam()).Code);
            EXPECT_EQ(odd.values.empty() && c.name.rfind("refund", 0) != 0, restored.oddValues.empty())
                << restored.oddValues;
            for (std::size_t i = 0; i < odd.values.size() && i < 20; ++i)
                EXPECT_NE(restored.oddValues.find(odd.values[i].Sentence()), std::string::npos)
                    << odd.values[i].Sentence() << "\n" << restored.oddValues;
        }
        if (c.name.rfind("refund", 0) == 0) {
            EXPECT_NE(restored.oddValues.find("The refund of Receipt # 201903059999 for Bill # " + vb::Trim(bill)),
                      std::string::npos)
                << restored.oddValues;
        }
        gcnWritable.Close();
        fs::remove(Folder() + "/CASE.bkp");
    }
    EXPECT_GT(written, 0);
    // A counter stored as Null is one: the backup says so as it is made.
    EXPECT_GT(saidWhenMade, 0);
    fs::copy_file(pristine, db.path(), fs::copy_options::overwrite_existing);
    gcnWritable.Open(db.connectionString());
}

INSTANTIATE_TEST_SUITE_P(Editions, RestoreValueTest,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             return EditionSettingsFor(info.param).Code;
                         });
