// The interim distribution: a run over the interim tables, the 110-character
// file of one number, and its desktop copy as a plain text file.
#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "Receipts.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"

#include "db/Recordset.h"
#include "forms/FormDriver.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;
using distribution::RecordBatchWritten;

using namespace forms;
namespace fs = std::filesystem;

namespace {

using frmZivIduvezudu = BareMainWindow;

// The parsed result is used unchecked, so the text must be a valid amount.
vb::Currency M(const char *text) { return *vb::Currency::parse(text); }


// The defaults make one complete, undistributed row, so a test sets only the fields it is about.
// Amount columns not named in the map are left out of the insert or up to the receipt builder.
struct Row {
    // The receipt number starts with its date as yyyymmdd; the run picks receipts by date, and the
    // file drops the first two digits.
    std::string recNum = "201903150001";
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string map = "12-003-045-678-9012";
    std::string name = "SMITH JOHN";
    std::string payFlag = "F";
    // Six blanks mark a row that no distribution has taken yet.
    std::string disbNum = "      ";
    std::map<std::string, vb::Currency> amounts;
};

// Gives each test a temporary database, a home folder inside its folder and a main window. The
// helpers announce the expected message and then click, so each call checks one complete use of a
// form.
class InterimDistributionTest : public forms::testing::FormTest {
protected:
    explicit InterimDistributionTest(Edition edition = Edition::SchoolInterim1)
        : db(edition, 0), home(db.folder() + "/home"), homeEnv("HOME", home),
          configEnv("XDG_CONFIG_HOME", home + "/.config")
    {
        SetProgramEdition(edition);
        ResetGlobalState();
        main.EndDesign();
        main.Show();
        gcnWritable.Open(db.connectionString());
        // The tables are emptied so that the rows inserted below are the only district and tax
        // year. They supply the 061 in the file names and the 2019 at the start of a stored
        // distribution number.
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "tbl_DisbDates",
                              "tbl_District", "Millfile"})
            gcnWritable.Execute(std::string("Delete from ") + t);
        gcnWritable.Execute("Insert into tbl_District (District, Ward, IntNo) values ('06', '1', 1)");
        gcnWritable.Execute("Insert into Millfile (District, Ward, TaxYear) values ('06', '1', '2019')");
    }
    // The forms are dropped while the connection is still open, and both go before the members, so
    // the database files outlive their users.
    ~InterimDistributionTest() override
    {
        forms::App().Reset();
        gcnWritable.Close();
    }

    // The folder of the database file, under which the tests look for Dist-S1 and Dist-S2.
    std::string Folder() const { return fs::path(db.path()).parent_path().string(); }

    // Puts a receipt in through the shared builder and any other row by a direct insert. Table and
    // column names are joined into the statement, so they must be names the schema has; the values
    // are bound.
    void Add(const std::string &table, const Row &r)
    {
        if (table == "TCReceipt") {
            fixtures::Receipt receipt;
            receipt.recNum = r.recNum;
            receipt.billNo = r.billNo;
            receipt.adjNo = r.adjNo;
            receipt.control = r.control;
            receipt.name = r.name;
            receipt.map = r.map;
            receipt.payFlag = r.payFlag;
            receipt.disbNum = r.disbNum;
            receipt.amounts = r.amounts;
            fixtures::AddReceipt(gcnWritable, db.edition(), receipt);
            return;
        }
        // Voids and distribution rows keep their own DisbNum, which the builder's void row has no room for.
        std::string columns = "Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum";
        std::string marks = "?, ?, ?, ?, ?, ?, ?, ?";
        db::Params p = {r.control, r.billNo, r.adjNo, r.recNum, r.name, r.map, r.payFlag, r.disbNum};
        // Column list, placeholders and parameters grow together, which keeps each value at the
        // position of its column.
        for (const auto &[column, value] : r.amounts) {
            columns += ", " + column;
            marks += ", ?";
            p.emplace_back(value);
        }
        gcnWritable.Execute("Insert into " + table + " (" + columns + ") values (" + marks + ")", p);
    }
    // Reads one column as text in the order of the query, so a test expecting several rows has to
    // ask for an order itself.
    std::vector<std::string> Column(const std::string &sql, const char *column)
    {
        db::Recordset rs;
        rs.Open(sql, gcnWritable);
        std::vector<std::string> v;
        for (; !rs.Eof(); rs.MoveNext())
            v.push_back(rs[column].text());
        rs.Close();
        return v;
    }

    // Runs a distribution up to the given date under the given number. The message is announced
    // before the click that raises it.
    void Distribute(const char *date, const char *number,
                    const forms::testing::ExpectedMessage &expected = {"Distibution Complete.", "Distribute Receipts",
                                                                      vbOKOnly})
    {
        auto &f = Instance<school_interim::frmDistributeReceipts>();
        f.Show();
        f.txtDisbDate.SetText(date);
        f.txtDisbNum.SetText(number);
        dialogs.ExpectMessage(expected);
        driver.Click(f.cmdDistribute);
    }
    // Returns the form so that a test can see whether it closed and what was left in its number
    // box. Instance hands out the same form again, so an earlier reference shows the result of a
    // later call.
    school_interim::frmCreateDistributionFile &Create(const char *number, const forms::testing::ExpectedMessage &expected)
    {
        auto &f = Instance<school_interim::frmCreateDistributionFile>();
        f.Show();
        f.txtDisbNum.SetText(number);
        dialogs.ExpectMessage(expected);
        driver.Click(f.cmdCreate);
        return f;
    }
    school_interim::frmTransferDistributionDesktop &Copy(const char *number,
                                                         const forms::testing::ExpectedMessage &expected)
    {
        auto &f = Instance<school_interim::frmTransferDistributionDesktop>();
        f.Show();
        f.txtDisbNum.SetText(number);
        dialogs.ExpectMessage(expected);
        driver.Click(f.cmdTransfer);
        return f;
    }

    // The order of declaration matters: home is built from db, and the environment scopes are
    // built from home.
    fixtures::TempDatabase db;
    std::string home;
    EnvScope homeEnv, configEnv;
    frmZivIduvezudu main;
};

