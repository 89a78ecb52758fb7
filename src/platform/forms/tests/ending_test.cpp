// The program ended without asking anyone (an end signal at a log-out or a
// shut-down): the box or the modal window up is closed and its caller goes on
// as after the answer that does not go on, a long run stops at its next look,
// and then the main window closes with no window asked and no question of its
// own shown.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace forms;

std::vector<std::string> gLog;

bool Logged(const std::string &entry) { return std::find(gLog.begin(), gLog.end(), entry) != gLog.end(); }

class frmMain : public MdiForm {
public:
    frmMain() : MdiForm("frmMain") {}
    bool MDIForm_QueryUnload() override
    {
        gLog.push_back("main asked");
        return true;
    }
    // As the programs' exit: the backup offer, Yes going on to the backup.
    void MDIForm_Unload() override
    {
        if (MsgBox("Back up now?", vbYesNo | vbQuestion, "Backup Data") == vbYes)
            gLog.push_back("backup");
        gLog.push_back("main unloaded");
    }
};

// A window that holds work: it refuses its close while it does.
class frmWork : public Form {
public:
    CommandButton cmdSave{this, "cmdSave"};
    CommandButton cmdRun{this, "cmdRun"};
    CommandButton cmdCancel{this, "cmdCancel"};
    CommandButton cmdPayee{this, "cmdPayee"};
    int style = vbYesNo;
    int rows = 0;

    frmWork() : Form("frmWork")
    {
        SetMDIChild(true);
        cmdSave.Click = [this] { gLog.push_back("answer " + std::to_string(MsgBox("Save?", style, "Work"))); };
        cmdRun.Click = [this] {
            LongRun run(*this, cmdCancel);
            for (; rows < 100000 && !run.Cancelled(); ++rows)
                if (rows == 10)
                    App().EndWithoutAsking(); // as the end signal's handler runs from the run's look
            gLog.push_back(run.Cancelled() ? "run stopped" : "run done");
        };
    }
    bool Form_QueryUnload() override
    {
        gLog.push_back("work asked");
        return false;
    }
    void Form_Unload() override { gLog.push_back("work unloaded"); }
};

class frmPayee : public Form {
public:
    CommandButton cmdApply{this, "cmdApply"};
    frmPayee() : Form("frmPayee") {}
    bool Form_QueryUnload() override
    {
        gLog.push_back("payee asked");
        return false;
    }
};

// The end comes while a box or a modal window waits for its answer, as the
// view's loop runs the end signal's handler then; a box answers with its
// first button should the end not close it.
class EndComes : public DialogService {
public:
    EndComes() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~EndComes() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        shown.push_back(prompt);
        if (endAtBox)
            App().EndWithoutAsking();
        return AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        shown.push_back(form.Name());
        App().EndWithoutAsking();
        hiddenByTheEnd = !form.VisibleFlag();
    }
    void CloseMessageBoxes() override { ++closed; }
    bool endAtBox = true;
    std::vector<std::string> shown;
    int closed = 0;
    bool hiddenByTheEnd = false;

private:
    DialogService *previous_;
};

class Ending : public ::testing::Test {
protected:
    Ending()
    {
        App().Reset();
        gLog.clear();
        Instance<frmMain>().Load();
        Instance<frmWork>().Show();
    }
    ~Ending() override { App().Reset(); }
    // The main window closed by the end, with nothing asked and no backup offer.
    void ExpectClosedWithoutAsking()
    {
        EXPECT_FALSE(Instance<frmMain>().IsLoaded());
        EXPECT_FALSE(Instance<frmWork>().IsLoaded());
        EXPECT_TRUE(Logged("work unloaded"));
        EXPECT_TRUE(Logged("main unloaded"));
        for (const char *never : {"main asked", "work asked", "payee asked", "backup"})
            EXPECT_FALSE(Logged(never)) << never;
    }
    EndComes dialogs;
    forms::testing::FormDriver driver;
};

