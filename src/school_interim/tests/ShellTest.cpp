// The interim start-up and exit: the edition's own data source and title, no
// installation row kept open, TCAddress left alone, the backup offer on exit.
#include "school_interim/InterimShell.h"

#include "MissingDataSource.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/StartUpScreens.h"
#include "ledger/ShellStartup.h"
#include "core/ProgramEdition.h"
#include "core/frmZendral.h"
#include "school/shell/SchoolBackupRestore.h"
#include "school/shell/SchoolShell.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"

#include "forms/FormDriver.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

using core::EditionSettings;
using core::ProgramEdition;
using core::ResetGlobalState;
using core::SetProgramEdition;
using core::frmZendral;
using core::gbFromQuery;
using core::gcnWritable;
using core::grsDistrict;
using core::gstrTaxYear;
using core::kBackupQuestion;

namespace {

using namespace forms;
using forms::testing::ExpectedMessage;

// A bare main window that ties the interim start-up and exit to the load and unload events. The
// caption is read from the edition when the window is built, so the edition must be set before the
// first Instance<TestMain>().
class TestMain : public MdiForm {
public:
    TestMain() : MdiForm("frmZivIduvezudu") { SetCaption(ProgramEdition().WindowCaption); }
    void MDIForm_Load() override { started = school_interim::MainWindowLoad(*this, ProgramEdition()); }
    void MDIForm_Unload() override { school_interim::MainWindowUnload(); }
    // Keeps what the start-up returned, and stays false if the load is refused.
    bool started = false;
};

// The question asked when a started program closes. The tests answer No, so no backup is made on
// the way out.
const ExpectedMessage kOffer{kBackupQuestion, "Backup Data", vbYesNo | vbQuestion};

// Opens no connection of its own, since opening the edition's database is part of what the
// start-up has to do.
class InterimStartupTest : public forms::testing::FormTest {
protected:
    void TearDown() override
    {
        // The windows go first, then the connections they use. The connections and the edition are
        // global and would otherwise reach into the next test.
        App().Reset();
        grsDistrict.Close();
        gcnWritable.Close();
        ResetGlobalState();
        SetProgramEdition(Edition::County);
    }
    // The edition's program started on its database, of tax year 2019; the
    // columns TCAddress had before.
    TestMain &Start(Edition edition, const fixtures::TempDatabase &db, std::vector<std::string> &addressColumns)
    {
        // A separate connection prepares the data and is closed again before the program opens the
        // database.
        db::Connection prep = db.open();
        prep.Execute("Update Millfile set TaxYear = '2019'");
        prep.Close();
        // Taken before the program starts, so a column added by the start-up would show in a later
        // comparison.
        addressColumns = Columns(db, "TCAddress");
        // The edition has to be in place before the window is built and loaded, because both steps
        // read it.
        SetProgramEdition(edition);
        ResetGlobalState();
        TestMain &main = Instance<TestMain>();
        main.Load();
        return main;
    }
    // Reads the names from the fields of the recordset, not from its rows, so an empty table works
    // too.
    static std::vector<std::string> Columns(const fixtures::TempDatabase &db, const char *table)
    {
        db::Connection c = db.open();
        db::Recordset rs;
        rs.Open(std::string("Select * from ") + table, c);
        std::vector<std::string> names;
        for (int i = 0; i < rs.FieldCount(); ++i)
            names.push_back(rs.FieldName(i));
        rs.Close();
        c.Close();
        return names;
    }
};

TEST_F(InterimStartupTest, EachInterimProgramOpensItsOwnDatabaseAndTitlesItself)
{
    // The year at the front is the TaxYear that Start writes into Millfile; the rest is the
    // edition's own title.
    struct Case {
        Edition edition;
        const char *caption;
    } cases[] = {
        {Edition::SchoolInterim1, "2019 #1 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
        {Edition::SchoolInterim2, "2019 #2 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        fixtures::TempDatabase db(c.edition, 2);
        std::vector<std::string> addressColumns;
        TestMain &main = Start(c.edition, db, addressColumns);
        // An ASSERT, because the checks below mean nothing if the start-up was refused.
        ASSERT_TRUE(main.started);
        EXPECT_EQ(main.Caption(), c.caption);
        EXPECT_EQ(gstrTaxYear.str(), "2019");
        EXPECT_FALSE(gbFromQuery);
        EXPECT_TRUE(gcnWritable.IsOpen());
        EXPECT_FALSE(grsDistrict.IsOpen()); // each form reads tbl_District itself
        EXPECT_TRUE(Instance<frmZendral>().IsLoaded());

        // Expected before the close, which asks it.
        dialogs.ExpectMessage(kOffer, vbNo);
        driver.Close(main);
        dialogs.Verify();
        // Closing the main window ends both the connection and the form opened at start-up.
        EXPECT_FALSE(gcnWritable.IsOpen());
        EXPECT_FALSE(Instance<frmZendral>().IsLoaded());
        EXPECT_EQ(Columns(db, "TCAddress"), addressColumns); // no Addr3 or Addr4 added
        // Clears the windows so that the next edition starts with its own window and caption.
        App().Reset();
    }
}

TEST_F(InterimStartupTest, AMissingDataSourceEndsTheProgramWithoutABackupQuestion)
{
    SetProgramEdition(Edition::SchoolInterim1);
    // A copy, so the changed data source stays within this test and the program's edition keeps
    // its own.
    EditionSettings settings = ProgramEdition();
    settings.DataSourceName = "DSN=TC2019-NOWHERE";
    // Unlike TestMain, this window takes its settings from the test. The pointer is null at first
    // and is read during the load, so it must be set before Load.
    struct Main : MdiForm {
        Main() : MdiForm("frmZivIduvezudu") {}
        const EditionSettings *settings = nullptr;
        void MDIForm_Load() override { school_interim::MainWindowLoad(*this, *settings); }
        void MDIForm_Unload() override { school_interim::MainWindowUnload(); }
    };
    Main &main = Instance<Main>();
    main.settings = &settings;
    // The only dialog expected. The window's unload also runs the interim exit, and a backup
    // question there would come unannounced.
    dialogs.ExpectMessage({fixtures::MissingDataSourceMessage(settings.Code), "Tax Collector System", vbOKOnly});
    main.Load();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
}

TEST_F(InterimStartupTest, ADatabaseWithoutMillfileRowsIsRefusedAtStartUp)
{
    // The database exists and can be opened; only its Millfile rows are taken away, so the refusal
    // comes after the connection and not from it.
    fixtures::TempDatabase db(Edition::SchoolInterim1, 2);
    {
        db::Connection prep = db.open();
        prep.Execute("Delete from Millfile");
        prep.Close();
    }
    SetProgramEdition(Edition::SchoolInterim1);
    dialogs.ExpectMessage({"The database has no Millfile row.", "Tax Collector System", vbOKOnly | vbCritical});
    TestMain &main = Instance<TestMain>();
    main.Load();
    EXPECT_FALSE(main.started);
    EXPECT_FALSE(main.IsLoaded());
    // The refused start-up also gives up the connection it had opened.
    EXPECT_FALSE(gcnWritable.IsOpen());
}

TEST_F(InterimStartupTest, BackupAndRestoreReconnectToTheEditionsOwnDatabaseWithItsTitle)
{
    namespace fs = std::filesystem;
    // The titles leave out the year, because each one is checked with 2019 after the backup and
    // with 2020 after the restore.
    struct Case {
        Edition edition;
        const char *title;
    } cases[] = {
        {Edition::SchoolInterim1, " #1 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
        {Edition::SchoolInterim2, " #2 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        fixtures::TempDatabase db(c.edition, 2);
        std::vector<std::string> addressColumns;
        TestMain &main = Start(c.edition, db, addressColumns);
        ASSERT_TRUE(main.started);

        auto &backup = Instance<school::frmBackupData>();
        backup.Show();
        // The backup is looked for in the folder of the database, under the name the form
        // proposes.
        const fs::path backupFile = fs::path(db.path()).parent_path() / backup.txtFileName.Text();
        dialogs.ExpectMessage({"Your data has been backed up successfully!", "Backup Tax Collector Database",
                               vbOKOnly | vbInformation});
        driver.Click(backup.cmdBackup);
        dialogs.Verify();
        ASSERT_TRUE(fs::exists(backupFile));
        // The program is connected again after the backup, and the caption still has the same year
        // and title.
        EXPECT_EQ(main.Caption(), std::string("2019") + c.title);
        EXPECT_FALSE(grsDistrict.IsOpen());

        // The backup of another year comes back under the edition's own title.
        {
            // The backup file is opened directly and its year changed, while the live database
            // keeps 2019. Only a real restore can bring 2020 into the program.
            db::Connection other;
            other.Open("Database=" + backupFile.string());
            other.Execute("Update Millfile set TaxYear = '2020'");
            other.Close();
        }
        auto &restore = Instance<school::frmRestoreData>();
        restore.Show();
        // The expected question is put together from the form's own labels and the file time
        // before the click.
        dialogs.ExpectMessage({"Do you want to restore the file named '" + restore.lblLocation1.Caption() +
                                   restore.lblFileName1.Caption() + "' with a date of '" +
                                   vb::Format(*shell::FileDateTime(db.path())) + "'?",
                               "Restore Tax Collector Database", vbYesNo | vbQuestion},
                              vbYes);
        dialogs.ExpectMessage({"Your data has been restored successfully!", "Restore Tax Collector Database",
                               vbOKOnly | vbInformation});
        driver.Click(restore.cmdRestore);
        dialogs.Verify();
        // The year comes from the restored Millfile and the title from the edition, so the caption
        // has to be built again after the restore.
        EXPECT_EQ(main.Caption(), std::string("2020") + c.title);
        EXPECT_EQ(gstrTaxYear.str(), "2020");
        EXPECT_TRUE(gcnWritable.IsOpen());
        // The new connection goes to the edition's own data source and not to the backup file.
        EXPECT_EQ(gcnWritable.ConnectionString(), ProgramEdition().DataSourceName);
        EXPECT_FALSE(grsDistrict.IsOpen());
        // The columns are still those from before the start, so neither the backup nor the restore
        // has added any.
        EXPECT_EQ(Columns(db, "TCAddress"), addressColumns);

        dialogs.ExpectMessage(kOffer, vbNo);
        driver.Close(main);
        App().Reset();
    }
}

} // namespace
