// The county program as a process of its own on the X server, ended by the
// signals a log-out, a shut-down or a terminal sends (SIGTERM, SIGHUP, SIGINT)
// at every kind of moment it waits at: each ends it within the 5 seconds a
// desktop gives, asking nothing, with its status saying which signal ended it
// and its file whole (the database's integrity check passes, no journal is
// left, and what was under way is all in or all out). And by SIGKILL (the
// desktop's wait run out, a power cut), after which the next start says so and
// the rest of a refund can still be given out.
//
// The kinds of waits, from the code: a message box with one answer (the
// start's notices), one with two answers and no Cancel (the exit's backup
// offer), a modal window (the refund window, the backup window), a long step
// that does not return to the event loop (the text conversion at the start),
// and the main window idle. Left out, with the reason:
//   a box with a Cancel (Distribute Refunds' question): the same box and loop
//   as the one-answer box, closed by the same call; only reached through the
//   distribution menus with refunds to distribute;
//   the file picker of the mortgage update: the same modal loop as the refund
//   and backup windows; its close is the model's (tests of the form model);
//   a long run of a form (Verify Data, a report, the backup's copy): it asks its
//   stop at every row, which the end answers (tests of the form model); its
//   window is a child of the main window, which the X server does not show as
//   a window of its own, so a test outside cannot see when the run is under way.
#include "Payee.h"
#include "Program.h"
#include "XInput.h"

#include "DatabaseFileCheck.h"
#include "ledger/Refunds.h"
#include "payments/frmRefund.h"
#include "Receipts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace forms;
using realx::WaitUntil;

namespace {

// The X window whose name matches `name` (a regular expression), or empty when none is up.
QString WindowNamed(const QString &name)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", name});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
}

bool Xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

