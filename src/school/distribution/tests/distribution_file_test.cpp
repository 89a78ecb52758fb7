// The school distribution files: the fixed-width line field by field, the
// comma-separated file of Districts "06" and "11", and the refusals that leave
// an older file alone.
#include "SchoolDistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/BatchFiles.h"
#include "distribution/file/SchoolDistributionFile.h"
#include "school/distribution/frmCreateDistributionFile.h"

#include <gmock/gmock.h>

using core::ProgramEdition;
using core::gcnWritable;
using distribution::DistributionFileOutcome;
using distribution::DistributionFileRequest;
using distribution::HoldsBatchAsItStands;
using distribution::WriteDistributionFile;
using distribution::kSchoolDistributionFile;

using namespace forms;
using namespace schooldist;
namespace fs = std::filesystem;

namespace {

// Tests seed the tables with Add, drive the form or the service, and then compare the bytes left
// in Dist-S. The constructor leaves distribution 5 dated but without rows, so a test that expects
// a file must first add rows under 201905. Create carries one run from opening the form to
// answering its message, and Lines cuts the result into records.
class DistributionFileTest : public SchoolDistributionTest {
protected:
    DistributionFileTest()
    {
        fs::create_directories(Folder() + "/Dist-S");
        AddDisbDate(5, vb::Date::fromYMD(2019, 3, 15));
    }
    std::string File(const std::string &name) const { return Folder() + "/Dist-S/" + name; }
    // The expected message is registered before the click because the form raises it while the
    // click is being handled. The default is the success message, so a test of a refusal passes
    // its own. The returned reference lets the caller ask afterwards whether the form is still
    // loaded and what its box holds.
    school::frmCreateDistributionFile &Create(const char *typed, const forms::testing::ExpectedMessage &expected = {
                                                                     "Distribution File Created",
                                                                     "Create Distribution File", vbOKOnly})
    {
        auto &f = Instance<school::frmCreateDistributionFile>();
        f.Show();
        // Empties the box so that it holds the typed characters alone, whatever Show put there.
        // With "" typed it stays empty, which is the first refusal case.
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, typed);
        dialogs.ExpectMessage(expected);
        driver.Click(f.cmdCreate);
        return f;
    }
    // Cuts at CR LF pairs and drops the pairs. Text after the last pair is not returned but fails
    // the check: "A\r\nB" yields one line, with start at 3 and the size at 4. Empty input yields
    // no lines and passes, so callers check the line count themselves.
    static std::vector<std::string> Lines(const std::string &bytes)
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        // end + 2 steps over both characters of the pair; a CR or LF standing alone is left inside
        // its line.
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
        return out;
    }
    // A receipt distributed under 05, with its TCReceipt row for the payor.
    Row Distributed(const std::string &recNum)
    {
        // This fills in the struct and stores nothing. A test passes it to Add for the table it
        // wants, and to TCReceipt as well when the payor matters. disbNum is the year followed by
        // the two-digit number, which is what typing 5 or 05 selects.
        Row r;
        r.recNum = recNum;
        r.disbNum = "201905";
        return r;
    }
};

