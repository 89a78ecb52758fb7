// Every connection the programs open keeps the database one file (a rollback
// journal) and commits durably: in that mode the journal's deletion is the
// commit, and only a sync of its folder as well (EXTRA) keeps a commit through
// a power cut.
#include "Harness.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"
#include "ledger/InterimFiles.h"
#include "ledger/ShellStartup.h"
#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "school/reports/summary/SchoolTaxReturns.h"

#include <gtest/gtest.h>

#include <memory>

using core::EditionSettingsFor;
using core::OpenForStartUp;
using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

// The connection's own settings: synchronous (3 is EXTRA) and the journal mode.
std::string CommitSettings(const db::Reader &c)
{
    db::Recordset sync = c.Execute("Select * from pragma_synchronous");
    db::Recordset journal = c.Execute("Select * from pragma_journal_mode");
    return sync.Fields(0).text() + " " + journal.Fields(0).text();
}

const char *const kDurable = "3 delete";

TEST(DurableCommits, TheMainConnectionOfEveryProgram)
{
    for (Edition e : {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                      Edition::SchoolInterim2}) {
        SCOPED_TRACE(EditionSettingsFor(e).Code);
        fixtures::TempDatabase database(e, 3);
        StartAfresh(e);
        RecordingDialogs dialogs;
        MdiForm main("frmMain");
        main.EndDesign();
        ASSERT_TRUE(OpenForStartUp(main, EditionSettingsFor(e), ledger::OpenDatabaseForStartUp)) << dialogs.Said();
        EXPECT_EQ(CommitSettings(gcnWritable), kDurable);
        // Opened again, as after a backup or a restore.
        gcnWritable.Close();
        gcnWritable.Open(EditionSettingsFor(e).DataSourceName);
        EXPECT_EQ(CommitSettings(gcnWritable), kDurable);
        App().Reset();
        gcnWritable.Close();
    }
}

// The tax returns open the interim databases first; without a report printer
// they stop right after, the interim connections still open.
TEST(DurableCommits, TheInterimConnectionsOfTheTaxReturns)
{
    struct Case {
        Edition edition;
        std::vector<Edition> interims;
        std::vector<int> opened; // the interim files the run opens
        ::frmPrintLeftForCollectionReport &(*form)();
    };
    const Case cases[] = {
        {Edition::County, {Edition::CountyInterim1}, {1},
         []() -> ::frmPrintLeftForCollectionReport & { return Instance<::frmPrintLeftForCollectionReport>(); }},
        {Edition::School, {Edition::SchoolInterim1, Edition::SchoolInterim2}, {1, 2},
         []() -> ::frmPrintLeftForCollectionReport & { return Instance<school::frmPrintLeftForCollectionReport>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(EditionSettingsFor(c.edition).Code);
        fixtures::TempDatabase database(c.edition, 3);
        std::vector<std::unique_ptr<fixtures::TempDatabase>> interims;
        for (Edition e : c.interims)
            interims.push_back(std::make_unique<fixtures::TempDatabase>(e, 3));
        StartAfresh(c.edition);
        RecordingDialogs dialogs;
        forms::testing::FormDriver driver;
        gcnWritable.Open(database.connectionString());
        gcnWritable.Execute("Delete from tbl_Printers");
        ::frmPrintLeftForCollectionReport &form = c.form();
        form.Show();
        driver.Click(form.cmdPrint);
        EXPECT_TRUE(dialogs.Saw("There is currently no report printer assigned.")) << dialogs.Said();
        for (int which : c.opened) {
            ASSERT_TRUE(ledger::InterimFile(which).IsOpen());
            EXPECT_EQ(CommitSettings(ledger::InterimFile(which)), kDurable);
        }
        App().Reset();
        ledger::CloseInterimFiles();
        gcnWritable.Close();
    }
}

} // namespace
