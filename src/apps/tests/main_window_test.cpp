/*
 * Drives the tax collector program's main window from start-up to close inside a test fixture, for
 * several editions of the program. A test usually makes a database with Database(), alters it with
 * Prepare() or direct file work, calls Start(), works the menus through the driver, and closes the
 * window with the backup question answered. Expected message boxes are queued on the dialogs
 * object before the step that raises them, because the answers are taken while that step is still
 * running. The application object, its forms and the global connection are shared state, so tests
 * that loop over cases reset them between rounds. Start-up on an unusable database runs in a child
 * process, which gives up its file privileges without affecting the later tests.
 */
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "distribution/frmBackupData.h"
#include "distribution/frmEmailDataFile.h"
#include "core/frmMessage.h"
#include "core/InstallationSettings.h"
#include "SmtpSink.h"
#include "apps/frmSelectPrinter.h"
#include "core/frmZendral.h"
#include "apps/EditionHandOffs.h"
#include "bills/frmAdjustTaxBill.h"
#include "core/FormHandOffs.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school/shell/frmQueryTC.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/frmVoidReceipt.h"
#include "school_interim/query/frmQueryTC.h"
#include "queries/frmQueryTC.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "ChildProcess.h"
#include "TestEnvironment.h"

#include "shell/Shell.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <typeindex>

#include <linux/capability.h>
#include <sys/syscall.h>

using core::EditionSettings;
using core::EditionSettingsFor;
using core::HandOffs;
using core::ProgramEdition;
using core::SetProgramEdition;
using core::SettingsFilePath;
using core::frmMessage;
using core::frmZendral;
using core::gcnWritable;
using core::gstrReceiptOrder;
using core::gstrTaxYear;
using core::kBackupQuestion;
using distribution::frmBackupData;
using distribution::frmEmailDataFile;

using namespace forms;

namespace {

// Reads the year straight from the database, so the tests have a value to compare with that does
// not come from the program's own start-up. The key joins the two columns as text: District "00"
// and Ward "0" give "000". The row must exist, since the field is read without a check for an
// empty result. Both recordset and connection are closed before returning, so nothing here holds
// the file when the program opens it.
std::string TaxYearOf(fixtures::TempDatabase &db)
{
    db::Connection c = db.open();
    db::Recordset rs;
    rs.Open("Select * from Millfile where District+Ward = '000'", c);
    std::string year = rs["TaxYear"].text();
    rs.Close();
    c.Close();
    return year;
}

const char *kNotAvailable = "Tax Collector Database Not Available";

// Takes from this process the right to pass over file permissions, so that a
// read-only file or folder is read-only to it even when the tests run as root.
void DropPermissionOverride()
{
    // Version 3 of the capability interface spreads the flags over two 32-bit words, hence the
    // array of two. The pid of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    // These three let a process ignore read and write permission bits, ignore them for reading and
    // folder search, and act as owner of files it does not own.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The division picks the word and the remainder the bit: CAP_FOWNER is 3, so it is bit 3
        // of data[0], mask 0x8. The flag is cleared in the permitted set as well as the effective
        // one, because a flag left in the permitted set could be raised again.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    ::syscall(SYS_capset, &header, data);
}

} // namespace

