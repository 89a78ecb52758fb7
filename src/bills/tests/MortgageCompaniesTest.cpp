// The mortgage-company update: a payment file of good, mismatched, paid, unknown
// and unreadable records, what is posted, and what the error report prints.
#include "BillsFixture.h"
#include "PdfPrintouts.h"

#include "bills/frmMortgageCompanies.h"
#include "bills/frmSelectFile.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/CodePage.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

using core::gcnWritable;

namespace {

using namespace forms;
using bills::testing::BillsTest;
using bills::testing::kBill;

const char *kTitle = "Update From Mortgage Companies";

class MortgageCompanies : public BillsTest {
protected:
    frmMortgageCompanies &form = Instance<frmMortgageCompanies>();
    std::string file = database.folder() + "/payments.txt";

    void SetUp() override
    {
        // Bill 2: county 10.00 (9.80 / 11.00) only; bill 3 paid already.
        Execute("Update TCMaster set County = 10, DCounty = 9.8, PCounty = 11, Control = '100002' "
                "where BillNo = '    2'");
        Execute("Update TCMaster set County = 10, PayFlag = 'F' where BillNo = '    3'");
        Execute("Update TCReceiptNum set ReceiptNum = 41");
        form.Show();
    }
    void Write(const std::string &contents)
    {
        std::ofstream(file, std::ios::binary) << contents;
        form.txtFileName.SetText(file);
    }
    std::string Today() { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }
};

TEST_F(MortgageCompanies, GoodRecordsArePostedAndTheRestGoToTheErrorReport)
{
    Write("10000100001000014675CHK001FIRST O'BANK\r\n"  // bill 1 at its discount total
          "999999    2000001100CHK002SECOND BANK\r\n"     // control number is not the bill's
          "100003    3000001000CHK003THIRD BANK\r\n"      // paid already
          "10000988888000001000CHK004FOURTH BANK\r\n"     // no such bill
          "NOT A RECORD\r\n"                              // cannot be read
          "100001    1000014675CHK005FIRST BANK\r\n"      // the same bill again: paid by now
          "100002    2000001100CHK006SIXTH BANK\n"        // bill 2 at its penalty total, LF only
          "100002    2000000999CHK007\r\n");              // bill 2 is paid by now
    dialogs.ExpectMessage({"Update Complete", kTitle, vbOKOnly});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());

    EXPECT_EQ(Count("TCReceipt"), 2);
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 43);
    db::Recordset r = Query("Select * from TCReceipt where BillNo = ?", {kBill});
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Recnum"].text(), Today() + "0041");
    EXPECT_EQ(r["PayFlag"].text(), "D");
    EXPECT_EQ(r["County"].money(), *vb::Currency::parse("100"));
    EXPECT_EQ(r["DCounty"].money(), *vb::Currency::parse("-2"));
    EXPECT_EQ(r["DTwp"].money(), *vb::Currency::parse("-1.25"));
    EXPECT_TRUE(r["PCounty"].money().isZero());
    EXPECT_TRUE(r["Overage"].money().isZero());
    EXPECT_EQ(r["Payor"].text(), vb::FixedLength("FIRST O'BANK", 30));
    EXPECT_EQ(r["Checknum"].text(), "CHK001    ");
    EXPECT_EQ(r["DisbNum"].text(), "      ");
    EXPECT_EQ(r["RDate"].toDate(), vb::Date::today());
    EXPECT_EQ(r["AdjNo"].toLong(), 0);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");
    db::Recordset p = Query("Select * from TCReceipt where BillNo = '    2'");
    EXPECT_EQ(p["PayFlag"].text(), "P");
    EXPECT_EQ(p["PCounty"].money(), *vb::Currency::parse("1"));
    EXPECT_EQ(p["Recnum"].text(), Today() + "0042");

    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs()[0];
    EXPECT_EQ(job.deviceName, "Office Laser");
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts = Texts(job.pages[0]);
    auto has = [&texts](const std::string &t) { return std::count(texts.begin(), texts.end(), t); };
    EXPECT_EQ(has("Tax Collector Mortgage Company Error Report"), 1);
    EXPECT_EQ(has("Page:    1"), 1);
    for (const char *line : {"999999", "100003", "100009", "NOT A RECORD"})
        EXPECT_EQ(has(line), 1) << line;
    EXPECT_EQ(has("88888"), 1);
    EXPECT_EQ(has("$9.99"), 1);
    EXPECT_EQ(has("CHK005    "), 1);
    // The amounts end where their heading ends.
    const printing::Item *heading = job.pages[0].FindText("Amount");
    const printing::Item *amount = job.pages[0].FindText("$9.99");
    ASSERT_TRUE(heading && amount);
    EXPECT_NEAR(amount->x + amount->width, heading->x + std::round(heading->width), 1);
}

