// The school adjustment report on the recording printer: the three sections,
// the version each change is compared with, the bill block, the section totals,
// the page room and the interim editions' bill numbers.
#include "SchoolReportsFixture.h"

#include "school/reports/collection/SchoolAdjustmentReport.h"

#include "core/Database.h"

#include "printing/Recording.h"

#include <gmock/gmock.h>

using namespace school::testing;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Adjustment Report";

// Builds one state of a bill, used both for the bill as first issued and for each later
// adjustment. States of the same bill repeat its bill and control numbers, and the two levies are
// given as text and converted by M.
Bill Version(const char *billNo, const char *control, long land, long impr, const char *school, const char *school1,
             const char *payFlag = " ")
{
    Bill b{billNo, control};
    b.land = land;
    b.impr = impr;
    b.school = M(school);
    b.school1 = M(school1);
    b.payFlag = payFlag;
    return b;
}

// Runs the adjustment report for a date range and finds blocks, section titles and totals on the
// recorded pages by position and font. The inherited constructors let a derived fixture choose
// another edition.
class SchoolAdjustmentReportTest : public SchoolReportsTest {
protected:
    using SchoolReportsTest::SchoolReportsTest;
    using Form = school::frmPrintAdjustmentReport;

    void Run(forms::OptionButton Form::*option = &Form::optControl, const char *start = "03/01/2019",
             const char *end = "03/31/2019")
    {
        Form &f = forms::Instance<Form>();
        f.Show();
        RunDateRange(f, option, start, end, kTitle);
    }
    // Line `line` of the block whose control number is printed at x 0.
    static std::vector<std::string> BlockLine(const printing::Page &page, const std::string &control, int line = 0,
                                              int which = 0)
    {
        // A block starts where its control number stands at the left margin, and line n lies n
        // text heights below that. A parcel changed twice has two blocks on the page, so `which`
        // picks between them, counting from 0. A block that is not found gives an empty list,
        // which fails a comparison instead of reading past the end.
        std::vector<const printing::Item *> found;
        for (const printing::Item *item : page.Texts())
            if (item->text == control && item->x == 0)
                found.push_back(item);
        if (int(found.size()) <= which)
            return {};
        return LineAt(page, found[which]->y + line * found[which]->height);
    }
    static std::vector<std::string> SectionTitles(const printing::Job &job)
    {
        // Section titles are recognised by their font size of 10, so another text printed at that
        // size would be counted as a title.
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (item->font.size == 10)
                    out.push_back(item->text);
        return out;
    }
    // The totals block of a page, each line's texts joined by "|".
    static std::vector<std::string> TotalsLines(const printing::Page &page)
    {
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Total Transactions: ", 0) == 0) {
                // Takes the count line and the four lines below it. Lines without text stay in the
                // list as empty strings, which keeps the levies at indexes 3 and 4, after the
                // two-line gap that PageLayout asks for.
                std::vector<std::string> lines;
                for (int i = 0; i < 5; ++i) {
                    std::string joined;
                    for (const std::string &t : LineAt(page, item->y + i * item->height))
                        joined += (joined.empty() ? "" : "|") + t;
                    lines.push_back(joined);
                }
                return lines;
            }
        return {};
    }
};

