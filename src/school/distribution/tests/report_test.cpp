// The school distribution report and the school distributed refunds report:
// which rows each section prints, where the columns stand, titles, totals and
// page breaks, read from the recorded print job.
#include "SchoolDistributionFixture.h"
#include "core/WritableDatabase.h"
#include "school/distribution/frmPrintDistributionRefunds.h"
#include "school/distribution/frmPrintDistributionSchool.h"

#include "printing/Recording.h"

#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using core::gcnWritable;

using namespace forms;
using namespace schooldist;
using ::testing::ElementsAre;

namespace {

// Caption of both the completion message and the one saying that there is nothing to print.
constexpr const char *kTitle = "Print Distribution Report";

// Expects exactly one recorded job and returns a reference to it. EXPECT is used because gtest's
// ASSERT macros need a function returning void; with no job the static empty one is returned, so
// callers check the page count before indexing. The reference points into the recorder's list, so
// take it again after another run.
const printing::Job &OnlyJob()
{
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    EXPECT_EQ(jobs.size(), 1u);
    static const printing::Job none;
    return jobs.empty() ? none : jobs.back();
}

// The texts printed on the line at y, left to right.
std::vector<std::string> LineAt(const printing::Page &page, double y)
{
    // Texts less than one unit apart in y count as one line, since they need not share exactly the
    // same top. The stable sort keeps print order for texts that start at the same x.
    std::vector<const printing::Item *> items;
    for (const printing::Item *item : page.Texts())
        if (std::abs(item->y - y) < 1)
            items.push_back(item);
    std::stable_sort(items.begin(), items.end(), [](auto *a, auto *b) { return a->x < b->x; });
    std::vector<std::string> out;
    for (const printing::Item *item : items)
        out.push_back(item->text);
    return out;
}

// Finds the line by one text known to stand on it. A missing text gives an empty vector, so the
// ElementsAre check fails with a readable message instead of following a null pointer.
std::vector<std::string> LineOf(const printing::Page &page, std::string_view text)
{
    const printing::Item *item = page.FindText(text);
    return item ? LineAt(page, item->y) : std::vector<std::string>{};
}

// The totals line is found by its label, because its height depends on how many rows were printed
// above it. The comparison covers the beginning only, as the count follows the two blanks.
std::vector<std::string> TotalsLine(const printing::Page &page)
{
    for (const printing::Item *item : page.Texts())
        if (item->text.rfind("Number Of Transactions:  ", 0) == 0)
            return LineAt(page, item->y);
    return {};
}

// The lower edge of an item is the larger of y + height and y2, which covers items that store
// either one. The 0.01 allows for rounding. Only the bottom of the page is checked, not its right
// side.
void ExpectAllOnPage(const printing::Job &job)
{
    for (const printing::Page &page : job.pages)
        for (const printing::Item &item : page.items)
            EXPECT_LE(std::max(item.y + item.height, item.y2), page.height + 0.01)
                << "page " << page.number << ": " << item.text << " at " << item.y;
}

// Right-aligns the number in five places, so 7 becomes four blanks and a 7. It needs n of at most
// five digits: with six, the unsigned subtraction wraps round and the string constructor throws.
std::string FormatBill(int n)
{
    std::string s = std::to_string(n);
    return std::string(5 - s.size(), ' ') + s;
}

class SchoolReportTest : public SchoolDistributionTest {
protected:
    // Two distributions are dated because the heading's range begins at the previous one's date:
    // number 5 runs from 03/10 to 03/15. Number 4 has no predecessor, which a later test uses.
    SchoolReportTest()
    {
        AddDisbDate(4, vb::Date::fromYMD(2019, 3, 10));
        AddDisbDate(5, vb::Date::fromYMD(2019, 3, 15));
    }
    school::frmPrintDistributionSchool &Form()
    {
        auto &f = Instance<school::frmPrintDistributionSchool>();
        f.Show();
        return f;
    }
    // Covers a successful run from opening the form to its unloading, with the message registered
    // before the click that raises it. Tests of refusals click the button themselves, since the
    // form must then stay open.
    void Run(const char *number = "5")
    {
        auto &f = Form();
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, number);
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
        EXPECT_FALSE(f.IsLoaded());
    }
    static Row Paid(const std::string &recNum, const char *school, const std::string &disbNum = "201905")
    {
        Row r;
        r.recNum = recNum;
        r.disbNum = disbNum;
        r.amounts = {{"School", M(school)}};
        return r;
    }
};