// The office's files come from other programs: an editor's byte order mark,
// payors in Windows-1252 or in UTF-8. What is stored is UTF-8, the payor its 30
// characters, and a record is 56 characters however many bytes they take.
TEST_F(MortgageCompanies, AFilesTextIsReadInItsCodePageAndStoredAsUTF8)
{
    // 26 + 30 characters, one of them two bytes in UTF-8.
    const std::string wide = "SOCI\xC3\x89T\xC3\x89 G\xC3\x89N\xC3\x89RALE DE CR\xC3\x89" "DIT XYZ";
    ASSERT_EQ(vb::CodePoints(wide).size(), 30u);
    struct Case {
        const char *what;
        std::string file, payor, checkNum;
    } cases[] = {
        {"a byte order mark, then Windows-1252", "\xEF\xBB\xBF" "100001    1000014675CHK001M\xDCLLER BANK\r\n",
         "M\xC3\x9CLLER BANK", "CHK001"},
        {"UTF-8 to the last character", "100001    1000014675CHK001" + wide + "\r\n", wide, "CHK001"},
        {"a byte order mark and a record without its line end", "\xEF\xBB\xBF" "100001    1000014675CHK009O BANK",
         "O BANK", "CHK009"},
        // Windows-1252's quotes and dashes, as an office program writes them.
        {"Windows-1252 punctuation", "100001    1000014675CHK002O\x92" "BRIEN \x96 SMITH \x93TRUST\x94\r\n",
         "O\xE2\x80\x99" "BRIEN \xE2\x80\x93 SMITH \xE2\x80\x9CTRUST\xE2\x80\x9D", "CHK002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Execute("Delete from TCReceipt");
        Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
        printing::ClearRecordedJobs();
        form.Show();
        Write(c.file);
        dialogs.ExpectMessage("Update Complete");
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        db::Recordset r = Query("Select * from TCReceipt where BillNo = ?", {kBill});
        ASSERT_FALSE(r.Eof()) << "not posted";
        EXPECT_EQ(r["Payor"].text(), c.payor + std::string(30 - vb::CodePoints(c.payor).size(), ' '));
        EXPECT_EQ(r["Checknum"].text(), c.checkNum + "    ");
        EXPECT_EQ(r["County"].money(), *vb::Currency::parse("100"));
        EXPECT_TRUE(vb::IsUtf8(r["Payor"].text()));
        EXPECT_TRUE(printing::RecordedJobs().empty()) << "nothing for the error report";
    }
}

TEST_F(MortgageCompanies, AFileWithNothingToReportPrintsNothing)
{
    Write("");
    dialogs.ExpectMessage("Update Complete");
    driver.Click(form.cmdAccept);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(MortgageCompanies, AMissingFileOrPrinterStopsBeforeTheFileIsRead)
{
    form.txtFileName.SetText(database.folder() + "/none.txt");
    dialogs.ExpectMessage({"File " + database.folder() + "/none.txt is not available", "Import Data", vbCritical});
    driver.Click(form.cmdAccept);
    EXPECT_TRUE(form.IsLoaded());
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error"});
    driver.Click(form.cmdAccept);
}

TEST_F(MortgageCompanies, ALookupTypedOutsideARunSpeaksInAMessage)
{
    dialogs.ExpectMessage({"Bill Number Not On File", kTitle});
    driver.Type(form.txtBillNo, "77777");
    driver.Tab();
    driver.Type(form.txtBillNo, "");
    form.txtBillNo.SetText("1");
    driver.Tab();
    EXPECT_EQ(form.txtControl.Text(), "100001");
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(MortgageCompanies, AFailedPostingStopsTheRunWithoutUpdateComplete)
{
    gcnWritable.ExecuteNative("CREATE TRIGGER fail_second BEFORE INSERT ON TCReceipt WHEN NEW.BillNo = '    2' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    Write("100001    1000014675CHK001FIRST BANK\r\n"
          "88888888888000001000CHK004FOURTH BANK\r\n"
          "100002    2000001100CHK006SIXTH BANK\r\n"
          "100001    1000014675CHK001FIRST BANK\r\n");
    dialogs.ExpectMessage({"The update stopped at bill 2: its payment could not be posted. The records before it "
                           "were posted; the error report lists the records refused before it.\r\ndisk full",
                           kTitle, vbCritical});
    driver.Click(form.cmdAccept);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    2'").text(), " ");
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 42);
    // The refusals found so far are printed, and the last line names the record
    // the run stopped at.
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "888888"), 1);
    EXPECT_EQ(texts.back(), "The update stopped at record 3 (bill 2): disk full");
}

