// A receipt report sent to the PDF printer comes out as a file a PDF reader opens.
#include "ReportsFixture.h"
#include "PdfPrintouts.h"

#include "frmPrintReceiptReport.h"

#include "Globals.h"

#include <gtest/gtest.h>

using namespace reports::testing;

namespace {

class PdfReportTest : public ReportsTest {
protected:
    fixtures::PdfPrintouts printouts{"quarvel-pdf-", "Report"};
};

TEST_F(PdfReportTest, ReceiptReportOpensAsAPdfOfThreePages)
{
    Receipt r;
    r.recNum = "201901020001";
    r.amounts = {{"County", M("100")}, {"Twp", M("50")}};
    AddReceipt(r);
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
    driver.Click(f.cmdOK);

    // Letter, landscape.
    printouts.ExpectLastDocument(3, "792 x 612", {"Tax Collector Receipt Report - County/Township"});
}

} // namespace
