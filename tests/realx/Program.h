#pragma once
// What the tests on a real X server do alike with the program they drive: the
// five programs, the program started and closed as a test leaves it, dialogs
// answered unattended, and a modal form acted on from inside the event loop it runs.
#include "XInput.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"

#include "db/Connection.h"
#include "forms/Forms.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace realx {

// The five programs, named for the cases run over each.
struct Program {
    Edition edition;
    const char *name;
};
constexpr Program kPrograms[] = {
    {Edition::County, "County"},
    {Edition::CountyInterim1, "CountyInterim1"},
    {Edition::School, "School"},
    {Edition::SchoolInterim1, "SchoolInterim1"},
    {Edition::SchoolInterim2, "SchoolInterim2"},
};
inline void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }
inline std::string ProgramName(const ::testing::TestParamInfo<Program> &info) { return info.param.name; }

// Every printer of the database on the recording printer the tests install.
inline void UseRecordedPrinter(fixtures::TempDatabase &db)
{
    db::Connection c = db.open();
    c.Execute("Update tbl_Printers set DeviceName = 'LASER-1'");
    c.Close();
}

// A fresh start for the edition's program, on a database of its own.
inline std::unique_ptr<fixtures::TempDatabase> FreshProgram(Edition e, long bills = 20)
{
    forms::App().Reset();
    core::ResetGlobalState();
    core::SetProgramEdition(e);
    return std::make_unique<fixtures::TempDatabase>(e, bills);
}

// The main window loaded in a new view, standing active and settled.
inline frmZivIduvezudu &StartProgram(std::optional<forms::qt::View> &view)
{
    view.emplace();
    frmZivIduvezudu &main = forms::Instance<frmZivIduvezudu>();
    main.Load();
    EXPECT_TRUE(main.IsLoaded());
    QMainWindow *w = view->MainWindow();
    EXPECT_TRUE(WaitUntil([w] { return w->isVisible() && w->isActiveWindow(); }));
    Settle(300);
    return main;
}

// Message boxes take their safe answer (or Yes, to go on); a modal form is
// shown by the view, handed to `onModal` once it stands, and closed.
class Unattended : public forms::DialogService {
public:
    std::function<void(forms::Form &)> onModal;
    bool yes = false;
    int MsgBox(const std::string &, int style, const std::string &) override
    {
        const std::vector<int> answers = forms::AnswersOf(style);
        static const std::vector<int> kGoOn{forms::vbYes}, kSafe{forms::vbNo, forms::vbCancel, forms::vbIgnore};
        for (int safe : yes ? kGoOn : kSafe)
            for (int a : answers)
                if (a == safe)
                    return a;
        return answers.front();
    }
    void ShowModal(forms::Form &form) override
    {
        QTimer::singleShot(200, [this, &form] {
            if (onModal && form.IsLoaded())
                onModal(form);
            if (form.IsLoaded())
                form.Unload();
        });
        forms::qt::View::Current()->ShowModal(form);
    }
};

// The main window unloaded without the backup offer (the database is closed
// first), its view gone, and the forms cleared for the next test.
inline void CloseProgram(std::optional<forms::qt::View> &view)
{
    if (view) {
        if (forms::Instance<frmZivIduvezudu>().IsLoaded()) {
            core::gcnWritable.Close(); // no backup offer
            forms::Instance<frmZivIduvezudu>().Unload();
        }
        view.reset();
    }
    core::gcnWritable.Close();
    forms::App().Reset();
}

// Closed with the view's own dialogs again: the unattended ones a test set
// may be gone by then.
inline void CloseProgramWithItsDialogs(std::optional<forms::qt::View> &view)
{
    if (view)
        forms::App().SetDialogService(&*view);
    CloseProgram(view);
}

// A control a user can type into: enabled, visible and unlocked, in frames that are too.
inline bool Typeable(const forms::Control &c)
{
    const auto *box = dynamic_cast<const forms::TextBox *>(&c);
    if (!c.Enabled() || !c.Visible() || (box && box->Locked()))
        return false;
    for (const forms::Frame *f = c.Container(); f; f = f->Container())
        if (!f->Enabled() || !f->Visible())
            return false;
    return true;
}

// Each form a menu item of the main window leaves shown (the main and the
// start-up forms aside), handed to `visit`; all else closed before the next item.
inline void ForEachFormTheMenusShow(frmZivIduvezudu &main, const std::function<void(forms::Form *)> &visit)
{
    for (forms::MenuItem *item : fixtures::MenuLeaves(main)) {
        forms::App().MenuClick(*item);
        for (forms::Form *f : forms::App().LoadedForms())
            if (f != &main && f->Name() != "frmZendral" && f->VisibleFlag())
                visit(f);
        forms::App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
    }
}

// The faults found, one a line, for a failure's message.
inline std::string Listed(const std::map<std::string, std::string> &faults)
{
    std::string listed;
    for (const auto &[where, what] : faults)
        listed += "  " + where + ": " + what + "\n";
    return listed;
}

// A test of one of the programs on the X server, its printers recorded.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests need a real X server";
        printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    }
    void TearDown() override
    {
        CloseProgramWithItsDialogs(view_);
        core::SetProgramEdition(Edition::County);
    }
    frmZivIduvezudu &Start() { return StartProgram(view_); }
    forms::MenuItem *Item(const char *name)
    {
        for (forms::MenuItem *i : fixtures::MenuLeaves(forms::Instance<frmZivIduvezudu>()))
            if (i->Name() == name)
                return i;
        return nullptr;
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
    std::optional<forms::qt::View> view_;
    XInput x;
};

// Once the form stands active and its input has settled, `act` runs, once;
// for a modal form that is inside its own loop. Made before what opens the form.
class WhenActive {
public:
    WhenActive(const forms::Form &form, std::function<void()> act) : form_(form), act_(std::move(act))
    {
        watch_.setInterval(50);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (!form_.IsLoaded() || forms::App().ActiveForm() != &form_)
                return;
            watch_.stop();
            Settle(300);
            act_();
        });
        watch_.start();
    }
    WhenActive(const WhenActive &) = delete;
    WhenActive &operator=(const WhenActive &) = delete;

private:
    const forms::Form &form_;
    std::function<void()> act_;
    QTimer watch_;
};

} // namespace realx
