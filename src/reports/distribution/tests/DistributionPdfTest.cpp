// Each distribution report sent to the PDF printer comes out as a file a PDF
// reader opens, with the pages the job printed.
#include "ReportTestDatabase.h"

#include "reports/distribution/frmPrintDistributionCounty.h"
#include "reports/distribution/frmPrintDistributionRefunds.h"
#include "reports/distribution/frmPrintDistributionTwp.h"

#include <gtest/gtest.h>

using namespace reports::testing;
using forms::vbOKOnly;

namespace {

class DistributionPdfTest : public PdfReportTest {
protected:
    DistributionPdfTest()
    {
        // This is the one date on file, so the form opens with number 5 and Run can click OK
        // without typing.
        AddDisbDate(5, D(2019, 5, 15));
        Payment p;
        p.recNum = "201905030001";
        p.disbNum = "201905";
        // One receipt carries both a County and a Twp amount, so the same row serves both
        // distribution reports.
        p.amounts = {{"County", M("100")}, {"Twp", M("40")}};
        AddPayment("TCDistribution", p);
        AddRefund({});
    }
    template <class Form>
    void Run(const char *message, const char *title)
    {
        Form &f = forms::Instance<Form>();
        f.Show();
        dialogs.ExpectMessage({message, title, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    void ExpectPages(int pages)
    {
        // The skip leaves this helper after the report has run and its message has been checked;
        // without pdfinfo just the page count goes untested.
        if (Shell("command -v pdfinfo").empty())
            GTEST_SKIP() << "pdfinfo is not installed";
        EXPECT_EQ(PdfPages(), pages);
    }
};

TEST_F(DistributionPdfTest, CountyReport)
{
    Run<frmPrintDistributionCounty>("Printing Complete.", "Print Distribution Report");
    // The pages are the receipts, the empty voided section and the grand totals.
    ExpectPages(3);
}

TEST_F(DistributionPdfTest, TwpBoroReport)
{
    Run<frmPrintDistributionTwp>("Printing Complete.", "Print Distribution Report");
    ExpectPages(3);
}

TEST_F(DistributionPdfTest, RefundsReport)
{
    frmPrintDistributionRefunds &f = forms::Instance<frmPrintDistributionRefunds>();
    f.Show();
    // Unlike the two distribution forms, this one is given its number by typing, so it does not go
    // through Run.
    driver.Type(f.txtDisbNum, "1");
    dialogs.ExpectMessage({"Printing Complete", "Print Distributed Refunds", vbOKOnly});
    driver.Click(f.cmdOK);
    ExpectPages(1);
}

} // namespace
