// The school start-up and exit: the title, the installation row, the address
// columns brought up to date, the backup offer, the tax bill item by District,
// and the delimiter count of the coupon bill's justified lines.
#include "SchoolFixture.h"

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
#include "school/shell/SchoolTaxBillForms.h"
#include "school/coupon_bill/JustifiedPrinting.h"

#include <gtest/gtest.h>

using core::EditionSettings;
using core::ProgramEdition;
using core::frmZendral;
using core::gbFromQuery;
using core::gcnWritable;
using core::grsDistrict;
using core::gstrTaxYear;
using core::kBackupQuestion;

namespace stest {
namespace {

using namespace forms;
using forms::testing::ExpectedMessage;

// The main window as the program wires it: the school start-up and exit.
class TestMain : public MdiForm {
public:
    // The edition's caption is set before loading; the title test checks what the start-up then
    // makes of it.
    TestMain() : MdiForm("frmZivIduvezudu") { SetCaption(ProgramEdition().WindowCaption); }
    // The result is kept because a refused start-up raises no error here; tests read it from this
    // field.
    void MDIForm_Load() override { started = school::MainWindowLoad(*this, ProgramEdition()); }
    void MDIForm_Unload() override { school::MainWindowUnload(); }
    bool started = false;
};

// Shared by every test that closes a running program, since an ordinary exit asks this question.
const ExpectedMessage kOffer{kBackupQuestion, "Backup Data", vbYesNo | vbQuestion};

// A test first changes the database file with Prepare, then calls Start, and ends with
// CloseAnswering. The fixture's own connections are closed at construction so that the start-up
// has to open them itself, which the tests check through IsOpen.
class StartupTest : public SchoolTest {
protected:
    StartupTest()
    {
        // The program opens the database itself.
        grsDistrict.Close();
        gcnWritable.Close();
    }

    // Loading the window runs the school start-up, so a message expected from it must be
    // registered before this call.
    TestMain &Start()
    {
        TestMain &main = Instance<TestMain>();
        main.Load();
        return main;
    }

    // The offer is registered with its answer first, because closing the window raises it.
    void CloseAnswering(TestMain &main, int answer)
    {
        dialogs.ExpectMessage(kOffer, answer);
        driver.Close(main);
    }

    // Runs a statement on the file while the program is not connected.
    void Prepare(const std::string &sql, const db::Params &params = {})
    {
        // Uses a connection of its own and closes it again, so nothing of the test's is left open
        // when the program starts.
        db::Connection c = db.open();
        c.Execute(sql, params);
        c.Close();
    }

    // The address columns of every TCAddress row, as "Addr3|Addr4" ("NULL" for a null).
    std::vector<std::string> AddressColumns()
    {
        db::Connection c = db.open();
        db::Recordset rs;
        rs.Open("Select * from TCAddress Order by BillNo", c);
        std::vector<std::string> out;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Null and the empty text are shown differently, which is the distinction these tests
            // are about: "|" means that both columns exist and are empty.
            auto show = [&](const char *col) { return rs[col].isNull() ? std::string("NULL") : rs[col].text(); };
            out.push_back(show("Addr3") + "|" + show("Addr4"));
        }
        rs.Close();
        c.Close();
        return out;
    }

