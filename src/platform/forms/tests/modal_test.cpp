// Message boxes and modal forms through the dialog service, and the scripted
// service's own promises: it answers in order, records, and fails the test on
// anything unexpected or missing.
#include "forms/FormDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::FormTest;
using forms::testing::ScriptedDialogs;

// The form shown modally. Its Form_Load copies the caller's amount, so a test can check what was
// readable at load, and its OK button unloads it, which ends the modal Show.
class frmRefund : public Form {
public:
    TextBox txtRefundAmount{this, "txtRefundAmount"};
    TextBox txtPayee{this, "txtPayee"};
    CommandButton cmdOK{this, "cmdOK"};
    std::string amountSeenAtLoad;

    frmRefund() : Form("frmRefund")
    {
        cmdOK.SetCaption("&OK");
        cmdOK.Click = [this] { Unload(); };
    }
    // Defined below frmPayment, because its body needs that class complete.
    void Form_Load() override;
};

class frmPayment : public Form {
public:
    TextBox txtAmount{this, "txtAmount"};
    CommandButton cmdAccept{this, "cmdAccept"};
    // Written by the handlers and by the test's scripted step alike, so its order shows who ran
    // when.
    std::vector<std::string> log;

    frmPayment() : Form("frmPayment")
    {
        SetMDIChild(true);
        cmdAccept.SetCaption("&Accept");
        cmdAccept.Click = [this] { cmdAccept_Click(); };
        txtAmount.GotFocus = [this] { log.push_back("txtAmount.GotFocus"); };
        txtAmount.LostFocus = [this] { log.push_back("txtAmount.LostFocus"); };
    }
    // On No it shows a second message and returns without touching frmRefund. On Yes it logs on
    // either side of the modal Show, so an entry made while the form is open must fall between the
    // two.
    void cmdAccept_Click()
    {
        if (MsgBox("Refund the overpayment?", vbYesNo + vbQuestion, "Receive Payment") == vbNo) {
            MsgBox("Payment NOT applied.");
            return;
        }
        log.push_back("before refund");
        Instance<frmRefund>().Show(vbModal);
        log.push_back("after refund");
    }
};

// The modal form reads the caller's boxes while the caller waits.
void frmRefund::Form_Load() { amountSeenAtLoad = Instance<frmPayment>().txtAmount.Text(); }

TEST_F(FormTest, ModalFormBlocksTheCallerUntilClosed)
{
    auto &payment = Instance<frmPayment>();
    payment.Show();
    driver.Type(payment.txtAmount, "105.00");
    // The script has to stand before the Press below, since the click handler runs the message and
    // the whole modal form inside that call.
    dialogs.ExpectMessage({"Refund the overpayment?", "Receive Payment", vbYesNo + vbQuestion}, vbYes)
        .ExpectModal("frmRefund", [&](Form &f) {
            auto &refund = static_cast<frmRefund &>(f);
            EXPECT_EQ(refund.amountSeenAtLoad, "105.00");
            EXPECT_EQ(driver.FocusedName(), "txtRefundAmount");
            EXPECT_FALSE(App().Click(payment.txtAmount)); // the caller takes no input meanwhile
            payment.log.push_back("refund worked");
            driver.Type(refund.txtPayee, "SMITH");
            driver.Click(refund.cmdOK);
        });
    // Drops what showing the form and typing have logged, so that the comparison covers the Press
    // alone.
    payment.log.clear();
    driver.Press(payment.cmdAccept);
    // LostFocus comes first: pressing the button takes the focus from the box before Click runs.
    EXPECT_EQ(payment.log,
              (std::vector<std::string>{"txtAmount.LostFocus", "before refund", "refund worked", "after refund"}));
    EXPECT_FALSE(Instance<frmRefund>().IsLoaded());
    EXPECT_EQ(driver.FocusedName(), "cmdAccept"); // the caller's control has the focus again
    EXPECT_EQ(dialogs.ModalForms(), (std::vector<std::string>{"frmRefund"}));
}

class frmQuery : public Form {
public:
    TextBox txtName{this, "txtName"};
    frmQuery() : Form("frmQuery") { SetMDIChild(true); }
};

