// The event order of the form model, as a table: each input script and the
// event log it must give on one event-logging form.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace forms;
using forms::testing::FormDriver;
using forms::testing::FormTest;

// Turns a KeyPress code into the text the log shows. Backspace, Enter and Esc get short names
// because they have no visible character; other codes become that one character, so 97 gives "a".
std::string KeyName(int k)
{
    switch (k) {
    case vbKeyBack: return "BS";
    case vbKeyReturn: return "CR";
    case vbKeyEscape: return "ESC";
    default: return std::string(1, char(k));
    }
}

// The order in which the controls are declared matters. Tab goes from txtBillNo to txtPayor, then
// the option group, then chkPrint, and Shift+Tab from txtBillNo wraps to cmdExit, the last one
// declared. Moving a member changes the logs the scripts expect.
class frmEventLog : public Form {
public:
    // Stands directly before txtBillNo because its access key L sends the focus to that box; a
    // label takes no focus itself. The LabelAccessKey arrival depends on this.
    Label lblBillNo{this, "lblBillNo"};
    TextBox txtBillNo{this, "txtBillNo"};
    TextBox txtPayor{this, "txtPayor"};
    Frame fraSearch{this, "fraSearch"};
    // Both options have the frame as parent, not the form. That makes them one group, in which
    // choosing one clears the other, and lets the frame's disabled or hidden state reach them
    // while their own Enabled stays true.
    OptionButton optName{fraSearch, "optName"};
    OptionButton optBill{fraSearch, "optBill"};
    CheckBox chkPrint{this, "chkPrint"};
    ComboBox cboPrinter{this, "cboPrinter"};
    CommandButton cmdAccept{this, "cmdAccept"};
    CommandButton cmdCancel{this, "cmdCancel"};
    CommandButton cmdExit{this, "cmdExit"};

    // Holds the events in the order they fired. Tests compare the whole vector, so an extra event
    // fails them just as a missing one does; they clear it after any set-up that logs.
    std::vector<std::string> log;

