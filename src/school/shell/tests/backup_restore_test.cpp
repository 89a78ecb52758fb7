// School backup and restore: the county windows' copies and checks, with the
// installation row and the address columns set up again on the database that is
// connected afterwards.
#include "SchoolFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "distribution/backup/BackupService.h"
#include "school/shell/SchoolBackupRestore.h"
#include "school/shell/SchoolShell.h"
#include "school/shell/SchoolTaxBillForms.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::ProgramEdition;
using core::gcnWritable;
using core::grsDistrict;
using core::gstrTaxYear;
using distribution::RestoreBackup;
using distribution::RestoreOutcome;
using distribution::frmRestoreData;

namespace stest {
namespace {

using namespace forms;
namespace fs = std::filesystem;

const char *kRestoreTitle = "Restore Tax Collector Database";

// Adds to the school database a main window, a fixed clock and helpers that make a backup file and
// expect the restore question.
class BackupRestoreTest : public SchoolTest {
protected:
    BackupRestoreTest()
    {
        main.EndDesign();
        main.Show();
        // The restore test expects this time in a file name, so it cannot be left to the real
        // clock.
        frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 7, 15, 15, 42, 10); };
    }
    // Clock is shared by all instances of the window and outlives the test, so the real time is
    // put back for the tests that follow.
    ~BackupRestoreTest() override { frmRestoreData::Clock = [] { return vb::Date::now(); }; }

    std::string Folder() const { return fs::path(db.path()).parent_path().string(); }

    // A copy of the database under `name` beside it, changed by `sql` statements.
    void MakeBackup(const std::string &name, std::initializer_list<std::string> sql)
    {
        // The row and then the connection are closed, so that the file is copied with nothing open
        // on it from here.
        grsDistrict.Close();
        gcnWritable.Close();
        // Copying fails if the target exists, so a name can be used only once in a test.
        fs::copy_file(db.path(), Folder() + "/" + name);
        db::Connection c;
        // The statements run on a connection of their own to the copy; the test's database keeps
        // its rows.
        c.Open("Database=" + Folder() + "/" + name);
        for (const std::string &s : sql)
            c.Execute(s);
        c.Close();
        gcnWritable.Open(db.connectionString());
        // The row closed above must be open again before a test asks for the installation's
        // district.
        school::OpenInstallation();
    }

    // The question names the connected database's file, not the backup chosen. Its date is read
    // from the file at this moment, so call this after the last write to the database and before
    // the click.
    void ExpectRestoreQuestion(int answer)
    {
        std::string when = vb::Format(*shell::FileDateTime(db.path()));
        dialogs.ExpectMessage({"Do you want to restore the file named '" + Folder() + "/" +
                                   fs::path(db.path()).filename().string() + "' with a date of '" + when + "'?",
                               kRestoreTitle, vbYesNo | vbQuestion},
                              answer);
    }

