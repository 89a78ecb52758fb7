#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/BatchFiles.h"
#include "distribution/DistributionLine.h"
#include "distribution/file/DistributionFileService.h"
#include "core/ProgramEdition.h"
#include "ledger/BatchStamps.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <span>

using core::FormatRight;
using core::ProgramEdition;
using core::gcnWritable;
using distribution::AppendDistributionAmount;
using distribution::BatchStampPath;
using distribution::DistributionFileOutcome;
using distribution::DistributionFileRequest;
using distribution::DistributionFileResult;
using distribution::HoldsBatchAsItStands;
using distribution::WriteDistributionFile;
using distribution::frmCreateDistributionFile;
using distribution::kCountyDistributionFile;

using namespace forms;
using namespace disttest;
namespace fs = std::filesystem;

namespace {

class DistributionFileTest : public DistributionTest {
protected:
    void Distributed(const char *table, const std::string &recNum, const Amounts &amounts, int adjNo = 0,
                     const std::string &name = "SMITH JOHN", const std::string &disbNum = "201905",
                     const std::string &payFlag = "F")
    {
        Receipt(recNum, amounts, disbNum, table, name, adjNo, "  123", payFlag);
    }
    std::vector<std::string> Lines(const std::string &path)
    {
        std::string bytes = FileBytes(path);
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "line without CR LF";
            if (end == std::string::npos)
                break;
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    frmCreateDistributionFile &Create(const char *number)
    {
        frmCreateDistributionFile &f = Instance<frmCreateDistributionFile>();
        f.Show();
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, number);
        driver.Click(f.cmdCreate);
        return f;
    }
    std::string File() { return Folder() + "/Dist-R/County-130-05.txt"; }

    // A payor's name as stored and as the file must write it.
    struct NameCase {
        const char *name, *written;
    };
    // One receipt a name, numbered from 201903050001 on.
    void DistributedNames(std::span<const NameCase> cases)
    {
        int n = 1;
        for (const NameCase &c : cases)
            Distributed("TCDistribution", "20190305000" + std::to_string(n++), {{"County", Money("1")}}, 0, c.name);
    }
    // The first lines of the file, one a name: each of its width, the name
    // written in its 30 columns.
    static void ExpectNamesWritten(const std::vector<std::string> &lines, std::span<const NameCase> cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].written);
            EXPECT_EQ(lines[i].size(), 200u);
            std::string name = cases[i].written;
            name.resize(30, ' ');
            EXPECT_EQ(lines[i].substr(23, 30), name);
        }
    }
};

} // namespace

