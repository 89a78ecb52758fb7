// The county tax summary report through the layout check, every body named.
#include "ReportTestDatabase.h"
#include "SummaryLayoutCases.h"

#include "reports/summary/frmPrintSummaryReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

using namespace reports::testing;

namespace {

class SummaryLayoutTest : public ReportDatabaseTest {};

TEST_F(SummaryLayoutTest, EveryBodysPageIsClean)
{
    const char *faces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};
    for (const summary_layout::Case &c : summary_layout::kCases) {
        SCOPED_TRACE(c.name);
        printing::ClearRecordedJobs();
        Execute("Update tbl_Twpboro set Twpboro = ?", {c.municipality});
        // The same district and ward ReadBodyNames asks for; the millage of 1 is enough for the
        // name to be printed.
        Execute("Update Millfile set S1MR = 1, S1TaxName = ? where District = '00' and Ward = '0'", {c.levyName});
        // One county and three municipal names, so none of the optional pages is skipped.
        SetSpecialTaxes({c.levyName}, {c.levyName, c.levyName, c.levyName});
        summary_layout::WidenPrintedNames(c, gcnWritable);
        const vb::Currency amount = *vb::Currency::parse(c.amount);
        Amounts billed, lowered, period[3];
        for (const char *face : faces) {
            billed[face] = amount;
            lowered[face] = *vb::Currency::parse("0.01");
            for (Amounts &a : period)
                a[face] = amount;
            // Each period carries the full face; the discount period adds a negative discount and
            // the penalty period a positive penalty.
            period[1][std::string("D") + face] = -amount;
            period[2][std::string("P") + face] = amount;
        }
        int receipt = 0;
        // In the widest case 15 bills of 9,999,999.99 make each period's voided face
        // -149,999,999.85 per body.
        for (int n = 1; n <= c.bills; ++n) {
            const std::string billNo = vb::Right("    " + std::to_string(n), 5);
            AddBill(billNo, billed);
            // Lowering 1,234.56 to 0.01 leaves an adjustment of 1,234.55 a bill, or 3,703.65 over
            // the ordinary case's three.
            AddAdjustment(billNo, 1, "A", lowered);
            for (int i = 0; i < 3; ++i) {
                Payment p;
                // The counter runs on across bills, so no two payments share a number: the first
                // is 201904010001, the 45th 201904010045.
                p.recNum = "20190401" + vb::Right("000" + std::to_string(++receipt), 4);
                p.billNo = billNo;
                p.payFlag = std::string(1, "FDP"[i]);
                p.amounts = period[i];
                AddPayment("TCReceipt", p);
                p.disbNum = "201901";
                AddPayment("TCDistribution", p);
                // Negates this payment's own amounts, so it must follow the receipt and
                // distribution inserts; period[i] keeps its signs for the next bill.
                for (auto &[column, value] : p.amounts)
                    value = -value;
                AddPayment("TCVoidReceipt", p);
                AddPayment("TCVoidDistribution", p);
            }
        }
        frmPrintSummaryReport &f = forms::Instance<frmPrintSummaryReport>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", "Print Summary Report", forms::vbOKOnly});
        driver.Click(f.cmdPrint);
        const printing::Job &job = OnlyJob();
        EXPECT_EQ(job.pages.size(), 7u);
        summary_layout::ExpectSummaryLayoutClean(job, gcnWritable);
        dialogs.Verify();
        // The next case numbers its bills from 1 again, and leftover rows would be added into its
        // sums.
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        for (const char *table : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution"})
            Execute(std::string("Delete from ") + table);
    }
}

} // namespace
