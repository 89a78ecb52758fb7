// The layout check over the county and township distribution reports, on
// ordinary data and on long names of wide letters and long map numbers.
#include "ReportTestDatabase.h"

#include "frmPrintDistributionCounty.h"
#include "frmPrintDistributionTwp.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using namespace reports::testing;
using forms::vbOKOnly;

namespace {

class DistributionLayoutTest : public ReportDatabaseTest {
protected:
    DistributionLayoutTest() { AddDisbDate(5, D(2019, 5, 15)); }
    void Fill(bool widest)
    {
        for (int n = 1; n <= (widest ? 60 : 2); ++n) {
            char recNum[13];
            std::snprintf(recNum, sizeof recNum, "20190401%04d", n);
            Payment p;
            p.recNum = recNum;
            p.billNo = widest ? "A9999" : "  123";
            p.adjNo = widest ? 99 : 0;
            p.disbNum = "201905";
            if (widest) {
                p.name = std::string(30, 'W');
                p.map = "WW-WWW-WWW-WWWWWWWWW";
            }
            for (const char *c : {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"})
                p.amounts[c] = M(widest ? (n % 2 ? "99999.99" : "-99999.99") : "12.34");
            AddPayment("TCDistribution", p);
        }
    }
    template <class Form> void Run(const char *title)
    {
        Form &f = forms::Instance<Form>();
        f.Show();
        f.Refresh();
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, "5");
        dialogs.ExpectMessage({"Printing Complete.", title, vbOKOnly});
        driver.Click(f.cmdOK);
        ASSERT_EQ(printing::RecordedJobs().size(), 1u);
        EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
        printing::ClearRecordedJobs();
    }
};

TEST_F(DistributionLayoutTest, CountyReport)
{
    Fill(false);
    Run<frmPrintDistributionCounty>("Print Distribution Report");
    Execute("Delete from TCDistribution");
    Fill(true);
    Run<frmPrintDistributionCounty>("Print Distribution Report");
}

TEST_F(DistributionLayoutTest, TownshipReport)
{
    Fill(false);
    Run<frmPrintDistributionTwp>("Print Distribution Report");
    Execute("Delete from TCDistribution");
    Fill(true);
    Run<frmPrintDistributionTwp>("Print Distribution Report");
}

} // namespace
