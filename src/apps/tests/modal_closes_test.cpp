// Every modal window a program shows, found in the sources, and every message
// box met on the way through it, each closed as the desktop closes windows
// while it stands: the close of the window under it (the modal window itself
// where no box is up), the main window's close, and a log-out (every window's
// close at once, the front one first). Whatever way: no form is loaded again
// without being shown, a close of the main window is never lost (the program
// ends by itself once the work under way is done), and no refund is left owed
// to nobody. In every program.
#include "ShellFixture.h"

#include "apps/MenuForms.h"
#include "core/StartUpScreens.h"
#include "core/WritableDatabase.h"
#include "ledger/Refunds.h"
#include "Receipts.h"

#include "vb/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using core::EditionSettingsFor;
using core::kBackupQuestion;

using namespace forms;

namespace {

enum class Scenario { PaymentRefund, RefundHeldByTheDistribution, FilePicker, BackupAtTheExit };
const char *NameOf(Scenario s)
{
    switch (s) {
    case Scenario::PaymentRefund: return "the refund of a payment";
    case Scenario::RefundHeldByTheDistribution: return "a rest the refund distribution held back";
    case Scenario::FilePicker: return "the mortgage file's picker";
    case Scenario::BackupAtTheExit: return "the backup offered at the exit";
    }
    return "";
}

// Where the sources show a modal window, and the scenario that brings it up.
// A modal show in a file (or of a form) this table lacks fails the class test.
struct ModalSite {
    const char *file;
    const char *form; // in the line; nullptr: whatever the line shows
    Scenario scenario;
};
const ModalSite kModalSites[] = {
    // Apply Refunds shows itself for its opener: the payment forms, and the
    // refund distribution's hand-off (its own scenario below).
    {"src/payments/frmRefund.cpp", nullptr, Scenario::PaymentRefund},
    {"src/apps/frmZivIduvezudu.cpp", "frmBackupData", Scenario::BackupAtTheExit},
    {"src/school/shell/SchoolShell.cpp", "frmBackupData", Scenario::BackupAtTheExit},
    {"src/bills/MortgageForm.cpp", nullptr, Scenario::FilePicker},
};

enum class Way { TheWindowUnder, TheMainWindow, ALogOut };
const char *NameOf(Way w)
{
    switch (w) {
    case Way::TheWindowUnder: return "the close of the window under it";
    case Way::TheMainWindow: return "the main window's close";
    case Way::ALogOut: return "a log-out";
    }
    return "";
}

// What comes up as the scenario runs: a modal window, or a message box.
struct Event {
    std::string what;
};

Control *ControlNamed(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name && c->Index() < 0)
            return c;
    return nullptr;
}

TextBox &Box(Form &f, const std::string &name) { return dynamic_cast<TextBox &>(*ControlNamed(f, name)); }

// Answers each box with its first button (the backup question as the scenario
// wants), records what came up, and at the event numbered `at` closes windows
// the scenario's way. A modal window is worked by `work`.
class Desktop : public DialogService {
public:
    Desktop() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Desktop() override { App().SetDialogService(previous_); }

    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        Arrive("box: " + prompt.substr(0, 40), nullptr);
        if (prompt == kBackupQuestion)
            return backUp ? vbYes : vbNo;
        return AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        Arrive("modal: " + form.Name(), &form);
        if (form.IsLoaded() && form.VisibleFlag() && work)
            work(form);
        for (int i = 0; i < 3 && form.IsLoaded() && form.VisibleFlag(); ++i)
            App().CloseBox(form);
        if (form.IsLoaded() && form.VisibleFlag()) {
            ADD_FAILURE() << form.Name() << " could not be closed";
            form.Unload();
        }
    }

    std::vector<Event> events;
    int at = -1;
    Way way = Way::TheMainWindow;
    bool backUp = false, closed = false;
    std::function<void(Form &)> work;
    std::set<std::string> loadedAfter, shownAfter;

private:
    void Arrive(const std::string &what, Form *modal)
    {
        events.push_back({what});
        if (int(events.size()) - 1 != at)
            return;
        closed = true;
        Form *main = App().MainWindow();
        Form *under = modal ? modal : App().ModalForm() ? App().ModalForm() : App().ActiveForm();
        switch (way) {
        case Way::TheWindowUnder:
            if (under && under->IsLoaded())
                App().CloseBox(*under);
            break;
        case Way::TheMainWindow:
            if (main)
                App().CloseBox(*main);
            break;
        case Way::ALogOut: {
            std::vector<Form *> windows = App().ZOrder();
            if (main && std::find(windows.begin(), windows.end(), main) == windows.end())
                windows.push_back(main);
            for (Form *f : windows)
                if (f->IsLoaded())
                    App().CloseBox(*f);
            break;
        }
        }
    }
    DialogService *previous_;
};