    frmEventLog() : Form("frmEventLog")
    {
        SetMDIChild(true);
        lblBillNo.SetCaption("Bi&ll #:");
        // The limit holds for typed and pasted text but not for text set by code: the COPY handler
        // below puts the six letters of "COPIED" into this box and they stay whole.
        txtBillNo.SetMaxLength(5);
        optName.SetCaption("&Name");
        optBill.SetCaption("&Bill #");
        chkPrint.SetCaption("&Print A New Tax Bill");
        cmdAccept.SetCaption("&Accept");
        // Enter in a text box presses this button. While it is disabled, the key goes to the box
        // instead and shows up there as KeyPress(CR).
        cmdAccept.SetDefault(true);
        cmdCancel.SetCaption("&Cancel");
        // Esc fires this button's Click without moving the focus, so the LostFocus check of the
        // box being edited does not run, unlike with Enter.
        cmdCancel.SetCancel(true);
        cmdExit.SetCaption("E&xit");
        cboPrinter.AddItem("LASER 1");
        cboPrinter.AddItem("LASER 2");
        // Starts locked, so a typed key fires KeyPress but leaves the text empty until DropDown
        // unlocks the combo.
        cboPrinter.SetLocked(true);

        // Gives the controls their focus logging. The name is captured by value because n ends
        // with each pass of the loop. This must run before the txtBillNo.LostFocus assignment
        // further down, which replaces the handler set here.
        for (Control *c : Controls()) {
            std::string n = c->Name();
            c->GotFocus = [this, n] { Log(n + ".GotFocus"); };
            c->LostFocus = [this, n] { Log(n + ".LostFocus"); };
        }
        // chkPrint is left out because its Click entry also carries the new value; it gets its own
        // handler below.
        for (Control *c : std::vector<Control *>{&cmdAccept, &cmdCancel, &cmdExit, &optName, &optBill, &cboPrinter}) {
            std::string n = c->Name();
            c->Click = [this, n] { Log(n + ".Click"); };
        }
        // cmdCancel has no MouseDown handler on purpose of the table: pressing it by access key
        // must log LostFocus, GotFocus and Click only. Even cmdExit, which has one, logs no
        // MouseDown when Enter presses it while it already has the focus.
        for (Control *c : std::vector<Control *>{&cmdAccept, &cmdExit, &optBill}) {
            std::string n = c->Name();
            c->MouseDown = [this, n](int, int, double, double) { Log(n + ".MouseDown"); };
        }
        chkPrint.Click = [this] { Log("chkPrint.Click(" + std::to_string(chkPrint.Value()) + ")"); };

        // The usual box: upper-cases each key and checks on leaving.
        txtBillNo.KeyPress = [this](int &k) {
            // Logs before upper-casing, so the entry holds the key as typed and the text as it was
            // before the key. Typing "ab" gives KeyPress(a,) then Change(A), and KeyPress(b,A)
            // then Change(AB).
            Log("txtBillNo.KeyPress(" + KeyName(k) + "," + txtBillNo.Text() + ")");
            k = std::toupper(k);
        };
        txtBillNo.Change = [this] { Log("txtBillNo.Change(" + txtBillNo.Text() + ")"); };
        // Takes the place of the handler from the loop above, so it has to log the event itself.
        // With "BAD" in the box, SetFocus brings the focus back during the move: the control it
        // was going to gets no GotFocus, and a button being pressed gets no Click.
        txtBillNo.LostFocus = [this] {
            Log("txtBillNo.LostFocus");
            if (txtBillNo.Text() == "BAD")
                txtBillNo.SetFocus(); // the focus goes back to the box
        };
        // A box that refuses digits.
        txtPayor.KeyPress = [this](int &k) {
            Log("txtPayor.KeyPress(" + KeyName(k) + "," + txtPayor.Text() + ")");
            // A key code set to 0 is dropped: the text stays, no Change follows and no beep
            // sounds. Typing "a1" leaves "a".
            if (std::isdigit(k))
                k = 0;
        };
        txtPayor.Change = [this] {
            // Must log before the nested SetText below, so that Change(COPY) stands ahead of the
            // Change(COPIED) it causes.
            Log("txtPayor.Change(" + txtPayor.Text() + ")");
            if (txtPayor.Text() == "COPY")
                txtBillNo.SetText("COPIED"); // re-entrant: that Change runs inside this one
        };
        // The printer combo of printer assignment: open list unlocks, a key locks.
        cboPrinter.DropDown = [this] {
            Log("cboPrinter.DropDown");
            // Runs before the choice is made, so a list entry can be picked although the combo was
            // locked when its list was opened.
            cboPrinter.SetLocked(false);
        };
        cboPrinter.KeyPress = [this](int &k) {
            Log("cboPrinter.KeyPress(" + KeyName(k) + ")");
            k = std::toupper(k);
            cboPrinter.SetLocked(true);
        };
    }

    void Form_Load() override { Log("Form_Load"); }
    void Form_Activate() override { Log("Form_Activate"); }
    void Form_Unload() override { Log("Form_Unload"); }
    void Log(std::string s) { log.push_back(std::move(s)); }
};

// One row of the event table, run as a test of its own.
struct Script {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    // Gets the form as well as the driver, because some rows first change captions, values or
    // enabled states. A row whose preparation fires events clears the log itself before the input
    // under test.
    std::function<void(FormDriver &, frmEventLog &)> input;
    std::vector<std::string> log;
    // Optional look at the state after the input, for what the log cannot show; rows without it
    // leave it null.
    std::function<void(frmEventLog &)> check = nullptr;
};

