// A tax bill and a report printed through a real print queue: a PDF queue of the
// system's print service, added for the test and removed after it. The service is
// started for the test when it is not running (and stopped again); as root a
// service that cannot be started fails the test.
#include "vb/SystemError.h"
#include "TaxBillFixture.h"

#include "reports/collection/frmPrintAddressReport.h"
#include "taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include "ChildProcess.h"
#include "layout/PdfQueue.h"
#include "layout/SheetPlacement.h"
#include "layout/WidestCountyBill.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

namespace taxbill::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Inked;
using testsupport::PdfQueue;
using testsupport::Shell;
using testsupport::ShellOutput;

class CupsQueueTest : public TaxBillTest {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the print service is set up as root (CI runs the test as root)";
        pdf_.emplace();
        ASSERT_EQ(pdf_->Start(), "");
        ASSERT_TRUE(pdf_->Add()) << pdf_->Said();
        queue_ = pdf_->Name();
    }

    void TearDown() override
    {
        pdf_.reset();
        printing::InstallRecordingPrinters({{"Office Laser"}});
    }

    // The text of the PDF the queue writes after `since` whose text holds `expected`.
    std::string WaitForPdf(fs::file_time_type since, const std::string &expected)
    {
        const std::optional<fs::path> found = pdf_->WaitForPdf(since, expected);
        return found ? PdfQueue::TextOf(*found) : std::string();
    }

    // A change of address in March 2019, printed through the report's form.
    frmPrintAddressReport &PrintAddressChangeReport(forms::testing::FormDriver &driver,
                                                    forms::testing::ScriptedDialogs &dialogs)
    {
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
                "ZipCode2, ADate, Reason, Reportable) values ('012345', ?, 1, 'NEW OWNER', '01-02-003', '9 ELM ST', '', "
                "'HARRISBURG', 'PA', '17101', '', ?, 'MOVED', 0)",
                {kBill, vb::Variant(vb::Date::fromYMD(2019, 3, 4))});
        auto &report = forms::Instance<frmPrintAddressReport>();
        report.Show();
        driver.Type(report.txtStartDate, "03/01/2019");
        driver.Type(report.txtEndDate, "03/31/2019");
        dialogs.ExpectMessage({"Printing complete.", "Print Change Of Address Report", forms::vbOKOnly});
        driver.Click(report.cmdPrint);
        dialogs.Verify();
        return report;
    }

    // Prints one bill through the form; what the collector was told.
    std::vector<std::string> PrintBill(const std::string &billNo)
    {
        testsupport::AnsweredMessages answered;
        auto &form = forms::Instance<frmPrintTaxBill>();
        form.Show();
        driver.Type(form.txtBillNo, billNo);
        driver.Click(form.cmdOK);
        form.Unload();
        return answered.said;
    }

    void UseDriverArea(const std::string &area) { EXPECT_TRUE(pdf_->UseDriverArea(area)) << pdf_->Said(); }
    printing::PrinterObject *Queue() const { return pdf_->Printer(); }
    const fs::path &PdfFolder() const { return pdf_->Folder(); }
    const std::vector<fs::path> &Written() const { return pdf_->Written(); }

    std::optional<PdfQueue> pdf_;
    std::string queue_;
};

TEST_F(CupsQueueTest, ABillAndAReportPrintThroughAPdfQueue)
{
    printing::UseSystemPrinters();
    ASSERT_NE(Queue(), nullptr) << "the program's printer list does not show " << queue_;
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType in ('TaxBill', 'Report')", {queue_});

    auto since = fs::file_time_type::clock::now() - 2s;
    auto &form = forms::Instance<frmPrintTaxBill>();
    form.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Tax Bill", forms::vbOKOnly});
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    const std::string bill = WaitForPdf(since, "BILL # 1");
    ASSERT_FALSE(bill.empty()) << "no PDF of the bill in " << PdfFolder();
    EXPECT_NE(bill.find("SMITH JOHN"), std::string::npos);

    since = fs::file_time_type::clock::now() - 2s;
    PrintAddressChangeReport(driver, dialogs);
    const std::string text = WaitForPdf(since, "Tax Collector Address Change Report");
    ASSERT_FALSE(text.empty()) << "no PDF of the report in " << PdfFolder();
    EXPECT_NE(text.find("NEW OWNER"), std::string::npos);
}