// The amounts are picked so that sums and single columns can be told apart. SDiscount -2.50 and
// SPenalty 0.25 share one field as -2.25, and S1Discount 0 and S1Penalty 1 share another as 1.00,
// while School and School1 have fields of their own.
TEST_F(DistributionFileTest, FixedWidthLineFieldByField)
{
    Row r = Distributed("201903150042");
    r.adjNo = 2;
    r.name = "A NAME OF THIRTY-FIVE CHARACTERS XX";
    r.map = "123456-78-901234-567";
    r.payFlag = "I";
    r.pay1 = "F";
    r.pay2 = "P";
    r.amounts = {{"School", M("1234.5")}, {"SDiscount", M("-2.5")}, {"SPenalty", M("0.25")},
                 {"School1", M("0")},     {"S1Discount", M("0")},   {"S1Penalty", M("1")},
                 {"Payment1", M("411.5")}, {"PenPayment3", M("-125.5")}};
    Add("TCDistribution", r);
    // A single digit is typed here, yet the file name and positions 111-112 must both show 05.
    Create("5");
    const std::vector<std::string> lines = Lines(FileBytes(File("School-123-05.txt")));
    ASSERT_EQ(lines.size(), 1u);
    const std::string &l = lines[0];
    ASSERT_EQ(l.size(), 167u);
    // Positions count from 1, hence the from - 1 in the loop below. The values show what is cut:
    // the receipt number loses its first two digits to fit 10 places, the name stops after 30 of
    // its 35 characters, and the map drops its hyphens to make 17 digits. Positions 131 to 157 are
    // not compared field by field, but the total length of 167 still covers them.
    struct Field {
        std::size_t from, width;
        const char *value;
    } fields[] = {
        {1, 5, "  123"},
        {6, 2, "02"},
        {8, 10, "1903150042"},
        {18, 6, "100001"},
        {24, 30, "A NAME OF THIRTY-FIVE CHARACTE"},
        {54, 17, "12345678901234567"},
        {71, 9, "  1234.50"},
        {80, 9, "    -2.25"},
        {89, 9, "      .00"},
        {98, 9, "     1.00"},
        {107, 4, "IFP "},
        {111, 2, "05"},
        {113, 9, "   411.50"},
        {122, 9, "      .00"},
        {158, 9, "  -125.50"},
        {167, 1, " "},
    };
    for (const Field &f : fields)
        EXPECT_EQ(l.substr(f.from - 1, f.width), f.value) << "position " << f.from;
}

// An adjustment number of 0 or 1 is written as two blanks, and from 2 on as two digits. The short
// map "1-2" keeps its hyphen and is padded to 17, unlike the full-length map of the test above.
TEST_F(DistributionFileTest, AdjustmentNumbersAndShortNamesAndMaps)
{
    struct Case {
        int adjNo;
        const char *adj;
    } cases[] = {{0, "  "}, {1, "  "}, {2, "02"}, {12, "12"}};
    int n = 1;
    for (const Case &c : cases) {
        // Receipt numbers rise with the cases, so lines[i] belongs to cases[i]. The single digit
        // appended makes the twelfth character, which leaves room for nine cases.
        Row r = Distributed("20190315000" + std::to_string(n++));
        r.adjNo = c.adjNo;
        r.name = "SHORT NAME";
        r.map = "1-2";
        Add("TCDistribution", r);
    }
    Create("05");
    const std::vector<std::string> lines = Lines(FileBytes(File("School-123-05.txt")));
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].size(), 167u);
        EXPECT_EQ(lines[i].substr(5, 2), cases[i].adj);
        EXPECT_EQ(lines[i].substr(23, 30), "SHORT NAME" + std::string(20, ' '));
        EXPECT_EQ(lines[i].substr(53, 17), "1-2" + std::string(14, ' '));
    }
}

TEST_F(DistributionFileTest, NullsKeepEveryColumnInItsPlace)
{
    // The row is inserted directly because Row brings defaults, such as control 100001, that would
    // hide the nulls. Columns not named in the statement get no value from the test.
    gcnWritable.Execute("Insert into TCDistribution (Recnum, BillNo, Control, DisbNum) values "
                        "('201903150001', '  123', Null, '201905')");
    Create("05");
    const std::vector<std::string> lines = Lines(FileBytes(File("School-123-05.txt")));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 167u);
    // A null control fills its six places with blanks and a missing amount prints as .00. Were a
    // null written as nothing, the later fields would slide left and the length of 167 would fail.
    // The last check spans the four blank flags and the distribution number.
    EXPECT_EQ(lines[0].substr(17, 6), "      ");
    EXPECT_EQ(lines[0].substr(70, 9), "      .00");
    EXPECT_EQ(lines[0].substr(106, 6), "    05");
}

