// Loading on touch, design values, activation, the loaded-forms collection, the
// main window with its menus and children, and the view hooks.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::FormTest;

// Shared by all the forms here to record the order of their events. It outlives a single test, so
// the fixture empties it first.
std::vector<std::string> gLog;

class frmMain : public MdiForm {
public:
    MenuItem mnuPayments{this, "mnuPayments", "&Payments"};
    // Built from its parent item and not from the form, which makes it a submenu entry. The parent
    // must be declared earlier, since members are constructed in declaration order.
    MenuItem mnuPaymentsReceivePayments{mnuPayments, "mnuPaymentsReceivePayments", "&Receive Payment"};
    MenuItem mnuPaymentsDash1{mnuPayments, "mnuPaymentsDash1", "-"};
    MenuItem mnuReports{this, "mnuReports", "&Reports"};
    MenuItem mnuReportsPrintReciepts{mnuReports, "mnuReportsPrintReciepts", "Print &Receipts For Deposit"};
    MenuItem mnuReportsPrintRecieptsBill{mnuReportsPrintReciepts, "mnuReportsPrintRecieptsBill", "&Bill Number Order"};
    MenuItem mnuPrinters{this, "mnuPrinters", "Prin&ters"};

    frmMain();
    void MDIForm_Load() override;
    void MDIForm_Unload() override { gLog.push_back("frmMain.MDIForm_Unload"); }
    // Returning false keeps the window open. The count lets a test tell a close that asked from
    // one that did not.
    bool MDIForm_QueryUnload() override
    {
        ++asked;
        return !keepOpen;
    }
    bool keepOpen = false;
    int asked = 0;
};

// The logo backdrop: a disabled child filling the client area.
class frmBackdrop : public Form {
public:
    Image imgLogo{this, "imgLogo"};
    frmBackdrop() : Form("frmBackdrop")
    {
        SetMDIChild(true);
        SetEnabled(false);
    }
    void Form_Load() override;
    void Form_Unload() override { gLog.push_back("frmBackdrop.Form_Unload"); }
};

// The ordinary child window of these tests, and the base of other forms that need the same
// controls under another name. Its counters are plain members, so they add up over unloading and
// reloading.
class frmChild : public Form {
public:
    TextBox txtBillNo{this, "txtBillNo"};
    TextBox txtPayor{this, "txtPayor"};
    CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    ControlArray<TextBox> txtSpecFace{this, "txtSpecFace", {1, 2, 3}};
    int loads = 0, activations = 0;

    // Derived forms pass their own name, which Form_Unload writes to gLog, so the log tells them
    // apart.
    explicit frmChild(std::string name = "frmChild") : Form(std::move(name))
    {
        SetMDIChild(true);
        SetCaption("Receive Full Payment");
        // Values set in the constructor are the design: after an unload the form comes back with
        // this text and with txtSpecFace(2) hidden, whatever was changed meanwhile.
        txtPayor.SetText("design text");
        txtSpecFace(2).SetVisible(false);
        cmdPrintScreen.SetCaption("&Print Screen");
        cmdPrintScreen.Click = [this] { PrintForm(); };
    }
    void Form_Load() override
    {
        ++loads;
        // Size and centre on the backdrop, raised 390 twips.
        SetHeight(8355);
        SetWidth(9765);
        // Reading the backdrop's width loads it if need be, and its own load reads the main
        // window, so loading a child can load three forms. The child's size is set first because
        // both offsets are worked out from it.
        auto &backdrop = Instance<frmBackdrop>();
        SetLeft((backdrop.Width() - Width()) / 2);
        SetTop((backdrop.Height() - Height()) / 2 - 390);
    }
    void Form_Activate() override { ++activations; }
    void Form_Unload() override { gLog.push_back(Name() + ".Form_Unload"); }
};

// A type of its own, because Instance gives the same form each time for one type and the tests
// need two children open together.
class frmOther : public frmChild {
public:
    frmOther() : frmChild("frmOther") {}
};

