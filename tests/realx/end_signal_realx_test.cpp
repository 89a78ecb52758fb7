// The county program as a process of its own on the X server, ended by the
// signals a log-out, a shut-down or a terminal sends (SIGTERM, SIGHUP, SIGINT)
// at every kind of moment it waits at: each ends it within the 5 seconds a
// desktop gives, asking nothing, with its status saying which signal ended it
// and its file whole (the database's integrity check passes, no journal is
// left, and what was under way is all in or all out). And by SIGKILL (the
// desktop's wait run out, a power cut), after which the receipt's rows still
// make up its refund, the next start says nothing of it and the rest can still
// be given out.
//
// The kinds of waits, from the code: a message box with one answer (the
// start's notices: the text conversion's, the flags set right), one with two
// answers and no Cancel (the exit's backup offer), a modal window (the refund
// window, opened by Distribute Refunds for a rest it holds back; the backup
// window), a long step that does not return to the event loop (the text
// conversion at the start), and the main window idle. Left out, with the reason:
//   a box with a Cancel (Distribute Refunds' question, "Do you want to
//   distribute this refund?"): the same box and loop as the one-answer box,
//   closed by the same call;
//   Distribute Refunds' own boxes on the way to the refund window (the rest
//   held back, with one answer; the payee offered, with two): the same boxes
//   and loop as the start's notice and the backup offer;
//   the file picker of the mortgage update: the same modal loop as the refund
//   and backup windows; its close is the model's (tests of the form model);
//   a long run of a form (Verify Data, a report, the backup's copy): it asks its
//   stop at every row, which the end answers (tests of the form model); its
//   window is a child of the main window, which the X server does not show as
//   a window of its own, so a test outside cannot see when the run is under way.
#include "Program.h"
#include "XInput.h"

#include "DatabaseFileCheck.h"
#include "distribution/frmDistributeRefunds.h"
#include "ledger/Refunds.h"
#include "payments/frmRefund.h"
#include "Receipts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>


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
void SendClose(const QString &window) { EXPECT_TRUE(realx::SendWindowClose(window.toULong())); }

const char *const kMainWindow = "Valcrest County Tax Collector +Version";
constexpr const char *kRecNum = "201905150007";
// A name as an older program stored it, in Windows-1252 ("MUÑOZ").
const char *const kOldName = "cast(X'4D55D14F5A' as text)";

