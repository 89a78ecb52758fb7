// The ways out of a window that holds work, and the main window's close: a
// refund's rest never left owed to nobody, the exit the end of every window and
// of every run, in every program.
#include "ShellFixture.h"
#include "DeskAnswers.h"
#include "core/WritableDatabase.h"

#include "apps/MenuForms.h"
#include "core/Globals.h"
#include "payments/frmRefund.h"
#include "Receipts.h"
#include "core/frmZendral.h"
#include "distribution/frmBackupData.h"
#include "distribution/frmRestoreData.h"
#include "school/shell/SchoolBackupRestore.h"

#include "vb/Runtime.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using core::EditionSettingsFor;
using core::frmZendral;
using core::gcnWritable;
using core::kBackupQuestion;

using namespace forms;

namespace {

using apps_testing::Answers;

TextBox &Box(Form &f, const std::string &name)
{
    auto *box = dynamic_cast<TextBox *>(ControlOf(f, name));
    if (!box)
        throw std::runtime_error(f.Name() + " has no box " + name);
    return *box;
}

void Payee(Form &refund, const std::string &amount)
{
    Box(refund, "txtRefund").SetText(amount);
    for (const auto &[name, text] : {std::pair{"txtName", "DOE JANE"}, {"txtAddr1", "12 ELM ST"}, {"txtAddr2", ""},
                                     {"txtCity", "VALCREST"}, {"txtZipCode", "17401"}, {"txtZipCode2", ""},
                                     {"txtDesc1", "OVERPAID"}})
        Box(refund, name).SetText(text);
    dynamic_cast<ComboBox &>(*ControlOf(refund, "cboState")).SetText("PA");
}

struct Refunded {
    vb::Currency refund, rows;
    long count = 0, withoutCity = 0; // payees' rows; the owner's rest is not counted
};

Refunded RefundOfLastReceipt(db::Connection &cn = gcnWritable)
{
    Refunded r;
    db::Recordset receipt = cn.Execute("Select RecNum, Refund from TCReceipt order by RecNum desc");
    if (receipt.Eof())
        return r;
    const std::string recNum = receipt["RecNum"].text();
    r.refund = receipt["Refund"].money();
    receipt.Close();
    db::Recordset rows = cn.Execute("Select Refund, City, RecNumID from TCRefund where RecNum = ?", {recNum});
    for (; !rows.Eof(); rows.MoveNext()) {
        r.rows += rows["Refund"].money();
        if (rows["RecNumID"].toLong() == ledger::kRestPayee)
            continue;
        ++r.count;
        r.withoutCity += vb::Trim(rows["City"].text()).empty();
    }
    return r;
}

class WaysOut : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    // The payment form with an unpaid bill looked up (the payor's box open
    // once one is).
    Form &PaymentFormOnAnUnpaidBill(Edition e)
    {
        Form &pay = *OpenedBy(MenuActionFor(e, "mnuPaymentsReceivePayments")).front();
        for (int bill = 5; bill > 0 && !ControlOf(pay, "txtPayor")->Enabled(); --bill) {
            Box(pay, "txtBillNo").SetText(std::to_string(bill));
            App().Tab();
        }
        return pay;
    }
    // A payment $50.00 over the looked-up bill's total typed in.
    static void TypeAPaymentOverBy50(Form &pay)
    {
        const vb::Currency total = *vb::Currency::parse(vb::Replace(Box(pay, "txtTotal").Text(), ",", ""));
        for (const auto &[name, text] : {std::pair<const char *, std::string>{"txtPayor", "OWNER"},
                                         {"txtChecknum", "CASH"},
                                         {"txtAmount", vb::Format(total + vb::Currency::fromCents(5000), "0.00")}}) {
            Box(pay, name).SetText(text);
            App().FocusRequest(Box(pay, name));
        }
    }
    // Looks up an unpaid bill on the payment form and types a payment $50.00
    // over its total; the payment form.
    Form &PaymentOverBy50(Edition e)
    {
        Form &pay = PaymentFormOnAnUnpaidBill(e);
        EXPECT_TRUE(ControlOf(pay, "txtPayor")->Enabled());
        TypeAPaymentOverBy50(pay);
        return pay;
    }
    // How often each form was loaded while the test ran.
    std::map<std::string, int> loads_;
    void CountLoads()
    {
        App().FormLoaded.Connect([this](Form &f) { ++loads_[f.Name()]; });
    }
};

