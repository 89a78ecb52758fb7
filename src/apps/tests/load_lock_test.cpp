// Every program's forms opened while another program holds the database locked
// for longer than a statement waits: each item of the menus and each hand-off of
// the queries. A form that reads as it opens says that its data could not be
// read and why, and closes; no run-time error reaches the collector. Once the
// lock is gone the same item opens its form.
#include "ShellFixture.h"

#include "core/CommonForm.h"
#include "core/FormHandOffs.h"

#include "db/FaultHook.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

using core::EditionSettingsFor;
using core::FormHandOffs;
using core::HandOffs;
using core::kFormNotRead;

using namespace forms;

namespace {

// A second process holding an exclusive lock (a writer committing keeps every
// reader out) until it is let go.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string &path)
    {
        int held[2], release[2];
        if (::pipe(held) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(held[0]);
            ::close(release[1]);
            sqlite3 *db = nullptr;
            char ok = 'n';
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
                ok = 'y';
            (void)!::write(held[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        toChild_ = release[1];
        char ok = 'n';
        (void)!::read(held[0], &ok, 1);
        ::close(held[0]);
        if (ok != 'y')
            ADD_FAILURE() << "the second process could not lock " << path;
    }
    ~ExclusiveLock() { Release(); }
    void Release()
    {
        if (pid_ <= 0)
            return;
        (void)!::write(toChild_, "x", 1);
        ::close(toChild_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
};

// Answers every message with its last button (nothing goes ahead) and keeps
// it; a modal form is closed at once.
class Answers : public DialogService {
public:
    Answers() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Answers() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int, const std::string &) override
    {
        prompts.push_back(prompt);
        return AnswersOf(0).back();
    }
    void ShowModal(Form &form) override { form.Unload(); }
    std::vector<std::string> prompts;

private:
    DialogService *previous_;
};

// What a read refused by another program's lock says after its first line.
const std::string kInUse = "Another program is using the database file.\r\nWait a moment, then try again.";
const std::string kNotRead = std::string(kFormNotRead) + "\r\n" + kInUse;

class LoadUnderLock : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    // A lock held a little longer than a read waits: the same as held for ever, sooner.
    LoadUnderLock() { db::detail::busyTimeoutMs = 150; }
    ~LoadUnderLock() override { db::detail::busyTimeoutMs = 2000; }

    // The step under the lock: no error leaves it, what it said is the one
    // message of a form that could not read, and whatever it left open is shown.
    // True when it said so.
    bool SaysNotReadOrOpens(const std::string &what, Answers &answers, const std::function<void()> &step)
    {
        SCOPED_TRACE(what);
        answers.prompts.clear();
        std::vector<Form *> opened;
        try {
            opened = OpenedBy(step);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "Run-time error: " << e.what();
        }
        // A message about the lock says what could not be read: the common words
        // of a form that closed, or those of a lookup that guards its reads (its
        // form stays open and usable). Other messages are the forms' own.
        bool closedUnread = false, toldLocked = false;
        for (const std::string &said : answers.prompts) {
            EXPECT_EQ(said.find("database is locked"), std::string::npos) << "the library's text shown: " << said;
            if (said.find(kInUse) == std::string::npos)
                continue;
            toldLocked = true;
            closedUnread = closedUnread || said == kNotRead;
            EXPECT_TRUE(said == kNotRead || (said.find("could not be read") != std::string::npos &&
                                             said.ends_with("\r\n" + kInUse)))
                << said;
        }
        if (closedUnread) {
            EXPECT_TRUE(opened.empty()) << "a form that said it closed stays open";
        }
        for (Form *f : opened) {
            EXPECT_TRUE(f->VisibleFlag()) << f->Name() << " is loaded but not shown";
            f->Unload();
        }
        return toldLocked;
    }
};

TEST_P(LoadUnderLock, AFormThatCannotReadAsItOpensSaysSoAndClosesAndOpensOnceTheLockIsGone)
{
    fixtures::TempDatabase &database = Database(GetParam());
    frmZivIduvezudu &main = Start();
    ASSERT_TRUE(main.IsLoaded());
    std::vector<MenuItem *> items;
    ForEachLeafItem(main, [&](MenuItem &item) { items.push_back(&item); });

    std::set<std::string> notRead;
    {
        Answers answers;
        ExclusiveLock lock(database.path());
        for (MenuItem *item : items)
            if (SaysNotReadOrOpens(item->Name(), answers, [&] { driver.Menu(*item); }))
                notRead.insert(item->Name());
        // The queries' hand-offs to the working forms.
        FormHandOffs &handOffs = HandOffs();
        const std::pair<const char *, std::function<void()>> handOffSteps[] = {
            {"ReceivePayment", [&] { handOffs.ReceivePayment("    1"); }},
            {"AdjustTaxBill", [&] { handOffs.AdjustTaxBill("    1"); }},
            {"AddressChange", [&] { handOffs.AddressChange("    1"); }},
            {"VoidReceipt", [&] { handOffs.VoidReceipt("201905150001"); }},
            {"ShowTaxpayerQuery", [&] { handOffs.ShowTaxpayerQuery(); }},
            {"ShowReceiptQuery", [&] { handOffs.ShowReceiptQuery(); }},
        };
        for (const auto &[name, step] : handOffSteps)
            if (SaysNotReadOrOpens(name, answers, step))
                notRead.insert(name);
    }
    // The lock bit: the forms that read as they open said so.
    for (const char *item : {"mnuPaymentsReceivePayments", "mnuPaymentsChangeAddress", "mnuPaymentsMortgageCompanies",
                             "ReceivePayment", "AddressChange"})
        EXPECT_TRUE(notRead.count(item)) << item << " opened under the lock without a word";

    // Free again: each item that could not read opens its form.
    {
        Answers answers;
        for (MenuItem *item : items) {
            if (!notRead.count(item->Name()))
                continue;
            SCOPED_TRACE(item->Name());
            answers.prompts.clear();
            std::vector<Form *> opened = OpenedBy([&] { driver.Menu(*item); });
            for (const std::string &said : answers.prompts)
                EXPECT_EQ(said.find("could not be read"), std::string::npos) << said;
            for (Form *f : opened)
                f->Unload();
            if (answers.prompts.empty()) {
                EXPECT_FALSE(opened.empty());
            }
        }
        // The hand-off's bill arrives on the form now.
        std::vector<Form *> opened = OpenedBy([] { HandOffs().ReceivePayment("    1"); });
        ASSERT_EQ(opened.size(), 1u);
        for (Control *c : opened[0]->Controls())
            if (c->Name() == "txtBillNo") {
                EXPECT_EQ(static_cast<TextBox *>(c)->Text(), "    1");
            }
        opened[0]->Unload();
    }
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(Programs, LoadUnderLock,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