// What a start said, the answers Unattended's.
class Recorded : public realx::Unattended {
public:
    std::vector<std::string> said;
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        said.push_back(prompt);
        return Unattended::MsgBox(prompt, style, title);
    }
};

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
    // The box up under `name` answered with its default, and the next one of
    // that name waited for: boxes of one title follow each other.
    bool AnswerAndShowsTheNext(const char *name)
    {
        const QString box = WindowNamed(QString::fromUtf8(name));
        if (box.isEmpty())
            return false;
        Answer(name);
        return WaitUntil(
            [&] {
                const QString now = WindowNamed(QString::fromUtf8(name));
                return !now.isEmpty() && now != box;
            },
            30000);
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

    // A receipt saved with a refund of $50.00 on the first bill.
    fixtures::Receipt SaveARefund(db::Connection &c)
    {
        db::Recordset bill = c.Execute("Select BillNo, Control from TCMaster order by BillNo");
        fixtures::Receipt r;
        r.recNum = kRecNum;
        r.billNo = bill["BillNo"].text();
        r.control = bill["Control"].text();
        r.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
        bill.Close();
        fixtures::AddReceipt(c, Edition::County, r);
        return r;
    }
    // The payment of a $50.00 refund saved with its whole refund as the rest,
    // for an owner whose address lacks a city: Distribute Refunds holds it back
    // and offers Apply Refunds for it.
    void RecordARestForAnOwnerWithoutACity()
    {
        fixtures::Native(db_->path(), "Update TCMaster set City = Null");
        db::Connection c = db_->open();
        const fixtures::Receipt r = SaveARefund(c);
        c.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, Addr2, City, "
                  "State, ZipCode, ZipCode2, Desc1, Refund, DisbNum) Select Control, BillNo, 0, ?, ?, Map, Name, "
                  "Addr1, Addr2, City, State, ZipCode, ZipCode2, ?, 50, 0 from TCMaster where BillNo = ?",
                  {kRecNum, ledger::kRestPayee, ledger::kRestReason, r.billNo});
        c.Close();
        rowsLeft_ = RefundRows();
    }
    // An earlier build's file: a receipt saved with a refund of $50.00, $20.00
    // of it given to a payee and $30.00 to none, as its Apply Refunds ended.
    void LeaveAnEarlierBuildsRefund()
    {
        db::Connection c = db_->open();
        const fixtures::Receipt r = SaveARefund(c);
        c.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Addr1, City, State, ZipCode, "
                  "Desc1, Refund, DisbNum) values (?, ?, 0, ?, 1, 'FIRST BANK', '1 MAIN ST', 'VALCREST', 'PA', "
                  "'17401', 'OVERPAID', 20, 0)",
                  {r.control, r.billNo, kRecNum});
        c.Close();
        rowsLeft_ = RefundRows();
    }
    ledger::SavedRefund Saved()
    {
        db::Connection c = db_->open();
        const std::optional<ledger::SavedRefund> saved = ledger::RefundOfReceipt(kRecNum, c);
        c.Close();
        EXPECT_TRUE(saved);
        return saved.value_or(ledger::SavedRefund{});
    }
    std::string RefundRows()
    {
        return fixtures::FirstValue(db_->path(), std::string("Select group_concat(RecNumID || ':' || Refund || ':' || "
                                                             "DisbNum) from TCRefund where RecNum = '") +
                                                     kRecNum + "'");
    }

    // Distribute Refunds opened from the main window's menu by keys, and its
    // button pressed: the rest held back for the owner is said, a payee for it
    // offered (Yes) and Apply Refunds opened on it.
    bool AtTheRefundWindow()
    {
        if (!Shows(kMainWindow))
            return false;
        Xdotool({"windowfocus", "--sync", WindowNamed(kMainWindow)});
        Xdotool({"key", "--delay", "100", "alt+d", "r"});
        // The form is a child of the main window, no X window of its own: its
        // button is the one before Cancel, the last in its tab order.
        realx::Settle(1500);
        Xdotool({"key", "--delay", "100", "shift+Tab", "shift+Tab", "space"});
        if (!Shows("^Distribute Refunds$") || !AnswerAndShowsTheNext("^Distribute Refunds$"))
            return false;
        Answer("^Distribute Refunds$"); // Yes, its default
        return Shows("^Apply Refunds$");
    }
    bool AtTheBackupOffer()
    {
        if (!Shows(kMainWindow))
            return false;
        SendClose(WindowNamed(kMainWindow));
        return Shows("^Backup Data$");
    }
    // The refund after the end as it was: its rows make up its Refund, the rest
    // with the owner, nothing distributed.
    void ExpectTheRestAsItWas()
    {
        const ledger::SavedRefund saved = Saved();
        EXPECT_TRUE(saved.Unrecorded().isZero());
        EXPECT_TRUE(saved.HasRest);
        EXPECT_EQ(saved.Rest, vb::Currency::fromCents(5000));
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
    // The first bill's paid flag as another program stored it, a small letter
    // (a tool that keeps no check of the file's).
    void StoreAFlagThatIsNoLetter()
    {
        fixtures::Native(db_->path(), "PRAGMA ignore_check_constraints = ON; Update TCMaster set PayFlag = 'P' || "
                                      "char(10) where rowid = 1");
    }
    std::string FirstPayFlag()
    {
        return fixtures::FirstValue(db_->path(), "Select PayFlag from TCMaster where rowid = 1");
    }
    void ExpectNoBackupMade()
    {
        for (const auto &e : std::filesystem::directory_iterator(db_->folder()))
            EXPECT_NE(e.path().extension(), ".bkp") << e.path();
    }

    QProcess child_;
    std::string rowsLeft_; // the refund's rows as the ended program left them
};