// Clicking into another window runs no LostFocus (a half-filled form's check
// cannot hold the collector there); coming back finds the box focused again.
TEST_F(FormTest, SwitchingWindowsRunsNoLostFocusAndComesBackToTheSameBox)
{
    auto &payment = Instance<frmPayment>();
    auto &query = Instance<frmQuery>();
    // Payment is shown last, so it is the active window when the typing starts.
    query.Show();
    payment.Show();
    driver.Type(payment.txtAmount, "1");
    payment.log.clear();
    driver.Activate(query);
    EXPECT_EQ(driver.FocusedName(), "txtName");
    driver.Activate(payment);
    EXPECT_EQ(driver.FocusedName(), "txtAmount");
    EXPECT_EQ(payment.log, (std::vector<std::string>{"txtAmount.GotFocus"}));
}

TEST_F(FormTest, AnswersComeInOrderAndEveryMessageIsRecorded)
{
    auto &payment = Instance<frmPayment>();
    payment.Show();
    App().SetTitle("Tax Collector System");
    // No leads to the second message and the early return, so both steps are used up and frmRefund
    // is never loaded.
    dialogs.ExpectMessage("Refund the overpayment?", vbNo).ExpectMessage("Payment NOT applied.");
    driver.Click(payment.cmdAccept);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].answer, vbNo);
    // The call passed vbYesNo + vbQuestion as one sum; Buttons() and Icon() each give back their
    // own part of it.
    EXPECT_EQ(dialogs.Messages()[0].Buttons(), vbYesNo);
    EXPECT_EQ(dialogs.Messages()[0].Icon(), vbQuestion);
    EXPECT_EQ(dialogs.Messages()[1].title, "Tax Collector System"); // no title: the application's
    EXPECT_FALSE(Instance<frmRefund>().IsLoaded());
}

TEST(MessageLines, EachPairOfBreakCharactersIsOneBreak)
{
    // "\n\r" counts as one break here, so two of them in a row leave one empty line, and the space
    // after them is kept.
    EXPECT_EQ(MessageLines("Paid by X\n\r\n\r Amount Paid $1.00"),
              (std::vector<std::string>{"Paid by X", "", " Amount Paid $1.00"}));
    EXPECT_EQ(MessageLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(MessageLines("one line"), (std::vector<std::string>{"one line"}));
}

TEST(ScriptedDialogsSelf, UnexpectedMessageFailsAndGetsTheFirstButton)
{
    // Declared outside the block so that it outlives the scripted service and can be checked
    // afterwards.
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            answer = MsgBox("Backup now?", vbYesNo, "Backup Data");
        },
        "unexpected message \"Backup now?\"");
    EXPECT_EQ(answer, vbYes);
}

TEST(ScriptedDialogsSelf, ExpectedMessageThatNeverCameFails)
{
    // The service goes out of scope inside the macro's block, so the failure it reports at its end
    // is caught there.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.ExpectMessage("Printing Complete.");
        },
        "\"Printing Complete.\", which never came");
}

TEST(ScriptedDialogsSelf, WrongTitleOrImpossibleAnswerFails)
{
    // The macro wants exactly one failure. The first call's title differs and fails; the second
    // matches and uses up the step, so no "never came" failure is added to it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.ExpectMessage({"Invalid Date", "Void Receipt"});
            MsgBox("Invalid Date", vbExclamation, "Search By Date");
            MsgBox("Invalid Date", vbExclamation, "Void Receipt"); // the step was not used up
        },
        "unexpected message");
    // A message without a buttons argument offers no Yes, so the scripted vbYes cannot be given.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.ExpectMessage("Saved", vbYes);
            MsgBox("Saved");
        },
        "has no such button");
}

TEST(ScriptedDialogsSelf, ModalFormLeftOpenOrUnexpectedFails)
{
    // A plain TEST has no FormTest fixture behind it, so this one resets the application itself,
    // before and after.
    App().Reset();
    // The step's handler does nothing, so the form is still open when it returns.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.ExpectModal("frmRefund", [](Form &) {});
            Instance<frmRefund>().Show(vbModal);
        },
        "was left open");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            Instance<frmRefund>().Show(vbModal);
        },
        "unexpected modal form frmRefund");
    EXPECT_FALSE(Instance<frmRefund>().VisibleFlag());
    App().Reset();
}

} // namespace
