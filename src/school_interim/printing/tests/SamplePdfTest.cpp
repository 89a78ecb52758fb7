// One sample interim bill printed on the PDF printer, kept for a person to look
// at: the file opens as one letter page and carries the four sections' texts.
#include "InterimPrintFixture.h"
#include "PdfPrintouts.h"

#include "school_interim/printing/frmPrintTaxBill.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

namespace {

using school_interim::testing::InterimPrintTest;

using SchoolInterimSamplePdf = InterimPrintTest;

TEST_F(SchoolInterimSamplePdf, ASampleBillOpensAsOneLetterPage)
{
    fixtures::PdfPrintouts printouts("quarvel-school-interim-sample-", "TaxBill", true);

    auto &form = forms::Instance<school_interim::frmPrintTaxBill>();
    form.Show();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();

    printouts.ExpectSample(1,
                           {"SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR", "TAXPAYER COPY", "TAX COLLECTOR COPY",
                            "OFFICIAL SCHOOL INTERIM TAX BILL", "Tarrowby Ferry, PA.", "INTERIM ASSESSMENT"},
                           "sample school interim tax bill");
}

} // namespace