TEST_F(DistributionFileTest, VoidLinesFirstThenReceiptsInTheFixedLayout)
{
    Distributed("TCVoidDistribution", "201903050007", {{"County", Money("-12.50")}}, 2);
    Distributed("TCVoidDistribution", "201903050008", {{"Twp", Money("-0.50")}});
    Distributed("TCDistribution", "201903050001",
                {{"County", Money("100")}, {"DCounty", Money("-2")}, {"S3Face", Money("999999.99")}}, 1,
                "A NAME THAT IS LONGER THAN THIRTY CHARACTERS", "201905", "D");
    Distributed("TCDistribution", "201903050002", {{"C2Face", Money("3.5")}, {"PC2Face", Money("0.35")}}, 0,
                "SHORT", "201905", "P");
    Distributed("TCDistribution", "201903050003", {{"County", Money("5")}}, 0, "OTHER BATCH", "201904");
    gcnWritable.Execute("Update TCDistribution set Map = 'AB' where Recnum = '201903050002'");

    dialogs.ExpectMessage({"Distribution File Created", "Create Distribution File", vbOKOnly});
    frmCreateDistributionFile &f = Create("5");
    EXPECT_FALSE(f.IsLoaded());
    std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string &l : lines)
        EXPECT_EQ(l.size(), 200u) << l;

    const std::string zero = "      .00";
    // positions are 1-based as in the layout
    auto item = [](const std::string &l, int from, int to) { return l.substr(from - 1, to - from + 1); };
    EXPECT_EQ(item(lines[0], 1, 5), "  123");
    EXPECT_EQ(item(lines[0], 6, 7), "02");
    EXPECT_EQ(item(lines[0], 8, 17), "1903050007");
    EXPECT_EQ(item(lines[0], 71, 79), "   -12.50");
    EXPECT_EQ(item(lines[0], 80, 88), zero);
    EXPECT_EQ(item(lines[0], 197, 200), "F05V");
    EXPECT_EQ(item(lines[1], 125, 133), "     -.50");
    EXPECT_EQ(item(lines[1], 200, 200), "V");

    const std::string &r = lines[2];
    EXPECT_EQ(item(r, 6, 7), "  "); // AdjNo 1 is not written
    EXPECT_EQ(item(r, 18, 23), ControlOf("  123"));
    EXPECT_EQ(item(r, 24, 53), "A NAME THAT IS LONGER THAN THI");
    // The map 123456-78-901234-567 without its characters 7, 10 and 17.
    EXPECT_EQ(item(r, 54, 70), "12345678901234567");
    EXPECT_EQ(item(r, 71, 79), "   100.00");
    EXPECT_EQ(item(r, 80, 88), "    -2.00");
    EXPECT_EQ(item(r, 179, 187), "999999.99");
    EXPECT_EQ(item(r, 197, 200), "D05 ");
    const std::string &s = lines[3];
    EXPECT_EQ(item(s, 24, 53), "SHORT" + std::string(25, ' '));
    EXPECT_EQ(item(s, 54, 70), "AB" + std::string(15, ' '));
    EXPECT_EQ(item(s, 107, 115), "     3.50");
    EXPECT_EQ(item(s, 116, 124), "      .35");
    EXPECT_EQ(item(s, 197, 200), "P05 ");
}

// Names as typed or pasted: the county office reads the file in Windows-1252,
// and each line stays 200 bytes whatever letters the name holds.
TEST_F(DistributionFileTest, NamesAreWrittenInTheOfficesCodePageAtTheirWidth)
{
    const NameCase cases[] = {
        {"O\xE2\x80\x99" "BRIEN", "O\x92" "BRIEN"},
        {"SMITH \xE2\x80\x93 JONES \xE2\x80\x9CJR\xE2\x80\x9D", "SMITH \x96 JONES \x93JR\x94"},
        {"M\xC3\x9CLLER \xC5\xA0KODA \xC5\x92UVRE \xE2\x82\xAC", "M\xDCLLER \x8AKODA \x8CUVRE \x80"},
        // Letters of no Windows-1252 form, wide ones and a control of the C1 set.
        {"\xC5\x81\xC3\x93" "D\xC5\xB9 \xE4\xB8\xAD\xE6\x96\x87 \xC2\x85", "?\xD3" "D? ?? ?"},
        // The bytes the code page leaves unassigned, as the start read them: the office's own bytes.
        {"A\xC2\x81" "B\xC2\x8D" "C\xC2\x8F" "D\xC2\x90" "E\xC2\x9D", "A\x81" "B\x8D" "C\x8F" "D\x90" "E\x9D"},
        {"\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99"
         "\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99"
         "\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99"
         "\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99\xE2\x80\x99",
         "\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92\x92"
         "\x92\x92\x92\x92\x92\x92"},
    };
    DistributedNames(cases);
    dialogs.ExpectMessage("Distribution File Created");
    Create("05");
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), std::size(cases));
    ExpectNamesWritten(lines, cases);
}

