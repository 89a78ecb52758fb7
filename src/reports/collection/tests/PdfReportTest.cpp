// A receipt report of every edition sent to the PDF printer comes out as a file
// a PDF reader opens.
#include "ReportsDatabase.h"
#include "PdfPrintouts.h"

#include "reports/collection/frmPrintReceiptReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"

#include "core/Globals.h"
#include "TestEnvironment.h"

#include "db/FaultHook.h"
#include "printing/Printer.h"

#include <sqlite3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using core::gstrReceiptOrder;

using namespace fixtures;

namespace {

struct EditionCase {
    Edition edition;
    const char *name;
    const char *face, *second; // the amount columns a receipt pays
    const char *kind;  // the titles' tail
};

const EditionCase kEditions[] = {
    {Edition::County, "County", "County", "Twp", "County/Township"},
    {Edition::School, "School", "School", "School1", "School"},
};

void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

class PdfReport : public ReportsTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    PdfReport() : ReportsTest(GetParam().edition) {}

    frmPrintReceiptReport &Form()
    {
        gstrReceiptOrder = "RECN";
        frmPrintReceiptReport &f = IsSchoolEdition(edition())
                                       ? static_cast<frmPrintReceiptReport &>(
                                             forms::Instance<school::frmPrintReceiptReport>())
                                       : forms::Instance<frmPrintReceiptReport>();
        f.Show();
        driver.Type(f.txtStartDate, "01/02/2019");
        driver.Type(f.txtEndDate, "01/02/2019");
        return f;
    }

    fixtures::PdfPrintouts printouts{"quarvel-pdf-", "Report"};
};

INSTANTIATE_TEST_SUITE_P(Editions, PdfReport, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &info) { return info.param.name; });

TEST_P(PdfReport, ReceiptReportOpensAsAPdfOfThreePages)
{
    Receipt r;
    r.recNum = "201901020001";
    r.amounts = {{GetParam().face, M("100")}, {GetParam().second, M("50")}};
    AddReceipt(r);
    frmPrintReceiptReport &f = Form();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
    driver.Click(f.cmdOK);

    // Letter, landscape.
    printouts.ExpectLastDocument(3, "792 x 612",
                                 {std::string("Tax Collector Receipt Report - ") + GetParam().kind,
                                  std::string("Tax Collector Voided Receipt Report - ") + GetParam().kind});
    // Named by what it holds, for the collector to find among the day's printouts.
    EXPECT_TRUE(std::filesystem::path(printing::Printer().LastDocument()).filename().string().starts_with(
        "Receipt Report "));
}

// The void test of the 60th receipt fails as on a full disk, when the report's
// first pages are already in the file: the file goes, and no completion is said.
TEST_P(PdfReport, ARunStoppedPartWayLeavesNoFile)
{
    for (int n = 1; n <= 80; ++n) {
        Receipt r;
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190102%04d", n);
        r.recNum = recNum;
        r.amounts = {{GetParam().face, M("100")}};
        AddReceipt(r);
    }
    static int voidTests;
    voidTests = 0;
    db::detail::statementHook = [](db::detail::StatementKind, const std::string &, const std::string &sql) {
        return sql.find("TCVoidReceipt") != std::string::npos && ++voidTests == 60 ? SQLITE_IOERR : SQLITE_OK;
    };
    frmPrintReceiptReport &f = Form();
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
