// A school receipt report sent to the PDF printer comes out as a file a PDF
// reader opens: three landscape letter pages.
#include "SchoolReportsFixture.h"
#include "PdfPrintouts.h"

#include "school/reports/collection/SchoolReceiptReport.h"

#include "core/Globals.h"

#include <gtest/gtest.h>

using namespace school::testing;

namespace {

class SchoolPdfReportTest : public SchoolReportsTest {
protected:
    fixtures::PdfPrintouts printouts{"quarvel-school-pdf-", "Report"};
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

    printouts.ExpectLastDocument(3, "792 x 612",
                                 {"Tax Collector Receipt Report - School", "Tax Collector Voided Receipt Report - School"});
}

} // namespace