TEST_F(SchoolAdjustmentReportTest, ExonerationOfABillNeverAdjusted)
{
    // No adjustment comes before the exoneration, so its "before" side is the bill itself:
    // 1,234.56 and 10.00 make the $1,244.56 expected below, and the zero amounts after it give a
    // difference of -$1,244.56.
    AddBill(Version("   12", "100001", 1000, 2000, "1234.56", "10", "X"));
    AddAdjustment(Version("   12", "100001", 0, 0, "0", "0"), 1, D(2019, 3, 5), "DEMOLISHED", "X");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    const printing::Page &page = job.pages[0];
    EXPECT_NE(page.FindText("Page:    1"), nullptr);
    EXPECT_NE(page.FindText("Tax Collector Adjustment Report - School"), nullptr);
    EXPECT_NE(page.FindText("Control Number Order"), nullptr);
    EXPECT_THAT(SectionTitles(job), ElementsAre("Exonerated Bills"));
    EXPECT_THAT(BlockLine(page, "100001"),
                ElementsAre("100001", "DOE JANE", "1,000", "2,000", "$1,244.56", "0", "0", "$0.00", "-$1,244.56",
                            "DEMOLISHED", "3/5/2019  "));
    // The bill number loses its padding and is joined to the adjustment's number, so "   12" and 1
    // print as "12-1".
    EXPECT_THAT(BlockLine(page, "100001", 1), ElementsAre("12-1", "02-001-001"));
    EXPECT_THAT(BlockLine(page, "100001", 2), ElementsAre("SCHOOL:", "$1,234.56", "$0.00", "-$1,234.56"));
    // PayFlag "X" prints no note; the second levy's line still follows.
    EXPECT_THAT(BlockLine(page, "100001", 3), ElementsAre("DEBT:", "$10.00", "$0.00", "-$10.00"));
    const printing::Item *adjDate = page.FindText("3/5/2019  ");
    // The date is the last text of the line and must end at the page's right edge.
    EXPECT_NEAR(adjDate->x + adjDate->width, page.width, 0.01);
}

TEST_F(SchoolAdjustmentReportTest, SectionsVersionsAndTotals)
{
    // Added in the range.
    AddBill(Version("A0001", "100003", 300, 0, "12", "6", "D"));
    // An added bill has no earlier state, so its "before" side prints as zeros and its whole tax
    // of 12 + 6 = 18 is the difference.
    AddAddition("A0001", D(2019, 3, 2), "NEW HOUSE");
    // Adjusted before the range and twice within it.
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50", "F"));
    // Dated before the range, so it gets no block of its own, yet it must still be read as the
    // state that adjustment 2 is compared with.
    AddAdjustment(Version("    1", "100001", 1000, 1800, "95", "48"), 1, D(2019, 2, 1), "APPEAL", "A");
    AddAdjustment(Version("    1", "100001", 1000, 1500, "90", "45"), 2, D(2019, 3, 3), "APPEAL", "A");
    AddAdjustment(Version("    1", "100001", 1100, 1500, "99", "45"), 3, D(2019, 3, 4), "CORRECTION", "A");
    // Exonerated after an adjustment, on a parcel of its own.
    AddBill(Version("    2", "100002", 500, 500, "40", "20", "P"));
    AddAdjustment(Version("    2", "100002", 400, 500, "36", "18"), 1, D(2019, 3, 6), "APPEAL", "A");
    // The flag decides the section, not the bill: this change goes under the exonerated bills,
    // while the one a day earlier on the same bill goes under the adjusted ones.
    AddAdjustment(Version("    2", "100002", 0, 0, "0", "0"), 2, D(2019, 3, 7), "EXEMPT", "X");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    // The two shorter titles are padded to the 16 characters of "Exonerated Bills".
    EXPECT_THAT(SectionTitles(job), ElementsAre("Added Bills     ", "Adjusted Bills  ", "Exonerated Bills"));
    for (std::size_t i = 0; i < 3; ++i) {
        char pageText[16];
        // The number is padded to four places, as in "Page:    1". Each section starts a new page,
        // but the numbering runs on through the report.
        std::snprintf(pageText, sizeof pageText, "Page: %4zu", i + 1);
        EXPECT_NE(job.pages[i].FindText(pageText), nullptr);
    }

    const printing::Page &added = job.pages[0];
    EXPECT_THAT(BlockLine(added, "100003"), ElementsAre("100003", "DOE JANE", "0", "0", "$0.00", "300", "0", "$18.00",
                                                        "$18.00", "NEW HOUSE", "3/2/2019  "));
    EXPECT_THAT(BlockLine(added, "100003", 1), ElementsAre("A0001", "02-001-001"));
    EXPECT_THAT(BlockLine(added, "100003", 3),
                ElementsAre("***  Paid at Discount  ***", "DEBT:", "$0.00", "$6.00", "$6.00"));

    // Three changes add up here. The tax before is 143 + 135 + 60 = 338 and after is 135 + 144 +
    // 54 = 333, hence -5. Bill 1 counts twice, once for each adjustment in the range, so the land
    // before is 1,000 + 1,000 + 500 = 2,500.
    const printing::Page &adjusted = job.pages[1];
    // The second adjustment is compared with the first, outside the range; the third with the second.
    EXPECT_THAT(BlockLine(adjusted, "100001", 0, 0),
                ElementsAre("100001", "DOE JANE", "1,000", "1,800", "$143.00", "1,000", "1,500", "$135.00", "-$8.00",
                            "APPEAL", "3/3/2019  "));
    EXPECT_THAT(BlockLine(adjusted, "100001", 1, 0), ElementsAre("1-2", "02-001-001"));
    EXPECT_THAT(BlockLine(adjusted, "100001", 3, 0),
                ElementsAre("***  Paid at Face  ***", "DEBT:", "$48.00", "$45.00", "-$3.00"));
    EXPECT_THAT(BlockLine(adjusted, "100001", 0, 1),
                ElementsAre("100001", "DOE JANE", "1,000", "1,500", "$135.00", "1,100", "1,500", "$144.00", "$9.00",
                            "CORRECTION", "3/4/2019  "));
    // The adjustment of bill 2 on 3/6 belongs here too.
    EXPECT_THAT(TotalsLines(adjusted),
                ElementsAre("Total Transactions: 3|2,500|3,800|$338.00|2,500|3,500|$333.00|-$5.00", "", "",
                            "SCHOOL:|$225.00|$225.00|$0.00", "DEBT:|$113.00|$108.00|-$5.00"));

    // The "before" side is the adjustment of the day before, 36 + 18 = 54, not the 60 first
    // billed.
    const printing::Page &exonerated = job.pages[2];
    EXPECT_THAT(BlockLine(exonerated, "100002"),
                ElementsAre("100002", "DOE JANE", "400", "500", "$54.00", "0", "0", "$0.00", "-$54.00", "EXEMPT",
                            "3/7/2019  "));
    EXPECT_THAT(BlockLine(exonerated, "100002", 3),
                ElementsAre("***  Paid at Penalty  ***", "DEBT:", "$18.00", "$0.00", "-$18.00"));
    EXPECT_THAT(TotalsLines(exonerated), ElementsAre("Total Transactions: 1|400|500|$54.00|0|0|$0.00|-$54.00", "", "",
                                                     "SCHOOL:|$36.00|$0.00|-$36.00", "DEBT:|$18.00|$0.00|-$18.00"));
}