// A payee with a whole mailing address takes all that is left.
void GiveTheRestToAPayee(frmRefund &refund)
{
    refund.txtRefund.SetText(vb::Replace(refund.txtRefundLeft.Text(), "$", ""));
    refund.txtName.SetText("DOE JANE");
    refund.txtAddr1.SetText("12 ELM ST");
    refund.txtCity.SetText("VALCREST");
    refund.cboState.SetText("PA");
    refund.txtZipCode.SetText("17401");
    refund.txtDesc1.SetText("OVERPAID");
    App().Click(refund.cmdApplyRefund);
}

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
    // The start's notice of a flag that is no letter: the start wrote nothing of it.
    {"TheStartsNoticeOfAFlagThatIsNoLetter", [](SignalledProgram &c) { c.StoreAFlagThatIsNoLetter(); },
     [](SignalledProgram &c) { return c.Shows("^Tax Collector System$"); },
     [](SignalledProgram &c) { EXPECT_EQ(c.FirstPayFlag(), "P\n"); }},
    {"TheRefundWindow", [](SignalledProgram &c) { c.RecordARestForAnOwnerWithoutACity(); },
     [](SignalledProgram &c) { return c.AtTheRefundWindow(); }, [](SignalledProgram &c) { c.ExpectTheRestAsItWas(); }},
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
// (the text conversion's notice) is photographed and ends by itself, saying
// what it did not wait for. No start shows a modal window of its own; the
// unattended modal window is the form model's (tests of the start).
TEST_F(SignalledProgram, TheScreenshotOfAStartThatShowsABoxWaitsForNoAnswer)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    StoreOldNames(5);
    const std::string shot = db_->folder() + "/look.png";
    child_.setProcessChannelMode(QProcess::SeparateChannels);
    child_.start(QCoreApplication::applicationDirPath() + "/../bin/quarvel-county",
                 {"--screenshot", QString::fromStdString(shot)});
    ASSERT_TRUE(child_.waitForStarted(10000));
    ASSERT_TRUE(child_.waitForFinished(30000)) << "the screenshot's run waited";
    const std::string said = child_.readAllStandardOutput().toStdString();
    EXPECT_EQ(child_.exitCode(), 0) << said;
    EXPECT_TRUE(std::filesystem::exists(shot)) << said;
    EXPECT_NE(said.find("message box not waited for: Tax Collector System: "), std::string::npos) << said;
    ExpectFileWhole();
    EXPECT_FALSE(FirstNameInOldLetters());
}

// After SIGKILL (the desktop's wait run out, a power cut) at Apply Refunds on a
// rest held back for its owner: the receipt's rows still make up its refund,
// the rest with the owner; the next start says nothing of it, and the refund
// distribution offers it again, where a payee takes it.
TEST_F(SignalledProgram, AfterSIGKILLAtTheRefundWindowTheNextStartSaysNothingAndTheRestCanStillBeGivenOut)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    realx::UseRecordedPrinter(*db_);
    RecordARestForAnOwnerWithoutACity();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AtTheRefundWindow()) << "Distribute Refunds did not open the refund window";
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGKILL), 0);
    ASSERT_TRUE(child_.waitForFinished(10000));
    ExpectFileWhole();
    ExpectTheRestAsItWas();
    // The next start, in this process.
    Recorded dialogs;
    dialogs.onModal = [](Form &f) { GiveTheRestToAPayee(static_cast<frmRefund &>(f)); };
    view_.emplace();
    App().SetDialogService(&dialogs);
    frmZivIduvezudu &main = Instance<frmZivIduvezudu>();
    main.Load();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(dialogs.said.empty()) << dialogs.said.front();
    EXPECT_FALSE(Instance<frmRefund>().IsLoaded());
    dialogs.yes = true; // the payee offered for the rest
    forms::MenuItem *item = Item("mnuDistributionRefunds");
    ASSERT_TRUE(item);
    App().MenuClick(*item);
    auto &refunds = Instance<distribution::frmDistributeRefunds>();
    ASSERT_TRUE(refunds.IsLoaded());
    App().Click(refunds.cmDistributeRefunds);
    const ledger::SavedRefund saved = Saved();
    EXPECT_FALSE(saved.HasRest) << "the rest was not given out";
    EXPECT_TRUE(saved.Unrecorded().isZero());
    EXPECT_EQ(saved.LastPayee, 1);
    EXPECT_EQ(fixtures::FirstValue(db_->path(), std::string("Select Name from TCRefund where RecNum = '") + kRecNum +
                                                    "'"),
              "DOE JANE");
}

