// A school receipt report sent to the PDF printer comes out as a file a PDF
// reader opens: three landscape letter pages.
#include "SchoolReportsFixture.h"

#include "SchoolReceiptReport.h"

#include "Globals.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

using namespace school::testing;
namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string &command)
{
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

class SchoolPdfReportTest : public SchoolReportsTest {
protected:
    SchoolPdfReportTest()
    {
        std::string tmpl = (fs::temp_directory_path() / "quarvel-school-pdf-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        printing::SetPrintoutsFolder(folder);
        printing::UseSystemPrinters();
        Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'Report'",
                {std::string(printing::PdfPrinterName)});
    }
    ~SchoolPdfReportTest() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string folder;
};

TEST_F(SchoolPdfReportTest, ReceiptReportOpensAsAPdfOfThreePages)
{
    Receipt r;
    r.recNum = "201901020001";
    r.amounts = {{"School", M("100")}, {"School1", M("50")}};
    AddReceipt(r);
    gstrReceiptOrder = "RECN";
    auto &f = forms::Instance<school::frmPrintReceiptReport>();
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
    driver.Click(f.cmdOK);

    const std::string document = printing::Printer().LastDocument();
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(fs::path(document).parent_path(), fs::path(folder));
    std::ifstream in(document, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    if (Shell("command -v pdfinfo").empty())
        GTEST_SKIP() << "pdfinfo is not installed";
    const std::string info = Shell("pdfinfo '" + document + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +792 x 612 pts"))) << info;
    const std::string text = Shell("pdftotext -layout '" + document + "' -");
    EXPECT_NE(text.find("Tax Collector Receipt Report - School"), std::string::npos) << text;
    EXPECT_NE(text.find("Tax Collector Voided Receipt Report - School"), std::string::npos);
}

} // namespace