// The bill printed through the form on the queue; the messages it shows.
std::vector<std::string> PrintThroughForm(forms::testing::FormDriver &driver, forms::testing::ScriptedDialogs &dialogs,
                                          const std::string &typed = "1")
{
    auto &form = forms::Instance<frmPrintTaxBill>();
    form.Show();
    driver.Type(form.txtBillNo, typed);
    dialogs.ClearRecord();
    driver.Click(form.cmdOK);
    form.Unload();
    return dialogs.Prompts();
}

// A queue that refuses the job, or that went after the program listed it, is
// told as not printed in the office's words: which printer, why, that nothing
// was printed and what to do; the form never says complete.
TEST_F(CupsQueueTest, AJobTheQueueDoesNotTakeIsToldAsNotPrintedWithTheReason)
{
    struct Case {
        const char *label;
        std::string command; // run after the printers are listed
        std::string said;    // the line after the first
        std::string toDo;
    } cases[] = {
        {"refused", "cupsreject -r 'paper jam' " + queue_, "The printer \"" + queue_ + "\" refused the job: ",
         "Check the printer (paper, power, a paused or stopped queue) or choose another in Printers, then print "
         "again."},
        {"removed", "lpadmin -x " + queue_, "The printer \"" + queue_ + "\" is no longer installed on this computer.",
         "Choose another printer in Printers, then print again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        pdf_->Add();
        printing::UseSystemPrinters();
        Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'", {queue_});
        ASSERT_EQ(Shell(c.command).status, 0);
        const std::string unexpected = "unexpected message";
        std::vector<std::string> prompts;
        EXPECT_NONFATAL_FAILURE(prompts = PrintThroughForm(driver, dialogs), unexpected);
        ASSERT_EQ(prompts.size(), 1u);
        const std::string &said = prompts[0];
        EXPECT_EQ(said.rfind("The tax bill was not printed.\r\n" + c.said, 0), 0u) << said;
        if (std::string(c.label) == "refused") {
            EXPECT_NE(said.find("paper jam"), std::string::npos) << said;
        }
        EXPECT_TRUE(said.ends_with("\r\nNothing was printed.\r\n" + c.toDo)) << said;
        // The service's words for a queue that went are the system's for a missing file.
        EXPECT_EQ(said.find("No such file"), std::string::npos) << said;
        Shell("cupsaccept " + queue_);
    }
}

// A queue set up for another program's labels (landscape, A4) still prints a
// portrait letter bill upright on letter paper, and the job carries its name.
TEST_F(CupsQueueTest, EveryJobStatesItsPaperOrientationAndName)
{
    ASSERT_EQ(Shell("lpadmin -p " + queue_ + " -o orientation-requested-default=4 -o media-default=A4").status, 0);
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'", {queue_});
    const auto since = fs::file_time_type::clock::now() - 2s;
    dialogs.ExpectMessage({"Printing Complete.", "Print Tax Bill", forms::vbOKOnly});
    auto &form = forms::Instance<frmPrintTaxBill>();
    form.Show();
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    ASSERT_FALSE(WaitForPdf(since, "BILL # 1").empty());
    ASSERT_EQ(Written().size(), 1u);
    const ShellOutput info = Shell("pdfinfo '" + Written()[0].string() + "'");
    EXPECT_TRUE(std::regex_search(info.text, std::regex("Page size: +612 x 792 pts"))) << info.text;
    EXPECT_TRUE(std::regex_search(info.text, std::regex("Page rot: +0\n"))) << info.text;
    EXPECT_NE(Written()[0].filename().string().find("Tax_Bill_1"), std::string::npos) << Written()[0];
}

// A queue whose driver declares a quarter inch at the sides and half an inch
// at the top and the bottom of letter paper, as a generic PDF driver, an
// office colour MFP's and another office laser's do, and one with three
// quarters of an inch at the top and the bottom: a report paginates into the
// area; the widest bill prints, fitted onto the area where its texts would
// fall outside, the collector told so once before "Printing Complete."; and
// every mark of its ink lies inside the area the driver declares.
TEST_F(CupsQueueTest, TheWidestBillPrintsFittedWithItsInkInsideTheDeclaredArea)
{
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType in ('TaxBill', 'Report')", {queue_});
    const std::string widest = testsupport::PrepareCountyBill(testsupport::kCountyBillCases[1], kBill);
    struct Case {
        const char *area;           // left bottom right top, points from the upright sheet's bottom left
        double left, top, right, bottom; // the same as margins, points
    } cases[] = {
        {"18 36 594 756", 18, 36, 18, 36},
        {"18 54 594 738", 18, 54, 18, 54},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        UseDriverArea(c.area);
        ASSERT_NE(Queue(), nullptr);
        ASSERT_DOUBLE_EQ(Queue()->ScaleHeight(), (792 - c.top - c.bottom) * 20) << "the queue does not declare its margins";
        const auto since = fs::file_time_type::clock::now() - 2s;
        const std::vector<std::string> said = PrintBill(widest);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), "Printing Complete.");
        // Told once where the page was fitted (at three quarters of an inch it must be).
        const auto notices = std::count_if(said.begin(), said.end(), testsupport::IsFitNotice);
        EXPECT_EQ(notices, c.top > 36 ? 1 : notices) << ::testing::PrintToString(said);
        EXPECT_LE(notices, 1);
        ASSERT_FALSE(WaitForPdf(since, "BILL # A9999").empty());
        const std::optional<Inked> ink = PdfQueue::InkOf(Written().back());
        ASSERT_TRUE(ink.has_value());
        ASSERT_NEAR(ink->width, 612, 1);
        constexpr double pixel = 0.5;
        EXPECT_GE(ink->left, c.left - pixel);
        EXPECT_GE(ink->top, c.top - pixel);
        EXPECT_LE(ink->right, 612 - c.right + pixel);
        EXPECT_LE(ink->bottom, 792 - c.bottom + pixel);
        EXPECT_GT(ink->bottom - ink->top, 600) << "the bill's page is there";
    }

    const auto since = fs::file_time_type::clock::now() - 2s;
    PrintAddressChangeReport(driver, dialogs).Unload();
    EXPECT_FALSE(WaitForPdf(since, "Tax Collector Address Change Report").empty());
}