TEST_F(MortgageCompanies, ClosingTheWindowStopsTheRunWithEachPaymentWholeAndTheRestUnposted)
{
    Write("100001    1000014675CHK001FIRST BANK\r\n"
          "88888888888000001000CHK004FOURTH BANK\r\n"
          "100002    2000001100CHK006SIXTH BANK\r\n");
    App().SetPaintInterval(std::chrono::milliseconds(0));
    // Closed as the third record comes: the first is posted, the second refused, the third never begun.
    int looks = 0;
    App().SetDoEventsHandler([&] {
        if (++looks == 3)
            driver.Close(form);
    });
    dialogs.ExpectMessage({"The update was cancelled at record 3. The records before it were posted; the error "
                           "report lists the records refused before it.",
                           kTitle, vbExclamation});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    2'").text(), " ");
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "888888"), 1);
    EXPECT_EQ(texts.back(), "The update was cancelled at record 3.");
}

// Every message, answered OK, for a test whose prompts carry a count it finds out.
class SaidDialogs : public DialogService {
public:
    SaidDialogs() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~SaidDialogs() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        said.push_back({prompt, title, style});
        return vbOK;
    }
    void ShowModal(Form &form) override { form.Unload(); }
    struct Message {
        std::string prompt, title;
        int style;
    };
    std::vector<Message> said;

private:
    DialogService *previous_;
};