// The close a window manager sends for a window's close box or a log-out.
void SendClose(const QString &window)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(window.toULong());
    ev.type = atom("WM_PROTOCOLS");
    ev.data.data32[0] = atom("WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

const char *const kMainWindow = "Valcrest County Tax Collector +Version";
constexpr const char *kRecNum = "201905150007";
// A name as an older program stored it, in Windows-1252 ("MUÑOZ").
const char *const kOldName = "cast(X'4D55D14F5A' as text)";

class SignalledProgram : public realx::ProgramTest {
public:
    void TearDown() override
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished(5000);
        }
        realx::ProgramTest::TearDown();
    }
    void Start(const QStringList &args = {})
    {
        child_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child_.start(QCoreApplication::applicationDirPath() + "/../bin/quarvel-county", args);
        ASSERT_TRUE(child_.waitForStarted(10000));
    }
    // Whether a window of the child matching `name` came up.
    bool Shows(const char *name, int ms = 30000)
    {
        return WaitUntil([&] { return !WindowNamed(QString::fromUtf8(name)).isEmpty(); }, ms);
    }
    void Answer(const char *name)
    {
        const QString box = WindowNamed(QString::fromUtf8(name));
        Xdotool({"windowfocus", "--sync", box});
        Xdotool({"key", "--clearmodifiers", "Return"});
    }
    // The child ended by `signal` within the desktop's 5 seconds, as the status
    // a shell shows for that signal.
    void ExpectEndedBy(int signal)
    {
        ASSERT_TRUE(child_.waitForFinished(5000)) << "still running 5 s after the signal";
        EXPECT_EQ(child_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child_.exitCode(), 128 + signal);
    }
    void ExpectFileWhole()
    {
        EXPECT_FALSE(std::filesystem::exists(db_->path() + "-journal")) << "a journal was left";
        EXPECT_EQ(fixtures::FirstValue(db_->path(), "PRAGMA integrity_check"), "ok");
    }
    // Files beside the database that a conversion's copy would be.
    std::vector<std::string> ConversionCopies()
    {
        std::vector<std::string> found;
        for (const auto &e : std::filesystem::directory_iterator(db_->folder()))
            if (e.path().filename().string().find("text conversion") != std::string::npos)
                found.push_back(e.path().filename().string());
        return found;
    }

    // A receipt saved with a refund of $50.00, $20.00 of it given to a payee:
    // what a program ended in the middle of Apply Refunds leaves.
    void LeaveARefundOwing()
    {
        db::Connection c = db_->open();
        db::Recordset bill = c.Execute("Select BillNo, Control from TCMaster order by BillNo");
        fixtures::Receipt r;
        r.recNum = kRecNum;
        r.billNo = bill["BillNo"].text();
        r.control = bill["Control"].text();
        r.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
        bill.Close();
        fixtures::AddReceipt(c, Edition::County, r);
        c.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Addr1, City, State, ZipCode, "
                  "Desc1, Refund, DisbNum) values (?, ?, 0, ?, 1, 'FIRST BANK', '1 MAIN ST', 'VALCREST', 'PA', "
                  "'17401', 'OVERPAID', 20, 0)",
                  {r.control, r.billNo, kRecNum});
        c.Close();
        rowsLeft_ = RefundRows();
    }
    vb::Currency Owed()
    {
        db::Connection c = db_->open();
        const vb::Currency left = ledger::RefundOfReceipt(kRecNum, c)->Left();
        c.Close();
        return left;
    }
    std::string RefundRows()
    {
        return fixtures::FirstValue(db_->path(), std::string("Select group_concat(RecNumID || ':' || Refund) from "
                                                             "TCRefund where RecNum = '") +
                                                     kRecNum + "'");
    }

    bool AtTheRefundWindow()
    {
        if (!Shows("^Apply Refund$"))
            return false;
        Answer("^Apply Refund$");
        return Shows("^Apply Refunds$");
    }
    bool AtTheBackupOffer()
    {
        if (!Shows(kMainWindow))
            return false;
        SendClose(WindowNamed(kMainWindow));
        return Shows("^Backup Data$");
    }
    // A refund left owing is after the end as it was, whole.
    void ExpectTheRefundAsItWas()
    {
        EXPECT_EQ(Owed(), vb::Currency::fromCents(3000));
        EXPECT_EQ(RefundRows(), rowsLeft_);
    }
    // The first `bills` owners' names as an older program stored them.
    void StoreOldNames(long bills)
    {
        fixtures::Native(db_->path(), std::string("Update TCMaster set Name = ") + kOldName + ", Addr1 = " + kOldName +
                                          ", Addr2 = " + kOldName + ", City = " + kOldName +
                                          " where rowid <= " + std::to_string(bills));
    }
    // Whether the first owner's name is still stored in the older program's letters.
    bool FirstNameInOldLetters()
    {
        return fixtures::FirstValue(db_->path(), "Select hex(Name) from TCMaster where rowid = 1") == "4D55D14F5A";
    }
    void ExpectNoBackupMade()
    {
        for (const auto &e : std::filesystem::directory_iterator(db_->folder()))
            EXPECT_NE(e.path().extension(), ".bkp") << e.path();
    }

    QProcess child_;
    std::string rowsLeft_; // the refund's rows as the ended program left them
};

// One moment the program waits at: the file it starts on, how the test brings
// the program there, and what must hold of the file once the signal ended it.
struct Moment {
    const char *name;
    std::function<void(SignalledProgram &)> prepare;
    std::function<bool(SignalledProgram &)> reach;
    std::function<void(SignalledProgram &)> check;
};

