// The layout check over the returns proof and the tax returns, on ordinary data
// and on the widest: long names of wide letters, two address lines, long map
// numbers, the largest and negative amounts, every body named, pages that break.
#include "ReturnsFixture.h"

#include "frmPrintLeftForCollectionReport.h"
#include "frmPrintReturnsProof.h"

#include "Database.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using namespace returns::testing;
using forms::vbOKOnly;

namespace {

class ReturnsLayoutTest : public ReturnsTest {
protected:
    void Fill(bool widest)
    {
        if (widest) {
            SetSpecialTaxes({"WWWWWWWWWW"}, {"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"});
            Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW' where District = '00' and Ward = '0'");
        }
        for (int n = 1; n <= (widest ? 40 : 2); ++n) {
            char billNo[6];
            std::snprintf(billNo, sizeof billNo, widest ? "A%04d" : "%5d", n);
            Bill b = Owing(billNo, widest ? std::string(30, 'W') : "DOE JANE", widest ? "9999.99" : "100.00",
                           widest ? "10999.99" : "110.00");
            if (widest) {
                b.map = "WW-WWW-WWW-WWWWWWWWW";
                b.addr1 = std::string(30, 'W');
                b.addr2 = std::string(30, 'W');
                b.city = std::string(20, 'W');
                b.zip2 = "9999";
                b.land = b.impr = 999999;
                for (const char *c : {"C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"}) {
                    b.amounts[c] = M(n % 2 ? "9999.99" : "-999.99");
                    b.amounts[std::string("P") + c] = M(n % 2 ? "10999.99" : "-999.99");
                }
            }
            AddBill(b);
        }
    }
};

TEST_F(ReturnsLayoutTest, ReturnsProof)
{
    for (bool widest : {false, true}) {
        Execute("Delete from TCMaster");
        Fill(widest);
        frmPrintReturnsProof &f = forms::Instance<frmPrintReturnsProof>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
        driver.Click(f.cmdOK);
        ASSERT_EQ(printing::RecordedJobs().size(), 1u);
        EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back()) << (widest ? "widest" : "ordinary");
        printing::ClearRecordedJobs();
    }
}

TEST_F(ReturnsLayoutTest, TaxReturns)
{
    for (bool widest : {false, true}) {
        Execute("Delete from TCMaster");
        Fill(widest);
        frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
        driver.Click(f.cmdPrint);
        ASSERT_EQ(printing::RecordedJobs().size(), 1u);
        // The sum rules stand on the top edge of the total lines' amounts.
        const testsupport::LayoutException sumRules{"sum rules over the totals' amounts", testsupport::AnyText(),
                                                    testsupport::AnyRule()};
        EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), {sumRules}) << (widest ? "widest" : "ordinary");
        printing::ClearRecordedJobs();
    }
}

} // namespace