// The bill's owner has no city, so the rest of a refund cannot be mailed to
// the owner. Every way the refund form can be left, enumerated from the form
// model: each input on each of its controls (click, Enter, Esc, its access
// key), its close box, the main window's close box and its menus (a form
// opened over it), and the main window closed by the program (the exit, as the
// desktop's log-out or a finished mail send asks it). After each the receipt's
// rows make up its Refund, no payee nobody chose stands (the rest is the
// owner's row, which the refund distribution holds back), and a close says so.
// Left out, with the reason:
//   Ctrl+F4 closes the active child window only; the refund form is a window of
//   its own (asserted below), so Ctrl+F4 passes it by. Alt+F4 is its close box.
//   Quitting: the program ends only with its last window; the desktop's log-out
//   closes the windows, the front (modal) one first, through their close boxes.
TEST_P(WaysOut, EveryWayOutOfTheRefundFormLeavesItsRowsMakingUpTheRefund)
{
    const Edition e = GetParam();
    Database(e, 5);
    Prepare("Update TCMaster set City = Null");
    frmZivIduvezudu &main = Start();
    Answers answers;
    Form &pay = PaymentFormOnAnUnpaidBill(e);
    ASSERT_TRUE(ControlOf(pay, "txtPayor")->Enabled());
    ASSERT_EQ(vb::Trim(Box(pay, "txtCity").Text()), "");
    TypeAPaymentOverBy50(pay);
    std::vector<std::string> leftOpenBy, closedBy;
    answers.modal = [&](Form &refund) {
        ASSERT_EQ(refund.Name(), "frmRefund");
        EXPECT_FALSE(refund.IsMDIChild());
        Payee(refund, "20");
        App().Click(*ControlOf(refund, "cmdApplyRefund"));
        ASSERT_EQ(RefundOfLastReceipt().count, 1);

        struct Way {
            std::string name;
            std::function<void()> take;
        };
        std::vector<Way> ways;
        for (Control *c : refund.Controls()) {
            if (!Typeable(*c))
                continue;
            ways.push_back({"click on " + NameOf(*c), [c] { App().Click(*c); }});
            if (c->TakesFocus())
                for (int key : {vbKeyReturn, vbKeyEscape})
                    ways.push_back({"key " + std::to_string(key) + " in " + NameOf(*c), [c, key] {
                                        App().FocusRequest(*c);
                                        App().KeyPress(key);
                                    }});
            if (const char k = c->AccessKey())
                ways.push_back({std::string("Alt+") + k, [k] { App().AccessKey(k); }});
        }
        ways.push_back({"the main window's menus", [&] {
                            ForEachLeafItem(main, [](MenuItem &item) { EXPECT_FALSE(App().MenuClick(item)); });
                        }});
        ways.push_back({"its close box", [&] { App().CloseBox(refund); }});
        for (const Way &way : ways) {
            way.take();
            (refund.IsLoaded() ? leftOpenBy : closedBy).push_back(way.name);
            const Refunded sofar = RefundOfLastReceipt();
            EXPECT_EQ(sofar.rows, sofar.refund) << way.name;
            EXPECT_EQ(sofar.withoutCity, 0) << way.name;
            if (!refund.IsLoaded())
                break;
        }
        bool saidHeld = false;
        for (const std::string &said : answers.said)
            saidHeld |= said.starts_with("$30.00 of the refund stays with the owner, ") &&
                        said.ends_with(", but the owner's address lacks a city: Distribute Refunds holds it back until "
                                       "a payee is applied to it there.");
        EXPECT_TRUE(saidHeld);
    };
    App().Click(*ControlOf(pay, "cmdAccept"));
    answers.modal = nullptr;
    EXPECT_EQ(answers.modals, std::vector<std::string>{"frmRefund"});
    EXPECT_EQ(closedBy, std::vector<std::string>{"its close box"});
    EXPECT_GT(leftOpenBy.size(), 4u);
    db::Connection cn = db_->open();
    const Refunded done = RefundOfLastReceipt(cn);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(done.rows, done.refund);
    EXPECT_EQ(done.withoutCity, 0);
    EXPECT_TRUE(answers.Said("Payment Received"));
    cn.Close();
    App().CloseBox(main);
}