const forms::testing::ExpectedMessage kCreated{"Distribution File Created", "Create Distribution File", vbOKOnly};

TEST_F(InterimDistributionTest, RunCopiesTheSchoolColumnsAndStampsTheRows)
{
    // The apostrophe in the name shows that the copied text does not break the statement that
    // carries it.
    Row paid;
    paid.name = "O'NEIL PAT";
    paid.amounts = {{"School", M("500")}, {"SDiscount", M("-10")}, {"School1", M("50")}, {"S1Discount", M("-1")},
                    {"Overage", M("2.5")}};
    Add("TCReceipt", paid);
    Row later = paid;
    later.recNum = "201903160001"; // recorded the day after the distribute-to date
    Add("TCReceipt", later);
    Row voided = paid;
    // The void shares the receipt's number and carries the amounts with the opposite sign.
    voided.amounts = {{"School", M("-500")}, {"SDiscount", M("10")}};
    Add("TCVoidReceipt", voided);

    Distribute("3/15/2019", "1");

    // Only the receipt dated 3/15 is within the date. Tax year 2019 and number 1 make 201901.
    EXPECT_EQ(Column("Select * from TCDistribution", "Recnum"), std::vector<std::string>{"201903150001"});
    EXPECT_EQ(Column("Select * from TCDistribution", "Name"), std::vector<std::string>{"O'NEIL PAT"});
    EXPECT_EQ(Column("Select * from TCDistribution", "DisbNum"), std::vector<std::string>{"201901"});
    EXPECT_EQ(Column("Select * from TCDistribution", "Overage"), std::vector<std::string>{"2.5"});
    EXPECT_EQ(Column("Select * from TCDistribution", "S1Discount"), std::vector<std::string>{"-1"});
    EXPECT_EQ(Column("Select * from TCVoidDistribution", "School"), std::vector<std::string>{"-500"});
    // The receipt of 3/16 keeps its six blanks, which is what lets the next run take it.
    EXPECT_EQ(Column("Select * from TCReceipt order by Recnum", "DisbNum"),
              (std::vector<std::string>{"201901", "      "}));
    EXPECT_EQ(Column("Select * from TCVoidReceipt", "DisbNum"), std::vector<std::string>{"201901"});
    EXPECT_EQ(Column("Select * from tbl_DisbDates", "DisbNum"), std::vector<std::string>{"1"});

    // A re-run of the same number takes only what is still undistributed and moves the date.
    Distribute("03/16/2019", "01");
    EXPECT_EQ(Column("Select * from TCDistribution order by Recnum", "Recnum"),
              (std::vector<std::string>{"201903150001", "201903160001"}));
    // Both runs typed the number differently, 1 and 01, yet the table still holds one row for it.
    EXPECT_EQ(Column("Select * from tbl_DisbDates", "DisbNum"), std::vector<std::string>{"1"});
    auto &f = Instance<school_interim::frmDistributeReceipts>();
    f.Show();
    EXPECT_EQ(f.txtPrevDisbDate.Text(), "03/16/2019");
    // The last number is 1, so the form offers the next one, in two digits.
    EXPECT_EQ(f.txtDisbNum.Text(), "02");
    f.Unload();
    // With 1 as the last number, 03 would leave a gap and is refused without a row in the date
    // table.
    Distribute("03/16/2019", "03",
               {"Invalid Distribution Number", "Enter Distribution Number", vbOKOnly | vbExclamation});
    EXPECT_EQ(Column("Select * from tbl_DisbDates", "DisbNum"), std::vector<std::string>{"1"});
}