// Shows "There are no distributions to print." and unloads itself when activated.
class frmNothingToPrint : public Form {
public:
    TextBox txtPrintDisbNum{this, "txtPrintDisbNum"};
    int loads = 0;
    frmNothingToPrint() : Form("frmNothingToPrint") { SetMDIChild(true); }
    void Form_Load() override { ++loads; }
    // Unloads the form while the Show that activated it is still running, so the caller goes on
    // with a form that is no longer loaded.
    void Form_Activate() override
    {
        MsgBox("There are no distributions to print.", vbExclamation, "Print Distribution Report");
        Unload();
    }
};

// Defined after frmChild because the menu handler needs the complete type.
frmMain::frmMain() : MdiForm("frmMain")
{
    mnuPaymentsReceivePayments.Click = [] {
        Instance<frmChild>().Show();
        Instance<frmChild>().Refresh();
    };
    mnuReportsPrintRecieptsBill.Click = [] { gLog.push_back("bill order"); };
    mnuPrinters.Click = [] { gLog.push_back("printers"); };
}

// Loading alone therefore makes the main window visible and brings up the backdrop. When the
// backdrop's own load is what loaded the main window, this Show comes back to a form still
// loading, which must not load a second time.
void frmMain::MDIForm_Load()
{
    Show();
    Instance<frmBackdrop>().Show();
}

void frmBackdrop::Form_Load()
{
    auto &main = Instance<frmMain>();
    // The image takes the client area and the form then takes the image's size. With a client area
    // of 9000 by 6000 the backdrop is 9000 by 6000, and children centre on that.
    imgLogo.Move(0, 0, main.ScaleWidth(), main.ScaleHeight());
    Move(0, 0, imgLogo.Width(), imgLogo.Height());
}

class Lifecycle : public FormTest {
protected:
    Lifecycle() { gLog.clear(); }
};

TEST_F(Lifecycle, TouchingAControlLoadsTheFormButNameAndIsLoadedDoNot)
{
    auto &child = Instance<frmChild>();
    EXPECT_EQ(child.Name(), "frmChild");
    EXPECT_FALSE(child.IsLoaded());
    // Reading a control's property is the touch that loads the form; the two calls before it leave
    // it unloaded.
    EXPECT_EQ(child.txtPayor.Text(), "design text");
    EXPECT_TRUE(child.IsLoaded());
    EXPECT_FALSE(child.VisibleFlag());
    EXPECT_EQ(child.loads, 1);
    // Its Form_Load read the backdrop, whose Form_Load read the main window: each loaded in turn.
    std::vector<std::string> loaded;
    for (Form *f : App().LoadedForms())
        loaded.push_back(f->Name());
    // The child comes first although its load finishes last: a form joins the collection before
    // its Form_Load runs.
    EXPECT_EQ(loaded, (std::vector<std::string>{"frmChild", "frmBackdrop", "frmMain"}));
}

