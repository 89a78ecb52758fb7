// One sample bill with its address page printed on the PDF printer, kept for a
// person to look at: the file opens and has two letter pages with the bill's texts.
#include "SchoolBillFixture.h"

#include "school/taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <unistd.h>

namespace school::taxbill::testing {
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

using SamplePdfTest = SchoolBillTest;

TEST_F(SamplePdfTest, ASampleBillAndAddressPageOpenAsTwoLetterPages)
{
    // A folder of this run's own: another run of the suite may be printing its sample too.
    const fs::path folder =
        fs::temp_directory_path() / ("quarvel-school-taxbill-sample-" + std::to_string(getpid()));
    fs::remove_all(folder);
    printing::SetPrintoutsFolder(folder.string());
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'",
            {std::string(printing::PdfPrinterName)});
    AddAddress(1, "NEW OWNER", "9 ELM ST", "APT 2");
    // With a second levy beside the exclusion: the fullest tax table.
    Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
    SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");

    auto &form = OpenForm();
    form.optBillAddress.SetValue(true);
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    const std::string file = printing::Printer().LastDocument();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(fs::exists(file));
    const std::string info = Shell("pdfinfo '" + file + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
    const std::string text = Shell("pdftotext -layout '" + file + "' -");
    for (const char *words : {"SCHOOL REAL ESTATE TAX NOTICE FOR TAX YEAR 2019-2020", "TOTAL TAX DUE",
                              "TAX COLLECTOR COPY", "OFFICIAL SCHOOL REAL ESTATE TAX BILL", "NEW OWNER"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    std::cout << "sample school tax bill: " << file << "\n";
}

} // namespace
} // namespace school::taxbill::testing
