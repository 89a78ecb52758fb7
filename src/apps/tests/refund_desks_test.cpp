// Every way a refund can end at one desk, against every other desk's action
// meanwhile, in every program that takes refunds. Desk A is a second process
// (forked, on a connection of its own): it records a payment with a refund of
// $50.00 as the payment form does (the receipt and the owner's rest in one unit
// of work, Apply Refunds' hold taken before the commit), applies its payees as
// Apply does, and ends in one of the ways below. Desk B is this process: its
// start, then its action while A's refund is open, and again once A has
// ended. Afterwards the rows make up the Refund, every payee is one the
// collector chose or the owner who can be mailed, nothing is paid twice or for a
// voided receipt, and nothing desk B said was false.
//
// The ends at the form (closed by each of its controls, its close box, under
// each of its message boxes, by the main window's close) are walked by
// WaysOut.EveryWayOutOfTheRefundFormLeavesItsRowsMakingUpTheRefund,
// WaysOut.AFormClosedUnderItsOwnMessageBoxStaysClosedAndTheExitGoesOn and
// ModalCloses: none of them writes, so here a close is the hold let go with
// the rows as the last Apply left them.
#include "DeskAnswers.h"
#include "OpenDatabase.h"
#include "ShellFixture.h"

#include "apps/MenuForms.h"
#include "ledger/Refunds.h"
#include "ledger/Voids.h"

#include "core/WritableDatabase.h"
#include "db/Connection.h"
#include "db/FileOperations.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace forms;
using core::gcnWritable;

namespace {

constexpr const char *kRecNum = "201905150007";
const char *const kOwnerName = "SMITH JOHN";

// How desk A's refund ends: after how many payees (0, 1 or both, which applies
// it all), and whether the process goes on to close the form or is ended there.
enum class Ending { Closes, Terminated, Killed };
struct End {
    const char *name;
    int payees; // 2: the whole refund applied in parts
    Ending ending;
};
const End kEnds[] = {
    {"applied in parts", 2, Ending::Closes},
    {"closed with nothing applied", 0, Ending::Closes},
    {"closed after one payee", 1, Ending::Closes},
    {"SIGTERM with nothing applied", 0, Ending::Terminated},
    {"SIGTERM after one payee", 1, Ending::Terminated},
    {"SIGKILL with nothing applied", 0, Ending::Killed},
    {"SIGKILL after one payee", 1, Ending::Killed},
};

enum class Action { Start, VerifyData, Distribution, RefundDistribution, Void, Restore };
struct ActionOf {
    const char *name;
    Action action;
};
const ActionOf kActions[] = {
    {"its start", Action::Start},
    {"Verify Data", Action::VerifyData},
    {"a distribution", Action::Distribution},
    {"a refund distribution", Action::RefundDistribution},
    {"a void", Action::Void},
    {"a restore", Action::Restore},
};

// Apply Refunds opened by the refund distribution: closed, the rest left
// with the owner.
struct Answers : apps_testing::Answers {
    Answers()
    {
        modal = [](Form &form) {
            if (form.IsLoaded())
                App().CloseBox(form);
            if (form.IsLoaded())
                form.Unload();
        };
    }
};

// Desk A, in the forked process: the payment, then its payees one by one. It
// writes the number of payees applied after each step and waits for a line:
// 'g' goes on, 'x' closes the form (the hold let go) and ends.
[[noreturn]] void DeskA(const std::string &connectionString, Edition edition, const fixtures::Receipt &receipt,
                        const std::string &ownersCity, int report, int command)
try {
    fixtures::OpenProgramDatabase(connectionString);
    ledger::RefundHold hold;
    {
        db::Transaction transaction(gcnWritable);
        fixtures::AddReceipt(gcnWritable, edition, receipt);
        ledger::WriteRefundRest(receipt.recNum, receipt.control, receipt.billNo, 0, receipt.map,
                                {kOwnerName, "1 MAIN ST", "", ownersCity, "PA", "17401", ""}, vb::Currency::fromCents(5000));
        hold = ledger::RefundHold::Take(receipt.recNum);
        transaction.Commit();
    }
    for (int payees = 0;; ++payees) {
        const char step = char('0' + payees);
        if (::write(report, &step, 1) != 1)
            ::_exit(3);
        char go = 'x';
        if (::read(command, &go, 1) != 1 || go != 'g' || payees == 2)
            break;
        ledger::Refund r;
        r.Control = receipt.control;
        r.BillNo = receipt.billNo;
        r.Map = receipt.map;
        r.RecNum = receipt.recNum;
        r.Name = "DOE JANE";
        r.Addr1 = "12 ELM ST";
        r.City = "VALCREST";
        r.State = "PA";
        r.ZipCode = "17401";
        r.Desc1 = "OVERPAID";
        r.Amount = vb::Currency::fromCents(payees == 0 ? 2000 : 3000);
        // Voided meanwhile: Apply says so and the form closes.
        if (ledger::RecordRefund(r) != ledger::RefundStatus::Recorded)
            break;
    }
    hold.Release();
    ::_exit(0);
} catch (const std::exception &e) {
    std::fprintf(stderr, "desk A: %s\n", e.what());
    ::_exit(4);
}

class RefundDesks : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    // Runs one cell; its faults, empty when none.
    std::string Cell(const End &end, const ActionOf &act, bool ownerHasACity)
    {
        App().Reset();
        core::ResetGlobalState();
        const Edition e = GetParam();
        Database(e, 5);
        fixtures::Receipt receipt;
        {
            db::Connection c = db_->open();
            db::Recordset bill = c.Execute("Select BillNo, Control, Map from TCMaster order by BillNo");
            receipt.billNo = bill["BillNo"].text();
            receipt.control = bill["Control"].text();
            receipt.map = bill["Map"].text();
            bill.Close();
            c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {receipt.billNo});
            c.Close();
        }
        receipt.recNum = kRecNum;
        receipt.payFlag = "F";
        receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
        const std::string owner = ownerHasACity ? "VALCREST" : "";