TEST_F(DistributionFileTest, VoidLinesComeFirstAndAReceiptVoidedInTheSameRunIsWrittenTwice)
{
    Row r = Distributed("201903150001");
    r.amounts = {{"School", M("100")}};
    Add("TCReceipt", r);
    Add("TCDistribution", r);
    // The copy keeps the receipt number and the name, so the two lines can be told apart by the
    // sign of the amount and the closing V.
    Row v = r;
    v.amounts = {{"School", M("-100")}};
    Add("TCVoidDistribution", v);
    auto &f = Create("05");
    // A successful run unloads the form, while the refusals tested below leave it open.
    EXPECT_FALSE(f.IsLoaded());
    const std::vector<std::string> lines = Lines(FileBytes(File("School-123-05.txt")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(70, 9), "  -100.00");
    EXPECT_EQ(lines[0].back(), 'V');
    EXPECT_EQ(lines[1].substr(70, 9), "   100.00");
    EXPECT_EQ(lines[1].back(), ' ');
    // Another District writes no comma-separated file.
    EXPECT_FALSE(fs::exists(File("RE12School201905.txt")));
}

TEST_F(DistributionFileTest, RefusalsLeaveAnOlderFileUntouched)
{
    // The temporary stream closes at the end of the statement, so the old file is complete on disk
    // before the form runs. Binary mode keeps CR LF as written on any platform.
    std::ofstream(File("School-123-07.txt"), std::ios::binary) << "OLD\r\n";
    // box is the text expected after the refusal. Input that is not a number is cleared, while 7
    // stays in its two-digit form, 07. Only the third case names the distribution whose file
    // already exists; the others stop before there is a number to build a name from.
    struct Case {
        const char *typed, *message, *box;
    } cases[] = {
        {"", "Distribution Number Must Be Numeric", ""},
        {"A", "Distribution Number Must Be Numeric", ""},
        {"7", "There Are No Receipts Distributed For This Distribution Number.", "07"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto &f = Create(c.typed, {c.message, "Enter Distribution Number", vbOKOnly | vbExclamation});
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.txtDisbNum.Text(), c.box);
        EXPECT_EQ(driver.FocusedName(), "txtDisbNum");
    }
    EXPECT_EQ(FileBytes(File("School-123-07.txt")), "OLD\r\n");
}

// 1000000.00 takes ten characters and the field has nine, so 999999.99 is the largest positive
// amount that fits. The run must stop with the old file intact rather than cut the figure or shift
// the line.
TEST_F(DistributionFileTest, AnAmountTooWideForItsFieldWritesNoFile)
{
    std::ofstream(File("School-123-05.txt"), std::ios::binary) << "OLD\r\n";
    Row r = Distributed("201903150001");
    r.amounts = {{"School", M("1000000")}};
    Add("TCDistribution", r);
    // Messages are collected here instead of being announced through Create, because only the
    // beginning of the prompt is fixed by this test. rfind with position 0 is a check for that
    // beginning.
    AnyMessages any;
    auto &f = Instance<school::frmCreateDistributionFile>();
    f.Show();
    f.txtDisbNum.SetText("05");
    driver.Click(f.cmdCreate);
    ASSERT_EQ(any.messages.size(), 1u);
    EXPECT_EQ(any.messages[0].prompt.rfind("The distribution file was not created.", 0), 0u);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(FileBytes(File("School-123-05.txt")), "OLD\r\n");
}

// The void shares the receipt's number and so shows the same payor, while the orphan finds none
// and is still written, with empty texts after its distribution number. Amounts stand unquoted and
// without padding, adjustment 0 is written as 0 rather than as blanks, and quotes inside a name
// are not doubled.
TEST_F(DistributionFileTest, CommaSeparatedFileOfDistrictsSixAndEleven)
{
    SetInstallation("06", "1");
    Row r = Distributed("201903150001");
    r.billNo = "X1234";
    r.adjNo = 12;
    r.name = "DOE, JANE \"JJ\"";
    r.payor = "MORTGAGE CO";
    r.checknum = "CK77";
    r.amounts = {{"School", M("1234.5")}, {"SDiscount", M("-10")}, {"School1", M("0")}, {"S1Penalty", M("2.5")}};
    Add("TCReceipt", r);
    Add("TCDistribution", r);
    Row v = r;
    v.billNo = "  123";
    v.adjNo = 0;
    v.amounts = {{"School", M("-125.5")}};
    Add("TCVoidDistribution", v);
    Row orphan = Distributed("201903150009"); // no TCReceipt row
    orphan.billNo = "12345";
    Add("TCDistribution", orphan);

    Create("05");
    EXPECT_TRUE(fs::exists(File("School-061-05.txt")));
    const std::vector<std::string> lines = Lines(FileBytes(File("RE06School201905.txt")));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"06\",\"1\",\"100001\",\"   123\",0,\"201903150001\",\"DOE, JANE \"JJ\"\",\"12-003-045-678-9012\","
                        "-125.50,.00,.00,.00,\"F\",\" \",\" \",\" \",\"201905\",\"MORTGAGE CO\",\"\",\"\",\"\",\"\",\"\","
                        "\"CK77\"");
    EXPECT_EQ(lines[1], "\"06\",\"1\",\"100001\",\"X01234\",12,\"201903150001\",\"DOE, JANE \"JJ\"\",\"12-003-045-678-9012\","
                        "1234.50,-10.00,.00,2.50,\"F\",\" \",\" \",\" \",\"201905\",\"MORTGAGE CO\",\"\",\"\",\"\",\"\",\"\","
                        "\"CK77\"");
    EXPECT_THAT(lines[2], ::testing::StartsWith("\"06\",\"1\",\"100001\",\" 12345\",0,\"201903150009\","));
    EXPECT_THAT(lines[2], ::testing::EndsWith(",\"201905\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));

    // District 11 names its file after itself; "6" alone is not District "06".
    SetInstallation("11", "2");
    // The rows added above are still in the tables, so the installation alone decides whether the
    // comma-separated file appears. For "6" the run still reports success.
    Create("05");
    EXPECT_TRUE(fs::exists(File("RE11School201905.txt")));
    SetInstallation("6", "2");
    Create("05");
    EXPECT_FALSE(fs::exists(File("RE6School201905.txt")));
}

// A line break or a tab in a text, the payor's included, is a blank in both
// files: each receipt stays one record of each, and the collector is told
// which receipt's texts were written so. A flag in another shape is its letter.
TEST_F(DistributionFileTest, AControlCharacterIsABlankInBothFilesAndIsSaid)
{
    SetInstallation("06", "1");
    // With this setting SQLite accepts values that a table's CHECK constraints would refuse, which
    // lets the update below store ' f' as a flag.
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    Row r = Distributed("201903150001");
    r.name = "DOE\r\nJANE";
    r.payor = "MORTGAGE\tCO";
    r.amounts = {{"School", M("10")}};
    Add("TCReceipt", r);
    Add("TCDistribution", r);
    gcnWritable.ExecuteNative("UPDATE TCDistribution SET PayFlag = ' f'");
    // Registered ahead of Create, which adds the completion message after it, so this run expects
    // two messages.
    dialogs.ExpectMessage({"A line break or other control character in these texts was written as a blank, so that "
                           "each receipt stays one line of the file:\r\nReceipt # 201903150001: Name, Payor",
                           "Create Distribution File", vbOKOnly | vbInformation});
    Create("05");
    const std::vector<std::string> fixed = Lines(FileBytes(File("School-061-05.txt")));
    ASSERT_EQ(fixed.size(), 1u);
    // CR and LF become one blank each, hence two blanks between the words; a single blank would
    // shift the fixed-width columns after the name.
    EXPECT_NE(fixed[0].find("DOE  JANE"), std::string::npos);
    const std::vector<std::string> comma = Lines(FileBytes(File("RE06School201905.txt")));
    ASSERT_EQ(comma.size(), 1u);
    EXPECT_NE(comma[0].find("\"DOE  JANE\""), std::string::npos) << comma[0];
    EXPECT_NE(comma[0].find("\"MORTGAGE CO\""), std::string::npos) << comma[0];
    EXPECT_NE(comma[0].find(",\"F\",\" \",\" \",\" \","), std::string::npos) << comma[0];
}

// The school's files made without a window are the form's, byte for byte; the
// rows come in receipt order whatever order the table holds them in, and the
// stamp taken in that order is the batch's as any later read takes it.
TEST_F(DistributionFileTest, TheServiceWritesTheFormsFilesWithoutAWindow)
{
    SetInstallation("06", "1");
    // The cases are deliberately out of receipt order and mix letters outside ASCII, an empty
    // name, quotes, and a void without amounts. Only the distributed rows also get a TCReceipt
    // row.
    struct Case {
        const char *recNum, *billNo, *name;
        const char *table;
        Amounts amounts;
    } cases[] = {
        {"201903150042", "  123", "MÜLLER GRÜNWALD", "TCDistribution", {{"School", M("411.5")}}},
        {"201903150007", "X1234", "", "TCDistribution", {{"SDiscount", M("-2.5")}, {"Payment2", M("9")}}},
        {"201903150019", "12345", "O'NEIL, PAT \"P\"", "TCVoidDistribution", {{"School1", M("-0.5")}}},
        {"201903150003", "  123", "SMITH JOHN", "TCVoidDistribution", {}},
    };
    for (const Case &c : cases) {
        Row r = Distributed(c.recNum);
        r.billNo = c.billNo;
        r.name = c.name;
        r.amounts = c.amounts;
        if (std::string(c.table) == "TCDistribution")
            Add("TCReceipt", r);
        Add(c.table, r);
    }
    const std::vector<std::string> names = {"School-061-05.txt", "RE06School201905.txt"};
    std::vector<std::string> told;
    // The callback records the receipts as the service reports them: voids first, then distributed
    // receipts, each group in rising receipt order.
    DistributionFileRequest request{"2019", "05", [&](const std::string &recNum, bool isVoid) {
                                        told.push_back(recNum + (isVoid ? " V" : ""));
                                        return true;
                                    }};
    const DistributionFileOutcome outcome = WriteDistributionFile(request, ProgramEdition(), kSchoolDistributionFile);
    ASSERT_TRUE(outcome) << outcome.reason;
    EXPECT_EQ(told, (std::vector<std::string>{"201903150003 V", "201903150019 V", "201903150007", "201903150042"}));
    EXPECT_TRUE(HoldsBatchAsItStands(File(names[0])));
    // The service's bytes must be read before Create runs, because the form writes to the same two
    // names. Read later, the comparison would set the form's files against themselves.
    std::vector<std::string> byService;
    for (const std::string &n : names)
        byService.push_back(FileBytes(File(n)));
    Create("05");
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(FileBytes(File(names[i])), byService[i]) << names[i];
    EXPECT_EQ(Lines(byService[0]).size(), 4u);
}

// An X number gets a 0 after its X: X1234 becomes X01234, and " X12" loses its blank, becomes X012
// and is filled to six on the right. Other numbers of five characters, A0001 among them, get one
// blank in front. Length is counted in letters, so seven two-byte letters are cut to six letters,
// not six bytes.
TEST(CommaSeparatedBillNumber, KeepsSixCharacters)
{
    struct Case {
        const char *stored, *written;
    } cases[] = {{"X1234", "X01234"}, {"  123", "   123"}, {"12345", " 12345"}, {"A0001", " A0001"}, {" X12", "X012  "},
                 // Letters, not bytes, as the line is then written one byte a letter.
                 {"\u00d10001", " \u00d10001"}, {"\u00d1\u00d1\u00d1\u00d1\u00d1\u00d1\u00d1", "\u00d1\u00d1\u00d1\u00d1\u00d1\u00d1"}};
    for (const Case &c : cases)
        EXPECT_EQ(school::CommaSeparatedBillNumber(c.stored), c.written) << c.stored;
}

} // namespace
