// The backup and the restore of every edition's windows while another program
// is on the same database: inside a write whose pages already went into the file
// (still open, or killed with its journal left behind), reading, or holding the
// exclusive lock. Afterwards the database and the backup pass SQLite's integrity
// check and hold what the program said: the new data where it said it backed up
// or restored, else the earlier backup and the current data, and the program is
// still on its database.
#include "BackupWindows.h"
#include "DatabaseFileCheck.h"
#include "HeldProgram.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"

#include "forms/FormDriver.h"
#include "vb/Date.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;
using core::grsDistrict;
using distribution::frmBackupData;
using distribution::frmRestoreData;

using namespace forms;
namespace fs = std::filesystem;

namespace {

// The words of a lock another program holds, as every save says them.
const std::string kInUse = "Another program is using the database file.\r\nWait a moment, then try again.";

// second_program started on a file, holding on once the constructor returns.
class SecondProgram : public fixtures::HeldProgram {
public:
    SecondProgram(const std::string &file, const std::string &mode)
        : HeldProgram({QUARVEL_SECOND_PROGRAM, file, mode}, "the second program",
                      "the second program could not " + mode)
    {
    }
};

using EditionCase = fixtures::BackupWindows;
using fixtures::kCountyBackup, fixtures::kCountyRestore, fixtures::kSchoolBackup, fixtures::kSchoolRestore;

const EditionCase kEditions[] = {
    {"County", Edition::County, kCountyBackup, kCountyRestore},
    {"CountyInterim1", Edition::CountyInterim1, kCountyBackup, kCountyRestore},
    {"School", Edition::School, kSchoolBackup, kSchoolRestore},
    {"SchoolInterim1", Edition::SchoolInterim1, kSchoolBackup, kSchoolRestore},
    {"SchoolInterim2", Edition::SchoolInterim2, kSchoolBackup, kSchoolRestore},
};

// The other program, and what the backup and the restore may do beside it.
struct OtherCase {
    const char *name;
    const char *mode;
    bool killed;     // dead before the work starts, its journal left beside the database
    bool backedUp;   // the backup is made
    bool restored;   // the restore is made
};

const OtherCase kOthers[] = {
    // Its changed pages are in the file: only its journal tells the old data.
    {"WriterInsideASpilledWrite", "write", false, false, false},
    {"WriterKilledInsideASpilledWrite", "write", true, true, true},
    // A reader does not stop a copy, but the database cannot be replaced under it.
    {"Reader", "read", false, true, false},
    {"ExclusiveLock", "exclusive", false, false, false},
};

enum class Work { Backup, Restore };

void PrintTo(const OtherCase &c, std::ostream *os) { *os << c.name; }
void PrintTo(Work w, std::ostream *os) { *os << (w == Work::Backup ? "backup" : "restore"); }

class frmZivIduvezudu : public MdiForm {
public:
    frmZivIduvezudu() : MdiForm("frmZivIduvezudu") {}
};

using Param = std::tuple<EditionCase, OtherCase, Work>;

class BesideAnotherProgram : public forms::testing::FormTest, public ::testing::WithParamInterface<Param> {
protected:
    BesideAnotherProgram()
        : edition(std::get<0>(GetParam())), other(std::get<1>(GetParam())), work(std::get<2>(GetParam())),
          db(edition.edition), home(db.folder() + "/home"), homeEnv("HOME", home),
          configEnv("XDG_CONFIG_HOME", home + "/.config")
    {
        SetProgramEdition(edition.edition);
        ResetGlobalState();
        main.EndDesign();
        main.Show();
        gcnWritable.Open(db.connectionString());
        frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7); };
    }
    ~BesideAnotherProgram() override
    {
        App().Reset();
        grsDistrict.Close();
        gcnWritable.Close();
        frmRestoreData::Clock = [] { return vb::Date::now(); };
    }

    void SetMarker(const std::string &v)
    {
        gcnWritable.Execute("Update tbl_County set County = ?", {v});
        ASSERT_EQ(gcnWritable.RecordsAffected(), 1);
    }
    // Read through the program's own connection: it is still there and works.
    std::string Marker()
    {
        db::Recordset rs;
        rs.Open("Select * from tbl_County", gcnWritable);
        return rs["County"].text();
    }
    static std::string MarkerIn(const std::string &file)
    {
        return fixtures::FirstValue(file, "select County from tbl_County");
    }
    // What only the other program's uncommitted write holds.
    static std::string UncommittedIn(const std::string &file)
    {
        return fixtures::FirstValue(file, "select count(*) from tbl_LandUse where LandUse like 'SPILL%'") + " rows, " +
               fixtures::FirstValue(file, "select count(*) from tbl_County where County = 'UNCOMMITTED'") +
               " markers";
    }

    std::string Folder() const { return fs::path(db.path()).parent_path().string(); }
    std::string BackupFile() const { return Folder() + "/" + fs::path(db.path()).stem().string() + ".bkp"; }

    EditionCase edition;
    OtherCase other;
    Work work;
    fixtures::TempDatabase db;
    std::string home;
    EnvScope homeEnv, configEnv;
    frmZivIduvezudu main;
};