class ModalCloses : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    // The refund form's work, whatever it was left at: a wrong amount, part to
    // a payee, the close box (the owner has no city: it stays), the rest to a payee.
    static void WorkTheRefund(Form &refund)
    {
        auto payee = [&](const std::string &amount) {
            if (!refund.IsLoaded())
                return;
            Box(refund, "txtRefund").SetText(amount);
            for (const auto &[name, text] : {std::pair{"txtName", "DOE JANE"}, {"txtAddr1", "12 ELM ST"},
                                             {"txtCity", "VALCREST"}, {"txtZipCode", "17401"}, {"txtDesc1", "OVERPAID"}})
                Box(refund, name).SetText(text);
            dynamic_cast<ComboBox &>(*ControlNamed(refund, "cboState")).SetText("PA");
            App().Click(*ControlNamed(refund, "cmdApplyRefund"));
        };
        if (refund.IsLoaded()) {
            Box(refund, "txtRefund").SetText("ABC");
            App().FocusRequest(*ControlNamed(refund, "txtRefund"));
            App().Tab();
        }
        payee("10");
        if (refund.IsLoaded())
            App().CloseBox(refund);
        if (refund.IsLoaded())
            payee(vb::Replace(vb::Replace(Box(refund, "txtRefundLeft").Text(), "$", ""), ",", ""));
    }

    // Runs the scenario on a fresh program; the events that came up.
    std::vector<Event> Run(Scenario s, int at, Way way, std::string *fault)
    {
        App().Reset();
        core::ResetGlobalState();
        const Edition e = GetParam();
        Database(e, 5);
        Prepare("Update TCMaster set City = Null"); // the rest cannot go to the owner
        if (s == Scenario::RefundHeldByTheDistribution) {
            // A payment's refund left with an owner who has no city.
            db::Connection c = db_->open();
            db::Recordset bill = c.Execute("Select BillNo, Control from TCMaster order by BillNo");
            fixtures::Receipt r;
            r.recNum = "201905150007";
            r.billNo = bill["BillNo"].text();
            r.control = bill["Control"].text();
            r.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
            bill.Close();
            fixtures::AddReceipt(c, e, r);
            c.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Addr1, State, ZipCode, "
                      "Desc1, Refund, DisbNum) values (?, ?, 0, ?, -1, 'SMITH JOHN', '1 MAIN ST', 'PA', '17401', "
                      "'OVERPAYMENT', 50, 0)",
                      {r.control, r.billNo, r.recNum});
            c.Close();
        }
        Desktop desktop;
        desktop.at = at;
        desktop.way = way;
        desktop.backUp = s == Scenario::BackupAtTheExit;
        desktop.work = [](Form &f) {
            if (f.Name() == "frmRefund")
                WorkTheRefund(f);
        };
        const int loads = App().FormLoaded.Connect([&](Form &f) {
            if (desktop.closed)
                desktop.loadedAfter.insert(f.Name());
        });
        const int shows = App().FormShown.Connect([&](Form &f) {
            if (desktop.closed)
                desktop.shownAfter.insert(f.Name());
        });
        frmZivIduvezudu &main = Start();
        if (main.IsLoaded()) {
            switch (s) {
            case Scenario::PaymentRefund: {
                // Each step only while the program stands: a step on a closed
                // form would open it again from here, not from the program.
                Form &pay = *OpenedBy(MenuActionFor(e, "mnuPaymentsReceivePayments")).front();
                for (int bill = 5; bill > 0 && pay.IsLoaded() && !ControlNamed(pay, "txtPayor")->Enabled(); --bill) {
                    Box(pay, "txtBillNo").SetText(std::to_string(bill));
                    App().Tab();
                }
                if (!pay.IsLoaded())
                    break;
                const vb::Currency total = *vb::Currency::parse(vb::Replace(Box(pay, "txtTotal").Text(), ",", ""));
                for (const auto &[name, text] :
                     {std::pair<const char *, std::string>{"txtPayor", "OWNER"},
                      {"txtChecknum", "CASH"},
                      {"txtAmount", vb::Format(total + vb::Currency::fromCents(5000), "0.00")}}) {
                    if (!pay.IsLoaded())
                        break;
                    Box(pay, name).SetText(text);
                    App().FocusRequest(Box(pay, name));
                }
                if (pay.IsLoaded())
                    App().Click(*ControlNamed(pay, "cmdAccept"));
                break;
            }
            case Scenario::FilePicker: {
                Form &mortgage = *OpenedBy(MenuActionFor(e, "mnuPaymentsMortgageCompanies")).front();
                App().Click(*ControlNamed(mortgage, "cmdSelectFile"));
                break;
            }
            case Scenario::RefundHeldByTheDistribution: {
                Form &refunds = *OpenedBy(MenuActionFor(e, "mnuDistributionRefunds")).front();
                App().Click(*ControlNamed(refunds, "cmDistributeRefunds"));
                break;
            }
            case Scenario::BackupAtTheExit:
                break;
            }
        }
        // The program's end by its close box, where the scenario's way did not
        // end it (or its event comes only then: the exit's own).
        if (main.IsLoaded() && (way == Way::TheWindowUnder || !desktop.closed))
            App().CloseBox(main);
        if (at >= 0 && !desktop.closed)
            ADD_FAILURE() << NameOf(s) << ": event " << at << " never came";
        App().FormLoaded.Disconnect(loads);
        App().FormShown.Disconnect(shows);

        std::string found;
        for (const std::string &f : desktop.loadedAfter)
            if (!desktop.shownAfter.count(f) && f != "frmZivIduvezudu")
                found += f + " was loaded again without being shown; ";
        if (main.IsLoaded())
            found += "the program did not end; ";
        if (!App().LoadedForms().empty())
            found += App().LoadedForms().front()->Name() + " was left open; ";
        db::Connection c = db_->open();
        for (const ledger::RefundNotMadeUp &r : ledger::RefundsNotMadeUp(c))
            found += "receipt " + r.refund.RecNum + "'s rows do not make up its refund (" +
                     vb::Format(r.refund.Unrecorded(), "0.00") + " unrecorded); ";
        c.Close();
        if (core::gcnWritable.IsOpen())
            core::gcnWritable.Close();
        *fault = found;
        return desktop.events;
    }
};