const Moment kMoments[] = {
    {"TheMainWindowIdle", {}, [](SignalledProgram &c) { return c.Shows(kMainWindow); }, {}},
    {"TheStartsNoticeOfARefundLeftOwing", [](SignalledProgram &c) { c.LeaveARefundOwing(); },
     [](SignalledProgram &c) { return c.Shows("^Apply Refund$"); }, [](SignalledProgram &c) { c.ExpectTheRefundAsItWas(); }},
    {"TheRefundWindow", [](SignalledProgram &c) { c.LeaveARefundOwing(); }, [](SignalledProgram &c) { return c.AtTheRefundWindow(); },
     [](SignalledProgram &c) { c.ExpectTheRefundAsItWas(); }},
    // The conversion was committed before its notice is shown.
    {"TheStartsNoticeOfTheTextConversion", [](SignalledProgram &c) { c.StoreOldNames(5); },
     [](SignalledProgram &c) { return c.Shows("^Tax Collector System$"); },
     [](SignalledProgram &c) {
         EXPECT_FALSE(c.FirstNameInOldLetters());
         EXPECT_EQ(c.ConversionCopies().size(), 1u);
     }},
    {"TheExitsBackupOffer", {}, [](SignalledProgram &c) { return c.AtTheBackupOffer(); }, {}},
    {"TheBackupWindow", {},
     [](SignalledProgram &c) {
         if (!c.AtTheBackupOffer())
             return false;
         c.Answer("^Backup Data$"); // Yes, its default
         return c.Shows("^BACKUP Tax Collector Data$");
     },
     [](SignalledProgram &c) { c.ExpectNoBackupMade(); }},
};

struct EndSignal {
    int number;
    const char *name;
};
const EndSignal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

class EndSignals : public SignalledProgram, public ::testing::WithParamInterface<std::tuple<int, EndSignal>> {};

TEST_P(EndSignals, EndWithinFiveSecondsAskingNothingTheFileWhole)
{
    const Moment &moment = kMoments[std::get<0>(GetParam())];
    const EndSignal signal = std::get<1>(GetParam());
    db_ = realx::FreshProgram(Edition::County, 5);
    realx::UseRecordedPrinter(*db_);
    if (moment.prepare)
        moment.prepare(*this);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(moment.reach(*this)) << "the program did not come to " << moment.name;
    ASSERT_EQ(::kill(pid_t(child_.processId()), signal.number), 0);
    ExpectEndedBy(signal.number);
    ExpectFileWhole();
    if (moment.check)
        moment.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Moments, EndSignals,
                         ::testing::Combine(::testing::Range(0, int(std::size(kMoments))),
                                            ::testing::ValuesIn(kSignals)),
                         [](const ::testing::TestParamInfo<std::tuple<int, EndSignal>> &info) {
                             return std::string(kMoments[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A signal while the start rewrites the texts of a large file, a long step that
// does not come back to the event loop: the rewrite stops and is rolled back
// whole, its copy of the file removed, and the program ends as quickly.
TEST_F(SignalledProgram, ASIGTERMDuringTheTextConversionRollsItBackWhole)
{
    db_ = realx::FreshProgram(Edition::County, 100000);
    StoreOldNames(100000);
    ASSERT_NO_FATAL_FAILURE(Start());
    // The copy of the file as it was is made first; the rewrite follows it.
    ASSERT_TRUE(WaitUntil([&] { return !ConversionCopies().empty(); }, 30000)) << "no conversion began";
    realx::Settle(300);
    ASSERT_TRUE(WindowNamed("^Tax Collector System$").isEmpty()) << "the conversion ended before the signal";
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGTERM), 0);
    ExpectEndedBy(SIGTERM);
    ExpectFileWhole();
    EXPECT_TRUE(FirstNameInOldLetters()) << "part of the rewrite was kept";
    EXPECT_EQ(fixtures::FirstValue(db_->path(), "Select count(*) from TCMaster where hex(City) = '4D55D14F5A'"),
              "100000");
    EXPECT_TRUE(ConversionCopies().empty());
}

// Two signals one after the other: the second does not wait for the first's
// end. Whichever ended it, the file is whole.
TEST_F(SignalledProgram, ASecondSignalEndsTheProgramAtOnce)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AtTheBackupOffer());
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGTERM), 0);
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGHUP), 0);
    ASSERT_TRUE(child_.waitForFinished(5000)) << "still running 5 s after the signals";
    EXPECT_TRUE(child_.exitCode() == 128 + SIGTERM || child_.exitCode() == 128 + SIGHUP) << child_.exitCode();
    ExpectFileWhole();
}