// The main window's close ends every window of the program after the backup
// offer, the windows of their own too: nothing is left on the closed file.
TEST_P(WaysOut, TheExitClosesEveryWindowAfterTheBackupOffer)
{
    const Edition e = GetParam();
    Database(e, 5);
    frmZivIduvezudu &main = Start();
    Answers answers;
    std::vector<Form *> own;
    for (const char *item : {"mnuUtilitiesBackup", "mnuUtilitiesRestore"})
        for (Form *f : OpenedBy(MenuActionFor(e, item)))
            if (!f->IsMDIChild())
                own.push_back(f);
    ASSERT_EQ(own.size(), 2u);
    std::vector<std::string> openAtTheOffer;
    App().FormUnloaded.Connect([&](Form &f) {
        if (&f == &Instance<frmZendral>())
            for (Form *o : own)
                if (o->IsLoaded())
                    openAtTheOffer.push_back(o->Name());
    });
    EXPECT_TRUE(App().CloseBox(main));
    EXPECT_TRUE(answers.Said(kBackupQuestion));
    EXPECT_EQ(openAtTheOffer.size(), 2u); // still open while the offer is made
    EXPECT_FALSE(main.IsLoaded());
    for (Form *f : own)
        EXPECT_FALSE(f->IsLoaded()) << f->Name();
    EXPECT_TRUE(App().LoadedForms().empty());
}

// Closed during a long run (a backup), the main window stops the run as the
// run's own close box does, said so, and then the program closes.
TEST_P(WaysOut, TheMainWindowsCloseStopsALongRunAndThenCloses)
{
    const Edition e = GetParam();
    auto &db = Database(e, 5);
    frmZivIduvezudu &main = Start();
    Answers answers;
    Form &backup = *OpenedBy(MenuActionFor(e, "mnuUtilitiesBackup")).front();
    int closes = 0;
    App().SetDoEventsHandler([&] {
        if (App().CurrentRun() && closes++ == 0) {
            EXPECT_TRUE(App().CloseBox(main));
            EXPECT_TRUE(main.IsLoaded());
        }
    });
    const auto before = std::distance(std::filesystem::directory_iterator(db.folder()), {});
    App().Click(*ControlOf(backup, "cmdBackup"));
    App().SetDoEventsHandler({});
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(answers.Said("The backup was cancelled; no backup was made."));
    EXPECT_TRUE(answers.Said(kBackupQuestion));
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(App().LoadedForms().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(db.folder()), {}), before);
}