TEST_F(Lifecycle, UnloadOfUnloadedFormAndRefreshDoNothing)
{
    auto &child = Instance<frmChild>();
    int repaints = 0;
    App().RepaintRequested.Connect([&](Form &) { ++repaints; });
    // None of these four calls may load the form just to act on it, unlike a touch of one of its
    // controls.
    child.Unload();
    child.Refresh();
    child.PrintForm();
    child.Hide();
    EXPECT_FALSE(child.IsLoaded());
    EXPECT_EQ(child.loads, 0);
    EXPECT_EQ(repaints, 0);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(Lifecycle, ShowOfAnOpenFormKeepsItsContentsAndUnloadStartsAgain)
{
    auto &child = Instance<frmChild>();
    auto &other = Instance<frmOther>();
    child.Show();
    driver.Type(child.txtBillNo, "42");
    // Changed away from the design so that the reload further down has something to put back.
    child.txtSpecFace(2).SetVisible(true);
    other.Show();
    EXPECT_EQ(App().ActiveForm(), &other);
    child.Show(); // to the front, as it was, with its focus
    EXPECT_EQ(App().ActiveForm(), &child);
    EXPECT_EQ(App().ZOrder().front(), &child);
    EXPECT_EQ(child.loads, 1);
    // Once for the first Show and once for coming back in front of the other form; the second Show
    // does not load again.
    EXPECT_EQ(child.activations, 2);
    EXPECT_EQ(child.txtBillNo.Text(), "42");
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");

    child.Unload();
    EXPECT_EQ(gLog, (std::vector<std::string>{"frmChild.Form_Unload"}));
    EXPECT_EQ(App().ActiveForm(), &other); // the next child becomes active
    // Its first Show was one activation, and taking over from the unloaded child is the second.
    EXPECT_EQ(other.activations, 2);
    child.Show();
    EXPECT_EQ(child.loads, 2);
    EXPECT_EQ(child.txtBillNo.Text(), "");
    EXPECT_EQ(child.txtPayor.Text(), "design text");
    EXPECT_FALSE(child.txtSpecFace(2).Visible());
}

TEST_F(Lifecycle, ActivationWhenAChildBecomesActiveAgain)
{
    auto &child = Instance<frmChild>();
    auto &other = Instance<frmOther>();
    child.Show();
    other.Show();
    driver.Activate(child);
    EXPECT_EQ(child.activations, 2);
    driver.Click(other.txtPayor); // clicking into another child activates it
    EXPECT_EQ(other.activations, 2);
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
}

TEST_F(Lifecycle, FormUnloadingItselfInActivateIsNotReloadedByRefresh)
{
    auto &form = Instance<frmNothingToPrint>();
    // Must be set before Show, because the box comes up inside it.
    dialogs.ExpectMessage({"There are no distributions to print.", "Print Distribution Report"});
    form.Show();
    // The same Show and Refresh pair as in the main window's payment menu. A Refresh that loaded
    // the form would bring the message up again.
    form.Refresh();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.loads, 1);
}

TEST_F(Lifecycle, StartUpSizesBackdropFromClientAreaAndChildrenCentreOnIt)
{
    // Must come before the main window is shown, since the backdrop takes its size once, in its
    // Form_Load.
    App().SetClientArea(9000, 6000); // smaller than the child
    auto &main = Instance<frmMain>();
    main.Show();
    auto &backdrop = Instance<frmBackdrop>();
    EXPECT_EQ(backdrop.Width(), 9000);
    EXPECT_EQ(backdrop.Height(), 6000);
    EXPECT_NE(App().ActiveForm(), &backdrop); // disabled: never active
    auto &child = Instance<frmChild>();
    child.Show();
    // The child is larger than the area, so both offsets are negative: left is -765 / 2 = -382.5
    // and top is -2355 / 2 - 390 = -1567.5. They are not clamped to zero.
    EXPECT_DOUBLE_EQ(child.Left(), (9000 - 9765) / 2.0);
    EXPECT_DOUBLE_EQ(child.Top(), (6000 - 8355) / 2.0 - 390);
}

TEST_F(Lifecycle, MenusShowFormsWithoutMovingTheFocus)
{
    auto &main = Instance<frmMain>();
    main.Show();
    auto &other = Instance<frmOther>();
    other.Show();
    int lost = 0;
    // Hooked on the box that has the focus, so a menu that took the focus away would be counted.
    other.txtBillNo.LostFocus = [&] { ++lost; };
    driver.Menu(main, {"&Reports", "Print &Receipts For Deposit", "&Bill Number Order"});
    driver.Menu(main, {"Prin&ters"}); // a top-level item without a submenu
    EXPECT_EQ(gLog, (std::vector<std::string>{"bill order", "printers"}));
    EXPECT_EQ(lost, 0);
    // A caption of "-" is a separator: MenuClick reports false for it, as it does for a disabled
    // item.
    EXPECT_FALSE(App().MenuClick(main.mnuPaymentsDash1));
    main.mnuPaymentsReceivePayments.SetEnabled(false);
    EXPECT_FALSE(App().MenuClick(main.mnuPaymentsReceivePayments));
    main.mnuPaymentsReceivePayments.SetEnabled(true);
    driver.Menu(main, {"&Payments", "&Receive Payment"});
    EXPECT_EQ(App().ActiveForm(), &Instance<frmChild>());
    // The key is the letter after the ampersand, in upper case: "Prin&ters" gives T.
    EXPECT_EQ(main.mnuPrinters.AccessKey(), 'T');
    EXPECT_EQ(main.ActiveForm(), &Instance<frmChild>());
}