// Each row starts on a freshly shown form with the focus in the empty txtBillNo and an empty log.
// That is why rows that move the focus away open with txtBillNo.LostFocus.
const Script kScripts[] = {
    {"TypingSeesTextBeforeKeyThenChange",
     [](FormDriver &d, frmEventLog &) { d.Keys("ab"); },
     {"txtBillNo.KeyPress(a,)", "txtBillNo.Change(A)", "txtBillNo.KeyPress(b,A)", "txtBillNo.Change(AB)"},
     [](frmEventLog &f) { EXPECT_EQ(f.txtBillNo.Text(), "AB"); }},
    {"FullBoxStillFiresKeyPress",
     [](FormDriver &d, frmEventLog &) { d.Keys("12345"); d.Keys("6"); },
     {"txtBillNo.KeyPress(1,)", "txtBillNo.Change(1)", "txtBillNo.KeyPress(2,1)", "txtBillNo.Change(12)",
      "txtBillNo.KeyPress(3,12)", "txtBillNo.Change(123)", "txtBillNo.KeyPress(4,123)", "txtBillNo.Change(1234)",
      "txtBillNo.KeyPress(5,1234)", "txtBillNo.Change(12345)", "txtBillNo.KeyPress(6,12345)"},
     [](frmEventLog &f) { EXPECT_EQ(f.txtBillNo.Text(), "12345"); }},
    {"BackspaceGoesThroughKeyPress",
     [](FormDriver &d, frmEventLog &) { d.Keys("ab"); d.Backspace(); },
     {"txtBillNo.KeyPress(a,)", "txtBillNo.Change(A)", "txtBillNo.KeyPress(b,A)", "txtBillNo.Change(AB)",
      "txtBillNo.KeyPress(BS,AB)", "txtBillNo.Change(A)"}},
    {"DroppedKeyGivesNoChange",
     [](FormDriver &d, frmEventLog &f) { d.Type(f.txtPayor, "a1"); },
     {"txtBillNo.LostFocus", "txtPayor.GotFocus", "txtPayor.KeyPress(a,)", "txtPayor.Change(a)",
      "txtPayor.KeyPress(1,a)"},
     [](frmEventLog &f) { EXPECT_EQ(f.txtPayor.Text(), "a"); }},
    {"TabMovesToNextInTabOrder",
     [](FormDriver &d, frmEventLog &) { d.Tab(); },
     {"txtBillNo.LostFocus", "txtPayor.GotFocus"}},
    {"TabSkipsDisabledAndSelectsOptionItLandsOn",
     [](FormDriver &d, frmEventLog &f) { f.txtPayor.SetEnabled(false); d.Tab(); },
     {"txtBillNo.LostFocus", "optName.GotFocus", "optName.Click"},
     [](frmEventLog &f) { EXPECT_TRUE(f.optName.Value()); }},
    {"TabSkipsControlsOfDisabledFrame",
     [](FormDriver &d, frmEventLog &f) { f.fraSearch.SetEnabled(false); d.Tab(); d.Tab(); },
     {"txtBillNo.LostFocus", "txtPayor.GotFocus", "txtPayor.LostFocus", "chkPrint.GotFocus"},
     [](frmEventLog &f) { EXPECT_TRUE(f.optName.Enabled()); }},
    {"ShiftTabWrapsToLast",
     [](FormDriver &d, frmEventLog &) { d.ShiftTab(); },
     {"txtBillNo.LostFocus", "cmdExit.GotFocus"}},
    {"MouseOnButtonMouseDownBeforeLostFocusThenClick",
     [](FormDriver &d, frmEventLog &f) { d.Click(f.cmdExit); },
     {"cmdExit.MouseDown", "txtBillNo.LostFocus", "cmdExit.GotFocus", "cmdExit.Click"}},
    {"AccessKeyOnButtonIsAPressMouseDownFirst",
     [](FormDriver &d, frmEventLog &f) { d.Press(f.cmdExit); },
     {"cmdExit.MouseDown", "txtBillNo.LostFocus", "cmdExit.GotFocus", "cmdExit.Click"}},
    {"AccessKeyOnButtonWithoutMouseDownHandler",
     [](FormDriver &d, frmEventLog &f) { d.Press(f.cmdCancel); },
     {"txtBillNo.LostFocus", "cmdCancel.GotFocus", "cmdCancel.Click"}},
    // Enter presses the default button as the mouse does: the box is left
    // first, so the button sees what its LostFocus made of the text.
    {"EnterPressesDefaultAsAClick",
     [](FormDriver &d, frmEventLog &) { d.Keys("1"); d.Enter(); },
     {"txtBillNo.KeyPress(1,)", "txtBillNo.Change(1)", "cmdAccept.MouseDown", "txtBillNo.LostFocus",
      "cmdAccept.GotFocus", "cmdAccept.Click"}},
    {"FocusBackFromLostFocusCancelsEnter",
     [](FormDriver &d, frmEventLog &f) {
         // Setting the text fires Change(BAD), so the log is cleared before Enter. MouseDown has
         // already fired when the box takes the focus back, and the press then ends without
         // GotFocus or Click on cmdAccept.
         f.txtBillNo.SetText("BAD");
         f.log.clear();
         d.Enter();
     },
     {"cmdAccept.MouseDown", "txtBillNo.LostFocus", "txtBillNo.GotFocus"}},
    {"EnterOnAFocusedButtonPressesThatButton",
     [](FormDriver &d, frmEventLog &f) { d.Focus(f.cmdExit); d.Enter(); },
     {"txtBillNo.LostFocus", "cmdExit.GotFocus", "cmdExit.Click"}},
    // The arrows move the choice round its group, each option reached chosen.
    {"ArrowsMoveTheChoiceRoundTheGroup",
     [](FormDriver &d, frmEventLog &f) {
         // Giving an option the focus also chooses it and logs its Click, hence the clear that
         // follows.
         d.Focus(f.optName);
         f.log.clear();
         // With two options, Down goes from optName to optBill, Right wraps to optName, and Up
         // wraps the other way to optBill, which ends up chosen.
         d.Nav(NavKey::Down);
         d.Nav(NavKey::Right); // round the end
         d.Nav(NavKey::Up);
     },
     {"optName.LostFocus", "optBill.GotFocus", "optBill.Click", "optBill.LostFocus", "optName.GotFocus",
      "optName.Click", "optName.LostFocus", "optBill.GotFocus", "optBill.Click"},
     [](frmEventLog &f) {
         EXPECT_TRUE(f.optBill.Value());
         EXPECT_FALSE(f.optName.Value());
     }},
    {"ArrowsSkipAnOptionThatCannotTakeTheFocus",
     [](FormDriver &d, frmEventLog &f) {
         // Leaves optName as the only option that can take the focus, so Down has nowhere to go
         // and logs nothing.
         f.optBill.SetEnabled(false);
         d.Focus(f.optName);
         f.log.clear();
         d.Nav(NavKey::Down);
     },
     {},
     [](frmEventLog &f) { EXPECT_TRUE(f.optName.Value()); }},
    // A letter several controls share moves the focus among them in turn and
    // presses or chooses nothing.
    {"SharedAccessKeyOnlyMovesTheFocus",
     [](FormDriver &d, frmEventLog &f) {
         // Makes cmdCancel share the letter B with optBill. The three presses go to optBill, to
         // cmdCancel and back to optBill. The lower-case 'b' matches, so case does not count.
         f.cmdCancel.SetCaption("&Bill Later");
         d.AccessKey('b');
         d.AccessKey('b');
         d.AccessKey('b');
     },
     {"txtBillNo.LostFocus", "optBill.GotFocus", "optBill.LostFocus", "cmdCancel.GotFocus", "cmdCancel.LostFocus",
      "optBill.GotFocus"},
     [](frmEventLog &f) { EXPECT_FALSE(f.optBill.Value()); }},
    {"FrameAccessKeyEntersTheGroupAtItsChosenOption",
     [](FormDriver &d, frmEventLog &f) {
         f.fraSearch.SetCaption("Search &Type");
         // Choosing by code fires Click, which the clear removes. The expected log then shows that
         // entering the group at an option already chosen fires no second Click.
         f.optBill.SetValue(true);
         f.log.clear();
         d.AccessKey('t');
     },
     {"txtBillNo.LostFocus", "optBill.GotFocus"}},
    {"TabEntersTheGroupAtItsChosenOption",
     [](FormDriver &d, frmEventLog &f) {
         f.optBill.SetValue(true);
         d.Focus(f.txtPayor);
         f.log.clear();
         // The first Tab passes over optName, the first in order, to reach the chosen optBill. The
         // second leaves the group for chkPrint: the group counts as a single tab stop.
         d.Tab();
         d.Tab();
     },
     {"txtPayor.LostFocus", "optBill.GotFocus", "optBill.LostFocus", "chkPrint.GotFocus"}},
    {"EscClicksCancelWithoutFocusChange",
     [](FormDriver &d, frmEventLog &) { d.Esc(); },
     {"cmdCancel.Click"}},
    {"EnterWithDisabledDefaultReachesBox",
     [](FormDriver &d, frmEventLog &f) { f.cmdAccept.SetEnabled(false); d.Enter(); },
     {"txtBillNo.KeyPress(CR,)"}},
    {"MouseOnOptionWithMouseDownHandler",
     [](FormDriver &d, frmEventLog &f) { d.Click(f.optBill); },
     {"optBill.MouseDown", "txtBillNo.LostFocus", "optBill.GotFocus", "optBill.Click"}},
    {"TickingCheckBoxClicksWithNewValue",
     [](FormDriver &d, frmEventLog &f) { d.Tick(f.chkPrint); },
     {"txtBillNo.LostFocus", "chkPrint.GotFocus", "chkPrint.Click(1)"}},
    {"CodeSettingTextFiresChangeOnlyWhenDifferent",
     [](FormDriver &, frmEventLog &f) { f.txtPayor.SetText("X"); f.txtPayor.SetText("X"); f.txtPayor.SetText(""); },
     {"txtPayor.Change(X)", "txtPayor.Change()"}},
    {"ChangeIsReentrant",
     [](FormDriver &, frmEventLog &f) { f.txtPayor.SetText("COPY"); },
     {"txtPayor.Change(COPY)", "txtBillNo.Change(COPIED)"}},
    {"CodeSettingValuesFiresClickWhenChanged",
     [](FormDriver &, frmEventLog &f) {
         // Each value is set twice and only the first call logs, since Click follows a change of
         // value. Setting by code does not move the focus either.
         f.chkPrint.SetValue(vbChecked);
         f.chkPrint.SetValue(vbChecked);
         f.optBill.SetValue(true);
         f.optBill.SetValue(true);
     },
     {"chkPrint.Click(1)", "optBill.Click"},
     [](frmEventLog &f) { EXPECT_FALSE(f.optName.Value()); }},
    {"SelectingOptionClearsOthersOfItsGroup",
     [](FormDriver &, frmEventLog &f) { f.optName.SetValue(true); f.optBill.SetValue(true); },
     {"optName.Click", "optBill.Click"},
     [](frmEventLog &f) {
         // optName was cleared when optBill was chosen, yet the log has no second optName.Click:
         // Click fires for the option that becomes chosen, not for the one that loses the choice.
         EXPECT_FALSE(f.optName.Value());
         EXPECT_TRUE(f.optBill.Value());
     }},
    {"ListIndexMinusOneFiresClick",
     [](FormDriver &, frmEventLog &f) { f.cboPrinter.SetListIndex(-1); },
     {"cboPrinter.Click"}},
    {"KeyOnLockedComboFiresKeyPressOnly",
     [](FormDriver &d, frmEventLog &f) { d.Focus(f.cboPrinter); d.Keys("x"); },
     {"txtBillNo.LostFocus", "cboPrinter.GotFocus", "cboPrinter.KeyPress(x)"},
     [](frmEventLog &f) { EXPECT_EQ(f.cboPrinter.Text(), ""); }},
    {"ChoosingFromLockedComboOpensListFirst",
     [](FormDriver &d, frmEventLog &f) { d.Choose(f.cboPrinter, "LASER 2"); },
     {"txtBillNo.LostFocus", "cboPrinter.GotFocus", "cboPrinter.DropDown", "cboPrinter.Click"},
     [](frmEventLog &f) {
         EXPECT_EQ(f.cboPrinter.Text(), "LASER 2");
         // The index counts from 0, so the second item added has index 1.
         EXPECT_EQ(f.cboPrinter.ListIndex(), 1);
     }},
    {"DisablingFocusedBoxFiresLostFocus",
     [](FormDriver &, frmEventLog &f) { f.txtBillNo.SetEnabled(false); },
     {"txtBillNo.LostFocus"},
     [](frmEventLog &) { EXPECT_EQ(App().Focused(), nullptr); }},
    {"DisablingFrameAroundFocusFiresLostFocus",
     [](FormDriver &d, frmEventLog &f) { d.Focus(f.optName); f.fraSearch.SetEnabled(false); },
     {"txtBillNo.LostFocus", "optName.GotFocus", "optName.Click", "optName.LostFocus"}},
    {"SetFocusOnDisabledOrHiddenDoesNothing",
     [](FormDriver &, frmEventLog &f) {
         f.txtPayor.SetEnabled(false);
         f.txtPayor.SetFocus();
         // optName stays enabled and visible by its own flags; the hidden frame around it is what
         // makes SetFocus do nothing.
         f.fraSearch.SetVisible(false);
         f.optName.SetFocus();
     },
     {},
     [](frmEventLog &f) { EXPECT_EQ(App().Focused(), &f.txtBillNo); }},
    {"MessageBoxMovesNoFocus",
     [](FormDriver &, frmEventLog &) { MsgBox("Bill Number Not On File", vbExclamation, "Receive Payment"); },
     {},
     [](frmEventLog &f) { EXPECT_EQ(App().Focused(), &f.txtBillNo); }},
    {"FocusBackFromLostFocusOnTab",
     [](FormDriver &d, frmEventLog &f) {
         // Here the clear drops the Change(BAD) entry, and the missing txtPayor.GotFocus shows
         // that Tab was called off.
         f.txtBillNo.SetText("BAD");
         f.log.clear();
         d.Tab();
     },
     {"txtBillNo.LostFocus", "txtBillNo.GotFocus"}},
    {"FocusBackFromLostFocusCancelsMouseClick",
     [](FormDriver &d, frmEventLog &f) {
         f.txtBillNo.SetText("BAD");
         f.log.clear();
         d.Click(f.cmdExit);
     },
     {"cmdExit.MouseDown", "txtBillNo.LostFocus", "txtBillNo.GotFocus"}},
    {"FocusBackFromLostFocusCancelsAccessKey",
     [](FormDriver &d, frmEventLog &f) {
         f.txtBillNo.SetText("BAD");
         f.log.clear();
         d.Press(f.cmdAccept);
     },
     {"cmdAccept.MouseDown", "txtBillNo.LostFocus", "txtBillNo.GotFocus"}},
};