// The log-out's closes arrive while the refund form's own "Invalid Refund
// Amount" box is up: the refund window's close waits behind the box, the main
// window's is kept and, once the box is answered, goes on as the program's own
// exit does. The form it closed stays closed (its handler's SetFocus loads
// nothing again behind the collector's back), no rest is given out twice, and
// the program ends by itself once the payment's save is done. The rest stays
// with the owner, where the payment recorded it, the address whole or not.
TEST_P(WaysOut, AFormClosedUnderItsOwnMessageBoxStaysClosedAndTheExitGoesOn)
{
    for (const bool ownerHasACity : {true, false}) {
        SCOPED_TRACE(ownerHasACity ? "the owner's address is whole" : "the owner's address has no city");
        App().Reset();
        core::ResetGlobalState();
        loads_.clear();
        const Edition e = GetParam();
        Database(e, 5);
        if (!ownerHasACity)
            Prepare("Update TCMaster set City = Null");
        frmZivIduvezudu &main = Start();
        Answers answers;
        CountLoads();
        Form &pay = PaymentOverBy50(e);
        bool refusedUnderTheBox = false, keptUnderTheBox = false;
        answers.onMessage = [&](const std::string &prompt) {
            if (prompt != "Invalid Refund Amount" || keptUnderTheBox)
                return;
            refusedUnderTheBox = !App().CloseBox(*App().ModalForm());
            keptUnderTheBox = App().CloseBox(main) && main.IsLoaded();
        };
        answers.modal = [&](Form &refund) {
            Box(refund, "txtRefund").SetText("ABC");
            App().FocusRequest(*ControlOf(refund, "txtRefund"));
            App().Tab(); // its LostFocus says "Invalid Refund Amount"
            EXPECT_FALSE(refund.IsLoaded());
        };
        App().Click(*ControlOf(pay, "cmdAccept"));
        EXPECT_TRUE(refusedUnderTheBox);
        EXPECT_TRUE(keptUnderTheBox);
        EXPECT_EQ(loads_["frmRefund"], 1) << "the refund form was loaded again";
        EXPECT_TRUE(answers.Said("Payment Received"));
        EXPECT_TRUE(answers.Said(kBackupQuestion));
        EXPECT_FALSE(main.IsLoaded()) << "the exit did not go on";
        EXPECT_TRUE(App().LoadedForms().empty());
        db::Connection cn = db_->open();
        const Refunded done = RefundOfLastReceipt(cn);
        EXPECT_EQ(done.rows, done.refund);
        EXPECT_EQ(done.count, 0); // no payee: the owner's rest is the one row
        EXPECT_EQ(cn.Execute("Select count(*) as N from TCRefund where RecNumID = -1")["N"].toLong(), 1);
        cn.Close();
    }
}

// A file of an earlier build whose refund form was ended with part of a
// refund given to no payee: the start infers no rest. It says nothing of the
// receipt and opens no Apply Refunds (another desk may be applying it); the
// difference is named by the verification and the refund distribution.
TEST_P(WaysOut, TheStartInfersNoRestFromARefundItsRowsDoNotMakeUp)
{
    App().Reset();
    core::ResetGlobalState();
    const Edition e = GetParam();
    Database(e, 5);
    std::string billNo, control;
    {
        db::Connection c = db_->open();
        db::Recordset bill = c.Execute("Select BillNo, Control from TCMaster order by BillNo");
        billNo = bill["BillNo"].text();
        control = bill["Control"].text();
    }
    fixtures::Receipt receipt;
    receipt.recNum = "201905150007";
    receipt.billNo = billNo;
    receipt.control = control;
    receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
    PrepareReceipt(receipt);
    Prepare("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Addr1, City, State, ZipCode, "
            "Desc1, Refund, DisbNum) values (?, ?, 0, ?, 1, 'FIRST BANK', '1 MAIN ST', 'VALCREST', 'PA', '17401', "
            "'OVERPAID', 20, 0)",
            {control, billNo, receipt.recNum});
    Answers answers;
    frmZivIduvezudu &main = Start();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(answers.modals.empty());
    EXPECT_FALSE(answers.Said("Receipt # "));
    db::Connection c = db_->open();
    EXPECT_EQ(ledger::RefundOfReceipt(receipt.recNum, c)->Unrecorded(), vb::Currency::fromCents(3000));
    EXPECT_EQ(c.Execute("Select count(*) as N from TCRefund")["N"].toLong(), 1);
    c.Close();
    core::gcnWritable.Close();
    main.Unload();
}

INSTANTIATE_TEST_SUITE_P(Programs, WaysOut, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