TEST_F(Lifecycle, ClosingMainWindowUnloadsChildrenFirst)
{
    auto &main = Instance<frmMain>();
    main.Show();
    Instance<frmChild>().Show();
    Instance<frmOther>().Show();
    driver.Close(main);
    // The reverse of the order in which they were opened, with the main window last.
    EXPECT_EQ(gLog, (std::vector<std::string>{"frmOther.Form_Unload", "frmChild.Form_Unload",
                                              "frmBackdrop.Form_Unload", "frmMain.MDIForm_Unload"}));
    EXPECT_TRUE(App().LoadedForms().empty());
}

// The close box asks the main window first, which may keep itself open; an
// Unload from code is never asked.
TEST_F(Lifecycle, TheCloseBoxAsksTheMainWindowFirstAndUnloadFromCodeDoesNot)
{
    auto &main = Instance<frmMain>();
    main.Show();
    Instance<frmChild>().Show();
    main.keepOpen = true;
    // The refusal comes before any child is unloaded; asking afterwards would leave the main
    // window open with its children gone.
    driver.Close(main);
    EXPECT_EQ(main.asked, 1);
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(Instance<frmChild>().IsLoaded());
    EXPECT_TRUE(gLog.empty()) << "nothing unloaded";
    // keepOpen is still true, yet this goes through and the count stays at 1.
    main.Unload();
    EXPECT_EQ(main.asked, 1);
    EXPECT_TRUE(App().LoadedForms().empty());
}

TEST_F(Lifecycle, UnloadingEveryFormButMainAndBackdrop)
{
    auto &main = Instance<frmMain>();
    main.Show();
    Instance<frmChild>().Show();
    Instance<frmOther>().Show();
    App().UnloadAllExcept({"frmMain", "frmBackdrop"});
    // Here the children go in the order they were opened, the opposite of closing the main window.
    EXPECT_EQ(gLog, (std::vector<std::string>{"frmChild.Form_Unload", "frmOther.Form_Unload"}));
    std::vector<std::string> names;
    for (Form *f : App().LoadedForms())
        names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"frmMain", "frmBackdrop"}));
}

TEST_F(Lifecycle, PrintScreenReachesThePrintingHook)
{
    auto &child = Instance<frmChild>();
    child.Show();
    std::vector<std::string> hooked;
    // The hook is handed the form itself and so can read its caption, while PrintedForms keeps the
    // form's name.
    App().SetPrintFormHook([&](Form &f) { hooked.push_back(f.Caption()); });
    driver.Press(child.cmdPrintScreen);
    EXPECT_EQ(hooked, (std::vector<std::string>{"Receive Full Payment"}));
    EXPECT_EQ(App().PrintedForms(), (std::vector<std::string>{"frmChild"}));
}

TEST_F(Lifecycle, ControlArraysByIndex)
{
    auto &child = Instance<frmChild>();
    EXPECT_EQ(child.txtSpecFace.LBound(), 1);
    EXPECT_EQ(child.txtSpecFace.UBound(), 3);
    EXPECT_EQ(child.txtSpecFace(3).Name(), "txtSpecFace");
    EXPECT_EQ(child.txtSpecFace(3).Index(), 3);
    // An index outside the array is a std::out_of_range, not a vb::Error.
    EXPECT_THROW(child.txtSpecFace(4), std::out_of_range);
    child.Show();
    // Focus starts on txtBillNo and moves in the order the controls were declared: txtPayor,
    // cmdPrintScreen, then txtSpecFace(1).
    driver.Tab();
    driver.Tab();
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtSpecFace(1)");
    driver.Tab(); // (2) is hidden
    EXPECT_EQ(driver.FocusedName(), "txtSpecFace(3)");
}

TEST_F(Lifecycle, DoEventsAndRepaintAreHarmlessWithoutAView)
{
    auto &child = Instance<frmChild>();
    child.Show();
    // No handler is set yet, so this call must simply return; the counters below cover only what
    // follows their connection.
    DoEvents();
    child.Refresh();
    int calls = 0, repaints = 0;
    App().SetDoEventsHandler([&] { ++calls; });
    App().RepaintRequested.Connect([&](Form &) { ++repaints; });
    // With no interval to wait out, the next repaint request is drawn at once and can be counted.
    App().SetPaintInterval(std::chrono::milliseconds(0));
    DoEvents();
    child.txtBillNo.Refresh();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(repaints, 1);
}

} // namespace