class EventOrder : public FormTest, public ::testing::WithParamInterface<Script> {};

TEST_P(EventOrder, GivesTheLog)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    // Stops the test here on failure, since the expected logs mean nothing from another starting
    // point.
    ASSERT_EQ(driver.FocusedName(), "txtBillNo");
    // Drops what Show logged: the load, the activation and the first GotFocus.
    form.log.clear();
    if (std::string(GetParam().name) == "MessageBoxMovesNoFocus")
        dialogs.ExpectMessage("Bill Number Not On File");
    GetParam().input(driver, form);
    EXPECT_EQ(form.log, GetParam().log);
    // An empty std::function throws when called, so rows without a check are skipped.
    if (GetParam().check)
        GetParam().check(form);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EventOrder, ::testing::ValuesIn(kScripts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormTest, ShowLoadsActivatesAndFocusesFirstTabStop)
{
    auto &form = Instance<frmEventLog>();
    // Without its tab stop txtBillNo is passed over, and the opening focus goes to txtPayor, the
    // next control that can take it.
    form.txtBillNo.SetTabStop(false); // loads the form: Form_Load comes first
    form.Show();
    EXPECT_EQ(form.log, (std::vector<std::string>{"Form_Load", "Form_Activate", "txtPayor.GotFocus"}));
}