// One row in each section is enough to follow the sums. S1Discount -2.00 and S1Penalty 0.50 print
// as -1.50, and 1,234.50 - 24.69 + 100.00 - 1.50 makes 1,308.31. The last page adds the void's
// -50.00, giving 1,258.31, and counts both rows as two transactions.
TEST_F(SchoolReportTest, HeadingColumnsAndLinesOfBothSections)
{
    Row r = Paid("201903120001", "1234.5");
    r.adjNo = 3;
    r.amounts = {{"School", M("1234.5")}, {"SDiscount", M("-24.69")}, {"SPenalty", M("0")},
                 {"School1", M("100")},   {"S1Discount", M("-2")},    {"S1Penalty", M("0.5")}};
    Add("TCDistribution", r);
    Row v = Paid("201902010007", "-50", "201905"); // a receipt of distribution 04 voided since
    v.billNo = "  777";
    v.name = "VOIDED TAXPAYER";
    Add("TCVoidDistribution", v);
    Run("5");

    const printing::Job &job = OnlyJob();
    // One page for receipts, one for voids, and one for the grand totals, in that order.
    ASSERT_EQ(job.pages.size(), 3u);
    const printing::Page &receipts = job.pages[0];
    EXPECT_EQ(receipts.orientation, 2);
    EXPECT_NE(receipts.FindText("Tax Collector Distribution Report - School"), nullptr);
    EXPECT_NE(receipts.FindText("Distribution #05 from 03/10/2019 To 03/15/2019"), nullptr);
    // The municipality's name is padded with blanks to 30 characters, and the padding is part of
    // the printed text.
    EXPECT_NE(receipts.FindText("NORTH HAVEN" + std::string(19, ' ')), nullptr);
    EXPECT_NE(receipts.FindText("Page:    1"), nullptr);
    const double W = receipts.width;
    // The column headings take two lines. Name has no word above it, so the upper line holds nine
    // texts and the lower one ten.
    EXPECT_THAT(LineOf(receipts, "Total"), ElementsAre("Bill", "Control", "Map", "Receipt", "School", "Disc/",
                                                       "School", "Disc/", "Total"));
    EXPECT_THAT(LineOf(receipts, "Due"), ElementsAre("Number", "Number", "Number", "Number", "Name", "Face", "Pen",
                                                     "Debt", "Pen", "Due"));
    const printing::Item *head = receipts.FindText("Receipt");
    ASSERT_NE(head, nullptr);
    // Headings are centred on their column, so the middle is compared and not the left edge. The
    // row beneath starts at its own x.
    EXPECT_NEAR(head->x + head->width / 2, 4330, 1);

    const printing::Item *bill = receipts.FindText("  123-03   ");
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->x, 100);
    EXPECT_THAT(LineAt(receipts, bill->y), ElementsAre("  123-03   ", "100001", "12-003-045-678-9012", "201903120001",
                                                       "SMITH JOHN", "1,234.50", "-24.69", "100.00", "-1.50",
                                                       "1,308.31"));
    EXPECT_EQ(receipts.FindText("201903120001")->x, 3800);
    EXPECT_EQ(receipts.FindText("SMITH JOHN")->x, 5600);
    const printing::Item *total = receipts.FindText("1,308.31");
    // Amounts are right-aligned, so the right edge of the last column must meet the page width
    // however long the figure is.
    EXPECT_NEAR(total->x + total->width, W, 0.5);
    EXPECT_THAT(TotalsLine(receipts), ElementsAre("Number Of Transactions:  1", "1,234.50", "-24.69", "100.00",
                                                  "-1.50", "1,308.31"));

    const printing::Page &voids = job.pages[1];
    EXPECT_NE(voids.FindText("Tax Collector Voided Distribution Report - School"), nullptr);
    // The voids section sets its receipt and name columns further left than the receipts section,
    // where they start at 3800 and 5600.
    EXPECT_EQ(voids.FindText("201902010007")->x, 3300);
    EXPECT_EQ(voids.FindText("VOIDED TAXPAYER")->x, 4800);
    EXPECT_THAT(TotalsLine(voids), ElementsAre("Number Of Transactions:  1", "-50.00", ".00", ".00", ".00", "-50.00"));

    const printing::Page &grand = job.pages[2];
    // The grand totals page goes back to the title of the receipts section.
    EXPECT_NE(grand.FindText("Tax Collector Distribution Report - School"), nullptr);
    EXPECT_THAT(TotalsLine(grand), ElementsAre("Number Of Transactions:  2", "1,184.50", "-24.69", "100.00", "-1.50",
                                               "1,258.31"));
}