// A flag that is no letter of its column (a foreign letter, two letters, a
// letter with a line break or a tab beside it) is no line of the file: the
// file is not made, and the receipt, the column and what it holds are said,
// its control characters by their code.
TEST_F(DistributionFileTest, AFlagThatIsNoLetterIsNoLineAndIsNamed)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    struct Case {
        const char *stored, *shown;
    } cases[] = {{"\u00d1", "\"\u00d1\""}, {"FF", "\"FF\""}, {"F\n", "\"F[10]\""}, {"\tP", "\"[9]P\""},
                 {"F\r\n", "\"F[13][10]\""}, {"X", "\"X\""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        gcnWritable.ExecuteNative("DELETE FROM TCDistribution");
        Distributed("TCDistribution", "201903050001", {{"County", Money("1")}}, 0, "SMITH JOHN", "201905", c.stored);
        AnyMessages any;
        Create("05");
        ASSERT_EQ(any.messages.size(), 1u);
        EXPECT_EQ(any.messages[0].prompt.rfind("The distribution file was not created.\r\nTCDistribution.PayFlag of "
                                               "receipt # 201903050001 holds " + std::string(c.shown) + ",",
                                               0),
                  0u)
            << any.messages[0].prompt;
        EXPECT_NE(any.messages[0].prompt.find("Verify Data lists it"), std::string::npos);
        EXPECT_FALSE(fs::exists(File()));
        forms::App().Reset();
    }
}

// A line break or another control character in a text would split the record
// or shift its columns: it is written as a blank, every record stays one line
// of its width, and the receipts where one was are said.
TEST_F(DistributionFileTest, AControlCharacterInATextIsWrittenAsABlankAndSaid)
{
    const NameCase cases[] = {
        {"SMITH\r\nJOHN", "SMITH  JOHN"}, {"SMITH\nJOHN", "SMITH JOHN"}, {"A\tB\x01" "C\x7F" "D", "A B C D"},
        {"O\xE2\x80\x99" "BRIEN\r", "O\x92" "BRIEN "},
    };
    DistributedNames(cases);
    Distributed("TCDistribution", "201903050009", {{"County", Money("1")}}, 0, "PLAIN NAME");
    dialogs.ExpectMessage({"A line break or other control character in these texts was written as a blank, so that "
                           "each receipt stays one line of the file:\r\nReceipt # 201903050001: Name\r\nReceipt # "
                           "201903050002: Name\r\nReceipt # 201903050003: Name\r\nReceipt # 201903050004: Name",
                           "Create Distribution File", vbOKOnly | vbInformation});
    dialogs.ExpectMessage("Distribution File Created");
    Create("05");
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    ExpectNamesWritten(lines, cases);
}

// A flag another program stored as a small letter or with a blank beside it is
// written as its letter, as every reader takes it.
TEST_F(DistributionFileTest, AFlagInAnotherShapeIsWrittenAsItsLetter)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    const char *shapes[] = {"f", " F", "F ", " p "};
    int n = 1;
    for (const char *shape : shapes)
        Distributed("TCDistribution", "20190305000" + std::to_string(n++), {{"County", Money("1")}}, 0, "SMITH JOHN",
                    "201905", shape);
    dialogs.ExpectMessage("Distribution File Created");
    Create("05");
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), std::size(shapes));
    const std::string letters = "FFFP";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(shapes[i]);
        ASSERT_EQ(lines[i].size(), 200u);
        // The flag follows the 21 amounts: after the map and 14 of nine characters.
        EXPECT_EQ(lines[i][23 + 30 + 17 + 14 * 9], letters[i]);
    }
}