// The error report fails once the postings are committed (its folder cannot be
// made), at the run's end and at a page break part-way: the payments posted
// stand, the collector is told so and that the report was not printed, and no
// "Update Complete" follows.
TEST_F(MortgageCompanies, AReportThatFailsAfterThePostingsSaysThemRecorded)
{
    fixtures::PdfPrintouts pdf("mortgage-report-", "Report");
    const std::string notAFolder = pdf.folder() + "/plain-file";
    std::ofstream(notAFolder) << "x";
    printing::SetPrintoutsFolder(notAFolder + "/Printouts");
    const std::string reason = "\r\nThe PDF printer could not write the printout: the folder " + notAFolder +
                               "/Printouts cannot be made.\r\nNothing was printed.\r\nMake sure the printouts "
                               "folder can be written to and its disk has free space, then print again.";

    Write("100001    1000014675CHK001FIRST BANK\r\n"
          "NOT A RECORD\r\n");
    dialogs.ExpectMessage({"The payments of this file were posted and recorded, but the error report was not "
                           "printed." + reason,
                           kTitle, vbOKOnly | vbCritical});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");

    // Part-way: the refusals fill a page before bill 2's record comes; the run
    // stops at the page break, bill 1's payment kept, bill 2's never posted.
    form.Show();
    std::string file;
    for (int i = 0; i < 80; ++i)
        file += "NOT A RECORD " + std::to_string(i) + "\r\n";
    Write(file + "100002    2000001100CHK006SIXTH BANK\r\n");
    SaidDialogs answers;
    driver.Click(form.cmdAccept);
    ASSERT_EQ(answers.said.size(), 1u);
    const std::regex stopped("The update stopped at record [0-9]+: the error report could not be printed\\. The "
                             "payments posted before it were recorded\\.");
    EXPECT_TRUE(std::regex_match(answers.said[0].prompt.substr(0, answers.said[0].prompt.find('\r')), stopped))
        << answers.said[0].prompt;
    EXPECT_TRUE(answers.said[0].prompt.ends_with(reason)) << answers.said[0].prompt;
    EXPECT_EQ(answers.said[0].style, vbOKOnly | vbCritical);
    EXPECT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    2'").text(), " ");
}

// A lone carriage return ends a record as CR LF does; a file that is there but
// cannot be read is not run as an empty one.
TEST_F(MortgageCompanies, ALoneCarriageReturnEndsARecordAndAnUnreadableFileIsNotAvailable)
{
    Write("999999    2000001100CHK002SECOND BANK\r"
          "100002    2000001100CHK006SIXTH BANK\r");
    dialogs.ExpectMessage("Update Complete");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    2'").text(), "P");
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "999999"), 1);

    form.Show();
    printing::ClearRecordedJobs();
    // Reading this file fails although it is there.
    form.txtFileName.SetText("/proc/self/mem");
    dialogs.ExpectMessage({"File /proc/self/mem is not available", "Import Data", vbCritical});
    driver.Click(form.cmdAccept);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(MortgageCompanies, ALineOfAnyLengthPrintsAsMuchAsThePageHolds)
{
    // Narrow letters, wide ones, and lines ended by each kind of line end; each far
    // longer than a page is wide. What is printed is the line cut to the page.
    const std::string narrow(200000, 'i'), wide(100000, 'W'), mixed = std::string(5000, '.') + std::string(90000, 'M');
    Write(narrow + "\r\n" + wide + "\n" + mixed + "\r" + wide);
    dialogs.ExpectMessage("Update Complete");
    driver.Click(form.cmdAccept);
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    printing::PrinterObject &p = printing::Printer();
    for (const std::string *line : {&narrow, &wide, &mixed}) {
        const std::string cut = p.CutToWidth(*line, p.ScaleWidth() - 100);
        ASSERT_GT(cut.size(), 10u);
        EXPECT_LT(cut.size(), line->size());
        EXPECT_EQ(std::count(texts.begin(), texts.end(), cut), line == &wide ? 2 : 1) << cut.size();
    }
}

// A line longer than a record, however good its first 56 characters, and a
// line holding a control character post nothing: each is a line of the error
// report as it was read, the control character a blank.
TEST_F(MortgageCompanies, ALineThatIsNotARecordOfTheLayoutPostsNothing)
{
    const std::string first = "100001    1000014675CHK001FIRST BANK";
    const std::string huge = first + std::string(56 - first.size(), ' ') + std::string(10 * 1024 * 1024, 'X');
    const std::string nul = std::string("100002    2000001100CHK006SIX") + '\0' + "TH BANK";
    Write(huge + "\r\n" + nul + "\r\n");
    dialogs.ExpectMessage("Update Complete");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    2'").text(), " ");
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const std::string &t) { return t.starts_with(first + "  "); }), 1);
    // The control character prints as a blank, as every printed text's does.
    std::string printedNul = nul;
    printedNul[nul.find('\0')] = ' ';
    EXPECT_EQ(std::count(texts.begin(), texts.end(), printedNul), 1);
}