    bool HasAddressColumns()
    {
        // The columns are judged by whether a query naming them opens. Any other failure also
        // gives false, a closed connection for instance, so the restore tests check the connection
        // first.
        try {
            db::Recordset rs;
            rs.Open("Select Addr3, Addr4 from TCAddress", gcnWritable);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    // A bare main window: one test expects a restore to change its caption, another that the
    // service leaves it alone.
    struct Main : MdiForm {
        Main() : MdiForm("frmZivIduvezudu") {}
    } main;
};

TEST_F(BackupRestoreTest, BackupClosesTheOtherFormsAndKeepsTheInstallationRowOpen)
{
    // District "11" is one of those with the two-page coupon bill, hence the KV form here and at
    // the end.
    SetDistrict("11");
    Instance<school::frmPrintTaxBillKV>().Show();
    auto &form = Instance<school::frmBackupData>();
    form.Show();
    // The answer is queued before the click because the message comes up while the click is still
    // being handled.
    dialogs.ExpectMessage({"Your data has been backed up successfully!", "Backup Tax Collector Database",
                           vbOKOnly | vbInformation});
    driver.Click(form.cmdBackup);

    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(Instance<school::frmPrintTaxBillKV>().IsLoaded());
    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_TRUE(fs::exists(fs::path(db.path()).replace_extension(".bkp")));
    EXPECT_EQ(school::InstallationDistrict(), "11");
    // Choosing the right bill form again needs the installation's district, so this shows that the
    // row can still be used after the backup, not just that the connection is open.
    school::mnuReportsPrintTaxBill_Click();
    EXPECT_TRUE(Instance<school::frmPrintTaxBillKV>().IsLoaded());
}

TEST_F(BackupRestoreTest, RestoringAnotherInstallationFollowsItsDistrictTaxYearAndGetsTheAddressColumns)
{
    // The starting district differs from the backup's "06", so the "06" found afterwards can only
    // come from the restored file.
    SetDistrict("01");
    // The other installation's database has its own municipality and Millfile row.
    MakeBackup("OTHER.BKP", {"Update tbl_District set District = '06'", "Update tbl_Twpboro set District = '06'",
                             "Update Millfile set District = '06', TaxYear = '2021'"});
    // Checked on the connected database, but the backup is a copy of it and its statements leave
    // TCAddress alone, so the copy lacks the columns too. Without this the later check would prove
    // nothing.
    ASSERT_FALSE(HasAddressColumns());

    auto &form = Instance<school::frmRestoreData>();
    form.Show();
    form.txtFileName.SetText("OTHER.BKP");
    ExpectRestoreQuestion(vbYes);
    dialogs.ExpectMessage({"Your data has been restored successfully!", kRestoreTitle, vbOKOnly | vbInformation});
    driver.Click(form.cmdRestore);

    ASSERT_TRUE(gcnWritable.IsOpen());
    EXPECT_EQ(main.Caption(), "2021 School - Valcrest County Tax Collector     Version 13.1.2");
    EXPECT_EQ(gstrTaxYear.str(), "2021");
    EXPECT_EQ(school::InstallationDistrict(), "06");
    EXPECT_TRUE(HasAddressColumns());
    // The name carries the fixed clock in twelve-hour form: 15:42:10 becomes 03-42-10 PM.
    EXPECT_TRUE(fs::exists(Folder() + "/Taxcoll 2019-07-15 03-42-10 PM.tmp"));
}

TEST_F(BackupRestoreTest, ARefusedRestoreLeavesThePreviousInstallationConnected)
{
    SetDistrict("11");
    {
        // The inner block closes the stream, so the text is on disk before the restore reads the
        // file.
        std::ofstream junk(Folder() + "/JUNK.BKP");
        junk << "not a database";
    }
    // The same unusable file is offered twice. With Yes its contents are refused; with No the
    // refusal of the question is the message expected, and nothing is said about the contents.
    struct Case {
        const char *file;
        int answer;
        const char *message;
        const char *title;
    } cases[] = {
        {"JUNK.BKP", vbYes,
         "This is not a valid tax collector database to restore!\r\nThe file is not an SQLite database: file is not a "
         "database",
         kRestoreTitle},
        {"JUNK.BKP", vbNo, "File Not Restored", "Restore Database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        auto &form = Instance<school::frmRestoreData>();
        form.Show();
        form.txtFileName.SetText(c.file);
        ExpectRestoreQuestion(c.answer);
        dialogs.ExpectMessage({c.message, c.title});
        driver.Click(form.cmdRestore);
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(school::InstallationDistrict(), "11");
        // Unloaded so that the next case starts by showing the window afresh.
        form.Unload();
    }
}


// The upgrade is the restore's, whoever asks for it: the service called without
// the school's window gives the restored file its address columns, and returns
// the title's rows rather than setting the main window's caption itself.
TEST_F(BackupRestoreTest, TheRestoreServiceUpgradesTheFileAndReturnsTheTitleWithoutAWindow)
{
    SetDistrict("01");
    MakeBackup("OTHER.BKP", {"Update Millfile set TaxYear = '2021'"});
    ASSERT_FALSE(HasAddressColumns());
    // A marker text: if it is still there after the restore, the service did not set the caption.
    main.SetCaption("BEFORE");
    // No window is involved to close the installation row, so the test does it before the file is
    // replaced.
    grsDistrict.Close();
    const RestoreOutcome restored =
        RestoreBackup({db.path(), Folder() + "/OTHER.BKP", vb::Date::fromYMDHMS(2019, 7, 15, 15, 42, 10)},
                      ProgramEdition(), {});
    ASSERT_TRUE(restored) << restored.reason;
    EXPECT_TRUE(restored.reconnected);
    EXPECT_TRUE(HasAddressColumns());
    // The year was changed only in the backup, so "2021" shows that the title was read from the
    // restored file.
    EXPECT_EQ(restored.title.TaxYear, "2021");
    EXPECT_EQ(main.Caption(), "BEFORE");
    // The row was closed by hand above and is opened again on the restored database.
    school::OpenInstallation();
}

} // namespace
} // namespace stest