// The report leaves out both the receipt and its void, and the transaction count drops with them.
// The distribution file treats the same pair differently and writes a line for each.
TEST_F(SchoolReportTest, AReceiptVoidedInTheSameDistributionPrintsNowhere)
{
    Add("TCDistribution", Paid("201903120001", "100"));
    Add("TCVoidDistribution", Paid("201903120001", "-100"));
    Run("05");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    for (const printing::Page &page : job.pages)
        EXPECT_EQ(page.FindText("201903120001"), nullptr);
    EXPECT_THAT(TotalsLine(job.pages[0]), ElementsAre("Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00"));
    EXPECT_THAT(TotalsLine(job.pages[2]), ElementsAre("Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00"));
}

// An amount column holds any whole number of ten-thousandths: a distributed row
// whose amounts together, or the report's totals of two rows, go past what an
// amount holds stop the run before anything is printed, naming the column and
// the row.
TEST_F(SchoolReportTest, AmountsPastWhatAnAmountHoldsStopTheRunNamingTheRow)
{
    // The raw value is a 64-bit count of ten-thousandths. half is 2^62, which fits on its own,
    // while two of them make 2^63, one more than INT64_MAX. That is why the cases with two rows
    // name the second receipt: the total goes over when it is added.
    const vb::Currency most = vb::Currency::fromRaw(INT64_MAX), half = vb::Currency::fromRaw(INT64_MAX / 2 + 1);
    struct Case {
        // said is the part of the message that identifies the culprit. In the cases with two
        // amounts in one row it names School, which holds the huge figure, and not the small
        // amount beside it.
        const char *name, *table;
        std::vector<Amounts> rows; // of receipts 201903120001, 201903120002, ...
        const char *said;
    };
    const Case cases[] = {
        {"a receipt", "TCDistribution", {{{"School", most}, {"SDiscount", M("-1")}}},
         "TCDistribution.School of receipt # 201903120001 holds "},
        {"two receipts", "TCDistribution", {{{"School", half}}, {{"School", half}}},
         "TCDistribution.School of receipt # 201903120002 holds "},
        {"a void", "TCVoidDistribution", {{{"School", most}, {"SPenalty", M("1")}}},
         "TCVoidDistribution.School of the void of receipt # 201903120001 holds "},
        {"two voids", "TCVoidDistribution", {{{"School1", half}}, {{"School1", half}}},
         "TCVoidDistribution.School1 of the void of receipt # 201903120002 holds "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied and the recorded jobs cleared on each pass, since rows left from
        // an earlier case would change the totals and an old job would look like output of this
        // run.
        gcnWritable.Execute("Delete from TCDistribution");
        gcnWritable.Execute("Delete from TCVoidDistribution");
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            Row r = Paid("20190312000" + std::to_string(i + 1), "0");
            r.amounts = c.rows[i];
            Add(c.table, r);
        }
        printing::ClearRecordedJobs();
        auto &f = Form();
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, "5");
        // Collects the message instead of announcing it, because the case knows only part of the
        // wording. It must exist before the click and ends with the pass.
        AnyMessages messages;
        driver.Click(f.cmdOK);
        ExpectReportStoppedNaming(messages.messages, c.said);
    }
}