TEST_F(SchoolAdjustmentReportTest, BlankSecondLevyLeavesOnlyThePaidNote)
{
    // The form reads this name when it loads, so it has to be changed before Run. A name of spaces
    // counts as blank, and the second levy then has no label to print.
    Execute("Update Millfile set S1TaxName = '   '");
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50", "D"));
    AddAdjustment(Version("    1", "100001", 900, 2000, "90", "45"), 1, D(2019, 3, 10), "APPEAL", "A");
    // Same amounts as the first bill but with a blank pay flag, so neither a note nor a levy is
    // left for the fourth line of its block.
    AddBill(Version("    2", "100002", 1000, 2000, "100", "50", " "));
    AddAdjustment(Version("    2", "100002", 900, 2000, "90", "45"), 1, D(2019, 3, 10), "APPEAL", "A");
    Run(&Form::optBill);
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("Bill Number Order"), nullptr);
    EXPECT_THAT(BlockLine(page, "100001", 3), ElementsAre("***  Paid at Discount  ***"));
    EXPECT_TRUE(BlockLine(page, "100002", 3).empty());
    EXPECT_EQ(page.FindText("DEBT:"), nullptr);
    // Only the first levy is summed on its line: 100 + 100 before and 90 + 90 after. The second
    // levy's line stays empty instead of showing amounts without a label.
    EXPECT_THAT(TotalsLines(page)[3], "SCHOOL:|$200.00|$180.00|-$20.00");
    EXPECT_THAT(TotalsLines(page)[4], "");
}