        std::signal(SIGPIPE, SIG_IGN); // a desk A that ended early is a fault, not the test's end
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child < 0)
            return "no fork";
        if (child == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            fixtures::Receipt r = receipt;
            DeskA(db_->connectionString(), e, r, owner, toParent[1], toChild[0]);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        std::string faults;
        auto fault = [&](const std::string &what) { faults += what + "; "; };
        auto awaitStep = [&](int expected) {
            char step = 0;
            if (::read(toParent[0], &step, 1) != 1 || step != char('0' + expected))
                fault("desk A did not reach step " + std::to_string(expected));
        };
        auto tell = [&](char c) {
            if (::write(toChild[1], &c, 1) != 1)
                fault("desk A could not be told");
        };
        awaitStep(0);
        const int at = std::min(end.payees, 1); // desk B acts while A's refund is open
        for (int s = 0; s < at; ++s) {
            tell('g');
            awaitStep(s + 1);
        }

        // Desk B starts, and acts while A holds its refund open.
        Answers answers;
        frmZivIduvezudu &main = Start();
        if (!answers.modals.empty() || !answers.said.empty())
            fault("the start said or opened something");
        const std::string backup = db_->path() + ".backup";
        const bool voided = Act(act.action, backup, answers, true);

        // Desk A ends.
        if (end.ending == Ending::Closes && voided) {
            // Its next Apply finds the receipt voided: said, and the form closes.
            tell('g');
        } else if (end.ending == Ending::Closes) {
            for (int s = at; s < end.payees; ++s) {
                tell('g');
                awaitStep(s + 1);
            }
            tell(end.payees == 2 ? 'g' : 'x');
        } else {
            ::kill(child, end.ending == Ending::Terminated ? SIGTERM : SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(toParent[0]);
        ::close(toChild[1]);
        if (ledger::RefundHold::Look(kRecNum).MayBeHeld())
            fault("the hold outlived desk A");

        // And again once A has ended.
        Act(act.action, backup, answers, false);
        Check(receipt, voided, ownerHasACity, answers, fault);
        if (main.IsLoaded())
            App().CloseBox(main);
        gcnWritable.Close();
        std::filesystem::remove(backup);
        return faults;
    }

    // Desk B's action; whether it voided the receipt. `meanwhile`: A's refund is open.
    bool Act(Action action, const std::string &backup, Answers &answers, bool meanwhile)
    {
        const Edition e = GetParam();
        switch (action) {
        case Action::Start:
            return false; // its start is every cell's: it said and opened nothing
        case Action::VerifyData:
            // What Verify Data names of refunds: a receipt whose rows do not make it up.
            for (const ledger::RefundNotMadeUp &r : ledger::RefundsNotMadeUp())
                answers.said.push_back("NAMED " + r.refund.RecNum);
            return false;
        case Action::Distribution:
            // A receipt distribution gives the receipt its number; refunds go by their own.
            gcnWritable.Execute("Update TCReceipt set DisbNum = '201901' where RecNum = ?", {std::string(kRecNum)});
            return false;
        case Action::RefundDistribution: {
            Form &refunds = *OpenedBy(MenuActionFor(e, "mnuDistributionRefunds")).front();
            const std::size_t from = answers.said.size();
            App().Click(*ControlOf(refunds, "cmDistributeRefunds"));
            if (refunds.IsLoaded())
                refunds.Unload();
            if (meanwhile &&
                gcnWritable.Execute("Select count(*) as N from TCRefund where RecNum = ? and Name = ? and DisbNum <> 0",
                                    {std::string(kRecNum), std::string(kOwnerName)})["N"]
                        .toLong() > 0)
                answers.said.push_back("FALSE: the rest was paid to the owner while desk A was applying it");
            for (std::size_t i = from; i < answers.said.size(); ++i)
                if (answers.said[i].find("Apply Refunds is open for the receipt at another desk") != std::string::npos &&
                    !meanwhile)
                    answers.said.push_back("FALSE: a rest said to be applied at another desk with none open");
            return false;
        }
        case Action::Void: {
            if (!meanwhile)
                return false;
            const bool school = e == Edition::School || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
            const ledger::VoidResult r = ledger::VoidReceipt({kRecNum, vb::Format(vb::Date::today(), "mm/dd/yyyy"),
                                                              "BOUNCED"},
                                                             school ? ledger::kSchoolVoid : ledger::kCountyVoid);
            return r.status == ledger::VoidStatus::Voided;
        }
        case Action::Restore:
            if (meanwhile) {
                // A backup taken while A's refund is open: the file as committed.
                if (const std::string failed = db::OnlineCopy(db_->path(), backup); !failed.empty())
                    answers.said.push_back("FALSE: the backup failed: " + failed);
            } else if (const std::string failed = db::OnlineCopy(backup, db_->path()); !failed.empty()) {
                answers.said.push_back("FALSE: the restore failed: " + failed);
            }
            return false;
        }
        return false;
    }

    void Check(const fixtures::Receipt &receipt, bool voided, bool ownerHasACity, const Answers &answers,
               const std::function<void(const std::string &)> &fault)
    {
        db::Connection c = db_->open();
        db::Recordset rr = c.Execute("Select Refund from TCReceipt where RecNum = ?", {receipt.recNum});
        if (rr.Eof()) {
            fault("the receipt is gone");
            return;
        }
        const vb::Currency refund = rr["Refund"].money();
        rr.Close();
        vb::Currency rows, paid;
        db::Recordset rs = c.Execute("Select * from TCRefund where RecNum = ?", {receipt.recNum});
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Currency amount = rs["Refund"].money();
            rows += amount;
            const bool distributed = rs["DisbNum"].whole() != 0;
            const std::string name = rs["Name"].text();
            const bool chosen = name == "DOE JANE";
            const bool theOwner = name == kOwnerName && rs["Desc1"].text() == ledger::kRestReason;
            if (!chosen && !theOwner)
                fault("a payee nobody chose: " + name);
            if (distributed) {
                paid += amount;
                if (theOwner && !ownerHasACity)
                    fault("paid to an owner who cannot be mailed");
            } else if (voided) {
                fault("a refund of the voided receipt stands to be paid");
            }
        }
        if (!voided && rows != refund)
            fault("the rows hold " + vb::Format(rows, "0.00") + " of a refund of " + vb::Format(refund, "0.00"));
        if (paid > refund)
            fault("paid more than the refund");
        for (const std::string &s : answers.said) {
            if (s.starts_with("NAMED ") || s.starts_with("FALSE"))
                fault("said: " + s);
            if (s.starts_with("Receipt # ") && s.find("has not been applied") != std::string::npos)
                fault("said: " + s);
        }
        c.Close();
    }
};

TEST_P(RefundDesks, EveryEndOfARefundAgainstEveryOtherDesksActionLeavesItMadeUpAndPaidOnce)
{
    // Only the programs whose menus take a payment and distribute refunds.
    const Edition e = GetParam();
    Database(e, 5);
    {
        Answers answers;
        frmZivIduvezudu &main = Start();
        ASSERT_TRUE(main.Item("mnuPaymentsReceivePayments")) << "a program without payments";
        ASSERT_TRUE(main.Item("mnuDistributionRefunds")) << "a program without refund distributions";
        App().CloseBox(main);
        gcnWritable.Close();
    }
    std::map<std::string, std::string> faults;
    for (const End &end : kEnds)
        for (const ActionOf &act : kActions)
            for (const bool city : {true, false}) {
                const std::string found = Cell(end, act, city);
                if (!found.empty())
                    faults[std::string(end.name) + " x " + act.name + (city ? "" : " (owner without a city)")] = found;
            }
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(Programs, RefundDesks, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = core::EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