TEST_F(FormTest, CaretEditingAndPasteRespectMaxLengthAndLocked)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    driver.Keys("1234");
    driver.Nav(NavKey::Home);
    driver.Nav(NavKey::Delete);
    EXPECT_EQ(form.txtBillNo.Text(), "234");
    driver.Nav(NavKey::End);
    form.log.clear();
    // The box holds "234" with the caret at the end, which leaves room for two characters: "56"
    // goes in and the rest is lost.
    driver.Paste("56789\r\nnext line");
    EXPECT_EQ(form.txtBillNo.Text(), "23456"); // cut at MaxLength, one Change, no KeyPress
    EXPECT_EQ(form.log, (std::vector<std::string>{"txtBillNo.Change(23456)"}));
    form.txtBillNo.SetLocked(true);
    form.log.clear();
    // A locked box still fires KeyPress; only the edit is withheld, so no Change follows.
    driver.Backspace();
    EXPECT_EQ(form.txtBillNo.Text(), "23456");
    EXPECT_EQ(form.log, (std::vector<std::string>{"txtBillNo.KeyPress(BS,23456)"}));
}

TEST_F(FormTest, SelectedTextIsReplacedByTheKey)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    driver.Keys("12345");
    // The start counts from 0: start 1 and length 3 in "12345" cover "234". The typed x is
    // upper-cased by KeyPress before it replaces them, giving "1X5".
    form.txtBillNo.SetSelStart(1);
    form.txtBillNo.SetSelLength(3);
    EXPECT_EQ(form.txtBillNo.SelText(), "234");
    driver.Keys("x"); // a full box takes a key that replaces a selection
    EXPECT_EQ(form.txtBillNo.Text(), "1X5");
}