// The README's look without a display to answer on: a start that shows a box
// and a modal window (a refund left owing) is photographed and ends by itself,
// saying what it did not wait for.
TEST_F(SignalledProgram, TheScreenshotOfAStartThatShowsABoxWaitsForNoAnswer)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    LeaveARefundOwing();
    const std::string shot = db_->folder() + "/look.png";
    child_.setProcessChannelMode(QProcess::SeparateChannels);
    child_.start(QCoreApplication::applicationDirPath() + "/../bin/quarvel-county",
                 {"--screenshot", QString::fromStdString(shot)});
    ASSERT_TRUE(child_.waitForStarted(10000));
    ASSERT_TRUE(child_.waitForFinished(30000)) << "the screenshot's run waited";
    const std::string said = child_.readAllStandardOutput().toStdString();
    EXPECT_EQ(child_.exitCode(), 0) << said;
    EXPECT_TRUE(std::filesystem::exists(shot)) << said;
    EXPECT_NE(said.find("message box not waited for: Apply Refund"), std::string::npos) << said;
    EXPECT_NE(said.find("window not waited for: Apply Refunds"), std::string::npos) << said;
    ExpectFileWhole();
    ExpectTheRefundAsItWas();
}

// After SIGKILL (the desktop's wait run out, a power cut) the next start says
// so and reopens the refund, where a payee takes the rest.
TEST_F(SignalledProgram, AfterSIGKILLTheNextStartSaysSoAndTheRestCanStillBeGivenOut)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    realx::UseRecordedPrinter(*db_);
    LeaveARefundOwing();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AtTheRefundWindow()) << "the program did not reopen the refund";
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGKILL), 0);
    ASSERT_TRUE(child_.waitForFinished(10000));
    EXPECT_EQ(Owed(), vb::Currency::fromCents(3000));
    // The next start, in this process.
    realx::Unattended dialogs;
    dialogs.onModal = [&](Form &f) {
        auto &refund = static_cast<frmRefund &>(f);
        refund.txtRefund.SetText(vb::Replace(refund.txtRefundLeft.Text(), "$", ""));
        realx::SetThePayee(refund);
        App().Click(refund.cmdApplyRefund);
    };
    view_.emplace();
    App().SetDialogService(&dialogs);
    frmZivIduvezudu &main = Instance<frmZivIduvezudu>();
    main.Load();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(Owed().isZero()) << "the rest was not given out at the next start";
}

} // namespace


namespace {

// A log-out over the refund window of an owner whose address lacks a city: the
// exit asks the window, which says so and stays. The box and then the window
// taken off the screen from outside (unmapped, as a window manager does when it
// closes a client's windows) come back while the program waits on them; a
// second log-out, closing the main window and the refund window again, asks the
// window nothing more; and the end signal that follows
// ends the program with the refund as it was.
TEST_F(SignalledProgram, AWindowTheProgramWaitsOnIsNeverOffTheScreenAndTheExitAsksItOnce)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    realx::UseRecordedPrinter(*db_);
    LeaveARefundOwing();
    fixtures::Native(db_->path(), "Update TCMaster set City = Null");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AtTheRefundWindow());
    const QString main = WindowNamed(kMainWindow), refund = WindowNamed("^Apply Refunds$");
    SendClose(main);
    ASSERT_TRUE(Shows("^Apply Refund$")) << "the exit did not ask the refund window";
    const QString box = WindowNamed("^Apply Refund$");
    ASSERT_TRUE(Xdotool({"windowunmap", box}));
    EXPECT_TRUE(Shows("^Apply Refund$", 5000)) << "the box the program waits on stayed off the screen";
    Answer("^Apply Refund$");
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("^Apply Refund$").isEmpty(); }, 5000));
    ASSERT_TRUE(Xdotool({"windowunmap", refund}));
    EXPECT_TRUE(Shows("^Apply Refunds$", 5000)) << "the refund window stayed off the screen";
    SendClose(main);
    SendClose(refund);
    realx::Settle(1500);
    EXPECT_TRUE(WindowNamed("^Apply Refund$").isEmpty()) << "the exit asked the refund window again";
    EXPECT_FALSE(WindowNamed("^Apply Refunds$").isEmpty());
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGTERM), 0);
    ExpectEndedBy(SIGTERM);
    ExpectFileWhole();
    ExpectTheRefundAsItWas();
}

} // namespace
