// One sample interim bill printed on the PDF printer, kept for a person to look
// at: the file opens as one letter page and carries the four sections' texts.
#include "InterimPrintFixture.h"

#include "school_interim/printing/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using school_interim::testing::InterimPrintTest;

std::string Shell(const std::string &command)
{
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

using SchoolInterimSamplePdf = InterimPrintTest;

TEST_F(SchoolInterimSamplePdf, ASampleBillOpensAsOneLetterPage)
{
    const fs::path folder = fs::temp_directory_path() / "quarvel-school-interim-sample";
    fs::remove_all(folder);
    printing::SetPrintoutsFolder(folder.string());
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'",
            {std::string(printing::PdfPrinterName)});

    auto &form = forms::Instance<school_interim::frmPrintTaxBill>();
    form.Show();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    const std::string file = printing::Printer().LastDocument();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(fs::exists(file));
    const std::string info = Shell("pdfinfo '" + file + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
    const std::string text = Shell("pdftotext -layout '" + file + "' -");
    for (const char *words : {"SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR", "TAXPAYER COPY",
                              "TAX COLLECTOR COPY", "OFFICIAL SCHOOL INTERIM TAX BILL", "Tarrowby Ferry, PA.",
                              "INTERIM ASSESSMENT"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    std::cout << "sample school interim tax bill: " << file << "\n";
}

} // namespace