// A queue holding every default that moved the pages of jobs that left it
// unsaid (two or four to a sheet, a booklet, a mirror image, a frame, a label,
// only the even pages or the second): the widest bill and a report print as on
// a plain queue, on their own sheets of letter paper at the fit the collector
// is told, and the ink of each lands where it lands there.
TEST_F(CupsQueueTest, EveryQueueDefaultThatMovedAPageLeavesTheBillAndAReportWhereTheyWereLaidOut)
{
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType in ('TaxBill', 'Report')", {queue_});
    const std::string widest = testsupport::PrepareCountyBill(testsupport::kCountyBillCases[1], kBill);
    struct Printed {
        std::vector<std::string> said;
        std::optional<Inked> bill, report;
        std::string billInfo, reportInfo;
    };
    const auto print = [&]() {
        Printed p;
        auto since = fs::file_time_type::clock::now() - 2s;
        p.said = PrintBill(widest);
        if (!WaitForPdf(since, "BILL # A9999").empty()) {
            p.bill = PdfQueue::InkOf(Written().back());
            p.billInfo = Shell("pdfinfo '" + Written().back().string() + "'").text;
        }
        since = fs::file_time_type::clock::now() - 2s;
        PrintAddressChangeReport(driver, dialogs).Unload();
        if (!WaitForPdf(since, "Tax Collector Address Change Report").empty()) {
            p.report = PdfQueue::InkOf(Written().back());
            p.reportInfo = Shell("pdfinfo '" + Written().back().string() + "'").text;
        }
        return p;
    };
    // Three quarters of an inch at the top and the bottom: the bill is fitted.
    UseDriverArea("18 54 594 738");
    const Printed plain = print();
    ASSERT_TRUE(plain.bill && plain.report) << "no PDF in " << PdfFolder();
    ASSERT_EQ(std::count_if(plain.said.begin(), plain.said.end(), testsupport::IsFitNotice), 1)
        << ::testing::PrintToString(plain.said);

    std::string every;
    for (const char *setting : testsupport::kDefaultsThatMovedPages)
        every += std::string(" -o ") + setting;
    // Both numbers up written: the queue holds the last.
    ASSERT_EQ(Shell("lpadmin -p " + queue_ + every).status, 0);
    Execute("Delete from TCAddress where BillNo = ? and AddrID = 1", {kBill});
    const Printed defaults = print();
    ASSERT_TRUE(defaults.bill && defaults.report) << "no PDF in " << PdfFolder();
    EXPECT_EQ(defaults.said, plain.said) << "told the same fit, once, then \"Printing Complete.\"";
    for (const auto &[label, ink, laidOut, info] :
         {std::tuple{"bill", *defaults.bill, *plain.bill, defaults.billInfo},
          std::tuple{"report", *defaults.report, *plain.report, defaults.reportInfo}}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +612 x 792 pts"))) << info;
        constexpr double pixel = 1;
        EXPECT_NEAR(ink.left, laidOut.left, pixel);
        EXPECT_NEAR(ink.top, laidOut.top, pixel);
        EXPECT_NEAR(ink.right, laidOut.right, pixel);
        EXPECT_NEAR(ink.bottom, laidOut.bottom, pixel);
        EXPECT_GE(ink.top, 54 - 0.5);
        EXPECT_LE(ink.bottom, 792 - 54 + 0.5);
    }
}

