// One sample bill printed on the PDF printer, kept for a person to look at: the
// file opens, has one letter page and carries the four sections' texts.
#include "TaxBillFixture.h"

#include "taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <unistd.h>

namespace taxbill::testing {
namespace {

namespace fs = std::filesystem;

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

using SamplePdfTest = TaxBillTest;

TEST_F(SamplePdfTest, ASampleBillOpensAsOneLetterPage)
{
    // A folder of this run's own: another run of the suite may be printing its sample too.
    const fs::path folder =
        fs::temp_directory_path() / ("quarvel-taxbill-sample-" + std::to_string(getpid()));
    fs::remove_all(folder);
    printing::SetPrintoutsFolder(folder.string());
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'",
            {std::string(printing::PdfPrinterName)});
    SetInstallation("02", "0", "B");
    Execute("Update Millfile set TP = 12 where District = '02'");
    AddAddress(1, "NEW OWNER", "9 ELM ST", "APT 2");

    frmPrintTaxBill &form = OpenForm();
    dialogs.ExpectMessage("Original Bill Before Address Change")
        .ExpectMessage("Address Change Encountered")
        .ExpectMessage("Printing Complete.");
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
    for (const char *words : {"REAL ESTATE TAX NOTICE FOR TAX YEAR 2019", "TAXPAYER COPY",
                              "TAX COLLECTOR COPY", "OFFICIAL TAX BILL", "Tarrowby Ferry, PA.", "NEW OWNER"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    std::cout << "sample tax bill: " << file << "\n";
}

} // namespace
} // namespace taxbill::testing
