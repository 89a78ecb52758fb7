// One sample coupon bill printed on the PDF printer, kept for a person to look
// at: the file opens as two letter pages carrying the blocks' texts.
#include "CouponBillFixture.h"
#include "PdfPrintouts.h"

#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace coupon_bill::testing {
namespace {

using SamplePdfTest = CouponBillTest;

TEST_F(SamplePdfTest, ASampleBillOpensAsTwoLetterPages)
{
    fixtures::PdfPrintouts printouts("quarvel-coupon-bill-sample-", "TaxBill", true);
    Execute("Update TCMaster set HomesteadFlag = 'H', HSExclusion = 10000, HSReduction = 123.45 where BillNo = ?",
            {kBill});

    school::frmPrintTaxBillKV &form = OpenForm();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "42");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    printouts.ExpectSample(2,
                           {"TAXPAYER COPY", "NOTICE OF PROPERTY TAX RELIEF", "Full or First Installment",
                            "Second Installment", "Third Installment", "MAILING ADDRESS CHANGE FORM"},
                           "sample coupon bill");
    // Named by the bill it holds, for the collector to find among the day's printouts.
    EXPECT_EQ(std::filesystem::path(printing::Printer().LastDocument()).filename().string().rfind("Tax Bill 42 ", 0), 0u)
        << printing::Printer().LastDocument();
}

} // namespace
} // namespace coupon_bill::testing