// An earlier build's file whose refund was ended with $30.00 given to no
// payee: the start infers no rest (it says nothing of the receipt and opens no
// Apply Refunds), and however it is ended (SIGTERM, a log-out; SIGKILL, a power
// cut) the receipt's rows stand as they were, the difference still only named,
// for the collector to give out in Distribute Refunds.
TEST_F(SignalledProgram, OnAnEarlierBuildsRefundTheStartInfersNoRestAndAnEndLeavesTheRowsAsTheyAre)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        db_ = realx::FreshProgram(Edition::County, 5);
        realx::UseRecordedPrinter(*db_);
        LeaveAnEarlierBuildsRefund();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Shows(kMainWindow));
        // Given time to say what a start would say of a refund.
        realx::Settle(3000);
        EXPECT_TRUE(WindowNamed("^Apply Refund$").isEmpty()) << "the start said something of the refund";
        EXPECT_TRUE(WindowNamed("^Apply Refunds$").isEmpty()) << "the start opened the refund";
        EXPECT_TRUE(WindowNamed("^Tax Collector System$").isEmpty()) << "the start said something";
        ASSERT_EQ(::kill(pid_t(child_.processId()), signal), 0);
        if (signal == SIGKILL)
            ASSERT_TRUE(child_.waitForFinished(10000));
        else
            ExpectEndedBy(signal);
        ExpectFileWhole();
        EXPECT_EQ(RefundRows(), rowsLeft_);
        EXPECT_EQ(Saved().Unrecorded(), vb::Currency::fromCents(3000)) << "something was given out that nobody chose";
        EXPECT_FALSE(Saved().HasRest) << "a rest was inferred";
    }
}

// A log-out over the refund window of an owner whose address lacks a city,
// opened by Distribute Refunds for the rest it holds back. The refund window
// and then the exit's box, taken off the screen from outside (unmapped, as a
// window manager does when it closes a client's windows), come back while the
// program waits on them. The exit asks the window once: it says where the
// rest stays and what the address lacks, and closes; the log-out's further
// closes of the main window and the refund window while the box is up ask
// nothing more; once Distribute Refunds has ended its walk (its last box), the
// exit goes on to its backup offer. The end signal that follows ends the
// program with the rest as it was.
TEST_F(SignalledProgram, AWindowTheProgramWaitsOnIsNeverOffTheScreenAndTheExitAsksItOnce)
{
    db_ = realx::FreshProgram(Edition::County, 5);
    realx::UseRecordedPrinter(*db_);
    RecordARestForAnOwnerWithoutACity();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AtTheRefundWindow());
    const QString main = WindowNamed(kMainWindow), refund = WindowNamed("^Apply Refunds$");
    ASSERT_TRUE(Xdotool({"windowunmap", refund}));
    EXPECT_TRUE(Shows("^Apply Refunds$", 5000)) << "the refund window stayed off the screen";
    SendClose(main);
    ASSERT_TRUE(Shows("^Apply Refund$")) << "the exit did not ask the refund window";
    const QString box = WindowNamed("^Apply Refund$");
    SendClose(main);
    SendClose(refund);
    ASSERT_TRUE(Xdotool({"windowunmap", box}));
    EXPECT_TRUE(Shows("^Apply Refund$", 5000)) << "the box the program waits on stayed off the screen";
    Answer("^Apply Refund$");
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("^Apply Refund$").isEmpty(); }, 5000));
    // Distribute Refunds, the refund window's caller, ends its walk first.
    ASSERT_TRUE(Shows("^Distribute Refunds$")) << "Distribute Refunds did not end its walk";
    EXPECT_TRUE(WindowNamed("^Apply Refund$").isEmpty()) << "the exit asked the refund window again";
    Answer("^Distribute Refunds$");
    EXPECT_TRUE(Shows("^Backup Data$")) << "the exit did not go on";
    EXPECT_TRUE(WindowNamed("^Apply Refunds$").isEmpty());
    realx::Settle(1500);
    EXPECT_TRUE(WindowNamed("^Apply Refund$").isEmpty()) << "the exit asked the refund window again";
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGTERM), 0);
    ExpectEndedBy(SIGTERM);
    ExpectFileWhole();
    ExpectTheRestAsItWas();
}

} // namespace
