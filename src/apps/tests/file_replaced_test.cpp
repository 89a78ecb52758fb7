// A restore never replaces the file under a window that read from it, in any
// of the five programs:
//  - another desk has the program open, by its own spelling of the path, as
//    another OS user: the restore refuses and names the desk, the file stays as
//    it was; once that desk is gone (killed), the restore goes;
//  - this desk: every window its menus open is open, a bill looked up in each
//    that looks bills up; the restore closes them all before the file is
//    replaced, so none acts on what it read.
// The windows that hold a key while they wait for the collector (Apply Refunds
// on its receipt, the void's receipt, a payment's bill, an adjustment's, an
// added bill's, an exoneration's, an address change's, the millages, a
// distribution and its reversal, a refund distribution, the distribution file's
// making and transfer) are all opened from the menus or from a window the menus
// open: a window a menu opens is walked here; one opened from another window
// is modal over it, and the menus (the restore among them) cannot be reached
// while it is open.
#include "ShellFixture.h"

#include "ChildProcess.h"

#include "distribution/backup/BackupService.h"
#include "distribution/backup/RestoreMark.h"
#include "distribution/frmRestoreData.h"

#include "db/KeyHold.h"
#include "db/OdbcConfig.h"

#include "vb/Date.h"

#include <csignal>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace forms;
namespace fs = std::filesystem;

namespace {

// The county row's name: what the backup holds, then what the file holds.
const std::string kBackedUp = "AS BACKED UP", kSinceThen = "CHANGED SINCE";

std::string CountyIn(const std::string &file)
{
    db::Connection c;
    c.Open(db::fileConnectionString(file));
    const std::string county = c.Execute("Select County from tbl_County")["County"].text();
    c.Close();
    return county;
}

void SetCounty(const std::string &file, const std::string &county)
{
    db::Connection c;
    c.Open(db::fileConnectionString(file));
    c.Execute("Update tbl_County set County = ?", {county});
    c.Close();
}

// The file as it stands, kept as the backup, then changed.
std::string BackUpThenChange(const fixtures::TempDatabase &db)
{
    SetCounty(db.path(), kBackedUp);
    const std::string backup = db.folder() + "/backup.bkp";
    fs::copy_file(db.path(), backup);
    SetCounty(db.path(), kSinceThen);
    return backup;
}

// How another desk reaches the file.
struct Way {
    const char *name;
    std::string (*spell)(const fixtures::TempDatabase &);
    bool otherUser;
};

const Way kWays[] = {
    {"the same path", [](const fixtures::TempDatabase &db) { return db.path(); }, false},
    {"a link to the file",
     [](const fixtures::TempDatabase &db) {
         const std::string link = db.folder() + "/link.mdb";
         fs::create_symlink(db.path(), link);
         return link;
     },
     false},
    {"a doubled slash, a dot and a parent",
     [](const fixtures::TempDatabase &db) {
         return db.folder() + "//./../" + fs::path(db.folder()).filename().string() + "/" +
                fs::path(db.path()).filename().string();
     },
     false},
    {"another OS user", [](const fixtures::TempDatabase &db) { return db.path(); }, true},
};

// Another desk: a real second process that starts the program as a start does
// on its own data source, spelt its way, then holds on until killed.
class OtherDesk {
public:
    OtherDesk(Edition edition, const fixtures::TempDatabase &db, const std::string &spelling, const passwd *as)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const std::string ini = db.folder() + "/desk-2-odbc.ini";
            ::setenv("ODBCINI", ini.c_str(), 1);
            ::setenv("HOME", (db.folder() + "/desk-2").c_str(), 1);
            std::string why;
            if (!db::registerDataSource(db.dataSourceName(), "SQLite3", spelling))
                why = "no data source";
            // The installer library opens the account's file to write as it reads it.
            else if (as && (::chmod(ini.c_str(), 0666) != 0 || ::setgid(as->pw_gid) != 0 || ::setuid(as->pw_uid) != 0))
                why = "could not become " + std::string(as->pw_name);
            if (why.empty()) {
                core::SetProgramEdition(edition);
                const ledger::StartUpFindings found = ledger::OpenDatabaseForStartUp(core::ProgramEdition());
                why = found.unavailable + found.problem;
            }
            why = why.empty() ? "y" : why;
            (void)!::write(ready[1], why.data(), why.size());
            ::close(ready[1]);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        started_ = fixtures::ReadToEnd(ready[0]);
        ::close(ready[0]);
    }
    ~OtherDesk() { Kill(); }
    const std::string &Started() const { return started_; }
    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string started_;
};

