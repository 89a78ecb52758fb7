// The long runs in a real window: a running job's Cancel taken by its access
// key (Alt+C) as by the mouse and Esc, the key pressed on the X server while
// the job runs; and a progress form drawn whole on the screen while it runs,
// its captions beside the boxes that move.
//
// Every job runs as a LongRun, and while one runs the view hands every
// Alt+letter to the run: what the backup and the returns proof show here holds
// for the restore, the reports, the distribution, its file and the mortgage
// update alike, whose Cancel, Esc and close box are tested through the model.
#include "Program.h"
#include "XInput.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/EditionSettings.h"
#include "core/ProgramEdition.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"
#include "distribution/frmBackupData.h"
#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "forms/Forms.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

using core::EditionSettingsFor;
using core::ResetGlobalState;
using core::SetProgramEdition;
using distribution::frmBackupData;

using namespace forms;
using realx::WaitUntil;

namespace {

// How many pixels of what the screen shows differ from its first pixel, the
// back of a caption: a drawn caption has its letters.
int Ink(const QImage &image)
{
    if (image.isNull())
        return 0;
    const QColor back = image.pixelColor(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::max({std::abs(p.red() - back.red()), std::abs(p.green() - back.green()),
                          std::abs(p.blue() - back.blue())}) >= 64)
                ++ink;
        }
    return ink;
}

class Runs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests need a real X server";
        App().Reset();
        ResetGlobalState();
        SetProgramEdition(Edition::County);
        printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    }
    void TearDown() override { realx::CloseProgram(view_); }

    frmZivIduvezudu &Start(long bills, Edition e = Edition::County)
    {
        db_ = std::make_unique<fixtures::TempDatabase>(e, bills);
        realx::UseRecordedPrinter(*db_);
        return realx::StartProgram(view_);
    }
    void Menu(const char *name)
    {
        for (MenuItem *i : fixtures::MenuLeaves(Instance<frmZivIduvezudu>()))
            if (i->Name() == name) {
                App().MenuClick(*i);
                return;
            }
        ADD_FAILURE() << "no menu item " << name;
    }
    // While the job runs, once: `act` from inside the run, then the events of
    // what it did handled (as the run lets them in a few times a second).
    void WhileRunning(std::function<void()> act)
    {
        App().SetDoEventsHandler([this, act, done = false]() mutable {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (done || !App().CurrentRun())
                return;
            done = true;
            act();
            realx::Settle(500);
        });
    }
    // What the screen shows where the widget stands.
    static QImage OnScreen(QWidget *w)
    {
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    }

    // The form the menu item opens, its run started by `start` and cancelled
    // by Esc: its captions and the boxes the run fills are on the screen while
    // it runs.
    template <class F>
    void DrawnWholeWhileRunning(const char *menu, CommandButton F::*start)
    {
        Menu(menu);
        auto &form = Instance<F>();
        ASSERT_TRUE(WaitUntil([&] { return form.IsLoaded() && App().ActiveForm() == &form; }));
        realx::Settle();
        std::map<std::string, int> ink;
        WhileRunning([&] {
            for (Control *c : std::initializer_list<Control *>{&form.lblControl, &form.lblMap, &form.lblName,
                                                               &form.txtControl, &form.txtMap, &form.txtName})
                ink[c->Name()] = Ink(OnScreen(view_->WidgetOf(*c)));
            x.Keys({"Escape"});
        });
        x.ClickCentre(view_->WidgetOf(form.*start));
        EXPECT_TRUE(WaitUntil([&] { return !form.IsLoaded(); })) << "the run was not cancelled";
        EXPECT_EQ(x.Messages(), std::vector<std::string>{});
        ASSERT_EQ(ink.size(), 6u) << "the run was never seen";
        for (const auto &[name, pixels] : ink)
            EXPECT_GT(pixels, 10) << name << " is not drawn while the run goes on";
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
    std::optional<qt::View> view_;
    realx::XInput x;
};

