// The ways out of a window that holds work, and the main window's close: a
// refund's rest never left owed to nobody, the exit the end of every window and
// of every run, in every program.
#include "ShellFixture.h"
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

// Records what is said and answers it with its first button, the backup offer
// with No; a modal form is worked by `modal`, which must close it.
class Answers : public DialogService {
public:
    Answers() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Answers() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        if (onMessage)
            onMessage(prompt);
        return prompt == kBackupQuestion ? vbNo : AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        modals.push_back(form.Name());
        if (modal)
            modal(form);
        if (form.IsLoaded() && form.VisibleFlag()) {
            ADD_FAILURE() << form.Name() << " was left open";
            form.Unload();
        }
    }
    bool Said(const std::string &start) const
    {
        for (const std::string &s : said)
            if (s.starts_with(start))
                return true;
        return false;
    }
    std::vector<std::string> said, modals;
    std::function<void(Form &)> modal;
    std::function<void(const std::string &)> onMessage; // runs while the box is up

private:
    DialogService *previous_;
};

Control *ControlOf(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name && c->Index() < 0)
            return c;
    return nullptr;
}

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
    long count = 0, withoutCity = 0;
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
    db::Recordset rows = cn.Execute("Select Refund, City from TCRefund where RecNum = ?", {recNum});
    for (; !rows.Eof(); rows.MoveNext()) {
        ++r.count;
        r.rows += rows["Refund"].money();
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

// The bill's owner has no city, so the rest of a refund cannot go to the owner.
// Every way the refund form can be left, enumerated from the form model: each
// input on each of its controls (click, Enter, Esc, its access key), its close
// box, the main window's close box and its menus (a form opened over it), and
// the main window closed by the program (the exit, as the desktop's log-out or
// a finished mail send asks it). None may close the form with the rest owed to
// nobody. Left out, with the reason:
//   Ctrl+F4 closes the active child window only; the refund form is a window of
//   its own (asserted below), so Ctrl+F4 passes it by. Alt+F4 is its close box.
//   Quitting: the program ends only with its last window; the desktop's log-out
//   closes the windows, the front (modal) one first, through their close boxes.
TEST_P(WaysOut, TheRestOfARefundIsNeverLeftWithoutAPayee)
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
    bool exitWaited = false;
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
        ways.push_back({"its close box", [&] { App().CloseBox(refund); }});
        // The desktop's close of the main window is kept, not dropped: the exit
        // asks the refund form, which stays, and waits for it.
        ways.push_back({"the main window's close box", [&] {
                            EXPECT_TRUE(App().CloseBox(main));
                            EXPECT_TRUE(main.IsLoaded());
                            EXPECT_TRUE(App().ExitWaiting());
                        }});
        ways.push_back({"the main window's menus", [&] {
                            ForEachLeafItem(main, [](MenuItem &item) { EXPECT_FALSE(App().MenuClick(item)); });
                        }});
        ways.push_back({"the main window closed by the program", [&] {
                            main.Unload();
                            exitWaited = main.IsLoaded() && App().ExitWaiting();
                        }});
        for (const Way &way : ways) {
            way.take();
            (refund.IsLoaded() ? leftOpenBy : closedBy).push_back(way.name);
            if (!refund.IsLoaded())
                break;
        }
        EXPECT_TRUE(answers.Said("The owner's address lacks a city, so the rest of the refund, $30.00, cannot go"));
        Refunded sofar = RefundOfLastReceipt();
        EXPECT_EQ(sofar.count, 1);
        EXPECT_EQ(sofar.withoutCity, 0);
        // A payee takes the rest: the form closes, and the exit that waited goes on.
        if (refund.IsLoaded()) {
            Payee(refund, "30");
            App().Click(*ControlOf(refund, "cmdApplyRefund"));
        }
    };
    App().Click(*ControlOf(pay, "cmdAccept"));
    answers.modal = nullptr;
    EXPECT_EQ(answers.modals, std::vector<std::string>{"frmRefund"});
    EXPECT_TRUE(closedBy.empty()) << "closed by " << closedBy.front();
    EXPECT_GT(leftOpenBy.size(), 4u);
    EXPECT_TRUE(exitWaited);
    db::Connection cn = db_->open();
    const Refunded done = RefundOfLastReceipt(cn);
    EXPECT_EQ(done.count, 2);
    EXPECT_EQ(done.rows, done.refund);
    EXPECT_EQ(done.withoutCity, 0);
    EXPECT_TRUE(answers.Said("Payment Received"));
    // The exit went on once the payment's save had ended.
    EXPECT_TRUE(answers.Said(kBackupQuestion));
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(App().LoadedForms().empty());
    EXPECT_FALSE(gcnWritable.IsOpen());
    cn.Close();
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
// the program ends by itself once the payment's save is done. With the owner's
// address whole the exit gives the rest to the owner; without a city it waits
// for a payee, and then goes on.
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
            EXPECT_EQ(refund.IsLoaded(), !ownerHasACity);
            if (refund.IsLoaded()) {
                EXPECT_TRUE(App().ExitWaiting());
                Payee(refund, "50");
                App().Click(*ControlOf(refund, "cmdApplyRefund"));
            }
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
        EXPECT_EQ(done.count, 1);
        EXPECT_EQ(done.withoutCity, 0);
        cn.Close();
    }
}