class FileReplaced : public ShellTest, public ::testing::WithParamInterface<Edition> {};

std::string Host()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

TEST_P(FileReplaced, ARestoreNeverReplacesTheFileUnderAnotherDesk)
{
    const Edition edition = GetParam();
    const core::EditionSettings &settings = core::EditionSettingsFor(edition);
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        const passwd *nobody = way.otherUser ? ::getpwnam("nobody") : nullptr;
        if (way.otherUser && (::geteuid() != 0 || !nobody)) {
            std::cout << "skipped: " << way.name << ": needs root and the user nobody\n";
            continue;
        }
        fixtures::TempDatabase &db = Database(edition);
        const std::string backup = BackUpThenChange(db);
        if (way.otherUser) {
            // A file both users may write, its holds made by this desk first,
            // under a umask that would have shut the other desk out.
            ASSERT_EQ(::chmod(db.folder().c_str(), 0777), 0);
            ASSERT_EQ(::chmod(db.path().c_str(), 0666), 0);
            const mode_t umask = ::umask(077);
            ASSERT_EQ(db::DatabaseClaim::Take(db.path(), "this desk"), "");
            ::umask(umask);
            db::DatabaseClaim::Release();
        }
        OtherDesk other(edition, db, way.spell(db), nobody);
        ASSERT_EQ(other.Started(), "y");

        core::gcnWritable.Open(db.connectionString());
        ASSERT_EQ(db::DatabaseClaim::Take(db.path(), db::DatabaseClaim::ThisDesk(settings.DeliverableName)), "");
        const distribution::RestoreOutcome refused =
            distribution::RestoreBackup({db.path(), backup, vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7)}, settings, {});
        EXPECT_EQ(refused.result, distribution::RestoreResult::NotHeld);
        const std::string desk = std::string(way.otherUser ? "nobody" : ::getpwuid(::geteuid())->pw_name) + " on " +
                                 Host() + ", " + settings.DeliverableName;
        EXPECT_EQ(refused.reason, "The database " + db.path() + " is open at another desk (" + desk +
                                      "). Close the tax collector programs there, then restore again.");
        EXPECT_EQ(CountyIn(db.path()), kSinceThen);
        for (const fs::directory_entry &e : fs::directory_iterator(db.folder()))
            EXPECT_FALSE(e.path().extension() == ".tmp" || e.path().extension() == ".restore")
                << "left " << e.path();

        // Gone however it ended: the restore goes.
        other.Kill();
        const distribution::RestoreOutcome restored =
            distribution::RestoreBackup({db.path(), backup, vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 8)}, settings, {});
        EXPECT_EQ(restored.result, distribution::RestoreResult::Restored) << restored.reason;
        EXPECT_EQ(CountyIn(db.path()), kBackedUp);
        core::gcnWritable.Close();
        db::DatabaseClaim::Release();
    }
}

// Answers every message with its last button (No, Cancel) while the windows
// are opened, then with its first (Yes, OK) for the restore.
class Answers : public DialogService {
public:
    Answers() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Answers() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        return going ? AnswersOf(style).front() : AnswersOf(style).back();
    }
    void ShowModal(Form &form) override
    {
        if (form.IsLoaded())
            form.Unload();
    }
    bool going = false;
    std::vector<std::string> said;

private:
    DialogService *previous_;
};