// How the focus arrived decides whether the box's text is selected: the
// keyboard and a form opening select it all, so typing replaces what the box
// offers (a date, an amount), and so does a click into a full box, which would
// refuse every key at a caret; the code's SetFocus leaves the caret.
struct Arrival {
    const char *name;
    // Must show the form itself, as the test only fills the box beforehand, and must end with the
    // focus in txtBillNo.
    std::function<void(FormDriver &, frmEventLog &)> arrive;
    bool selectsAll;
};

// Opening the form selects the text, so several rows press End first to drop that selection.
// Without it, a selection left over from the opening could pass for one made by the arrival being
// tested. The Tab row starts from cmdExit, the last control, and wraps round to txtBillNo.
const Arrival kArrivals[] = {
    {"FormOpening", [](FormDriver &, frmEventLog &f) { f.Show(); }, true},
    {"Tab", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Focus(f.cmdExit); d.Tab(); }, true},
    {"ShiftTab", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Focus(f.txtPayor); d.ShiftTab(); }, true},
    {"LabelAccessKey", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Focus(f.txtPayor); d.AccessKey('L'); }, true},
    {"CtrlA", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Click(f.txtBillNo); d.Nav(NavKey::End); EXPECT_TRUE(App().SelectAll()); }, true},
    // A full box clicked into would refuse every key at a caret: its text is selected.
    {"ClickIntoAFullBox", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Nav(NavKey::End); d.Focus(f.txtPayor); d.Click(f.txtBillNo); }, true},
    // The form opened in it and the caret was moved: the click finds the focus there.
    {"ClickIntoTheFullBoxThatHasTheFocus", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Nav(NavKey::End); d.Click(f.txtBillNo); }, true},
    {"CodesSetFocus", [](FormDriver &d, frmEventLog &f) { f.Show(); d.Nav(NavKey::End); d.Focus(f.txtPayor); f.txtBillNo.SetFocus(); }, false},
};

