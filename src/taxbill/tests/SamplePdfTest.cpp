// One sample bill printed on the PDF printer, kept for a person to look at: the
// file opens, has one letter page and carries the four sections' texts.
#include "TaxBillFixture.h"
#include "PdfPrintouts.h"

#include "taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace taxbill::testing {
namespace {

using SamplePdfTest = TaxBillTest;

TEST_F(SamplePdfTest, ASampleBillOpensAsOneLetterPage)
{
    fixtures::PdfPrintouts printouts("quarvel-taxbill-sample-", "TaxBill", true);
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

    printouts.ExpectSample(1,
                           {"REAL ESTATE TAX NOTICE FOR TAX YEAR 2019", "TAXPAYER COPY", "TAX COLLECTOR COPY",
                            "OFFICIAL TAX BILL", "Tarrowby Ferry, PA.", "NEW OWNER"},
                           "sample tax bill");
    // Named by the bill it holds, for the collector to find among the day's printouts.
    EXPECT_EQ(std::filesystem::path(printing::Printer().LastDocument()).filename().string().rfind("Tax Bill 1 ", 0), 0u)
        << printing::Printer().LastDocument();
}

} // namespace
} // namespace taxbill::testing