// Every set of buttons a box can have (the form model's own list): the end
// closes the box, its caller gets the answer that does not go on, and the
// exit's backup offer is never shown.
TEST_F(Ending, ABoxUpIsClosedWithTheAnswerThatDoesNotGoOnAndNothingMoreIsShown)
{
    struct Case {
        int buttons;
        int answer;
    };
    const Case cases[] = {{vbOKOnly, vbOK},          {vbOKCancel, vbCancel}, {vbAbortRetryIgnore, vbAbort},
                          {vbYesNoCancel, vbCancel}, {vbYesNo, vbNo},        {vbRetryCancel, vbCancel}};
    std::vector<int> listed;
    for (const Case &c : cases)
        listed.push_back(c.buttons);
    for (int buttons = 0; buttons <= kButtonsMask; ++buttons) {
        const bool aSetOfItsOwn = AnswersOf(buttons).size() > 1 || buttons == vbOKOnly;
        EXPECT_TRUE(!aSetOfItsOwn || std::find(listed.begin(), listed.end(), buttons) != listed.end())
            << "buttons " << buttons << " are not in the table";
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        App().Reset();
        gLog.clear();
        dialogs.shown.clear();
        dialogs.closed = 0;
        Instance<frmMain>().Load();
        auto &work = Instance<frmWork>();
        work.Show();
        work.style = c.buttons | vbQuestion;
        EXPECT_EQ(AnswerThatStops(c.buttons), c.answer);
        App().Click(work.cmdSave);
        EXPECT_EQ(dialogs.closed, 1);
        EXPECT_EQ(gLog.front(), "answer " + std::to_string(c.answer));
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Save?"});
        ExpectClosedWithoutAsking();
    }
}

TEST_F(Ending, AModalWindowUpIsHiddenItsCallerGoesOnAndThenTheProgramCloses)
{
    auto &work = Instance<frmWork>();
    work.cmdPayee.Click = [] {
        Instance<frmPayee>().Show(vbModal);
        gLog.push_back("after payee");
    };
    App().Click(work.cmdPayee);
    EXPECT_TRUE(dialogs.hiddenByTheEnd);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"frmPayee"});
    EXPECT_EQ(gLog.front(), "after payee");
    EXPECT_FALSE(Instance<frmPayee>().IsLoaded());
    ExpectClosedWithoutAsking();
}

TEST_F(Ending, ALongRunStopsAtItsNextLookAndThenTheProgramCloses)
{
    auto &work = Instance<frmWork>();
    App().Click(work.cmdRun);
    EXPECT_LT(work.rows, 100000);
    EXPECT_EQ(gLog.front(), "run stopped");
    EXPECT_TRUE(dialogs.shown.empty());
    ExpectClosedWithoutAsking();
}

TEST_F(Ending, WhileNothingIsUnderWayTheProgramClosesAtOnce)
{
    App().EndWithoutAsking();
    EXPECT_TRUE(dialogs.shown.empty());
    ExpectClosedWithoutAsking();
}

// Asked to end by what no event loop has seen yet (a signal during a long
// step of the start): the next box is not shown and no modal window waits.
TEST_F(Ending, AnEndAskedBeforeTheLoopSawItShowsNoBoxAndNoModalWindow)
{
    bool asked = false;
    App().SetEndAsked([&] { return asked; });
    dialogs.endAtBox = false;
    auto &work = Instance<frmWork>();
    work.cmdPayee.Click = [&] {
        asked = true;
        gLog.push_back("answer " + std::to_string(MsgBox("Go on?", vbYesNo, "Work")));
        Instance<frmPayee>().Show(vbModal);
        gLog.push_back("after payee");
    };
    App().Click(work.cmdPayee);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(gLog.at(0), "answer " + std::to_string(vbNo));
    EXPECT_EQ(gLog.at(1), "after payee");
    ExpectClosedWithoutAsking();
}

// The desktop's close of the main window, twice while a window holds the exit,
// and a log-out's close of that window: the window is asked once and stays.
TEST_F(Ending, TheExitAsksAWindowOnceHoweverOftenItOrTheMainWindowIsClosed)
{
    auto &main = Instance<frmMain>();
    auto &work = Instance<frmWork>();
    dialogs.endAtBox = false;
    EXPECT_TRUE(App().CloseBox(main));
    EXPECT_TRUE(App().CloseBox(main));
    EXPECT_TRUE(App().CloseBox(work));
    EXPECT_TRUE(work.IsLoaded());
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "work asked"), 1);
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(App().ExitWaiting());
    // Then the end signal: nothing more is asked.
    App().EndWithoutAsking();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "work asked"), 1);
    EXPECT_FALSE(main.IsLoaded());
}

} // namespace
