// The busy flag of the data-entry forms: a mouse-down on a button comes before
// the LostFocus of the box it takes the focus from, so that box's check stays
// silent while a button is pressed, by the mouse or by its access key; Tab
// gets the check.
#include "forms/FormDriver.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace forms;
using forms::testing::FormTest;

class frmDateEntry : public Form {
public:
    TextBox txtDate{this, "txtDate"};
    TextBox txtPayor{this, "txtPayor"};
    CommandButton cmdClearScreen{this, "cmdClearScreen"};
    CommandButton cmdExit{this, "cmdExit"};
    bool mbBusy = false;
    int payorFocus = 0;

    frmDateEntry() : Form("frmDateEntry")
    {
        SetMDIChild(true);
        txtDate.SetMaxLength(10);
        cmdClearScreen.SetCaption("Clea&r Screen");
        cmdExit.SetCaption("E&xit");
        txtDate.KeyPress = [](int &k) { k = std::toupper(k); };
        txtDate.LostFocus = [this] { txtDate_LostFocus(); };
        txtPayor.GotFocus = [this] { ++payorFocus; };
        cmdClearScreen.MouseDown = [this](int, int, double, double) { mbBusy = true; };
        cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
        cmdExit.MouseDown = [this](int, int, double, double) { mbBusy = true; };
        cmdExit.Click = [this] { cmdExit_Click(); };
    }

    void Form_Load() override { mbBusy = false; }

    void txtDate_LostFocus()
    {
        if (mbBusy)
            return;
        if (!vb::IsDate(vb::Variant(txtDate.Text()))) {
            MsgBox("Invalid Date", vbExclamation, "Enter Date Received");
            txtDate.SetFocus();
        }
    }
    void cmdClearScreen_Click()
    {
        mbBusy = true;
        txtDate.SetText("");
        mbBusy = false;
        txtDate.SetFocus();
    }
    void cmdExit_Click()
    {
        mbBusy = true;
        Unload();
    }
};

class BusyFlag : public FormTest {
protected:
    frmDateEntry &form = Instance<frmDateEntry>();
    void SetUp() override
    {
        form.Show();
        driver.Type(form.txtDate, "12/3");
    }
};

TEST_F(BusyFlag, ClickingExitWithHalfTypedDateClosesSilently)
{
    driver.Click(form.cmdExit);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(BusyFlag, TabWithHalfTypedDateSpeaksAndKeepsTheFocus)
{
    dialogs.ExpectMessage({"Invalid Date", "Enter Date Received", vbExclamation});
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    EXPECT_EQ(form.payorFocus, 0); // the box that would have got the focus got no event
    EXPECT_EQ(form.txtDate.Text(), "12/3");
}

TEST_F(BusyFlag, ExitByItsAccessKeyIsAPressAndClosesSilently)
{
    driver.Press(form.cmdExit);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(BusyFlag, AfterAButtonsWorkTheChecksSpeakAgain)
{
    driver.Click(form.cmdClearScreen);
    EXPECT_FALSE(form.mbBusy);
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    driver.Keys("13/45/2026");
    dialogs.ExpectMessage("Invalid Date");
    driver.Click(form.txtPayor); // a box has no mouse-down handler
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    form.txtDate.SetText("");
    driver.Keys("12/03/2026");
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
}

} // namespace
