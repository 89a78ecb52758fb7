// One sample coupon bill printed on the PDF printer, kept for a person to look
// at: the file opens as two letter pages carrying the blocks' texts.
#include "CouponBillFixture.h"

#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <unistd.h>

namespace coupon_bill::testing {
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

using SamplePdfTest = CouponBillTest;

TEST_F(SamplePdfTest, ASampleBillOpensAsTwoLetterPages)
{
    // A folder of this run's own: another run of the suite may be printing its sample too.
    const fs::path folder =
        fs::temp_directory_path() / ("quarvel-coupon-bill-sample-" + std::to_string(getpid()));
    fs::remove_all(folder);
    printing::SetPrintoutsFolder(folder.string());
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'",
            {std::string(printing::PdfPrinterName)});
    Execute("Update TCMaster set HomesteadFlag = 'H', HSExclusion = 10000, HSReduction = 123.45 where BillNo = ?",
            {kBill});

    school::frmPrintTaxBillKV &form = OpenForm();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "42");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    const std::string file = printing::Printer().LastDocument();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(fs::exists(file));
    const std::string info = Shell("pdfinfo '" + file + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
    const std::string text = Shell("pdftotext -layout '" + file + "' -");
    for (const char *words : {"TAXPAYER COPY", "NOTICE OF PROPERTY TAX RELIEF", "Full or First Installment",
                              "Second Installment", "Third Installment", "MAILING ADDRESS CHANGE FORM"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    std::cout << "sample coupon bill: " << file << "\n";
}

} // namespace
} // namespace coupon_bill::testing