// A section without rows still prints its page with a notice, so the job keeps its three pages and
// the grand totals show zeros. The interim number, 2 here, appears in the titles of both sections.
TEST_F(SchoolReportTest, ADistributionWithoutRowsPrintsThreePagesAndAnInterimTitle)
{
    // Made, with nothing distributed (a number never made says so instead).
    SetInstallation("12", "3", 2);
    Run("5");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("***  NO RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[0].FindText("Tax Collector Distribution Report - School Interim #2"), nullptr);
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Tax Collector Voided Distribution Report - School Interim #2"), nullptr);
    EXPECT_THAT(TotalsLine(job.pages[2]), ElementsAre("Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00"));
}

// Follows one open form through two refusals to a successful print, so each step relies on the
// form staying loaded after the one before.
TEST_F(SchoolReportTest, FirstDistributionRangesFromMarchFirstAndRefusalsPrintNothing)
{
    auto &f = Form();
    EXPECT_EQ(f.txtDisbNum.Text(), "5");
    EXPECT_EQ(f.txtPrintDisbNum.Text(), "5");
    f.txtPrintDisbNum.SetText("A");
    dialogs.ExpectMessage({"Distribution Number Must Be Numeric", "Enter Distribution Number", vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    // Removing the device name makes the printer check fail with a valid number in the box.
    // Nothing may have been recorded by then.
    gcnWritable.Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    f.txtPrintDisbNum.SetText("4");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    // The number is not typed again: the 4 survived the printer refusal, as the heading below
    // shows. With no earlier distribution, its range starts on 03/01/2019.
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdOK);
    EXPECT_NE(OnlyJob().pages[0].FindText("Distribution #04 from 03/01/2019 To 03/10/2019"), nullptr);

    // With no dated distribution left, the form reports this while it opens, so the message must
    // be registered before Form() and the form does not stay loaded.
    gcnWritable.Execute("Delete from tbl_DisbDates");
    dialogs.ExpectMessage({"There are no distributions to print.", kTitle, vbOKOnly | vbExclamation});
    auto &again = Form();
    EXPECT_FALSE(again.IsLoaded());
}

TEST_F(SchoolReportTest, ALongRunBreaksPagesWithoutLosingALine)
{
    for (int i = 1; i <= 120; ++i) {
        // Twelve digits and the terminating null fill the 13 bytes exactly. The counter has four
        // digits, so it holds up to 9999.
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190312%04d", i);
        Row r = Paid(recNum, "10");
        r.billNo = FormatBill(i);
        Add("TCDistribution", r);
    }
    Run("5");
    const printing::Job &job = OnlyJob();
    // The voids and the grand totals follow the receipts, and a section without rows takes one
    // page, so five pages mean that the receipts ran over at least three.
    ASSERT_GE(job.pages.size(), 5u);
    ExpectAllOnPage(job);
    // Receipt numbers are counted by their leading 20190312. The headings write dates with slashes
    // and are not caught. A line lost or printed twice at a page break changes the count of 120.
    int lines = 0;
    for (const printing::Page &page : job.pages)
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("20190312", 0) == 0)
                ++lines;
    EXPECT_EQ(lines, 120);
    EXPECT_NE(job.pages[1].FindText("Page:    2"), nullptr);
    EXPECT_THAT(TotalsLine(job.pages.back()),
                ElementsAre("Number Of Transactions:  120", "1,200.00", ".00", ".00", ".00", "1,200.00"));
}

// ---------------------------------------------------------------- refunds

class SchoolRefundsTest : public SchoolDistributionTest {
protected:
    // disbNum is the bare number here, such as 7, without the year that the distribution tables
    // put in front. id numbers the refunds of one receipt, so a receipt can have several.
    void AddRefund(const std::string &recNum, int id, long disbNum, const char *amount)
    {
        gcnWritable.Execute("Insert into TCRefund (RecNum, RecNumID, DisbNum, BillNo, AdjNo, Control, Map, Name, "
                            "Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Refund, RDate) values "
                            "(?, ?, ?, '  123', 0, '100001', '01-002', 'SMITH JOHN', '12 MAIN ST', '', 'MEDIA', "
                            "'PA', '19063', '1234', 'OVERPAID', ?, ?)",
                            {recNum, id, vb::Variant(disbNum), vb::Variant(M(amount)),
                             vb::Variant(vb::Date::fromYMD(2019, 4, 2))});
    }
    school::frmPrintDistributionRefunds &Form()
    {
        auto &f = Instance<school::frmPrintDistributionRefunds>();
        f.Show();
        return f;
    }
};

TEST_F(SchoolRefundsTest, SchoolTitleEntriesAndTotals)
{
    AddRefund("201904010001", 2, 7, "3.25");
    AddRefund("201904010001", 1, 7, "5.00");
    AddRefund("201904010002", 1, 8, "9.00");
    auto &f = Form();
    // 07 is read as a number, so it finds the rows stored under 7 and the heading prints 7 without
    // the zero.
    driver.Type(f.txtDisbNum, "07");
    dialogs.ExpectMessage({"Printing Complete", "Print Distributed Refunds", vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    const printing::Page &page = job.pages[0];
    EXPECT_EQ(page.orientation, 1);
    EXPECT_NE(page.FindText("Tax Collector Distributed Refunds - School"), nullptr);
    EXPECT_NE(page.FindText("Distribution # 7"), nullptr);
    const printing::Item *first = page.FindText("Refund: $5.00");
    const printing::Item *second = page.FindText("Refund: $3.25");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->y, second->y);
    EXPECT_NE(page.FindText("Total Refunds Printed: 2"), nullptr);
    EXPECT_NE(page.FindText("Total Refund Amount: $8.25"), nullptr);
}

// The one refund is stored under 0, which makes 0 a valid number to print, unlike an empty box.
TEST_F(SchoolRefundsTest, InterimTitleAndRefusals)
{
    SetInstallation("12", "3", 2);
    AddRefund("201904010001", 1, 0, "1.00");
    auto &f = Form();
    // A blank counts as nothing entered and X as not numeric. 2.5 and 40000 are both numeric but
    // are refused, one as a fraction and the other as too large.
    struct Case {
        const char *typed, *message;
    } cases[] = {
        {" ", "Distribution number must be specified."},
        {"X", "Distribution number must be numeric."},
        {"2.5", "Invalid Distribution number."},
        {"40000", "Invalid Distribution number."},
    };
    // The same form is used throughout without being shown again, so a refusal that closed it
    // would break the next pass.
    for (const Case &c : cases) {
        f.txtDisbNum.SetText(c.typed);
        dialogs.ExpectMessage({c.message, "Print Refund Distributions", vbOKOnly | vbCritical});
        driver.Click(f.cmdOK);
    }
    // 3 is a valid number without refunds. Unlike the refusals above, this answer closes the form,
    // so the next run has to open it again.
    f.txtDisbNum.SetText("3");
    dialogs.ExpectMessage({"There are no refunds to print.", "Print Distributed Refunds", vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());

    auto &again = Form();
    again.txtDisbNum.SetText("0");
    dialogs.ExpectMessage({"Printing Complete", "Print Distributed Refunds", vbOKOnly});
    driver.Click(again.cmdOK);
    EXPECT_NE(OnlyJob().pages[0].FindText("Tax Collector Distributed Refunds - School Interim #2"), nullptr);
    EXPECT_NE(OnlyJob().pages[0].FindText("Distribution # 0"), nullptr);
}

} // namespace