TEST_P(BesideAnotherProgram, TheDatabaseAndTheBackupStayWholeAndHoldWhatWasSaid)
{
    // Last week's backup, made by the program with no one else on the database.
    SetMarker("LAST WEEK");
    {
        AnyMessages any;
        driver.Click(edition.backup().cmdBackup);
        ASSERT_EQ(any.messages.size(), 1u);
        ASSERT_EQ(any.messages[0].prompt, "Your data has been backed up successfully!");
    }
    SetMarker("THIS WEEK");
    const std::string lastWeek = fixtures::ContentsOf(BackupFile());
    const std::string nothing = "0 rows, 0 markers";

    SecondProgram second(db.path(), other.mode);
    if (other.killed) {
        second.Kill();
        ASSERT_TRUE(fs::exists(db.path() + "-journal")) << "the dead writer left no journal";
    }
    const std::string title = main.Caption();
    AnyMessages any;
    if (work == Work::Backup) {
        frmBackupData &form = edition.backup();
        driver.Click(form.cmdBackup);
        second.Release();
        ASSERT_EQ(any.messages.size(), 1u);
        const AnyMessages::Message &said = any.messages[0];
        if (other.backedUp) {
            EXPECT_EQ(said.prompt, "Your data has been backed up successfully!");
            EXPECT_EQ(MarkerIn(BackupFile()), "THIS WEEK");
        } else {
            EXPECT_EQ(said.prompt, "The backup was not made.\r\n" + kInUse);
            EXPECT_EQ(said.style, vbOKOnly | vbCritical);
            EXPECT_TRUE(form.IsLoaded()) << "the window stays for another try";
            EXPECT_TRUE(fixtures::ContentsOf(BackupFile()) == lastWeek)
                << "last week's backup changed; it holds " << MarkerIn(BackupFile());
        }
        EXPECT_EQ(Marker(), "THIS WEEK");
    } else {
        frmRestoreData &form = edition.restore();
        driver.Click(form.cmdRestore);
        second.Release();
        ASSERT_EQ(any.messages.size(), 2u);
        EXPECT_EQ(any.messages[0].style, vbYesNo | vbQuestion);
        const AnyMessages::Message &said = any.messages[1];
        const std::string safety = Folder() + "/Taxcoll 2019-12-01 09-05-07 AM.tmp";
        if (other.restored) {
            EXPECT_EQ(said.prompt, "Your data has been restored successfully!");
            EXPECT_EQ(Marker(), "LAST WEEK");
            // The old data as it was committed: the dead writer's part rolled back.
            EXPECT_EQ(fixtures::IntegrityOf(safety), "ok");
            EXPECT_EQ(MarkerIn(safety), "THIS WEEK");
            EXPECT_EQ(UncommittedIn(safety), nothing);
        } else {
            EXPECT_EQ(said.prompt, "The database " + db.path() + " could not be replaced; nothing was restored.\r\n" +
                                       kInUse);
            EXPECT_EQ(said.style, vbOKOnly | vbCritical);
            EXPECT_TRUE(form.IsLoaded()) << "the window stays for another try";
            EXPECT_EQ(Marker(), "THIS WEEK");
            EXPECT_EQ(main.Caption(), title);
            EXPECT_FALSE(fs::exists(safety));
        }
        EXPECT_TRUE(fixtures::ContentsOf(BackupFile()) == lastWeek)
            << "the backup restored from changed; it holds " << MarkerIn(BackupFile());
    }
    EXPECT_TRUE(main.IsLoaded());
    ASSERT_TRUE(gcnWritable.IsOpen());

    for (const std::string &file : {db.path(), BackupFile()}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(fixtures::IntegrityOf(file), "ok");
        EXPECT_EQ(UncommittedIn(file), nothing);
    }
    EXPECT_EQ(MarkerIn(db.path()), Marker());
    for (auto &e : fs::directory_iterator(Folder())) {
        const std::string n = e.path().filename().string();
        EXPECT_EQ(n.find(".partial"), std::string::npos) << n;
        EXPECT_EQ(n.find(".restoring"), std::string::npos) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, BesideAnotherProgram,
                         ::testing::Combine(::testing::ValuesIn(kEditions), ::testing::ValuesIn(kOthers),
                                            ::testing::Values(Work::Backup, Work::Restore)),
                         [](const ::testing::TestParamInfo<Param> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    (std::get<2>(info.param) == Work::Backup ? "_Backup" : "_Restore");
                         });

} // namespace
