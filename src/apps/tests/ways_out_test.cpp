// The ways out of a window that holds work, and the main window's close: a
// refund's rest never left owed to nobody, the exit the end of every window and
// of every run, in every program.
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "apps/MenuForms.h"
#include "core/frmZendral.h"
#include "distribution/frmBackupData.h"
#include "distribution/frmRestoreData.h"
#include "school/shell/SchoolBackupRestore.h"

#include "vb/Runtime.h"

#include <filesystem>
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

class WaysOut : public ShellTest, public ::testing::WithParamInterface<Edition> {};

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
    Form &pay = *OpenedBy(MenuActionFor(e, "mnuPaymentsReceivePayments")).front();
    for (int bill = 5; bill > 0 && !ControlOf(pay, "txtPayor")->Enabled(); --bill) {
        Box(pay, "txtBillNo").SetText(std::to_string(bill));
        App().Tab();
    }
    ASSERT_TRUE(ControlOf(pay, "txtPayor")->Enabled());
    ASSERT_EQ(vb::Trim(Box(pay, "txtCity").Text()), "");
    const vb::Currency total = *vb::Currency::parse(vb::Replace(Box(pay, "txtTotal").Text(), ",", ""));
    for (const auto &[name, text] : {std::pair<const char *, std::string>{"txtPayor", "OWNER"},
                                     {"txtChecknum", "CASH"},
                                     {"txtAmount", vb::Format(total + vb::Currency::fromCents(5000), "0.00")}}) {
        Box(pay, name).SetText(text);
        App().FocusRequest(Box(pay, name));
    }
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

INSTANTIATE_TEST_SUITE_P(Programs, WaysOut, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