TEST_F(MortgageCompanies, ThePickerJoinsFolderAndFileWithOneSlash)
{
    std::filesystem::create_directories(database.folder() + "/in");
    std::ofstream(database.folder() + "/in/pay.txt") << "x";
    dialogs.ExpectModal("frmSelectFile", [&](Form &f) {
        auto &picker = static_cast<frmSelectFile &>(f);
        picker.Dir1.SetPath(database.folder() + "/in");
        driver.SelectFile(picker.File1, "pay.txt", true);
    });
    driver.Click(form.cmdSelectFile);
    EXPECT_EQ(form.txtFileName.Text(), database.folder() + "/in/pay.txt");

    dialogs.ExpectModal("frmSelectFile", [&](Form &f) {
        auto &picker = static_cast<frmSelectFile &>(f);
        picker.Dir1.SetPath("/");
        driver.Click(picker.cmdCancel);
    });
    driver.Click(form.cmdSelectFile);
    EXPECT_EQ(form.txtFileName.Text(), database.folder() + "/in/pay.txt");
}

// Only the root, or a mounted medium as well; folders and files as on disk.
class Mounts : public FileSystem {
public:
    std::vector<std::string> drives{"/"};
    std::vector<std::string> Drives() override { return drives; }
    int Folders(const std::string &path, std::vector<std::string> &names) override
    {
        return LocalFileSystem().Folders(path, names);
    }
    int Files(const std::string &path, std::vector<std::string> &names) override
    {
        return LocalFileSystem().Files(path, names);
    }
};

// A mount under /media, /run/media or /mnt may be the office's share or backup
// disk as well as a medium: it is offered in the drive list, never chosen.
TEST_F(MortgageCompanies, ThePickerOpensInTheInstallationsFolderAndOffersTheMountedMedia)
{
    std::ofstream(database.folder() + "/pay.txt") << "x";
    const std::string medium = database.folder() + "/medium";
    std::filesystem::create_directories(medium);
    std::ofstream(medium + "/disk.txt") << "x";
    Mounts mounts;
    App().SetFileSystem(&mounts);
    struct Case {
        std::vector<std::string> drives;
        std::string shown; // the drive the list shows
    } cases[] = {
        {{"/"}, "/"},
        {{"/", medium}, "/"},
        // An installation that lives on a mount shows that mount, not the root.
        {{"/", database.folder()}, database.folder()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drives.back());
        mounts.drives = c.drives;
        dialogs.ExpectModal("frmSelectFile", [&](Form &f) {
            auto &picker = static_cast<frmSelectFile &>(f);
            EXPECT_EQ(picker.Dir1.Path(), database.folder());
            EXPECT_EQ(picker.Drive1.Drive(), c.shown);
            EXPECT_EQ(picker.Drive1.ListCount(), int(c.drives.size()));
            bool listed = false;
            for (int i = 0; i < picker.File1.ListCount(); ++i)
                listed = listed || picker.File1.List(i) == "pay.txt";
            EXPECT_TRUE(listed) << "the folder's files are listed";
            driver.Click(picker.cmdCancel);
        });
        driver.Click(form.cmdSelectFile);
        dialogs.Verify();
    }

    // The collector chooses the medium and picks its file.
    mounts.drives = {"/", medium};
    dialogs.ExpectModal("frmSelectFile", [&](Form &f) {
        auto &picker = static_cast<frmSelectFile &>(f);
        picker.Drive1.SetListIndex(1);
        EXPECT_EQ(picker.Dir1.Path(), medium);
        driver.SelectFile(picker.File1, "disk.txt", true);
    });
    driver.Click(form.cmdSelectFile);
    EXPECT_EQ(form.txtFileName.Text(), medium + "/disk.txt");
    App().SetFileSystem(nullptr);
}

} // namespace