// The program ended while the refund form held a rest (a kill, a power cut, a
// log-out that did not wait): the receipt stands with its whole refund and rows
// for part of it. The next start says so in the office's words and opens Apply
// Refunds for that receipt, its rest read from the receipt and its payees
// numbered on from the rows there are; the rest goes to a payee, or to the
// owner by the close box where the owner's address takes a cheque. The start
// after that says nothing.
TEST_P(WaysOut, ARefundLeftOwingWhenTheProgramEndedOpensAgainAtTheStart)
{
    enum class Way { APayee, TheCloseBox };
    for (const Way way : {Way::APayee, Way::TheCloseBox}) {
        SCOPED_TRACE(way == Way::APayee ? "a payee takes the rest" : "the close box gives it to the owner");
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
        std::string leftShown;
        int payeesAtOpen = -1;
        answers.modal = [&](Form &refund) {
            EXPECT_EQ(refund.Name(), "frmRefund");
            leftShown = Box(refund, "txtRefundLeft").Text();

            EXPECT_EQ(Box(refund, "txtBillNo").Text(), billNo);
            if (way == Way::APayee) {
                Payee(refund, "30");
                App().Click(*ControlOf(refund, "cmdApplyRefund"));
            } else {
                App().CloseBox(refund);
            }
        };
        frmZivIduvezudu &main = Start();
        EXPECT_TRUE(main.IsLoaded());
        EXPECT_EQ(answers.modals, std::vector<std::string>{"frmRefund"});
        EXPECT_TRUE(answers.Said("Receipt # 201905150007 for Bill # " + vb::Trim(billNo) +
                                 " was saved with a refund of $50.00, but $30.00 of it has not been applied to a payee: "
                                 "the program was ended while the refund was being applied. Apply Refunds opens now so "
                                 "that the rest can be applied."));
        EXPECT_EQ(leftShown, "$30.00");
        EXPECT_EQ(payeesAtOpen, 1);
        {
            db::Connection c = db_->open();
            db::Recordset rows = c.Execute("Select RecNumID, Refund, Name from TCRefund where RecNum = ? order by "
                                           "RecNumID",
                                           {receipt.recNum});
            vb::Currency sum;
            int n = 0;
            for (; !rows.Eof(); rows.MoveNext(), ++n) {
                sum += rows["Refund"].money();
                EXPECT_EQ(rows["RecNumID"].toLong(), n + 1);
            }
            EXPECT_EQ(n, 2);
            EXPECT_EQ(sum, vb::Currency::fromCents(5000));
        }
        // Made up now: the next start opens nothing.
        answers.modals.clear();
        answers.said.clear();
        main.Unload();
        EXPECT_FALSE(main.IsLoaded());
        Start();
        EXPECT_TRUE(answers.modals.empty());
        EXPECT_FALSE(answers.Said("Receipt # "));
        core::gcnWritable.Close();
        main.Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WaysOut, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
