// The tax returns sent to the PDF printer come out as a file a PDF reader opens.
#include "SchoolReportsFixture.h"
#include "PdfPrintouts.h"

#include "school/reports/summary/SchoolTaxReturns.h"
#include "school/reports/summary/SchoolReturnsProof.h"

#include "core/Database.h"

#include <gtest/gtest.h>

using namespace school::testing;

namespace {

class SchoolReturnsPdfTest : public SchoolReportsTest {
protected:
    SchoolReturnsPdfTest()
    {
        AddBill(Owing("    1", "SMITH JOHN"));
        AddBill(cn2, Owing("    1", "ADAMS AMY", "20.00", "22.00"));
    }
    // The document of the last job: in the printouts folder, a PDF of `pages`
    // pages of letter paper in the given size, holding `text`.
    void ExpectDocument(int pages, const std::string &size, const std::string &text)
    {
        printouts.ExpectLastDocument(pages, size, {text});
    }
    fixtures::PdfPrintouts printouts{"quarvel-school-returns-pdf-", "Report"};
};

TEST_F(SchoolReturnsPdfTest, TaxReturnsOpenAsAPortraitPdf)
{
    school::frmPrintLeftForCollectionReport &f = forms::Instance<school::frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", forms::vbOKOnly});
    driver.Click(f.cmdPrint);
    ExpectDocument(2, "612 x 792", "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR 2019");
}

} // namespace