class FocusArrival : public FormTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(FocusArrival, SelectsTheWholeTextOnlyFromTheKeyboardOrOpening)
{
    auto &form = Instance<frmEventLog>();
    // Set before the form is shown, so that the FormOpening row opens onto a full box.
    form.txtBillNo.SetText("12345"); // full: MaxLength 5
    GetParam().arrive(driver, form);
    ASSERT_EQ(driver.FocusedName(), "txtBillNo");
    if (!GetParam().selectsAll) {
        EXPECT_EQ(form.txtBillNo.SelLength(), 0);
        return;
    }
    EXPECT_EQ(form.txtBillNo.SelText(), "12345");
    form.log.clear();
    driver.Keys("9");
    // The key replaces the selection in a full box, through KeyPress then Change.
    EXPECT_EQ(form.txtBillNo.Text(), "9");
    EXPECT_EQ(form.log, (std::vector<std::string>{"txtBillNo.KeyPress(9,12345)", "txtBillNo.Change(9)"}));
    // After "9" there is room for four more: 8, 7, 6 and 5 go in, while 4 and 3 are refused.
    driver.Keys("876543");
    EXPECT_EQ(form.txtBillNo.Text(), "98765"); // MaxLength holds after the replacement
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusArrival, ::testing::ValuesIn(kArrivals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormTest, AClickIntoABoxWithRoomLeavesTheCaret)
{
    auto &form = Instance<frmEventLog>();
    // One character short of the limit, so a key at the caret would still be accepted and the
    // click has no reason to select.
    form.txtBillNo.SetText("1234");
    form.Show();
    // Drops the selection made by the opening, which would otherwise spoil the length checks
    // below.
    driver.Nav(NavKey::End);
    driver.Focus(form.txtPayor);
    driver.Click(form.txtBillNo);
    EXPECT_EQ(form.txtBillNo.SelLength(), 0);
    driver.Click(form.txtBillNo); // a click in a box that has the focus keeps its caret too
    EXPECT_EQ(form.txtBillNo.SelLength(), 0);
    // Once full, a click where the focus already is selects the text: a caret there would refuse every key.
    form.txtBillNo.SetText("12345");
    driver.Click(form.txtBillNo);
    EXPECT_EQ(form.txtBillNo.SelLength(), 5);
}

// Every way a box refuses input is heard: a full box, a locked one, a paste
// with no room. A key the form's own KeyPress drops is the form's choice and silent.
TEST_F(FormTest, ARefusedKeyBeeps)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    int beeps = 0;
    App().Beeped.Connect([&] { ++beeps; });
    const struct {
        const char *what;
        std::function<void()> input;
        int beeps;
    } cases[] = {
        {"a key into a box with room", [&] { driver.Keys("1234"); }, 0},
        {"a key past MaxLength", [&] { driver.Keys("56"); }, 1},
        {"a paste into the full box", [&] { driver.Paste("7"); }, 1},
        {"Backspace in the full box", [&] { driver.Backspace(); }, 0},
        {"a digit the payor's KeyPress drops", [&] { driver.Type(form.txtPayor, "1"); }, 0},
        {"a key into a locked box", [&] { form.txtPayor.SetLocked(true); driver.Keys("a"); }, 1},
        {"a paste into a locked box", [&] { driver.Paste("a"); }, 1},
    };
    for (const auto &c : cases) {
        // Counts each case alone, although the text, the focus and the lock carry over from the
        // one before.
        beeps = 0;
        c.input();
        EXPECT_EQ(beeps, c.beeps) << c.what;
    }
    EXPECT_EQ(form.txtBillNo.Text(), "1234");
    EXPECT_EQ(form.txtPayor.Text(), "");
}