TEST_P(FileReplaced, ThisDesksRestoreClosesEveryWindowBeforeTheFileIsReplaced)
{
    const Edition edition = GetParam();
    fixtures::TempDatabase &db = Database(edition);
    const std::string backup = BackUpThenChange(db);
    frmZivIduvezudu &main = Start();
    ASSERT_TRUE(main.IsLoaded());
    std::vector<Form *> open;
    Answers answers;
    ForEachLeafItem(main, [&](MenuItem &item) {
        // The restore is the one that replaces it; the backup's and the
        // printers' windows read nothing of the records.
        static const std::set<std::string> kNotWalked = {"mnuUtilitiesRestore", "mnuUtilitiesBackup", "mnuFileExit",
                                                        "mnuExit", "mnuPrinters"};
        if (kNotWalked.count(item.Name()))
            return;
        for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
            open.push_back(f);
            // A bill looked up where the window looks bills up.
            if (auto *bill = dynamic_cast<TextBox *>(ControlOf(*f, "txtBillNo")); bill && Typeable(*bill)) {
                driver.Type(*bill, "1");
                driver.Tab();
            }
        }
    });
    std::vector<std::string> stillOpen;
    for (Form *f : open)
        if (f->IsLoaded())
            stillOpen.push_back(f->Name());
    ASSERT_FALSE(stillOpen.empty()) << "no window stayed open to be closed by the restore";

    auto &restore = Instance<distribution::frmRestoreData>();
    restore.Show();
    restore.txtFileName.SetText("backup.bkp");
    restore.txtFileLocation.SetText(db.folder() + "/");
    answers.going = true;
    answers.said.clear();
    driver.Click(restore.cmdRestore);
    EXPECT_EQ(CountyIn(db.path()), kBackedUp) << ::testing::PrintToString(answers.said);
    for (Form *f : open)
        EXPECT_FALSE(f->IsLoaded()) << f->Name() << " stayed open over the restored file";
    EXPECT_FALSE(fs::exists(distribution::RestoreMarkOf(db.path()))) << "told, yet marked unseen";
    answers.going = false;
    if (main.IsLoaded())
        driver.Close(main);
    core::gcnWritable.Close();
    db::DatabaseClaim::Release();
}

// A restore cut short (killed, logged out) leaves its mark as it stood: once
// the backup went in, the next start says so and makes what the restore makes
// once the file is in place (a flag set by its rows here); before, it says
// nothing was restored. Either way it is said once.
TEST_P(FileReplaced, ARestoreCutShortIsSaidAtTheNextStart)
{
    const Edition edition = GetParam();
    struct Cut {
        const char *name;
        bool wentIn;
        std::string said;
    };
    const Cut kCuts[] = {
        {"after the backup went in", true,
         "The backup /b/backup.bkp was restored (12/1/2019 9:05:07 AM), but the program ended before the end of the "
         "restore was seen. The database as it was before it is kept as /b/Taxcoll.tmp."},
        {"before the backup went in", false,
         "The restore of the backup /b/backup.bkp begun 12/1/2019 9:05:07 AM did not finish: nothing of it was "
         "restored, and the database is as it was before it. Restore again to restore it."},
    };
    for (const Cut &cut : kCuts) {
        SCOPED_TRACE(cut.name);
        fixtures::TempDatabase &db = Database(edition);
        // A bill flagged adjusted with no adjustment row: the restore's repair sets it blank.
        Prepare("Update TCMaster set AdjFlag = 'A' where BillNo = '    1'");
        ASSERT_TRUE(db::StampFile(db.path(), 4242));
        ASSERT_EQ(distribution::WriteRestoreMark(
                      db.path(), {"/b/backup.bkp", "/b/Taxcoll.tmp", vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7).toString(),
                                  cut.wentIn ? 4242 : 77}),
                  "");
        std::vector<std::string> said;
        frmZivIduvezudu *main = nullptr;
        {
            Answers answers;
            main = &Start();
            said = answers.said;
        }
        ASSERT_TRUE(main->IsLoaded());
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front(), cut.said);
        const bool repaired = std::any_of(said.begin(), said.end(), [](const std::string &s) {
            return s.find("Bill # 1: AdjFlag set blank") != std::string::npos;
        });
        EXPECT_EQ(repaired, cut.wentIn) << ::testing::PrintToString(said);
        EXPECT_FALSE(fs::exists(distribution::RestoreMarkOf(db.path())));
        CloseProgram(*main);
        db::DatabaseClaim::Release();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FileReplaced, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string n = core::EditionSettingsFor(info.param).Code;
                             for (char &c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace
