/*
 * Checks the behaviour that forms built on CommonForm share: placement on load, upper-casing of
 * typed letters, leaving through a button without the date check, and printing the form's image. A
 * small sample form drives most tests; its Form_Load passes its public fields to SizeAndCentre, so
 * a test sets them before Show. Input goes through the driver, and an expected message box is
 * queued before the action that raises it. The printing tests also open the shared gcnWritable on
 * the fixture's database and edit tbl_Printers first.
 */
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "core/CommonForm.h"
#include "core/frmMessage.h"
#include "core/frmZendral.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

using core::CentreOn;
using core::CommonForm;
using core::SetProgramEdition;
using core::frmMessage;
using core::frmZendral;
using core::gcnWritable;

using namespace forms;

namespace {

// A form with one checked box and the usual buttons, as the working forms have.
class frmSample : public CommonForm {
public:
    frmSample() : CommonForm("frmSample")
    {
        SetMDIChild(true);
        // Tab order is set apart from declaration order: txtDate is declared first but comes
        // second.
        txtName.SetTabIndex(0);
        txtDate.SetTabIndex(1);
        cmdPrintScreen.SetCaption("&Print Screen");
        cmdExit.SetCaption("E&xit");
        txtDate.LostFocus = [this] { txtDate_LostFocus(); };
        cmdPrintScreen.Click = [this] { PrintScreen(); };
        cmdExit.Click = [this] { ExitForm(); };
        UpperCaseTyping();
        BusyOnMouseDown();
    }
    TextBox txtDate{this, "txtDate"};
    TextBox txtName{this, "txtName"};
    CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    CommandButton cmdExit{this, "cmdExit"};

    double width = 9765, height = 8355;
    // True lifts the form 390 above the exact centre.
    bool higher = true;
    CentreOn on = CentreOn::Backdrop;
    void Form_Load() override { SizeAndCentre(width, height, higher, on); }
    void txtDate_LostFocus()
    {
        // Clicking a button also takes the focus off txtDate. While mbBusy is set the check stays
        // silent, so Exit can close over "13/45" without a message.
        if (mbBusy)
            return;
        if (!vb::IsDate(txtDate.Text()))
            MsgBox("Invalid Date", vbOKOnly | vbExclamation, "Enter Date Received");
    }
};

class CommonFormTest : public ShellTest {};

} // namespace

// Positions keep their half twips: 19080 - 9765 = 9315, so Left is 4657.5, where integer division
// would give 4657. The form is not clamped to the backdrop, so a smaller one gives negative
// positions. In the last case 9000.6 rounds to 9001 and Left is -382.
TEST_F(CommonFormTest, FormsCentreOnTheBackdropInFloatingPoint)
{
    struct Case {
        double clientWidth, clientHeight;
        bool higher;
        double left, top;
    } cases[] = {
        {19080, 11100, false, (19080 - 9765) / 2.0, (11100 - 8355) / 2.0},
        {19080, 11100, true, (19080 - 9765) / 2.0, (11100 - 8355) / 2.0 - 390},
        {9000, 6001, false, -382.5, -1177},           // smaller than the form: partly outside
        {9000.6, 6000, true, (9001 - 9765) / 2.0, -1567.5}, // the backdrop's width is whole twips
    };
    for (const Case &c : cases) {
        App().Reset();
        App().SetClientArea(c.clientWidth, c.clientHeight);
        frmSample &form = Instance<frmSample>();
        // Must precede Show, because Form_Load reads the field while the form loads.
        form.higher = c.higher;
        form.Show();
        EXPECT_EQ(form.Height(), 8355);
        EXPECT_EQ(form.Width(), 9765);
        EXPECT_DOUBLE_EQ(form.Left(), c.left) << c.clientWidth;
        EXPECT_DOUBLE_EQ(form.Top(), c.top) << c.clientHeight;
    }
}

// In the two interim editions Backdrop means the main window, and BackdropAlways opts out of that.
// In the other editions listed, the requested reference is used as it stands.
TEST_F(CommonFormTest, SchoolInterimFormsCentreOnTheMainWindowExceptTheTransferForms)
{
    struct Case {
        Edition edition;
        CentreOn on;
        bool onMainWindow;
    } cases[] = {
        {Edition::County, CentreOn::Backdrop, false},
        {Edition::County, CentreOn::MainWindow, true},
        {Edition::School, CentreOn::Backdrop, false},
        {Edition::SchoolInterim1, CentreOn::Backdrop, true},
        {Edition::SchoolInterim2, CentreOn::Backdrop, true},
        {Edition::SchoolInterim2, CentreOn::BackdropAlways, false},
    };
    for (const Case &c : cases) {
        App().Reset();
        SetProgramEdition(c.edition);
        MdiForm main("frmZivIduvezudu");
        main.EndDesign();
        main.Show();
        // Differs from the 19080 x 11100 backdrop so the two references cannot be confused: Left
        // is 5117.5 on the main window and 4657.5 on the backdrop.
        App().SetMainWindowSize(20000, 14000); // as the view reports the real window
        Instance<frmZendral>().Load(); // 19080 x 11100
        frmSample &form = Instance<frmSample>();
        form.on = c.on;
        form.higher = false;
        form.Show();
        double refWidth = c.onMainWindow ? 20000 : 19080, refHeight = c.onMainWindow ? 14000 : 11100;
        EXPECT_DOUBLE_EQ(form.Left(), (refWidth - 9765) / 2) << int(c.edition) << " " << int(c.on);
        EXPECT_DOUBLE_EQ(form.Top(), (refHeight - 8355) / 2) << int(c.edition) << " " << int(c.on);
        // Runs while main, a local of this pass, still exists.
        App().Reset();
    }
}

TEST_F(CommonFormTest, BeforeTheViewReportsItTheMainWindowIsTheClientAreaWithItsFrame)
{
    SetProgramEdition(Edition::SchoolInterim1);
    App().SetClientArea(19080, 11100);
    MdiForm main("frmZivIduvezudu");
    main.EndDesign();
    main.Show();
    EXPECT_EQ(main.Width(), 19080 + Application::kDefaultFrameWidth);
    EXPECT_EQ(main.Height(), 11100 + Application::kDefaultFrameHeight);
    frmSample &form = Instance<frmSample>();
    form.Show();
    EXPECT_DOUBLE_EQ(form.Left(), (main.Width() - 9765) / 2);
    // The 390 comes off because the sample's higher is left at its default, true.
    EXPECT_DOUBLE_EQ(form.Top(), (main.Height() - 8355) / 2 - 390);
    EXPECT_GT(form.Top(), 0);
    App().Reset();
}

TEST_F(CommonFormTest, TypedLettersAreUpperCasedBackspaceStillDeletes)
{
    frmSample &form = Instance<frmSample>();
    form.Show();
    driver.Type(form.txtName, "o'neil, jr. #2 \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(form.txtName.Text(), "O'NEIL, JR. #2 \xC3\x89T\xC3\x89");
    // Three backspaces remove three characters, not three bytes: the two accented capitals take
    // two bytes each in UTF-8. The blank before them stays.
    driver.Backspace(3);
    EXPECT_EQ(form.txtName.Text(), "O'NEIL, JR. #2 ");
}

TEST_F(CommonFormTest, ExitClosesWithoutTheHalfTypedFieldsMessageTabShowsIt)
{
    frmSample &form = Instance<frmSample>();
    form.Show();
    driver.Type(form.txtDate, "13/45");
    driver.Click(form.cmdExit);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty());

    form.Show();
    // The exit click must not leave the flag set for the next showing, or the date check below
    // would stay silent.
    EXPECT_FALSE(form.mbBusy);
    driver.Type(form.txtDate, "13/45");
    dialogs.ExpectMessage({"Invalid Date", "Enter Date Received"});
    driver.Tab();
}

TEST_F(CommonFormTest, PrintScreenWithoutAReportPrinterSaysSoOnceThenChecksRunAgain)
{
    Database();
    gcnWritable.Open(db_->connectionString());
    gcnWritable.Execute("Delete from tbl_Printers");
    frmSample &form = Instance<frmSample>();
    form.Show();
    // Not a date, so the click on Print Screen would raise a second message if leaving the box ran
    // its check.
    driver.Type(form.txtDate, "1/2/2019x");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(form.cmdPrintScreen);
    dialogs.Verify();
    EXPECT_FALSE(form.mbBusy);
    EXPECT_TRUE(App().PrintedForms().empty());
    // Back into the box and out again: its check runs as usual.
    driver.Click(form.txtDate);
    dialogs.ExpectMessage({"Invalid Date", "Enter Date Received"});
    driver.Tab();
}

TEST_F(CommonFormTest, PrintScreenPrintsTheFormImageWhenTheReportRowExists)
{
    Database();
    gcnWritable.Open(db_->connectionString());
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'PDF' where PrinterType = 'Report'");
    frmSample &form = Instance<frmSample>();
    form.Show();
    driver.Click(form.cmdPrintScreen);
    EXPECT_EQ(App().PrintedForms(), std::vector<std::string>{"frmSample"});
    EXPECT_EQ(printing::Printer().DeviceName(), "PDF");
    EXPECT_FALSE(form.mbBusy);
    // A null device name is enough for the form image.
    gcnWritable.Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    driver.Click(form.cmdPrintScreen);
    // The list accumulates: one entry from the first click and one from this.
    EXPECT_EQ(App().PrintedForms().size(), 2u);
}

TEST_F(CommonFormTest, ThePleaseWaitFormCentresOnTheBackdrop)
{
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    EXPECT_EQ(wait.Caption(), "Searching");
    EXPECT_EQ(wait.lblMessage.Caption(), "   ***  Searching  ***   ***  Please Wait  ***");
    EXPECT_FALSE(wait.IsMDIChild());
    // Left is 7170 and Top 4312.5, the plain centre without the 390 lift.
    EXPECT_DOUBLE_EQ(wait.Left(), (19080 - 4740) / 2.0);
    EXPECT_DOUBLE_EQ(wait.Top(), (11100 - 2475) / 2.0);
}