// What a pasted text leaves in a box: no control character, a tab as a blank.
TEST_F(FormTest, APasteKeepsNoControlCharacter)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    // Some literals are split, as in "\x01""B", because a hex escape takes in any hex digits that
    // follow it: joined up, the B would become part of the escape.
    const struct {
        const char *pasted;
        // Decides what becomes of a line break: the multi-line box keeps it, while the single-line
        // one drops it from the end of the text.
        bool multiLine;
        const char *kept;
    } cases[] = {
        {"M\xC3\x9CLLER\tHANS", false, "M\xC3\x9CLLER HANS"},
        {"M\xC3\x9CLLER\tHANS\r\n", false, "M\xC3\x9CLLER HANS"},
        // A non-breaking or any other kind of blank is a blank, as a tab is.
        {"A\x01""B\x1B""C\x7F""D\xC2\x85""E\xC2\xA0""F", false, "ABCDE F"},
        {"1234\xC2\xA0SOUTH\xE2\x80\xAFST\xE3\x80\x80PO\xE2\x80\x87""BOX", false, "1234 SOUTH ST PO BOX"},
        {"\t\t", false, "  "},
        {"LINE 1\tA\r\nLINE\x0B 2", true, "LINE 1 A\r\nLINE 2"},
    };
    for (const auto &c : cases) {
        form.txtPayor.SetMultiLine(c.multiLine);
        form.txtPayor.SetText("");
        driver.Focus(form.txtPayor);
        driver.Paste(c.pasted);
        EXPECT_EQ(form.txtPayor.Text(), c.kept) << c.pasted;
    }
    driver.Focus(form.cboPrinter);
    // The constructor locked the combo, and a locked control refuses a paste. The result, "LASER
    // 3", is not in the list, so the unlocked combo also takes text of its own.
    form.cboPrinter.SetLocked(false);
    driver.Paste("LASER\t3\x07");
    EXPECT_EQ(form.cboPrinter.Text(), "LASER 3");
}

TEST_F(FormTest, OnlyOneDefaultAndOneCancelButtonPerForm)
{
    auto &form = Instance<frmEventLog>();
    // Setting the flag on one button takes it from the button that had it, so the form never has
    // two buttons answering to Enter or to Esc.
    form.cmdExit.SetDefault(true);
    form.cmdExit.SetCancel(true);
    EXPECT_FALSE(form.cmdAccept.Default());
    EXPECT_FALSE(form.cmdCancel.Cancel());
}

TEST_F(FormTest, PropertyChangesNotifyOncePerNewValue)
{
    auto &form = Instance<frmEventLog>();
    form.Show();
    std::vector<Prop> seen;
    // Changed reports property changes, unlike Change, which is the event for the text. Connecting
    // after Show keeps anything the opening sets out of the list.
    form.txtPayor.Changed.Connect([&](Control &, Prop p) { seen.push_back(p); });
    form.txtPayor.SetEnabled(false);
    form.txtPayor.SetEnabled(false);
    form.txtPayor.SetToolTipText("Payor");
    form.txtPayor.Move(10, 20, 300, 285);
    // Four calls that change something or repeat it give three notices: the second
    // SetEnabled(false) adds none, and Move reports its four numbers as a single Geometry change.
    EXPECT_EQ(seen, (std::vector<Prop>{Prop::Enabled, Prop::ToolTipText, Prop::Geometry}));
}

} // namespace