namespace {

// Runs `during` while its one message box is up, as a log-out's closes come then.
class BoxWithCloses : public DialogService {
public:
    // The former service is saved before this one takes its place and is put back by the
    // destructor, so a test keeps the object in scope for as long as it needs these boxes.
    BoxWithCloses() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~BoxWithCloses() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &, int, const std::string &) override
    {
        // May be empty, in which case the box just answers OK.
        if (during)
            during();
        return vbOK;
    }
    // Hides the form at once, so a modal form never waits for a user.
    void ShowModal(Form &form) override { form.Hide(); }
    std::function<void()> during;

private:
    DialogService *previous_;
};

// Shows a box from its own handler and goes on touching its controls after it.
class frmBoxAndFocus : public Form {
public:
    TextBox txtRefund{this, "txtRefund"};
    CommandButton cmdApply{this, "cmdApply"};
    int loads = 0;
    frmBoxAndFocus() : Form("frmBoxAndFocus")
    {
        SetMDIChild(true);
        cmdApply.Click = [this] {
            // Everything after this line may run with the form already unloaded. Each later touch
            // would normally load it, which is the case the test checks.
            MsgBox("Invalid Refund Amount", vbExclamation, "Enter Refund Amount");
            txtRefund.SetText("");
            txtRefund.SetFocus();
            SetFocus();
        };
    }
    void Form_Load() override { ++loads; }
};

} // namespace

// A form closed while one of its own message boxes is up (the exit, a log-out)
// stays closed: its handler's touches after the box load nothing behind the
// user's back. After that input a touch opens it again as ever.
TEST_F(Lifecycle, AFormClosedUnderItsOwnBoxIsNotLoadedAgainByItsHandler)
{
    Instance<frmMain>().Load();
    auto &f = Instance<frmBoxAndFocus>();
    f.Show();
    BoxWithCloses box;
    // Runs inside MsgBox, so the form is gone by the time the click handler resumes.
    box.during = [&] { f.Unload(); };
    EXPECT_TRUE(App().Click(f.cmdApply));
    EXPECT_FALSE(f.IsLoaded());
    // Still the load from Show: the handler's SetText and SetFocus calls after the box added none.
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(App().ActiveForm() == &f, false);
    box.during = nullptr;
    EXPECT_EQ(f.txtRefund.Text(), "");
    EXPECT_TRUE(f.IsLoaded()); // a later touch, no input under way
    EXPECT_EQ(f.loads, 2);
    f.Unload();
    f.Show();
    // One load from the first Show, one from the touch of txtRefund and one from this Show after
    // the unload.
    EXPECT_EQ(f.loads, 3);
}

// The main window's close asks only the windows that can be seen: a form
// loaded and never shown that would refuse its close cannot hold the exit.
TEST_F(Lifecycle, TheExitAsksNoHiddenForm)
{
    auto &main = Instance<frmMain>();
    main.Load();
    auto &hidden = Instance<frmOther>();
    // Loaded but not shown, and it has no objection to closing; the refusing form below is the
    // harder case.
    hidden.Load();
    ASSERT_FALSE(hidden.VisibleFlag());
    // Its veto would stop the exit if it were asked. Being a type of its own, it has its own
    // instance and leaves the other tests' frmChild alone.
    struct Refuser : frmChild {
        Refuser() : frmChild("frmRefuser") {}
        bool Form_QueryUnload() override { return false; }
    };
    auto &refuser = Instance<Refuser>();
    refuser.Load();
    ASSERT_FALSE(refuser.VisibleFlag());
    EXPECT_TRUE(App().CloseBox(main));
    EXPECT_FALSE(main.IsLoaded());
    // Unloaded along with the main window although its Form_QueryUnload returns false, because a
    // form that was never shown is not consulted.
    EXPECT_FALSE(refuser.IsLoaded());
    // The close finished at once and left no exit pending.
    EXPECT_FALSE(App().ExitWaiting());
}