    void AddAddress(const std::string &billNo)
    {
        // The two later columns are not named, so the statement works before they exist and leaves
        // them null once they do.
        Prepare("Insert into TCAddress (BillNo, AddrID, Name, Addr1) values (?, 1, 'NEW OWNER', '1 MAIN ST')", {billNo});
    }
};

TEST_F(StartupTest, FirstStartAddsTheAddressColumnsAndGivesEveryRowTheEmptyText)
{
    AddAddress("    1");
    AddAddress("    2");
    TestMain &main = Start();
    ASSERT_TRUE(main.started);
    EXPECT_EQ(AddressColumns(), (std::vector<std::string>{"|", "|"}));

    // The school address form writes them; a second start changes nothing and says nothing.
    gcnWritable.Execute("Update TCAddress set Addr3 = 'C/O BANK' where BillNo = '    1'");
    CloseAnswering(main, vbNo);
    // Clears the application's state so that the second start in the same process is like a new
    // run. The window is fetched again afterwards.
    App().Reset();
    TestMain &again = Start();
    ASSERT_TRUE(again.started);
    // The text written between the two starts must survive, so the second start may not blank the
    // columns again.
    EXPECT_EQ(AddressColumns(), (std::vector<std::string>{"C/O BANK|", "|"}));
    CloseAnswering(again, vbNo);
}

TEST_F(StartupTest, NullsInExistingAddressColumnsBecomeEmptyTexts)
{
    Prepare("Alter Table TCAddress ADD Column Addr3 varchar(75) null");
    Prepare("Alter Table TCAddress ADD Column Addr4 varchar(75) null");
    AddAddress("    1");
    // One filled column next to a null one in the same row shows that the null is replaced without
    // touching its neighbour.
    Prepare("Insert into TCAddress (BillNo, AddrID, Name, Addr3, Addr4) values ('    2', 1, 'X', 'KEEP', null)");
    EXPECT_EQ(AddressColumns(), (std::vector<std::string>{"NULL|NULL", "KEEP|NULL"}));
    TestMain &main = Start();
    EXPECT_EQ(AddressColumns(), (std::vector<std::string>{"|", "KEEP|"}));
    CloseAnswering(main, vbNo);
}

TEST_F(StartupTest, TitleTakesTheTaxYearOfTheFirstMillfileRow)
{
    // Every row carries the year in practice; the title reads only the first.
    Prepare("Update Millfile set TaxYear = '2019'");
    TestMain &main = Start();
    EXPECT_EQ(main.Caption(), "2019 School - Valcrest County Tax Collector     Version 13.1.2");
    EXPECT_EQ(gstrTaxYear.str(), "2019");
    EXPECT_TRUE(grsDistrict.IsOpen());
    EXPECT_FALSE(gbFromQuery);
    EXPECT_TRUE(Instance<frmZendral>().IsLoaded());
    CloseAnswering(main, vbNo);
    // Closing the program must undo what the start-up opened: both database objects and the second
    // window.
    EXPECT_FALSE(gcnWritable.IsOpen());
    EXPECT_FALSE(grsDistrict.IsOpen());
    EXPECT_FALSE(Instance<frmZendral>().IsLoaded());
}

TEST_F(StartupTest, AMissingDataSourceEndsTheProgramWithoutABackupQuestion)
{
    // A copy is altered, so the edition's own settings stay as they are for the rest of the run.
    EditionSettings settings = ProgramEdition();
    settings.DataSourceName = "DSN=TC2019-NOWHERE";
    // A window of its own is needed because TestMain loads with the edition's settings. These
    // reach it through a pointer that must be set before Load.
    struct Main : MdiForm {
        Main() : MdiForm("frmZivIduvezudu") {}
        const EditionSettings *settings = nullptr;
        void MDIForm_Load() override { school::MainWindowLoad(*this, *settings); }
        void MDIForm_Unload() override { school::MainWindowUnload(); }
    };
    Main &main = Instance<Main>();
    main.settings = &settings;
    // This is the one message registered; the backup question is left out because there is no open
    // database to back up.
    dialogs.ExpectMessage({fixtures::MissingDataSourceMessage(settings.Code), "Tax Collector System", vbOKOnly});
    main.Load();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
}

TEST_F(StartupTest, ADatabaseWithoutMillfileRowsIsRefusedAtStartUp)
{
    // Done on the file before the start, since the check happens while the window loads.
    Prepare("Delete from Millfile");
    dialogs.ExpectMessage({"The database has no Millfile row.", "Tax Collector System", vbOKOnly | vbCritical});
    TestMain &main = Start();
    EXPECT_FALSE(main.started);
    // A refused start-up also takes the window down, so the test has nothing to close.
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(gcnWritable.IsOpen());
}

TEST_F(StartupTest, YesToTheBackupOfferShowsTheBackupFormModallyBeforeTheProgramEnds)
{
    TestMain &main = Start();
    dialogs.ExpectMessage(kOffer, vbYes);
    // The function runs while the backup form is shown modally. Cancelling it there lets the close
    // go on, and the type is checked before the cast that relies on it.
    dialogs.ExpectModal("frmBackupData", [this](Form &form) {
        EXPECT_NE(dynamic_cast<school::frmBackupData *>(&form), nullptr);
        driver.Click(static_cast<school::frmBackupData &>(form).cmdCancel);
    });
    driver.Close(main);
    EXPECT_FALSE(gcnWritable.IsOpen());
}

TEST_F(StartupTest, PrintTaxBillOpensTheCouponBillFormOnlyForDistrictsSixAndEleven)
{
    // The match is on the exact two characters: "6" and "1 " get the ordinary form. Null has to
    // come last, because the next pass would look for rows with District equal to Null, and in SQL
    // that matches nothing.
    struct Case {
        vb::Variant district;
        bool coupon;
    } cases[] = {{"06", true}, {"11", true}, {"6", false}, {"1 ", false}, {"01", false}, {vb::Null, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.district.isNull() ? "null" : "'" + c.district.text() + "'");
        // The municipality and its Millfile row are those of the installation.
        for (const char *table : {"tbl_Twpboro", "Millfile"})
            Prepare(std::string("Update ") + table + " set District = ? where District = (Select District from tbl_District)",
                    {c.district});
        // Changed after the two tables above, which find their rows by the district still stored
        // here. In the other order they would search for the new code and miss the old rows.
        Prepare("Update tbl_District set District = ?", {c.district});
        TestMain &main = Start();
        // A Null District finds no municipality: the bill form says so as it opens.
        if (c.district.isNull())
            dialogs.ExpectMessage({"Township/Borough/City Millage Information not available for this tax year.",
                                   "Print Real Estate Tax Bills", vbExclamation});
        // Exactly one of the two forms may open, so both are checked against the same flag.
        school::mnuReportsPrintTaxBill_Click();
        EXPECT_EQ(Instance<school::frmPrintTaxBillKV>().IsLoaded(), c.coupon);
        EXPECT_EQ(Instance<school::frmPrintTaxBill>().IsLoaded(), !c.coupon);
        CloseAnswering(main, vbNo);
        // The next district needs a new start with no forms left over from this one.
        App().Reset();
    }
}

TEST(CountDelimitersTest, CountsOccurrencesAsTheUpperBoundOfTheSplit)
{
    // The count is the number of parts less one: "ONE TWO  THREE" gives four parts, one of them
    // empty, so 3. An empty text has no parts and gives -1, while an empty delimiter leaves the
    // text whole and gives 0. Matching is case-sensitive and does not overlap, so "aaaa" holds
    // "aa" twice.
    struct Case {
        const char *text;
        const char *delimiter;
        int32_t count;
    } cases[] = {
        {"ONE TWO  THREE", " ", 3}, {" WORD ", " ", 2}, {"WORD", " ", 0}, {"", " ", -1},
        {"", "", -1},               {"A B", "", 0},     {"abcA", "a", 1}, {"aaaa", "aa", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(school::CountDelimiters(c.text, c.delimiter), c.count) << "'" << c.text << "' by '" << c.delimiter << "'";
}

} // namespace
} // namespace stest
