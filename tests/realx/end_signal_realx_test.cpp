// The county program as a process of its own on the X server, on a file of an
// earlier build whose refund form was ended with $30.00 of a refund given to
// no payee: its start infers no rest (it says nothing of the receipt and opens
// no Apply Refunds), and however it is ended (SIGTERM, a log-out; SIGKILL, a
// power cut) the receipt's rows stand as they were, the difference still only
// named, for the collector to give out in Distribute Refunds.
#include "Program.h"
#include "XInput.h"

#include "ledger/Refunds.h"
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

// A visible X window of the process, or empty when none is up.
QString WindowOf(const QString &pid)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", pid});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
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
    vb::Currency Unrecorded()
    {
        db::Connection c = db_->open();
        const vb::Currency left = ledger::RefundOfReceipt(kRecNum, c)->Unrecorded();
        c.Close();
        return left;
    }
    // The program started as its own process, up with its main window; false
    // when it never came up or its start opened the refund.
    bool StartChildWithoutTheRefund()
    {
        child_.setProcessChannelMode(QProcess::ForwardedChannels);
        child_.start(QCoreApplication::applicationDirPath() + "/../bin/quarvel-county", QStringList{});
        if (!child_.waitForStarted(10000))
            return false;
        const QString pid = QString::number(child_.processId());
        if (!WaitUntil([&] { return !WindowOf(pid).isEmpty(); }, 20000))
            return false;
        // Given time to say what a start would say of a refund.
        QElapsedTimer t;
        t.start();
        WaitUntil([&] { return t.elapsed() > 3000; }, 5000);
        return WindowNamed("Apply Refund").isEmpty() && WindowNamed("Apply Refunds").isEmpty();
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

TEST_F(EndSignals, TheStartInfersNoRestAndAnEndSignalLeavesTheRowsAsTheyAre)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        LeaveARefundOwing();
        ASSERT_TRUE(StartChildWithoutTheRefund()) << "the start did not come up, or opened the refund";
        EXPECT_EQ(Unrecorded(), vb::Currency::fromCents(3000));
        ASSERT_EQ(::kill(pid_t(child_.processId()), signal), 0);
        if (!child_.waitForFinished(5000)) {
            // The orderly exit waits on its backup question.
            child_.kill();
            child_.waitForFinished(5000);
        }
        db::Connection c = db_->open();
        EXPECT_EQ(c.Execute("Select count(*) as N from TCRefund")["N"].toLong(), 1);
        c.Close();
        EXPECT_EQ(Unrecorded(), vb::Currency::fromCents(3000)) << "something was given out that nobody chose";
    }
}

} // namespace