// A job whose spool file cannot be written whole (the temporary folder full)
// goes to no queue, and says why.
TEST_F(CupsQueueTest, AJobThatCannotBeSpooledWholeIsNotSent)
{
    printing::UseSystemPrinters();
    printing::PrinterObject *queue = Queue();
    ASSERT_NE(queue, nullptr);
    const std::string before = Shell("lpstat -W all -o " + queue_).text;
    const int status = fixtures::StatusOfChildOnAFullDisk([&] {
        int code = 1; // said printed
        try {
            for (int page = 1; page <= 20; ++page) {
                queue->CurrentX(1000);
                queue->CurrentY(1000);
                queue->Print("Page " + std::to_string(page) + " of a long report that fills its spool file");
                queue->NewPage();
            }
            (void)queue->EndDoc();
        } catch (const vb::Error &e) {
            const std::string what = e.what();
            code = what.find(vb::SystemErrorText(EFBIG)) != std::string::npos &&
                           what.find("Nothing was printed.") != std::string::npos
                       ? 0
                       : 2;
        }
        return code;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 said printed, 2 another message";
    EXPECT_EQ(Shell("lpstat -W all -o " + queue_).text, before);
}

// A landscape page on a queue whose driver declares unequal margins for the
// upright sheet: the service turns the page a quarter turn anticlockwise onto
// the sheet, so a frame drawn round the printable area the program is given
// lands on the sheet exactly round the area the driver declares, no nearer
// any edge and no farther.
TEST_F(CupsQueueTest, ALandscapePageFillsTheDeclaredAreaTurnedAsTheSheetIs)
{
    struct Case {
        const char *area; // left bottom right top, points from the upright sheet's bottom left
        double left, top, right, bottom; // the upright margins, points
    } cases[] = {
        {"18 18 594 756", 18, 36, 18, 18}, // half an inch at the top only
        {"36 27 594 774", 36, 18, 18, 27}, // half an inch at the left, 3/8 at the bottom
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        UseDriverArea(c.area);
        printing::PrinterObject *queue = Queue();
        ASSERT_NE(queue, nullptr);
        const auto since = fs::file_time_type::clock::now() - 2s;
        queue->Orientation(printing::vbPRORLandscape);
        queue->DocumentName("Landscape Frame");
        queue->DrawWidth(4);
        queue->Line(printing::Point{0, 0}, printing::Point{queue->ScaleWidth(), queue->ScaleHeight()}, printing::B);
        queue->CurrentX(200);
        queue->CurrentY(200);
        // Each case's own words: the case before's file is as new.
        const std::string words = std::string("LANDSCAPE FRAME ") + c.area;
        queue->Print(words);
        (void)queue->EndDoc();
        queue->Orientation(printing::vbPRORPortrait);
        ASSERT_FALSE(WaitForPdf(since, words).empty());
        const std::optional<Inked> ink = PdfQueue::InkOf(Written().back());
        ASSERT_TRUE(ink.has_value());
        ASSERT_NEAR(ink->width, 612, 1) << "the queue prints on the upright sheet";
        constexpr double near = 1.5; // the frame's own width and a pixel
        EXPECT_NEAR(ink->left, c.left, near);
        EXPECT_NEAR(ink->top, c.top, near);
        EXPECT_NEAR(ink->width - ink->right, c.right, near);
        EXPECT_NEAR(ink->height - ink->bottom, c.bottom, near);
    }
}

} // namespace
} // namespace taxbill::testing