// Only a capital "B" gives the borough title. A small "b" and a Null both fall to the township
// title, so the comparison is case-sensitive and Null is accepted as a value. The case values go
// in through a bound parameter, which lets Null be stored as Null rather than as text.
TEST_F(ShellTest, TitleFollowsBTFlagExactly)
{
    struct Case {
        vb::Variant flag;
        const char *text;
    } cases[] = {
        {"B", " County/Borough - Valcrest County Tax Collector     Version "},
        {"T", " County/Township - Valcrest County Tax Collector     Version "},
        {"b", " County/Township - Valcrest County Tax Collector     Version "},
        {vb::Null, " County/Township - Valcrest County Tax Collector     Version "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag.isNull() ? "null" : c.flag.text());
        auto &db = Database();
        Prepare("Update tbl_Twpboro set BTFlag = ?", {c.flag});
        // Read before Start(), while the program does not yet have the database open.
        std::string year = TaxYearOf(db);
        frmZivIduvezudu &main = Start();
        // The caption is year, title text and version run together: a year of 2019 with flag "B"
        // begins "2019 County/Borough" and ends "Version 13.1.1". The blank between year and title
        // belongs to the title text.
        EXPECT_EQ(main.Caption(), year + c.text + "13.1.1");
        EXPECT_EQ(gstrTaxYear.str(), year);
        EXPECT_TRUE(Instance<frmZendral>().IsLoaded());
        CloseAnsweringNo(main);
        EXPECT_FALSE(gcnWritable.IsOpen());
        // Puts the application back to its unstarted state, so the next flag is read by a fresh
        // start and not carried over in a form or global.
        App().Reset();
    }
}

// Takes the expected data source, version and title from the edition's settings rather than from
// literals, so a changed setting is followed here without an edit. What is checked is that
// start-up really uses the settings of the edition chosen by Database(e).
TEST_F(ShellTest, EachProgramStartsOnItsOwnDataSource)
{
    for (Edition e : {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                      Edition::SchoolInterim2}) {
        const EditionSettings &s = EditionSettingsFor(e);
        SCOPED_TRACE(s.DeliverableName);
        Database(e);
        frmZivIduvezudu &main = Start();
        ASSERT_TRUE(gcnWritable.IsOpen());
        EXPECT_EQ(gcnWritable.ConnectionString(), s.DataSourceName);
        EXPECT_EQ(gcnWritable.DatabasePath(), db_->path());
        // Compares the first four characters of the caption with the global tax year, which
        // therefore has to be four characters long.
        EXPECT_EQ(main.Caption().substr(0, 4), gstrTaxYear.str());
        EXPECT_TRUE(main.Caption().ends_with(s.Version.ToString()));
        // An edition that reads BTFlag is expected to show the township text, which relies on the
        // fixture's database not holding "B" there. An edition that does not read the flag has the
        // borough text as its fixed title.
        EXPECT_NE(main.Caption().find(s.ReadsBTFlag ? s.TitleTextTownship : s.TitleTextBorough), std::string::npos)
            << main.Caption();
        CloseAnsweringNo(main);
        App().Reset();
        // Drops this edition's database before the next round makes one for another edition.
        db_.reset();
    }
}

