// The school collection reports on the school database and on both interim
// databases: they run on each schema, say whose report they are in their
// titles, and pass the layout check on ordinary and widest data.
#include "SchoolReportsFixture.h"

#include "school/reports/collection/SchoolAddressReport.h"
#include "school/reports/collection/SchoolAdjustmentReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"
#include "school/distribution/frmPrintDistributionRefunds.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestData.h"
#include "layout/WidestTexts.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;
using core::gstrReceiptOrder;

using namespace school::testing;
using forms::vbOKOnly;

namespace {

using testsupport::kWide;
using testsupport::kWideMap;

// Drives the receipt, adjustment, address change and distributed refunds reports through their
// forms and judges each recorded print job by its layout, its texts and its title. Every test runs
// once per edition; the edition goes to the base fixture, and its tail is added to the titles
// looked for. The two data tests call Fill and then RunAll, which hands one form after another to
// PrintAndCheck. The list of recorded jobs is shared between these steps, so it has to be emptied
// after one report before the next is judged.
struct EditionCase {
    Edition edition;
    const char *titleTail; // after "- School"
};

class SchoolCollectionLayoutTest : public SchoolReportsTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    SchoolCollectionLayoutTest() : SchoolReportsTest(GetParam().edition) {}

    // Fails the test unless exactly one job was recorded, but still returns something to read:
    // without a job, a static empty one that outlives the call. A reference to a real job holds
    // only until the recorded jobs are cleared.
    const printing::Job &Printed()
    {
        EXPECT_EQ(printing::RecordedJobs().size(), 1u);
        static const printing::Job none;
        return printing::RecordedJobs().empty() ? none : printing::RecordedJobs().back();
    }
    // On the widest data every money figure of the receipt report, total due,
    // total received and the totals included, is seven digits of either sign:
    // the school face one amount, the other columns half of it, turning sign
    // from column to column and from receipt to receipt. The adjustments give
    // seven-digit taxes, levies and changes the same way.
    void Fill(bool widest)
    {
        // The widest receipt stays at seven digits in its sums too: 9,999,999.99 - 4,999,999.99 -
        // 4,999,999.99 + 4,999,999.99 gives 5,000,000.00 due, and the overage and refund cancel,
        // leaving the same amount received.
        const vb::Currency whole = M(widest ? "9999999.99" : "123.45");
        const vb::Currency half = M(widest ? "4999999.99" : "61.72");
        const vb::Currency part = M(widest ? "1000000.00" : "10.00");
        for (int n = 1; n <= (widest ? 40 : 2); ++n) {
            // Odd receipts are positive and even ones negative, so both runs, of two and of forty,
            // print figures with and without a minus sign.
            const int sign = n % 2 ? 1 : -1;
            // Each buffer is exactly full: eight date digits, four of the counter and the
            // terminator make 13; the letter, four digits and the terminator make 6.
            char number[13], billNo[6];
            std::snprintf(number, sizeof number, "20190302%04d", n);
            std::snprintf(billNo, sizeof billNo, "A%04d", n);
            Receipt r;
            r.recNum = number;
            r.billNo = widest ? billNo : "  123";
            r.adjNo = widest ? 99 : 0;
            if (widest) {
                r.name = kWide;
                r.map = kWideMap;
                r.checkNum = "WWWWWWWWWW";
            }
            r.amounts = {{"School", whole * sign},  {"School1", -half * sign}, {"SDiscount", -half * sign},
                         {"SPenalty", half * sign}, {"Overage", -half * sign}, {"Refund", half * sign}};
            AddReceipt(r);
            // Receipts 7, 14, 21, 28 and 35 are voided on the day they were taken. The ordinary
            // run stops at 2 and so has no voids.
            if (n % 7 == 0)
                AddVoid(r, D(2019, 3, 2));

            Bill b(billNo, "999999", widest ? kWide : "DOE JANE", widest ? kWideMap : "02-001-001");
            b.land = widest ? 9999999 : 1000;
            b.impr = b.land;
            // The adjustment below is a copy of this bill with only the school tax turned round,
            // so the two differ by 9,999,999.98 on the widest data, still seven digits.
            b.school = half * sign;
            b.school1 = -part * sign;
            b.payFlag = "P";
            b.iBillNo = "I" + std::to_string(n);
            AddBill(b);
            Bill v = b;
            v.school = -half * sign;
            AddAdjustment(v, 1, D(2019, 3, 5), widest ? std::string(30, 'W') : "APPEAL", n % 3 ? "A" : "X");
            AddChange("999999", billNo, n, D(2019, 3, 4), widest ? kWide : "NEW OWNER");
        }
        // This has to follow the loop, because it widens rows already stored. Before it, the
        // alternating signs make the forty receipts cancel out, so the totals would not be wide.
        if (widest)
            // Then every text at the length the file stores and every amount at
            // 9,999,999.99: the totals of forty such entries.
            testsupport::WidenDatabase(gcnWritable);
    }
    // Types the period, prints, and checks the job's layout and its title.
    void PrintAndCheck(forms::TextBox &start, forms::TextBox &end, const char *from, const char *to,
                       forms::CommandButton &print, const char *done, const char *caption, const std::string &title,
                       const char *report, testsupport::LayoutRules rules)
    {
        driver.Type(start, from);
        driver.Type(end, to);
        // The message is announced before the click because the form shows it while the click is
        // being handled.
        dialogs.ExpectMessage({done, caption, vbOKOnly});
        driver.Click(print);
        const printing::Job &job = Printed();
        EXPECT_LAYOUT_CLEAN(job, rules);
        EXPECT_TRUE(testsupport::PrintsItsTexts(job, report, {{gcnWritable, testsupport::InstallationRows(gcnWritable)}}));
        EXPECT_NE(job.pages.empty() ? nullptr : job.pages[0].FindText(title + GetParam().titleTail), nullptr) << title;
        // The next report's call to Printed expects a single job, so this one is dropped. It comes
        // last because job refers into the list being cleared.
        printing::ClearRecordedJobs();
    }
    void RunAll()
    {
        // Set before the form is shown and run, since the receipt report takes its sort order from
        // this global.
        gstrReceiptOrder = "BILL";
        auto &receipts = forms::Instance<school::frmPrintReceiptReport>();
        receipts.Show();
        // One day is enough here, as every receipt number from Fill starts with 20190302. The
        // other two reports take all of March to reach the adjustments of the 5th and the address
        // changes of the 4th.
        PrintAndCheck(receipts.txtStartDate, receipts.txtEndDate, "03/02/2019", "03/02/2019", receipts.cmdOK,
                      "Printing Complete.", "Print Receipt Report", "Tax Collector Receipt Report - School",
                      "receipt report", testsupport::ReceiptReportCuts(gcnWritable));
        auto &adjustments = forms::Instance<school::frmPrintAdjustmentReport>();
        adjustments.Show();
        PrintAndCheck(adjustments.txtStartDate, adjustments.txtEndDate, "03/01/2019", "03/31/2019",
                      adjustments.cmdPrint, "Printing complete.", "Print Adjustment Report",
                      "Tax Collector Adjustment Report - School",
                      GetParam().edition == Edition::School ? "adjustment report" : "adjustment report of interim bills",
                      testsupport::AdjustmentReportCuts());
        auto &addresses = forms::Instance<school::frmPrintAddressReport>();
        addresses.Show();
        PrintAndCheck(addresses.txtStartDate, addresses.txtEndDate, "03/01/2019", "03/31/2019", addresses.cmdPrint,
                      "Printing complete.", "Print Change Of Address Report", "School", "address change report",
                      testsupport::AddressReportCuts(gcnWritable));
    }
};