// A version number the column admits beyond the runtime's whole numbers is
// refused as any above 99, naming the receipt, not with a bare "Overflow".
TEST_F(DistributionFileTest, AVersionBeyondTheWholeNumbersIsRefusedNamingTheReceipt)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    for (const char *stored : {"1099511627776", "1e300"}) {
        SCOPED_TRACE(stored);
        gcnWritable.ExecuteNative("DELETE FROM TCDistribution");
        Distributed("TCDistribution", "201903050001", {{"County", Money("1")}});
        gcnWritable.ExecuteNative(std::string("UPDATE TCDistribution SET AdjNo = ") + stored);
        const std::string shown = core::gcnDatabase.Execute("Select AdjNo from TCDistribution")["AdjNo"].text();
        dialogs.ExpectMessage({"The distribution file was not created.\r\nReceipt # 201903050001 has adjustment "
                               "number " + shown + ", more than the two digits the file holds.",
                               "Create Distribution File", vbOKOnly | vbCritical});
        Create("05");
        dialogs.Verify();
        EXPECT_FALSE(fs::exists(File()));
        forms::App().Reset();
    }
}

TEST_F(DistributionFileTest, RefusalsWriteNothing)
{
    Distributed("TCDistribution", "201903050001", {{"County", Money("1")}}, 0, "X", "201904");
    frmCreateDistributionFile &f = Instance<frmCreateDistributionFile>();
    dialogs.ExpectMessage({"Distribution Number Must Be Numeric", "Enter Distribution Number", vbOKOnly | vbExclamation});
    Create("A");
    EXPECT_EQ(f.txtDisbNum.Text(), "");
    EXPECT_EQ(driver.FocusedName(), "txtDisbNum");
    dialogs.ExpectMessage(
        {"There Are No Receipts Distributed For This Distribution Number.", "Enter Distribution Number", vbOKOnly | vbExclamation});
    Create("5");
    EXPECT_EQ(f.txtDisbNum.Text(), "05");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(fs::exists(Folder() + "/Dist-R"));
}

TEST_F(DistributionFileTest, ARewriteReplacesTheFileAndAValueBeyondTheLayoutKeepsTheOldOne)
{
    Distributed("TCDistribution", "201903050001", {{"County", Money("1")}});
    dialogs.ExpectMessage("Distribution File Created");
    Create("05");
    ASSERT_EQ(Lines(File()).size(), 1u);
    Distributed("TCDistribution", "201903050002", {{"County", Money("2")}});
    dialogs.ExpectMessage("Distribution File Created");
    Create("05");
    EXPECT_EQ(Lines(File()).size(), 2u);
    // Written again, it holds the batch as the tables hold it, for the transfers.
    EXPECT_TRUE(HoldsBatchAsItStands(File()));

    const std::string before = FileBytes(File());
    struct Case {
        const char *what;
        Amounts amounts;
        int adjNo;
    } cases[] = {
        {"an amount of seven digits", {{"County", Money("1000000")}}, 0},
        {"a discount below -99999.99", {{"DTwp", Money("-100000")}}, 0},
        {"an adjustment number of three digits", {}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gcnWritable.Execute("Delete from TCDistribution where Recnum = '201903050009'");
        Distributed("TCDistribution", "201903050009", c.amounts, c.adjNo);
        AnyMessages any;
        frmCreateDistributionFile &f = Create("05");
        EXPECT_TRUE(f.IsLoaded());
        ASSERT_EQ(any.messages.size(), 1u);
        EXPECT_EQ(any.messages[0].title, "Create Distribution File");
        EXPECT_EQ(any.messages[0].prompt.rfind("The distribution file was not created.", 0), 0u);
        EXPECT_NE(any.messages[0].prompt.find("201903050009"), std::string::npos);
        EXPECT_EQ(FileBytes(File()), before);
        EXPECT_FALSE(HoldsBatchAsItStands(File())) << "the old file lacks the batch's new row";
    }
}

// The line writes its amounts itself; each must read as the mask writes it.
TEST(DistributionAmountTest, WrittenAsTheMaskWritesIt)
{
    std::vector<int64_t> raws;
    for (int64_t raw = -300000; raw <= 300000; ++raw)
        raws.push_back(raw);
    for (int64_t ten = 10; ten <= int64_t(1e17); ten *= 10)
        for (int64_t near : {-51, -50, -49, -1, 0, 1, 49, 50, 51})
            for (int64_t sign : {1, -1})
                raws.push_back(sign * (ten + near));
    // Either side of nine characters, above and below zero.
    for (int64_t edge : {int64_t(9999999949), int64_t(9999999950), int64_t(999999949), int64_t(999999950)})
        for (int64_t sign : {1, -1})
            raws.push_back(sign * edge);
    raws.push_back(std::numeric_limits<int64_t>::max());
    raws.push_back(std::numeric_limits<int64_t>::min());
    for (int64_t raw : raws) {
        const vb::Currency value = vb::Currency::fromRaw(raw);
        std::string line = "x";
        AppendDistributionAmount(line, value);
        ASSERT_EQ(line, "x" + FormatRight(vb::Variant(value), "######.00")) << "raw " << raw;
    }
}

TEST_F(DistributionFileTest, ClosingTheWindowDuringTheRunLeavesNoFile)
{
    for (int n = 10; n < 40; ++n)
        Distributed("TCDistribution", "2019030500" + std::to_string(n), {{"County", Money("5")}});
    // An earlier file of the number stays as it was.
    fs::create_directories(fs::path(File()).parent_path());
    { std::ofstream(File()) << "EARLIER"; }
    forms::App().SetPaintInterval(std::chrono::milliseconds(0));
    frmCreateDistributionFile &f = Instance<frmCreateDistributionFile>();
    int looks = 0;
    forms::App().SetDoEventsHandler([&] {
        if (++looks == 5)
            driver.Close(f);
    });
    dialogs.ExpectMessage({"The distribution file was stopped; no file was made.", "Create Distribution File",
                           vbOKOnly | vbExclamation});
    Create("5");
    EXPECT_EQ(looks, 5);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(FileBytes(File()), "EARLIER");
    std::size_t inFolder = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(fs::path(File()).parent_path()))
        ++inFolder;
    EXPECT_EQ(inFolder, 1u);
}