TEST_F(Runs, ARunningBackupStopsOnAltC)
{
    Start(20);
    Menu("mnuUtilitiesBackup");
    auto &form = Instance<frmBackupData>();
    ASSERT_TRUE(WaitUntil([&] { return form.IsLoaded() && App().ActiveForm() == &form; }));
    realx::Settle();
    const std::filesystem::path backup =
        std::filesystem::path(form.txtFileLocation.Text()) / form.txtFileName.Text();
    std::filesystem::remove(backup);
    WhileRunning([this] { x.Keys({"alt+c"}); });
    x.Keys({"alt+b"});
    EXPECT_TRUE(WaitUntil([&] { return !x.Messages().empty(); }));
    EXPECT_EQ(x.Messages(), std::vector<std::string>{"The backup was cancelled; no backup was made."});
    EXPECT_FALSE(std::filesystem::exists(backup));
}

// Over every form of the five programs, the button a run of the form stops
// by (its cancel button, which Esc presses) while a run of that form lasts:
// Alt and its access key stop the run, as Esc does. A form whose run has no
// such button (the mortgage update, the distribution file) is stopped by its
// close box alone and has none to try.
TEST_F(Runs, EveryRunsCancelButtonTakesItsAccessKeyAndEsc)
{
    static const Edition kPrograms[] = {Edition::County, Edition::CountyInterim1, Edition::School,
                                        Edition::SchoolInterim1, Edition::SchoolInterim2};
    std::map<std::string, std::string> faults;
    int tried = 0;
    for (Edition e : kPrograms) {
        realx::CloseProgram(view_);
        App().Reset();
        ResetGlobalState();
        SetProgramEdition(e);
        frmZivIduvezudu &main = Start(20, e);
        for (MenuItem *item : fixtures::MenuLeaves(main)) {
            App().MenuClick(*item);
            for (Form *f : App().LoadedForms()) {
                if (f == &main || f->Name() == "frmZendral" || !f->VisibleFlag())
                    continue;
                if (!WaitUntil([&] { return App().ActiveForm() == f; }, 3000))
                    continue;
                for (Control *c : f->Controls()) {
                    auto *b = dynamic_cast<CommandButton *>(c);
                    if (!b || !b->CancelFlag() || !b->IsUsable() || !f->IsLoaded())
                        continue;
                    realx::Settle(60);
                    const std::string where = std::string(EditionSettingsFor(e).DeliverableName) + " " + f->Name() +
                                              "." + b->Name();
                    for (bool esc : {false, true}) {
                        if (!esc && b->AccessKey() == 0)
                            continue;
                        ++tried;
                        LongRun run(*f, *b);
                        x.Keys({esc ? QStringLiteral("Escape")
                                    : QStringLiteral("alt+") + QChar::fromLatin1(char(std::tolower(b->AccessKey())))});
                        if (!run.Cancelled())
                            faults[where] = esc ? "Esc did not stop the run" : "its access key did not stop the run";
                    }
                }
            }
            App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
        }
    }
    EXPECT_TRUE(faults.empty()) << realx::Listed(faults);
    EXPECT_GT(tried, 20);
}

// The returns proof: its captions on the screen beside the boxes the run
// fills, while it runs (its Cancel, which has no access key, by Esc).
TEST_F(Runs, TheReturnsProofIsDrawnWholeWhileItRuns)
{
    Start(4000);
    DrawnWholeWhileRunning<frmPrintReturnsProof>("mnuReportsPrintReturnsProof", &frmPrintReturnsProof::cmdOK);
}

// The tax returns, over the main and the interim #1 databases: the same.
TEST_F(Runs, TheTaxReturnsAreDrawnWholeWhileTheyRun)
{
    fixtures::TempDatabase interim(Edition::CountyInterim1, 20);
    Start(4000);
    DrawnWholeWhileRunning<frmPrintLeftForCollectionReport>("mnuReportsPrintLeftForCollectionReport",
                                                            &frmPrintLeftForCollectionReport::cmdPrint);
}

} // namespace
