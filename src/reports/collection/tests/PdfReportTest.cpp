// A receipt report sent to the PDF printer comes out as a file a PDF reader opens.
#include "ReportsFixture.h"
#include "PdfPrintouts.h"

#include "reports/collection/frmPrintReceiptReport.h"

#include "core/Globals.h"
#include "TestEnvironment.h"

#include "db/FaultHook.h"
#include "printing/Printer.h"

#include <sqlite3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace reports::testing;

namespace {

class PdfReportTest : public ReportsTest {
protected:
    fixtures::PdfPrintouts printouts{"quarvel-pdf-", "Report"};
};

TEST_F(PdfReportTest, ReceiptReportOpensAsAPdfOfThreePages)
{
    Receipt r;
    r.recNum = "201901020001";
    r.amounts = {{"County", M("100")}, {"Twp", M("50")}};
    AddReceipt(r);
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
    driver.Click(f.cmdOK);

    // Letter, landscape.
    printouts.ExpectLastDocument(3, "792 x 612", {"Tax Collector Receipt Report - County/Township"});
    // Named by what it holds, for the collector to find among the day's printouts.
    EXPECT_TRUE(std::filesystem::path(printing::Printer().LastDocument()).filename().string().starts_with(
        "Receipt Report "));
}

// The void test of the 60th receipt fails as on a full disk, when the report's
// first pages are already in the file: the file goes, and no completion is said.
TEST_F(PdfReportTest, ARunStoppedPartWayLeavesNoFile)
{
    for (int n = 1; n <= 80; ++n) {
        Receipt r;
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190102%04d", n);
        r.recNum = recNum;
        r.amounts = {{"County", M("100")}};
        AddReceipt(r);
    }
    static int voidTests;
    voidTests = 0;
    db::detail::statementHook = [](db::detail::StatementKind, const std::string &, const std::string &sql) {
        return sql.find("TCVoidReceipt") != std::string::npos && ++voidTests == 60 ? SQLITE_IOERR : SQLITE_OK;
    };
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    AnyMessages messages;
    driver.Click(f.cmdOK);
    db::detail::statementHook = nullptr;
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].prompt.starts_with("The report stopped before it was finished and nothing was printed."));
    EXPECT_EQ(voidTests, 60);
    std::vector<std::string> left;
    if (std::filesystem::exists(printouts.folder()))
        for (const auto &entry : std::filesystem::directory_iterator(printouts.folder()))
            left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