// The service without its window: each row told before its line, the stamp's
// digest that of the bytes as they lie in the file, and a run stopped part-way
// leaving nothing under the name.
TEST_F(DistributionFileTest, TheServiceTellsEachRowStampsWhatItWroteAndAStopLeavesNothing)
{
    Distributed("TCVoidDistribution", "201903050007", {{"County", Money("-12.50")}});
    Distributed("TCDistribution", "201903050001", {{"County", Money("100")}});
    Distributed("TCDistribution", "201903050002", {{"Twp", Money("3")}});
    std::vector<std::string> told;
    DistributionFileRequest request{"2019", "05", [&](const std::string &recNum, bool isVoid) {
                                        told.push_back(recNum + (isVoid ? " V" : ""));
                                        return told.size() < 2;
                                    }};
    DistributionFileOutcome outcome = WriteDistributionFile(request, ProgramEdition(), kCountyDistributionFile);
    EXPECT_EQ(outcome.result, DistributionFileResult::Stopped);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(BatchStampPath(File())));

    told.clear();
    request.row = [&](const std::string &recNum, bool isVoid) {
        told.push_back(recNum + (isVoid ? " V" : ""));
        return true;
    };
    outcome = WriteDistributionFile(request, ProgramEdition(), kCountyDistributionFile);
    ASSERT_TRUE(outcome) << outcome.reason;
    EXPECT_EQ(outcome.files, std::vector<std::string>{File()});
    EXPECT_EQ(told, (std::vector<std::string>{"201903050007 V", "201903050001", "201903050002"}));
    ASSERT_EQ(Lines(File()).size(), 3u);
    EXPECT_TRUE(HoldsBatchAsItStands(File()));
    EXPECT_NE(FileBytes(BatchStampPath(File())).find(ledger::DigestOf(FileBytes(File()))), std::string::npos);

    request.nn = "06";
    EXPECT_EQ(WriteDistributionFile(request, ProgramEdition(), kCountyDistributionFile).result,
              DistributionFileResult::NoRows);
}
