// Long runs: a form is drawn at a human rate however often a run asks, and while
// a run lasts only its cancel button takes input, which asks the run to stop.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace forms;
using forms::testing::FormTest;
using std::chrono::hours;
using std::chrono::milliseconds;

class frmRun : public Form {
public:
    TextBox txtRecnum{this, "txtRecnum"};
    TextBox txtDate{this, "txtDate"};
    CommandButton cmdOK{this, "cmdOK"};
    CommandButton cmdCancel{this, "cmdCancel"};
    int oks = 0, cancels = 0, dateChecks = 0;

    frmRun() : Form("frmRun")
    {
        cmdOK.SetCaption("&OK");
        cmdOK.SetDefault(true);
        cmdCancel.SetCaption("&Cancel");
        cmdCancel.SetCancel(true);
        cmdOK.Click = [this] { ++oks; };
        cmdCancel.Click = [this] { ++cancels; };
        txtDate.LostFocus = [this] { ++dateChecks; };
    }
};

class LongRunTest : public FormTest {
protected:
    frmRun &f = Instance<frmRun>();
    int repaints = 0;
    LongRunTest()
    {
        f.Show();
        App().RepaintRequested.Connect([this](Form &) { ++repaints; });
    }
};

TEST_F(LongRunTest, RequestsInsideTheIntervalAreDrawnWithTheNextDueOne)
{
    App().SetPaintInterval(hours(1));
    // A notice shown between two repaints is drawn as asked; then rows wait.
    f.Refresh();
    f.txtRecnum.SetVisible(true);
    f.Refresh();
    EXPECT_EQ(repaints, Application::kPaintsAtOnce);
    for (int row = 0; row < 10000; ++row) {
        f.txtRecnum.SetText(std::to_string(row));
        f.txtRecnum.Refresh();
    }
    EXPECT_EQ(repaints, Application::kPaintsAtOnce);
    App().SetPaintInterval(milliseconds(0));
    f.Refresh();
    f.txtRecnum.Refresh();
    EXPECT_EQ(repaints, Application::kPaintsAtOnce + 2);
}

TEST_F(LongRunTest, OnlyTheCancelButtonTakesInputAndItStopsTheRunWithoutItsClick)
{
    App().SetPaintInterval(milliseconds(0));
    driver.Type(f.txtDate, "1");
    int looks = 0;
    std::function<void()> input;
    App().SetDoEventsHandler([&] {
        ++looks;
        if (input)
            input();
    });
    {
        LongRun run(f, f.cmdCancel);
        // What a person might do meanwhile: type, press OK or Enter, Tab, close.
        input = [&] {
            App().Click(f.cmdOK);
            App().KeyPress(vbKeyReturn);
            App().KeyPress('2');
            App().AccessKey('o');
            App().Tab(false);
            App().FocusRequest(f.cmdOK);
        };
        EXPECT_FALSE(run.Cancelled());
        EXPECT_EQ(looks, 1);
        EXPECT_GE(repaints, 1);
        EXPECT_EQ(f.oks, 0);
        EXPECT_EQ(f.txtDate.Text(), "1");
        EXPECT_TRUE(f.IsLoaded());
        // The cancel press moves no focus: the date box's check does not run.
        input = [&] { driver.Click(f.cmdCancel); };
        EXPECT_TRUE(run.Cancelled());
        EXPECT_EQ(f.cancels, 0);
        EXPECT_EQ(f.dateChecks, 0);
        EXPECT_EQ(App().Focused(), &f.txtDate);
        input = nullptr;
    }
    // Once the run ends the form takes input again.
    driver.Click(f.cmdOK);
    EXPECT_EQ(f.oks, 1);
}

TEST_F(LongRunTest, EscTheCancelAccessKeyAndTheCloseBoxStopTheRunToo)
{
    App().SetPaintInterval(milliseconds(0));
    for (auto press : {+[] { App().KeyPress(vbKeyEscape); }, +[] { App().AccessKey('c'); },
                       +[] { App().CloseBox(Instance<frmRun>()); }}) {
        LongRun run(f, f.cmdCancel);
        App().SetDoEventsHandler(press);
        EXPECT_TRUE(run.Cancelled());
        EXPECT_EQ(f.cancels, 0);
        EXPECT_TRUE(f.IsLoaded());
    }
}

TEST_F(LongRunTest, AFormWithoutACancelButtonIsStoppedByItsCloseBoxAlone)
{
    App().SetPaintInterval(milliseconds(0));
    LongRun run(f, nullptr);
    App().SetDoEventsHandler([this] {
        App().KeyPress(vbKeyEscape);
        App().Click(f.cmdCancel);
    });
    EXPECT_FALSE(run.Cancelled());
    EXPECT_EQ(f.cancels, 0);
    App().SetDoEventsHandler([this] { App().CloseBox(f); });
    EXPECT_TRUE(run.Cancelled());
    EXPECT_TRUE(f.IsLoaded());
}

// Input is let in once an interval, on the run's own clock: rows that ask for
// their boxes to be drawn before each look (spending the interval's drawings)
// still let the cancel in at the interval's first look, and the form is drawn then.
TEST_F(LongRunTest, InputIsLookedAtOnceAnIntervalHoweverTheRowsAskForDrawing)
{
    App().SetPaintInterval(hours(1));
    int looks = 0;
    App().SetDoEventsHandler([&] { ++looks; });
    for (bool rowsRefresh : {false, true}) {
        SCOPED_TRACE(rowsRefresh ? "rows ask for drawing first" : "rows only look");
        looks = repaints = 0;
        App().SetPaintInterval(milliseconds(0)); // a fresh interval for each case
        f.Refresh();
        App().SetPaintInterval(hours(1));
        repaints = 0;
        LongRun run(f, f.cmdCancel);
        for (int row = 0; row < 10000; ++row) {
            if (rowsRefresh)
                for (int box = 0; box < 3; ++box)
                    f.txtRecnum.Refresh();
            EXPECT_FALSE(run.Cancelled());
        }
        EXPECT_EQ(looks, 1);
        EXPECT_GE(repaints, 1) << "the form is not drawn at the look";
    }
}

} // namespace
