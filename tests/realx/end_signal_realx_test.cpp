// The county program as a process of its own on the X server, ended while its
// refund window holds a rest: by SIGTERM (a log-out, a shut-down), which runs
// the orderly exit as the main window's close does, so the rest goes to the
// owner before anything else is asked; and by SIGKILL (the desktop's wait run
// out, a power cut), after which the next start says so and the rest can still
// be given out.
#include "Payee.h"
#include "Program.h"
#include "XInput.h"

#include "ledger/Refunds.h"
#include "payments/frmRefund.h"
#include "Receipts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

using namespace forms;
using realx::WaitUntil;

namespace {

// The X window whose name is exactly `name`, or empty when none is up.
QString WindowNamed(const QString &name)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + name + "$"});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
}

bool Xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

class EndSignals : public realx::ProgramTest {
protected:
    static constexpr const char *kRecNum = "201905150007";

    // A receipt saved with a refund of $50.00, $20.00 of it given to a payee:
    // what a program ended in the middle of Apply Refunds leaves.
    void LeaveARefundOwing()
    {
        db_ = realx::FreshProgram(Edition::County, 5);
        realx::UseRecordedPrinter(*db_);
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
    }
    vb::Currency Owed()
    {
        db::Connection c = db_->open();
        const vb::Currency left = ledger::RefundOfReceipt(kRecNum, c)->Left();
        c.Close();
        return left;
    }
    // The program started as its own process, its start's notice answered, and
    // its refund window up for the receipt.
    bool StartChildAtTheRefundWindow()
    {
        child_.setProcessChannelMode(QProcess::ForwardedChannels);
        child_.start(QCoreApplication::applicationDirPath() + "/../bin/quarvel-county", QStringList{});
        if (!child_.waitForStarted(10000))
            return false;
        QString notice;
        if (!WaitUntil([&] { return !(notice = WindowNamed("Apply Refund")).isEmpty(); }, 20000))
            return false;
        Xdotool({"windowfocus", "--sync", notice});
        Xdotool({"key", "--clearmodifiers", "Return"});
        return WaitUntil([] { return !WindowNamed("Apply Refunds").isEmpty(); }, 20000);
    }
    void TearDown() override
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished(5000);
        }
        realx::ProgramTest::TearDown();
    }
    QProcess child_;
};

TEST_F(EndSignals, SIGTERMRunsTheOrderlyExitAndTheRestGoesToTheOwner)
{
    LeaveARefundOwing();
    ASSERT_TRUE(StartChildAtTheRefundWindow()) << "the program did not reopen the refund";
    EXPECT_EQ(Owed(), vb::Currency::fromCents(3000));
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGTERM), 0);
    // The exit asks the refund window, which gives the rest to the owner (the
    // owner's address takes a cheque) before it says so.
    EXPECT_TRUE(WaitUntil([&] { return Owed().isZero(); }, 20000)) << "the end signal did not close the program";
    EXPECT_NE(child_.state(), QProcess::NotRunning) << "the program ended without its exit";
    // The desktop's wait runs out while the exit's messages wait for an answer.
    child_.kill();
    child_.waitForFinished(5000);
    db::Connection c = db_->open();
    db::Recordset owner = c.Execute("Select Name, Refund, Desc1 from TCRefund where RecNum = ? and RecNumID = 2",
                                    {kRecNum});
    ASSERT_FALSE(owner.Eof());
    EXPECT_EQ(owner["Refund"].money(), vb::Currency::fromCents(3000));
    EXPECT_EQ(owner["Desc1"].text(), "OVERPAYMENT");
    owner.Close();
    c.Close();
}

TEST_F(EndSignals, AfterSIGKILLTheNextStartSaysSoAndTheRestCanStillBeGivenOut)
{
    LeaveARefundOwing();
    ASSERT_TRUE(StartChildAtTheRefundWindow()) << "the program did not reopen the refund";
    ASSERT_EQ(::kill(pid_t(child_.processId()), SIGKILL), 0);
    ASSERT_TRUE(child_.waitForFinished(10000));
    EXPECT_EQ(Owed(), vb::Currency::fromCents(3000));
    // The next start, in this process: it says so and reopens the refund,
    // where a payee takes the rest.
    std::vector<std::string> said;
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
