// One sample bill with its address page printed on the PDF printer, kept for a
// person to look at: the file opens and has two letter pages with the bill's texts.
#include "SchoolBillFixture.h"
#include "PdfPrintouts.h"

#include "school/taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace school::taxbill::testing {
namespace {

using SamplePdfTest = SchoolBillTest;

TEST_F(SamplePdfTest, ASampleBillAndAddressPageOpenAsTwoLetterPages)
{
    fixtures::PdfPrintouts printouts("quarvel-school-taxbill-sample-", "TaxBill", true);
    AddAddress(1, "NEW OWNER", "9 ELM ST", "APT 2");
    // With a second levy beside the exclusion: the fullest tax table.
    Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
    SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");
    // The sample county's tax claim bureau, too long to stand beside the escrow notice.
    Execute("Update tbl_County set Address1 = 'TAX CLAIM BUREAU', Address2 = 'COURTHOUSE, 2 SOUTH MAIN STREET'");

    auto &form = OpenForm();
    form.optBillAddress.SetValue(true);
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    printouts.ExpectSample(2,
                           {"SCHOOL REAL ESTATE TAX NOTICE FOR TAX YEAR 2019-2020", "TOTAL TAX DUE",
                            "TAX COLLECTOR COPY", "OFFICIAL SCHOOL REAL ESTATE TAX BILL", "NEW OWNER"},
                           "sample school tax bill");
    // Named by the bill it holds, for the collector to find among the day's printouts.
    EXPECT_EQ(std::filesystem::path(printing::Printer().LastDocument()).filename().string().rfind("Tax Bill 1 ", 0), 0u)
        << printing::Printer().LastDocument();
}

} // namespace
} // namespace school::taxbill::testing
