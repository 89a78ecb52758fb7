// Both returns reports sent to the PDF printer come out as files a PDF reader opens.
#include "ReturnsFixture.h"
#include "PdfPrintouts.h"

#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "core/Database.h"

#include <gtest/gtest.h>

using namespace returns::testing;

namespace {

class ReturnsPdfTest : public ReturnsTest {
protected:
    ReturnsPdfTest()
    {
        AddBill(Owing("    1", "SMITH JOHN"));
        AddBill(cnInterim, Owing("    1", "ADAMS AMY", "20.00", "22.00"));
    }
    // The document of the last job: in the printouts folder, a PDF of `pages`
    // pages of letter paper in the given size, holding `text`.
    void ExpectDocument(int pages, const std::string &size, const std::string &text)
    {
        printouts.ExpectLastDocument(pages, size, {text});
    }
    fixtures::PdfPrintouts printouts{"quarvel-returns-pdf-", "Report"};
};

TEST_F(ReturnsPdfTest, ReturnsProofOpensAsALandscapePdf)
{
    frmPrintReturnsProof &f = forms::Instance<frmPrintReturnsProof>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
    driver.Click(f.cmdOK);
    ExpectDocument(2, "792 x 612", "Tax Collector Returns Proof Report - County/Township");
}

TEST_F(ReturnsPdfTest, TaxReturnsOpenAsAPortraitPdf)
{
    frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", forms::vbOKOnly});
    driver.Click(f.cmdPrint);
    ExpectDocument(2, "612 x 792", "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR 2019");
}

} // namespace