// The distributed refunds report of the school editions, on each schema.
TEST_P(SchoolCollectionLayoutTest, DistributedRefunds)
{
    // The padding changes at 10 so that each receipt number keeps twelve digits: 201904010009 is
    // followed by 201904010010.
    for (int n = 1; n <= 30; ++n)
        Execute("Insert into TCRefund (RecNum, RecNumID, DisbNum, BillNo, AdjNo, Control, Map, Name, Addr1, Addr2, "
                "City, State, ZipCode, ZipCode2, Desc1, Refund, RDate) values (?, 1, 7, 'A9999', 99, '999999', ?, ?, "
                "?, ?, ?, 'WW', '99999', '9999', ?, ?, ?)",
                {"20190401" + std::string(n < 10 ? "000" : "00") + std::to_string(n), kWideMap, kWide,
                 std::string(30, 'W'), std::string(30, 'W'), std::string(25, 'W'), std::string(30, 'W'),
                 vb::Variant(M("9999999.99")), vb::Variant(D(2019, 4, 2))});
    // Every text at the length the file stores.
    testsupport::WidenDatabase(gcnWritable);
    auto &f = forms::Instance<school::frmPrintDistributionRefunds>();
    f.Show();
    // The rows are stored with DisbNum 7; the form is given the same number with a leading zero.
    driver.Type(f.txtDisbNum, "07");
    dialogs.ExpectMessage({"Printing Complete", "Print Distributed Refunds", vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = Printed();
    testsupport::LayoutRules rules;
    testsupport::AddMunicipalityCuts(rules, {gcnWritable});
    EXPECT_LAYOUT_CLEAN(job, rules);
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "distributed refunds report",
                                            {{gcnWritable, testsupport::InstallationRows(gcnWritable)}}));
    EXPECT_NE(job.pages[0].FindText(std::string("Tax Collector Distributed Refunds - School") + GetParam().titleTail),
              nullptr);
}

TEST_P(SchoolCollectionLayoutTest, OrdinaryData)
{
    Fill(false);
    RunAll();
}

TEST_P(SchoolCollectionLayoutTest, WidestData)
{
    Fill(true);
    RunAll();
}

// The name generator is needed because test names may not hold the blank and the # found in the
// title tails.
INSTANTIATE_TEST_SUITE_P(Editions, SchoolCollectionLayoutTest,
                         ::testing::Values(EditionCase{Edition::School, ""},
                                           EditionCase{Edition::SchoolInterim1, " Interim #1"},
                                           EditionCase{Edition::SchoolInterim2, " Interim #2"}),
                         [](const auto &info) {
                             return std::string(info.param.edition == Edition::School           ? "School"
                                                : info.param.edition == Edition::SchoolInterim1 ? "Interim1"
                                                                                                : "Interim2");
                         });

} // namespace
