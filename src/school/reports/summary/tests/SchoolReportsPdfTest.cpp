// The tax returns sent to the PDF printer come out as a file a PDF reader opens.
#include "SchoolReportsFixture.h"

#include "SchoolTaxReturns.h"
#include "SchoolReturnsProof.h"

#include "Database.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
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

class SchoolReturnsPdfTest : public SchoolReportsTest {
protected:
    SchoolReturnsPdfTest()
    {
        std::string tmpl = (fs::temp_directory_path() / "quarvel-school-returns-pdf-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        printing::SetPrintoutsFolder(folder);
        printing::UseSystemPrinters();
        Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'Report'",
                {std::string(printing::PdfPrinterName)});
        AddBill(Owing("    1", "SMITH JOHN"));
        AddBill(cn2, Owing("    1", "ADAMS AMY", "20.00", "22.00"));
    }
    ~SchoolReturnsPdfTest() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The document of the last job: in the printouts folder, a PDF of `pages`
    // pages of letter paper in the given size, holding `text`.
    void ExpectDocument(int pages, const std::string &size, const std::string &text)
    {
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
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(pages) + "\n"))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +" + size + " pts"))) << info;
        EXPECT_NE(Shell("pdftotext -layout '" + document + "' -").find(text), std::string::npos);
    }
    std::string folder;
};

TEST_F(SchoolReturnsPdfTest, TaxReturnsOpenAsAPortraitPdf)
{
    school::frmPrintLeftForCollectionReport &f = forms::Instance<school::frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", forms::vbOKOnly});
    driver.Click(f.cmdPrint);
    ExpectDocument(2, "612 x 792", "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR 2019");
}

} // namespace