TEST_F(SchoolAdjustmentReportTest, LongSectionsBreakWithTheHeaderRepeated)
{
    for (int i = 1; i <= 60; ++i) {
        // Room for five and six characters plus the terminating zero, which the loop's numbers
        // fill exactly: "    1" with "100001" up to "   60" with "100060".
        char bill[6], control[7];
        std::snprintf(bill, sizeof bill, "%5d", i);
        std::snprintf(control, sizeof control, "%06d", 100000 + i);
        AddBill(Version(bill, control, 1000, 1000, "10", "1"));
        AddAdjustment(Version(bill, control, 900, 1000, "9", "1"), 1, D(2019, 3, 10), "APPEAL", "A");
        // Each bill is first adjusted and then exonerated within the range, so both sections hold
        // 60 blocks and both have to break across pages.
        AddAdjustment(Version(bill, control, 0, 0, "0", "0"), 2, D(2019, 3, 11), "EXEMPT", "X");
    }
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_GT(job.pages.size(), 4u);
    ExpectAllOnPage(job);
    std::size_t adjusted = 0, exonerated = 0;
    for (const printing::Page &page : job.pages) {
        EXPECT_NE(page.FindText("Tax Collector Adjustment Report - School"), nullptr);
        const bool exon = page.FindText("Exonerated Bills") != nullptr;
        for (const printing::Item *item : page.Texts())
            if (item->text == "APPEAL")
                ++adjusted;
            else if (item->text == "EXEMPT") {
                ++exonerated;
                // The section title must be repeated on every page that carries on the exonerated
                // bills, or a block there would stand without its heading.
                EXPECT_TRUE(exon);
            }
    }
    EXPECT_EQ(adjusted, 60u);
    EXPECT_EQ(exonerated, 60u);
    // The totals cover the whole section and not just the last page: 60 times land 900,
    // improvements 1,000 and tax 9 + 1 = 10. These come from each bill's adjustment, not from its
    // first billing.
    EXPECT_EQ(TotalsLines(job.pages.back())[0], "Total Transactions: 60|54,000|60,000|$600.00|0|0|$0.00|-$600.00");
}

// Reuses the helpers above with the database of an interim edition.
class SchoolInterimAdjustmentReportTest : public SchoolAdjustmentReportTest {
protected:
    SchoolInterimAdjustmentReportTest() : SchoolAdjustmentReportTest(Edition::SchoolInterim2) {}
};

TEST_F(SchoolInterimAdjustmentReportTest, InterimBillNumbersTitleAndPairingOfAdditions)
{
    // A number other than 0 makes the form take its bill numbers from IBillNo, and it also appears
    // in the title. It is read when the form loads, so it has to be set before Run.
    Execute("Update tbl_District set IntNo = 2");
    // Two added bills, both with the interim number "    0" the interim editions write.
    Bill a = Version("A0001", "100003", 300, 0, "12", "6");
    // Both additions carry the same interim number, so matching on that number alone would pair
    // each with both bills. The counts of one below would then become two.
    a.iBillNo = "    0";
    Bill b = Version("A0002", "100004", 400, 0, "16", "8");
    b.iBillNo = "    0";
    AddBill(a);
    AddBill(b);
    AddAddition("A0001", D(2019, 3, 2), "NEW HOUSE");
    AddAddition("A0002", D(2019, 3, 2), "NEW BARN");
    Bill billed = Version("    7", "100001", 1000, 2000, "100", "50");
    // Differs from the ordinary number 7 so that the block shows which one was used: it must print
    // "31-1" and not "7-1".
    billed.iBillNo = "   31";
    AddBill(billed);
    Bill change = Version("    7", "100001", 900, 2000, "90", "45");
    change.iBillNo = "   31";
    AddAdjustment(change, 1, D(2019, 3, 10), "APPEAL", "A");
    Run(&Form::optBill);
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_NE(job.pages[0].FindText("Tax Collector Adjustment Report - School Interim #2"), nullptr);
    // Each addition once, with its own bill.
    EXPECT_EQ(All(job.pages[0], "NEW HOUSE").size(), 1u);
    EXPECT_EQ(All(job.pages[0], "NEW BARN").size(), 1u);
    // Both additions start from zero, so the totals are the new amounts alone: land 300 + 400 =
    // 700 and tax 18 + 24 = 42.
    EXPECT_EQ(TotalsLines(job.pages[0])[0], "Total Transactions: 2|0|0|$0.00|700|0|$42.00|$42.00");
    EXPECT_THAT(BlockLine(job.pages[1], "100001", 1), ElementsAre("31-1", "02-001-001"));
}

} // namespace