std::filesystem::path SourceTree()
{
    const char *root = std::getenv("QUARVEL_SOURCE_DIR");
    return root ? std::filesystem::path(root) : std::filesystem::path();
}

// Every modal show of the sources has its scenario here.
TEST(ModalSites, EveryModalWindowTheSourcesShowHasItsScenario)
{
    ASSERT_FALSE(SourceTree().empty()) << "QUARVEL_SOURCE_DIR names the source tree";
    const std::regex modalShow(R"(Show\((forms::)?vbModal\))");
    int sites = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(SourceTree() / "src")) {
        const std::string path = std::filesystem::relative(entry.path(), SourceTree()).string();
        if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos ||
            path.starts_with("src/platform/") || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!std::regex_search(line, modalShow))
                continue;
            ++sites;
            bool covered = false;
            for (const ModalSite &s : kModalSites)
                covered |= path == s.file && (!s.form || line.find(s.form) != std::string::npos);
            EXPECT_TRUE(covered) << "a modal window shown at " << path << ":" << n << " has no scenario";
        }
    }
    EXPECT_GE(sites, int(std::size(kModalSites)));
}

TEST_P(ModalCloses, EveryModalWindowAndMessageBoxClosedEachWayLeavesNothingBehind)
{
    std::map<std::string, std::string> faults;
    for (Scenario s : {Scenario::PaymentRefund, Scenario::RefundHeldByTheDistribution, Scenario::FilePicker,
                       Scenario::BackupAtTheExit}) {
        // Left out: the school district edition's mortgage form picks its file
        // in lists of its own and shows no picker window.
        if (s == Scenario::FilePicker && GetParam() == Edition::School)
            continue;
        std::string fault;
        const std::vector<Event> events = Run(s, -1, Way::TheMainWindow, &fault);
        if (!fault.empty())
            faults[std::string(NameOf(s)) + ", left alone"] = fault;
        bool modalMet = false;
        for (const Event &ev : events)
            modalMet |= ev.what.starts_with("modal: ");
        EXPECT_TRUE(modalMet) << NameOf(s) << " showed no modal window";
        for (int at = 0; at < int(events.size()); ++at)
            for (Way way : {Way::TheWindowUnder, Way::TheMainWindow, Way::ALogOut}) {
                Run(s, at, way, &fault);
                if (!fault.empty())
                    faults[std::string(NameOf(s)) + ", " + events[at].what + ", " + NameOf(way)] = fault;
            }
    }
    std::string listed;
    for (const auto &[where, what] : faults)
        listed += "  " + where + ": " + what + "\n";
    EXPECT_TRUE(faults.empty()) << listed;
}

INSTANTIATE_TEST_SUITE_P(Programs, ModalCloses, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