// Each reason the database cannot be used keeps the one fixed text and adds
// why on the line below it. Start-up runs in a child process without the right
// to pass over permissions; it reports its messages back through a pipe.
TEST_F(ShellTest, ADatabaseThatCannotBeOpenedSaysWhyInItsOneMessageAndEnds)
{
    namespace fs = std::filesystem;
    // A case with a null spoil function is the locked one: the file stays intact and another
    // process holds it. The other cases damage the file or its permissions before start-up.
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> spoil;
        std::string reason; // "@" stands for the database's path, "%" for its folder
    } cases[] = {
        // A file not there, or no collector's database at all: what is wrong and what to do, the library's words last.
        {"missing file", [](const fs::path &p) { fs::remove(p); },
         "The data source TC2019-R is not set up on this computer, or the database file it names is not there.\r\n"
         "To set it up, run quarvel-setup --edition R --folder FOLDER (FOLDER: where the database is to be kept). It "
         "makes the database and registers TC2019-R in the ODBC configuration: the file that ODBCINI names, else "
         "~/.odbc.ini.\r\nDetails: Could not find file '@'."},
        {"read-only file", [](const fs::path &p) { fs::permissions(p, fs::perms::owner_read); },
         "The database file '@' cannot be opened for reading and writing."},
        {"not a database", [](const fs::path &p) { std::ofstream(p, std::ios::trunc) << std::string(8192, 'x'); },
         "The database file @ is empty, damaged, or not this program's database.\r\nPut a good copy of it in its "
         "place (the last backup), or run quarvel-setup --edition R --folder FOLDER to make a new one.\r\n"
         "Details: Unrecognized database format '@'."},
        {"empty file", [](const fs::path &p) { std::ofstream(p, std::ios::trunc); },
         "The database file @ is empty, damaged, or not this program's database.\r\nPut a good copy of it in its "
         "place (the last backup), or run quarvel-setup --edition R --folder FOLDER to make a new one.\r\n"
         "Details: The database cannot be read: no such table: Millfile"},
        {"another program's database", [](const fs::path &p) {
             // The old file has to go first, since sqlite3_open would otherwise open it and merely
             // add a table. With the path free, a new database is created that is valid SQLite but
             // has no Millfile, so it gives the same reason as the empty file.
             fs::remove(p);
             sqlite3 *other = nullptr;
             sqlite3_open(p.c_str(), &other);
             sqlite3_exec(other, "Create table Invoices (Id integer)", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         "The database file @ is empty, damaged, or not this program's database.\r\nPut a good copy of it in its "
         "place (the last backup), or run quarvel-setup --edition R --folder FOLDER to make a new one.\r\n"
         "Details: The database cannot be read: no such table: Millfile"},
        {"locked by another process", nullptr, "Could not open '@': database is locked"},
        {"read-only folder",
         [](const fs::path &p) {
             // Without the write bit no file can be created beside the database, while the execute
             // bit still lets the path be reached. The database file itself stays writable, so it
             // is the folder that gets reported.
             fs::permissions(p.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         "The folder % cannot be written: Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &db = Database();
        const fs::path path = db.path();
        std::unique_ptr<fixtures::HoldingProcess> lock;
        if (c.spoil)
            c.spoil(path);
        else
            lock = std::make_unique<fixtures::HoldingProcess>([&] {
                // The exclusive transaction is begun in another process and its connection stays
                // open, as closing it would end the transaction and release the lock. The result
                // tells whether the lock was obtained.
                sqlite3 *holder = nullptr;
                sqlite3_open_v2(db.path().c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr);
                return sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            });

        // The child drops its privileges, runs start-up and returns what was shown as text. The
        // parent keeps its own rights, which it uses below to restore the folder.
        std::string report = fixtures::OutputOfChild([&] {
            DropPermissionOverride();
            AnyMessages any;
            frmZivIduvezudu &main = Start();
            // A window still loaded or a connection still open puts this text in front of the
            // report, so the exact comparison fails even when the message itself was right.
            std::string said = main.IsLoaded() || gcnWritable.IsOpen() ? "STILL RUNNING" : "";
            for (const auto &m : any.messages)
                said += m.prompt + "|" + m.title + "|" + std::to_string(m.style) + "\n";
            return said;
        });
        // The lock holder is ended before the next case. The folder permissions are restored
        // whatever the case was, so that the folder's contents can be deleted again.
        lock.reset();
        fs::permissions(path.parent_path(), fs::perms::owner_all);

        std::string reason = c.reason;
        // The search goes on behind the inserted path, so an "@" within the path is not replaced
        // in turn, which could go on without end. The damaged-file text has two places to fill;
        // the folder sign occurs once at most and needs no loop.
        for (auto at = reason.find('@'); at != std::string::npos; at = reason.find('@', at + path.string().size()))
            reason.replace(at, 1, path.string());
        if (auto folder = reason.find('%'); folder != std::string::npos)
            reason.replace(folder, 1, path.parent_path().string());
        // One message only: no backup question follows.
        EXPECT_EQ(report, std::string(kNotAvailable) + "\r\n" + reason + "|Tax Collector System|0\n");
    }
}

// Each case removes one row that start-up needs. The program must name that row in one critical
// message, leave the window unloaded and close the connection it had opened.
TEST_F(ShellTest, MissingStartUpRowsAreNamedAndTheProgramEnds)
{
    struct Case {
        const char *sql;
        std::string message; // "#" stands for the installation's District and Ward
    } cases[] = {
        {"Delete from Millfile where District+Ward = '000'",
         "The database has no county-wide Millfile row (District 00, Ward 0)."},
        {"Delete from tbl_District", "The database has no installation row in tbl_District."},
        {"Delete from tbl_Twpboro", "The database has no tbl_Twpboro row for #."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        auto &db = Database();
        db::Connection cn = db.open();
        // District and Ward are read before the case's delete runs, because one of the cases
        // empties this very table. With District 01 and Ward 2, the "#" in the last message
        // becomes "District 01, Ward 2".
        db::Recordset rs;
        rs.Open("Select * from tbl_District", cn);
        std::string where = "District " + rs["District"].text() + ", Ward " + rs["Ward"].text();
        rs.Close();
        cn.Close();
        Prepare(c.sql);
        std::string message = c.message;
        if (auto hash = message.find('#'); hash != std::string::npos)
            message.replace(hash, 1, where);
        // Queued ahead of Start(), since the message comes up during start-up. The style must
        // match as well as the text.
        dialogs.ExpectMessage({message, "Tax Collector System", vbOKOnly | vbCritical});
        frmZivIduvezudu &main = Start();
        EXPECT_FALSE(main.IsLoaded());
        EXPECT_FALSE(gcnWritable.IsOpen());
        // Confirms that the queued message was actually shown; without it, a start-up that ended
        // silently would pass.
        dialogs.Verify();
        App().Reset();
        db_.reset();
    }
}

TEST_F(ShellTest, NoAtTheBackupQuestionClosesWithoutTheBackupForm)
{
    Database();
    frmZivIduvezudu &main = Start();
    CloseAnsweringNo(main);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(dialogs.ModalForms().empty());
    EXPECT_FALSE(Instance<frmBackupData>().IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
    EXPECT_FALSE(Instance<frmZendral>().IsLoaded());
}

// The order under test is children unloaded, question asked, backup form shown modally, connection
// closed, main window gone. The queue holds the question, the modal form and the success message
// in that order.
TEST_F(ShellTest, YesAtTheBackupQuestionShowsTheBackupModallyThenCloses)
{
    auto &db = Database();
    frmZivIduvezudu &main = Start();
    Instance<frmSelectPrinter>().Show(); // children close before the question
    bool childrenClosedFirst = false;
    dialogs.ExpectMessage({kBackupQuestion, "Backup Data", vbYesNo | vbQuestion}, vbYes)
        .ExpectModal("frmBackupData",
                     [&](Form &form) {
                         // Sampled inside the modal form, the point where the order can still be
                         // observed: after the close, the child form would be gone either way. The
                         // connection must still be open here, as the backup is about to be made.
                         childrenClosedFirst = !Instance<frmSelectPrinter>().IsLoaded();
                         EXPECT_TRUE(gcnWritable.IsOpen());
                         driver.Click(static_cast<frmBackupData &>(form).cmdBackup);
                     })
        .ExpectMessage({"Your data has been backed up successfully!", "Backup Tax Collector Database",
                        vbOKOnly | vbInformation});
    driver.Close(main);
    EXPECT_TRUE(childrenClosedFirst);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(db.folder() + "/Taxcoll-R.bkp"));
    EXPECT_FALSE(Instance<frmZendral>().IsLoaded());
}

// Closed while the data file goes out: the main window stays, says so, the
// mailing ends and tells how it went, and then the program closes as closed.
TEST_F(ShellTest, ClosingWhileAMessageGoesOutWaitsForItAndTellsHowItWent)
{
    auto &db = Database();
    // A local mail server stands in for the real one, and its port and certificate are written to
    // the settings file below. That file is written before Start(), so it is in place whenever the
    // program reads it.
    testing_smtp::SmtpSink sink(testing_smtp::SinkTls::StartTls);
    // Late answers stretch the sending, so that the event handler gets its turn while the message
    // is still on its way.
    sink.AnswerLate(100);
    std::ofstream(SettingsFilePath(ProgramEdition(), db.folder()))
        << "[mail]\nserver=127.0.0.1\nport=" << sink.port() << "\nca_file=" << sink.CertificateFile()
        << "\nsender=collector@office.example\nsupport=help@support.example\n";
    frmZivIduvezudu &main = Start();
    frmEmailDataFile &f = Instance<frmEmailDataFile>();
    f.Show();
    const char *closing =
        "A message is still being sent. The program closes once it has gone and you have been told how it went.";
    int closes = 0;
    bool keptWhileSending = true;
    // Runs whenever the program lets events through, and acts while the "please wait" form is up,
    // until two closes have been tried.
    App().SetDoEventsHandler([&] {
        if (closes == 2 || !Instance<frmMessage>().IsLoaded())
            return;
        // Closed twice over: said twice, closed once.
        ++closes;
        // The count is raised before this call, so a handler run nested inside the close sees the
        // new count and cannot go past two.
        driver.Close(main);
        // Joined with its earlier value, so one failed check in either round stays failed to the
        // end.
        keptWhileSending = keptWhileSending && main.IsLoaded() && f.IsLoaded() && gcnWritable.IsOpen() &&
                           Instance<frmMessage>().lblMessage.Caption() ==
                               " ***  Emailing File  *** ***  Please Wait  ***";
    });
    // The queue gives the whole sequence: the notice for each of the two closes, the mailing's
    // result, then a single backup question. That single question shows that two requests lead to
    // one closing.
    dialogs.ExpectMessage({closing, "Tax Collector System", vbOKOnly | vbInformation})
        .ExpectMessage({closing, "Tax Collector System", vbOKOnly | vbInformation})
        .ExpectMessage({"County Data File has been E-Mailed", "Zip And E-Mail Data File", vbOKOnly})
        .ExpectMessage({kBackupQuestion, "Backup Data", vbYesNo | vbQuestion}, vbNo);
    driver.Click(f.cmdZipAndEmail);
    // The handler refers to local variables of this test, so it is taken off before they go out of
    // scope.
    App().SetDoEventsHandler({});
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(keptWhileSending);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
    // The sink is left to finish before its messages are counted; counting earlier could miss the
    // one still being taken in.
    sink.WaitIdle();
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST_F(ShellTest, ReceiptReportOrderIsTheLastChosen)
{
    Database();
    frmZivIduvezudu &main = Start();
    driver.Menu(main, {"&Reports", "Print &Receipts For Deposit", "&Receipt Number Order"});
    EXPECT_EQ(gstrReceiptOrder.str(), "RECN");
    driver.Menu(main, {"&Reports", "Print &Receipts For Deposit", "&Bill Number Order"});
    EXPECT_EQ(gstrReceiptOrder.str(), "BILL");
    EXPECT_TRUE(Instance<frmPrintReceiptReport>().IsLoaded());
    CloseAnsweringNo(main);
}

// The printer choice serves as a mark: if the menu made a new form or loaded the old one again,
// "LASER-1" would be lost. The query form is put in front in between, so that coming to the front
// is a real change.
TEST_F(ShellTest, AnOpenFormComesToTheFrontUnchanged)
{
    Database();
    frmZivIduvezudu &main = Start();
    driver.Menu(main, {"Prin&ters"});
    frmSelectPrinter &printers = Instance<frmSelectPrinter>();
    driver.Choose(printers.cboTaxBill, "LASER-1");
    driver.Menu(main, {"&Query", "&Query Taxpayers"});
    ASSERT_EQ(App().ZOrder().front(), &Instance<frmQueryTC>());
    driver.Menu(main, {"Prin&ters"});
    EXPECT_EQ(App().ZOrder().front(), &printers);
    EXPECT_EQ(App().ActiveForm(), &printers);
    EXPECT_EQ(printers.cboTaxBill.Text(), "LASER-1");
    CloseAnsweringNo(main);
}

TEST_F(ShellTest, EveryMenuItemShowsItsFormAndVoidedReceiptsDoesNothing)
{
    Database();
    frmZivIduvezudu &main = Start();
    size_t shown = 0;
    // Walks down to the leaf items and clicks each one that is not a separator. The number of
    // loaded forms before and after the click tells whether a form stayed open.
    std::function<void(MenuItem &)> walk = [&](MenuItem &item) {
        if (!item.Items().empty()) {
            for (MenuItem *sub : item.Items())
                walk(*sub);
            return;
        }
        if (item.IsSeparator())
            return;
        size_t before = App().LoadedForms().size();
        // The distribution reports have nothing to print on a database without distributions.
        if (item.Name() == "mnuDistributionPrintCounty" || item.Name() == "mnuDistributionPrintTwp")
            dialogs.ExpectMessage({"There are no distributions to print.", "Print Distribution Report", vbExclamation});
        if (item.Name() == "mnuDistributionReverseDistribution")
            dialogs.ExpectMessage({"Make sure you have a good backup of your data before reversing any distributions!",
                                   "Reverse Distribution", vbExclamation});
        driver.Menu(item);
        if (item.Name() == "mnuReportsPrintVoidedReceipts") {
            EXPECT_EQ(App().LoadedForms().size(), before);
            return;
        }
        if (App().LoadedForms().size() == before) {
            ++shown; // the form said why it has nothing to do and closed itself
            return;
        }
        // A failed ASSERT in this lambda leaves the lambda, not the test, so the walk goes on with
        // the next item and the final count comes out short.
        Form *front = App().ZOrder().empty() ? nullptr : App().ZOrder().front();
        ASSERT_NE(front, nullptr) << item.Name();
        EXPECT_TRUE(front->VisibleFlag()) << item.Name();
        EXPECT_FALSE(front->Caption().empty()) << item.Name();
        ++shown;
        // Unloaded before the next item, so that the next comparison of counts and the front form
        // concern that item alone.
        front->Unload();
    };
    for (MenuItem *top : main.Menus())
        walk(*top);
    // Counts the items that opened a form and those whose form closed itself, but neither
    // separators nor the voided receipts item, which returns before the count is raised.
    EXPECT_EQ(shown, 32u);
    CloseAnsweringNo(main);
}

// The school editions' bills carry other columns: their items open their own forms.
TEST_F(ShellTest, TheSchoolEditionShowsItsOwnPaymentForm)
{
    Database(Edition::School);
    frmZivIduvezudu &main = Start();
    driver.Menu(main, {"&Payments", "&Receive Payment"});
    EXPECT_TRUE(Instance<school::frmReceivePayment>().IsLoaded());
    EXPECT_FALSE(Instance<frmReceivePayment>().IsLoaded());
    CloseAnsweringNo(main);
}

TEST_F(ShellTest, TheCountyInterimEditionUsesItsOwnAdjustmentAndTaxBillForms)
{
    Database(Edition::CountyInterim1);
    frmZivIduvezudu &main = Start();
    driver.Menu(main, {"&Payments", "&Adjust Tax Bill"});
    EXPECT_TRUE(Instance<county_interim::frmAdjustTaxBill>().IsLoaded());
    EXPECT_FALSE(Instance<frmAdjustTaxBill>().IsLoaded());
    // Compares addresses: the hand-offs in force must be the very object kept for this edition,
    // not one with similar contents.
    EXPECT_EQ(&HandOffs(), &EditionHandOffs(Edition::CountyInterim1)) << "a new bill from the address change is the interim one";
    CloseAnsweringNo(main);
}

// Each program hands a query's bill or receipt to its own edition's forms, and
// its forms show its own taxpayer query, never another edition's alike-named one.
struct HandOffCase {
    Edition edition;
    // The expected classes of the three forms. Type indexes are used because the editions' forms
    // share their names and differ only by namespace, so a name alone could not tell them apart.
    std::type_index adjust, voids, taxpayers;
};

class EditionHandOffTest : public ShellTest, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(EditionHandOffTest, ReachesTheEditionsOwnForms)
{
    const HandOffCase &c = GetParam();
    // Finds a form by its plain name and returns its actual class. With no such form loaded it
    // returns the index of void, which matches no form class, so the comparison fails instead of
    // following a null pointer.
    auto loaded = [](const char *name) {
        Form *form = App().FindLoadedForm(name);
        return form ? std::type_index(typeid(*form)) : std::type_index(typeid(void));
    };
    Database(c.edition);
    frmZivIduvezudu &main = Start();
    HandOffs().AdjustTaxBill("    1");
    EXPECT_EQ(loaded("frmAdjustTaxBill"), c.adjust);
    // An empty receipt number, looked up as the focus leaves for the reason.
    dialogs.ExpectMessage({"Receipt Number Not On File", "Void Receipt", vbExclamation});
    HandOffs().VoidReceipt("");
    EXPECT_EQ(loaded("frmVoidReceipt"), c.voids);
    HandOffs().ShowTaxpayerQuery();
    EXPECT_EQ(loaded("frmQueryTC"), c.taxpayers);
    CloseAnsweringNo(main);
}

// The county interim edition has its own adjustment form but shares the other two with the county
// edition. Both school interim editions expect the same three forms.
INSTANTIATE_TEST_SUITE_P(
    Editions, EditionHandOffTest,
    ::testing::Values(
        HandOffCase{Edition::County, typeid(frmAdjustTaxBill), typeid(frmVoidReceipt), typeid(frmQueryTC)},
        HandOffCase{Edition::CountyInterim1, typeid(county_interim::frmAdjustTaxBill), typeid(frmVoidReceipt),
                    typeid(frmQueryTC)},
        HandOffCase{Edition::School, typeid(school::frmAdjustTaxBill), typeid(school::frmVoidReceipt),
                    typeid(school::frmQueryTC)},
        HandOffCase{Edition::SchoolInterim1, typeid(school_interim::frmAdjustTaxBill),
                    typeid(school_interim::frmVoidReceipt), typeid(school_interim::frmQueryTC)},
        HandOffCase{Edition::SchoolInterim2, typeid(school_interim::frmAdjustTaxBill),
                    typeid(school_interim::frmVoidReceipt), typeid(school_interim::frmQueryTC)}));

// Items are looked up by exact name, so the returns proof counts as two items: the school editions
// carry it as "mnueReportsPrintReturnsProof", the county ones as "mnuReportsPrintReturnsProof".
// Keep both spellings, or the lookups fail.
TEST_F(ShellTest, MenusFollowTheEdition)
{
    struct Case {
        Edition edition;
        std::vector<const char *> carried;
        std::vector<const char *> absent;
        const char *createFileCaption;
    } cases[] = {
        {Edition::County,
         {"mnuDistributionPrintCounty", "mnuDistributionReverseDistribution", "mnuReportsDash1",
          "mnuReportsPrintReturnsProof", "mnuReportsPrintLeftForCollectionReport", "mnuUtilitiesVerifyData",
          "mnuUtilitiesDash3"},
         {"mnuDistributionPrintSchool", "mnueReportsPrintReturnsProof"},
         "Create Distribution &File"},
        {Edition::CountyInterim1,
         {"mnuDistributionPrintTwp", "mnuReportsDash4", "mnuReportsPrintReturnsProof"},
         {"mnuDistributionReverseDistribution", "mnuDistributionDash3", "mnuReportsPrintLeftForCollectionReport",
          "mnuUtilitiesVerifyData", "mnuUtilitiesDash3"},
         "Create Distribution &File"},
        {Edition::School,
         {"mnuDistributionPrintSchool", "mnuDistributionReverseDistribution", "mnueReportsPrintReturnsProof",
          "mnuReportsPrintLeftForCollectionReport", "mnuReportsDash2"},
         {"mnuDistributionPrintCounty", "mnuDistributionPrintTwp", "mnuUtilitiesVerifyData"},
         "C&reate Distribution File"},
        {Edition::SchoolInterim2,
         {"mnuDistributionPrintSchool", "mnueReportsPrintReturnsProof"},
         {"mnuDistributionReverseDistribution", "mnuReportsPrintLeftForCollectionReport", "mnuUtilitiesVerifyData",
          "mnuReportsDash1", "mnuReportsDash2", "mnuReportsDash3", "mnuReportsDash4"},
         "C&reate Distribution File"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(EditionSettingsFor(c.edition).DeliverableName);
        // Set before the main window is first asked for, since the menus it carries depend on the
        // edition. No database is needed, as nothing is started.
        SetProgramEdition(c.edition);
        frmZivIduvezudu &main = Instance<frmZivIduvezudu>(); // not loaded: the menus are design
        for (const char *name : c.carried)
            EXPECT_NE(main.Item(name), nullptr) << name;
        for (const char *name : c.absent)
            EXPECT_EQ(main.Item(name), nullptr) << name;
        // Fatal on null, because the next line reads the caption through the same lookup.
        ASSERT_NE(main.Item("mnuDistributionCreateDistributionFile"), nullptr);
        EXPECT_EQ(main.Item("mnuDistributionCreateDistributionFile")->Caption(), c.createFileCaption);
        EXPECT_NE(main.Item("mnuReportsPrintVoidedReceipts"), nullptr);
        // Discards this edition's window, so the next round gets one with its own edition's menus.
        App().Reset();
    }
}

TEST_F(ShellTest, TheBackdropFillsTheClientAreaAtStartUp)
{
    Database();
    // Set before start-up, when the backdrop takes its size. The width has a fraction to show that
    // whole units result: 15360.4 becomes 15360 for both the picture and the form.
    App().SetClientArea(15360.4, 9870);
    frmZivIduvezudu &main = Start();
    frmZendral &backdrop = Instance<frmZendral>();
    EXPECT_EQ(backdrop.Left(), 0);
    EXPECT_EQ(backdrop.Top(), 0);
    EXPECT_EQ(backdrop.imgZendralLarge.Width(), 15360);
    EXPECT_EQ(backdrop.Width(), 15360);
    EXPECT_EQ(backdrop.Height(), 9870);
    // The backdrop is disabled and must not become the active form, so it does not take the place
    // of a working form.
    EXPECT_FALSE(backdrop.Enabled());
    EXPECT_FALSE(backdrop.imgZendral.Visible());
    EXPECT_NE(App().ActiveForm(), &backdrop);
    CloseAnsweringNo(main);
}

TEST_F(ShellTest, StartUpRemovesWhatKilledBackupsAndRestoresLeftBesideTheDatabase)
{
    namespace fs = std::filesystem;
    auto &db = Database();
    const fs::path folder = fs::path(db.path()).parent_path();
    // Two kinds of leftover: copies with ".partial-" and a varying ending, and one with
    // ".restoring". All begin with a dot.
    const char *leftovers[] = {".Taxcoll-R.bkp.partial-Ab12Cd", ".Taxcoll 2019-11-30 04-00-00 PM.tmp.partial-x9Y8z7",
                               ".Taxcoll-R.mdb.restoring"};
    for (const char *n : leftovers)
        std::ofstream(folder / n) << "half a copy";
    // A finished backup whose name forms part of the first leftover's name. It must survive, so a
    // clean-up that matched on "Taxcoll-R.bkp" alone would be caught here.
    std::ofstream(folder / "Taxcoll-R.bkp") << "a whole backup";
    frmZivIduvezudu &main = Start();
    ASSERT_TRUE(main.IsLoaded());
    for (const char *n : leftovers)
        EXPECT_FALSE(fs::exists(folder / n)) << n;
    EXPECT_TRUE(fs::exists(folder / "Taxcoll-R.bkp"));
    CloseAnsweringNo(main);
}