// Writes one row per case and compares the whole line. The widths are bill 5, adjustment 2,
// receipt 10, control 6, name 30, map 17, four amounts of 9, flag 1, number 2 and void mark 1,
// together 110.
TEST_F(InterimDistributionTest, FileLineFieldByField)
{
    // The cases cover the edges of the fields. Adjustments 0 and 1 print as blanks, 2 as 02. A
    // name is cut at 30 characters. The map is cut by position, skipping the places of the dashes:
    // 1234567890 loses its 7th and 10th characters and becomes 12345689. Zero prints as .00
    // without a leading digit.
    struct Case {
        const char *name;
        int adjNo;
        const char *map;
        const char *face, *discount, *penalty;
        bool isVoid;
        const char *expected;
    } cases[] = {
        {"SMITH JOHN", 0, "123456-78-901234-567", "1234.5", "0", "0", false,
         "  123  1903150001100001SMITH JOHN                    " "12345678901234567" "  1234.50" "      .00"},
        {"A NAME OF THIRTY FIVE CHARACTERS XX", 2, "1234567890", "-1234.5", "0", "0.25", true,
         "  12302" "1903150001100001A NAME OF THIRTY FIVE CHARACTE" "12345689" "         " " -1234.50" "      .25"},
        {"X", 12, "", "0", "0", "0", false,
         "  12312" "1903150001100001X                             " "                 " "      .00" "      .00"},
        {"X", 1, "", "0", "0", "0", false,
         "  123  " "1903150001100001X                             " "                 " "      .00" "      .00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared so that the file holds the line of this case alone.
        gcnWritable.Execute("Delete from TCDistribution");
        gcnWritable.Execute("Delete from TCVoidDistribution");
        Row r;
        r.name = c.name;
        r.adjNo = c.adjNo;
        r.map = c.map;
        r.disbNum = "201903";
        r.amounts = {{"School", M(c.face)}, {"SDiscount", M(c.discount)}, {"SPenalty", M(c.penalty)},
                     {"School1", M("50")}, {"S1Penalty", M("5")}};
        Add(c.isVoid ? "TCVoidDistribution" : "TCDistribution", r);
        Create("3", kCreated);
        const std::string text = FileBytes(Folder() + "/Dist-S1/School1-061-03.txt");
        // The end of the line is the same for all cases: School1 of 50, its penalty of 5, flag F
        // and number 03, then V for a void or a blank.
        const std::string expected = std::string(c.expected) + "    50.00     5.00F03" + (c.isVoid ? "V" : " ") + "\r\n";
        EXPECT_EQ(text, expected);
        // 110 characters and the two of the line end.
        EXPECT_EQ(text.size(), 112u);
    }
}

TEST_F(InterimDistributionTest, VoidsFirstReplacedWholeAndRefusals)
{
    // Five receipts, the first two also as voids, make seven lines for distribution 3.
    for (int i = 1; i <= 5; ++i) {
        Row r;
        r.recNum = "20190315000" + std::to_string(i);
        r.disbNum = "201903";
        Add("TCDistribution", r);
        if (i <= 2)
            Add("TCVoidDistribution", r);
    }
    Row other;
    // A row of distribution 4, which must stay out of the file.
    other.disbNum = "201904";
    Add("TCDistribution", other);
    const std::string path = Folder() + "/Dist-S1/School1-061-03.txt";
    fs::create_directories(Folder() + "/Dist-S1");
    // An older file is in place, so the exact size below also proves that it was replaced and not
    // added to.
    std::ofstream(path, std::ios::binary) << "AN OLDER FILE WITH MORE IN IT THAN THE NEW ONE\r\n";

    auto &f = Create("3", kCreated);
    EXPECT_FALSE(f.IsLoaded());
    const std::string text = FileBytes(path);
    // Stops here on a wrong size, since the loop cuts the text at fixed offsets.
    ASSERT_EQ(text.size(), 7u * 112u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Offset 109 is the last of a line's 110 characters, the void mark; the two voids come
        // before the five receipts.
        EXPECT_EQ(text.substr(i * 112 + 109, 3), std::string(i < 2 ? "V" : " ") + "\r\n");
    }

    auto &g = Create("X", {"Distribution Number Must Be Numeric", "Enter Distribution Number", vbOKOnly | vbExclamation});
    // Text that is no number is cleared from the box, while a number without receipts stays there,
    // padded to 07.
    EXPECT_EQ(g.txtDisbNum.Text(), "");
    Create("7", {"There Are No Receipts Distributed For This Distribution Number.", "Enter Distribution Number",
                 vbOKOnly | vbExclamation});
    EXPECT_EQ(g.txtDisbNum.Text(), "07");
    EXPECT_FALSE(fs::exists(Folder() + "/Dist-S1/School1-061-07.txt"));
    // The refusals leave the file of distribution 3 as it was.
    EXPECT_EQ(FileBytes(path).size(), 7u * 112u);

    // An amount the nine characters cannot hold writes no file rather than a shifted line.
    Row wide;
    wide.disbNum = "201903";
    // 1000000.00 takes ten characters, one more than the field has.
    wide.amounts = {{"School", M("1000000")}};
    Add("TCDistribution", wide);
    g.txtDisbNum.SetText("03");
    dialogs.ExpectMessage({"The distribution file was not created.\r\nReceipt # 201903150001 has the amount "
                           "1000000.00, wider than the nine characters the file holds.",
                           "Create Distribution File", vbOKOnly | vbCritical});
    driver.Click(g.cmdCreate);
    // The earlier file is still whole, so the refusal comes before anything is replaced.
    EXPECT_EQ(FileBytes(path).size(), 7u * 112u);
}

TEST_F(InterimDistributionTest, DesktopCopyIsThePlainFile)
{
    // No file exists yet for number 3; a blank number and a letter are each refused with a message
    // of their own.
    Copy("3", {"Distribution File #03 has not yet been created.", "Enter Distribution Number",
               vbOKOnly | vbExclamation});
    auto &f = Copy(" ", {"Distribution Number Must Be Specified", "Enter Distribution Number", vbOKOnly | vbExclamation});
    EXPECT_EQ(f.txtDisbNum.Text(), "");
    Copy("A", {"Distribution Number Must Be Numeric", "Enter Distribution Number", vbOKOnly | vbExclamation});

    fs::create_directories(Folder() + "/Dist-S1");
    std::ofstream(Folder() + "/Dist-S1/School1-061-03.txt", std::ios::binary) << "LINE\r\n";
    // Written from distribution 3 as the tables hold it now.
    db::Recordset year = gcnWritable.Execute("Select TaxYear from Millfile");
    // Builds the stored form of the number, 2019 and 03 making 201903, from which the batch stamp
    // is taken.
    const std::string disbNum = year["TaxYear"].text().substr(0, 4) + "03";
    year.Close();
    // An empty result means the record was made; without it the rest of the test would have no
    // valid starting point.
    ASSERT_EQ(RecordBatchWritten(Folder() + "/Dist-S1/School1-061-03.txt", ledger::BatchStamp(disbNum), "LINE\r\n"), "");
    fs::create_directories(home + "/Desktop");
    // An older copy on the desktop shows that the transfer overwrites it.
    std::ofstream(home + "/Desktop/School1-061-03.txt", std::ios::binary) << "AN OLDER COPY\r\n";
    auto &g = Copy("3", {"School Interim #1 Distribution #03 has been copied.", "Transfer Distribution To Desktop",
                         vbOKOnly});
    EXPECT_FALSE(g.IsLoaded());
    EXPECT_EQ(FileBytes(home + "/Desktop/School1-061-03.txt"), "LINE\r\n");
    EXPECT_FALSE(fs::exists(Folder() + "/Dist-S1/School1-061-03.zip"));
}

// The same setup under the second interim edition, which changes the folder, the file names and
// the wording.
class SecondInterimTest : public InterimDistributionTest {
protected:
    SecondInterimTest() : InterimDistributionTest(Edition::SchoolInterim2) {}
};

TEST_F(SecondInterimTest, WritesAndCopiesUnderItsOwnNames)
{
    Row r;
    r.disbNum = "201903";
    Add("TCDistribution", r);
    // Here the form writes the file itself, so the copy follows the whole path from table to
    // desktop without a batch record made by hand.
    Create("03", kCreated);
    EXPECT_EQ(FileBytes(Folder() + "/Dist-S2/School2-061-03.txt").size(), 112u);
    Copy("03", {"School Interim #2 Distribution #03 has been copied.", "Transfer Distribution To Desktop", vbOKOnly});
    // One line of 112 bytes. This test makes no Desktop folder, so the copy relies on the transfer
    // to provide it.
    EXPECT_EQ(FileBytes(home + "/Desktop/School2-061-03.txt").size(), 112u);
}

} // namespace
