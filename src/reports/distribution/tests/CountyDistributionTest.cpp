// The county distribution report on the recording printer: the form's last
// distribution and range, the number check, the two sections with their skip
// rule, the totals, the page breaks and the headings.
#include "ReportTestDatabase.h"

#include "reports/distribution/frmPrintDistributionCounty.h"

#include "core/Database.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

using namespace reports::testing;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

// This is the title of the message boxes, which differs from the form's own caption, "Print County
// Distribution Report".
constexpr const char *kTitle = "Print Distribution Report";

class CountyDistributionTest : public ReportDatabaseTest {
protected:
    // Two dates are needed so that distribution 5 is the last one and has an earlier date,
    // 04/15/2019, for its range to start from.
    CountyDistributionTest()
    {
        AddDisbDate(4, D(2019, 4, 15));
        AddDisbDate(5, D(2019, 5, 15));
    }
    // Returns the shared form instance after showing and refreshing it, so a test must put its
    // dates and settings in the database before calling this. The reference stays usable after the
    // form closes, which lets tests ask IsLoaded.
    frmPrintDistributionCounty &Form()
    {
        frmPrintDistributionCounty &f = forms::Instance<frmPrintDistributionCounty>();
        f.Show();
        f.Refresh();
        return f;
    }
    void Run(const std::string &number = "5")
    {
        frmPrintDistributionCounty &f = Form();
        // The form opens with the last distribution's number already in the box, so the box is
        // emptied before another number is typed.
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, number);
        // The message has to be expected before the click, because the click runs the whole report
        // and shows it.
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    // The distribution number is the year followed by two digits, so "201905" is what a run of
    // number 5 picks up. Just the County amount is set; a test that needs other columns replaces
    // the whole amounts map.
    static Payment Paid(std::string recNum, std::string billNo, const char *county, std::string disbNum = "201905")
    {
        Payment p;
        p.recNum = std::move(recNum);
        p.billNo = std::move(billNo);
        p.disbNum = std::move(disbNum);
        p.amounts = {{"County", M(county)}};
        return p;
    }
    // The totals line ("Number Of Transactions:  n" and the seven amounts) of a page.
    static std::vector<std::string> TotalsLine(const printing::Page &page)
    {
        // The rfind from position 0 is a prefix test, so the count after the label may be
        // anything. The other amounts are found by sharing the label's height on the page. An
        // empty result means the page has no totals line, which the empty-section test relies on.
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Number Of Transactions:  ", 0) == 0)
                return LineAt(page, item->y);
        return {};
    }
    // The bill column of the detail lines, all pages.
    static std::vector<std::string> Bills(const printing::Job &job)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (item->x == 100 && item->font.size == 8 && !item->font.bold)
                    out.push_back(item->text);
        return out;
    }
};

TEST_F(CountyDistributionTest, FormShowsTheLastDistributionAndItsRange)
{
    // A third date makes 6 the last distribution, so the range must move on to run from number 5's
    // date to number 6's.
    AddDisbDate(6, D(2019, 6, 14));
    frmPrintDistributionCounty &f = Form();
    EXPECT_EQ(f.Caption(), "Print County Distribution Report");
    EXPECT_DOUBLE_EQ(f.Width(), 4800);
    EXPECT_DOUBLE_EQ(f.Height(), 3690);
    EXPECT_EQ(f.txtDisbDate.Text(), "06/14/2019");
    EXPECT_EQ(f.txtDisbNum.Text(), "6");
    EXPECT_EQ(f.txtPrintDisbNum.Text(), "6");
    EXPECT_EQ(f.FromDate(), "05/15/2019");
    EXPECT_EQ(f.ToDate(), "06/14/2019");
    EXPECT_FALSE(f.txtRecnum.VisibleFlag());
}

TEST_F(CountyDistributionTest, OneDistributionRangesFromMarchFirstOfTheTaxYear)
{
    // With the fixture's two dates gone and one put back, there is no earlier distribution to
    // supply the start of the range.
    Execute("Delete from tbl_DisbDates");
    AddDisbDate(1, D(2019, 3, 15));
    frmPrintDistributionCounty &f = Form();
    EXPECT_EQ(f.FromDate(), "03/01/2019");
    EXPECT_EQ(f.ToDate(), "03/15/2019");
}

TEST_F(CountyDistributionTest, NoDistributionSaysSoAndCloses)
{
    // The dates must go before the form is shown, since the message comes from Show itself and
    // leaves the form unloaded.
    Execute("Delete from tbl_DisbDates");
    dialogs.ExpectMessage({"There are no distributions to print.", kTitle, vbOKOnly | vbExclamation});
    frmPrintDistributionCounty &f = forms::Instance<frmPrintDistributionCounty>();
    f.Show();
    EXPECT_FALSE(f.IsLoaded());
}

// Both clicks go to the same form: the refused number must leave it loaded with the focus back in
// the box, and the corrected number must then print and close it.
TEST_F(CountyDistributionTest, NumberMustBeNumericThenANumberPrintsFromPageOne)
{
    AddPayment("TCDistribution", Paid("201905010001", "  123", "100"));
    frmPrintDistributionCounty &f = Form();
    f.txtPrintDisbNum.SetText("");
    dialogs.ExpectMessage({"Distribution Number Must Be Numeric", "Enter Distribution Number", vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    EXPECT_EQ(driver.FocusedName(), "txtPrintDisbNum");
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_TRUE(f.IsLoaded());

    driver.Type(f.txtPrintDisbNum, "5");
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    // One receipt still makes three pages: the receipts, the notice that there are no voids, and
    // the grand totals.
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("Page:    1"), nullptr);
    // The bill is five characters wide and right-aligned, and three more are kept for a version
    // such as "-03", which are blanks here.
    EXPECT_THAT(Bills(job), ElementsAre("  123   "));
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(CountyDistributionTest, NoReportPrinterPrintsNothingAndKeepsTheForm)
{
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    frmPrintDistributionCounty &f = Form();
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_TRUE(f.IsLoaded());
    // The box opened with 5 and now reads 05: the number has been accepted and rewritten with two
    // digits even though the missing printer stopped the run.
    EXPECT_EQ(f.txtPrintDisbNum.Text(), "05");
}

TEST_F(CountyDistributionTest, SectionsSkipReceiptsVoidedInTheSameDistribution)
{
    // Distributed and voided within distribution 5: in neither section.
    AddPayment("TCDistribution", Paid("201905020001", "  200", "40"));
    // The same receipt number with the amount negated sits in both tables under 201905. If the
    // skip failed, the grand amounts would still net to the same figures, so it is the counts, the
    // section totals and the bill list that would show it.
    Payment cancelled = Paid("201905020001", "  200", "-40");
    AddPayment("TCVoidDistribution", cancelled);
    // Distributed earlier, voided now: a negative line of section V.
    AddPayment("TCVoidDistribution", Paid("201904100003", "  300", "-25.5"));
    // Two plain receipts, printed by bill, version, receipt number.
    Payment adjusted = Paid("201905030002", "  123", "100");
    // Adjustment 3 is what prints as the "-03" after the bill number.
    adjusted.adjNo = 3;
    adjusted.payFlag = "D";
    // The line total adds the faces and the negative discounts: 100 - 2 + 20 - 0.40 + 10 - 0.20 =
    // 127.40.
    adjusted.amounts = {{"County", M("100")}, {"DCounty", M("-2")}, {"C1Face", M("20")}, {"DC1Face", M("-0.4")},
                        {"C2Face", M("10")}, {"DC2Face", M("-0.2")}};
    AddPayment("TCDistribution", adjusted);
    AddPayment("TCDistribution", Paid("201905030001", "   12", "50"));
    // Another distribution's row is not this report's.
    AddPayment("TCDistribution", Paid("201904010001", "   99", "70", "201904"));
    Run("5");

    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    // Bill 12 was added after bill 123 but prints first, so the order comes from the bill and not
    // from insertion. Bill 300 is last because the voids form the second section, and bills 200
    // and 99 are absent.
    EXPECT_THAT(Bills(job), ElementsAre("   12   ", "  123-03", "  300   "));
    const printing::Page &receipts = job.pages[0];
    const double W = receipts.width;
    const printing::Item *recNum = receipts.FindText("201905030002");
    ASSERT_NE(recNum, nullptr);
    // The receipt number starts at 3800 here but at 3300 in the voided section, so the two
    // sections need separate positions.
    EXPECT_EQ(recNum->x, 3800);
    EXPECT_THAT(LineAt(receipts, recNum->y),
                ElementsAre("  123-03", "100001", "01-002-003", "201905030002", "SMITH JOHN", "100.00", "-2.00", "20.00",
                            "-.40", "10.00", "-.20", "127.40"));
    const printing::Item *disc = receipts.FindText("-.40");
    // Amounts line up on their right edges, so the check adds the text's width to its start
    // instead of comparing x alone.
    EXPECT_NEAR(disc->x + disc->width, W - 3000, 0.01);
    const printing::Item *total = receipts.FindText("127.40");
    EXPECT_NEAR(total->x + total->width, W, 0.01);
    // The second receipt adds 50 to the County column and to the total: 100 + 50 = 150.00 and
    // 127.40 + 50 = 177.40.
    EXPECT_THAT(TotalsLine(receipts),
                ElementsAre("Number Of Transactions:  2", "150.00", "-2.00", "20.00", "-.40", "10.00", "-.20", "177.40"));

    const printing::Page &voids = job.pages[1];
    EXPECT_NE(voids.FindText("Tax Collector Voided Distribution Report - County"), nullptr);
    const printing::Item *voidRecNum = voids.FindText("201904100003");
    ASSERT_NE(voidRecNum, nullptr);
    EXPECT_EQ(voidRecNum->x, 3300);
    EXPECT_EQ(voids.FindText("SMITH JOHN")->x, 4800);
    EXPECT_THAT(TotalsLine(voids),
                ElementsAre("Number Of Transactions:  1", "-25.50", ".00", ".00", ".00", ".00", ".00", "-25.50"));

    // The grand totals stand alone under the receipts' title, net of both sections.
    const printing::Page &grand = job.pages[2];
    EXPECT_NE(grand.FindText("Tax Collector Distribution Report - County"), nullptr);
    EXPECT_EQ(grand.FindText("SMITH JOHN"), nullptr);
    // The voided section is added with its minus sign: 150.00 - 25.50 = 124.50 and 177.40 - 25.50
    // = 151.90. The count is not netted; 2 receipts and 1 void make 3.
    EXPECT_THAT(TotalsLine(grand),
                ElementsAre("Number Of Transactions:  3", "124.50", "-2.00", "20.00", "-.40", "10.00", "-.20", "151.90"));
}

// Distribution 5 has a date but no payments, which is enough for a full job. In an empty section
// the notice takes the place of the totals line, while the grand totals page prints its zeros.
TEST_F(CountyDistributionTest, EmptySectionsPrintTheirNoticesAndZeroGrandTotals)
{
    Run("5");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    const printing::Item *none = job.pages[0].FindText("***  NO RECEIPTS FOUND  ***");
    ASSERT_NE(none, nullptr);
    EXPECT_NEAR(none->x, (job.pages[0].width - none->width) / 2, 0.01);
    EXPECT_TRUE(none->font.bold);
    EXPECT_EQ(none->font.size, 8);
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_TRUE(TotalsLine(job.pages[0]).empty());
    EXPECT_TRUE(TotalsLine(job.pages[1]).empty());
    EXPECT_THAT(TotalsLine(job.pages[2]),
                ElementsAre("Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00", ".00", ".00"));
}

// The notice depends on whether the section has rows, not on whether a line was printed. Here each
// table has one row and both are skipped, so each section ends in a totals line of zeros.
TEST_F(CountyDistributionTest, ASectionWhoseRowsAreAllSkippedStillPrintsItsTotals)
{
    AddPayment("TCDistribution", Paid("201905020001", "  200", "40"));
    AddPayment("TCVoidDistribution", Paid("201905020001", "  200", "-40"));
    Run("5");
    const printing::Job &job = OnlyJob();
    for (int page : {0, 1}) {
        EXPECT_EQ(job.pages[page].FindText("***  NO RECEIPTS FOUND  ***"), nullptr);
        EXPECT_THAT(TotalsLine(job.pages[page]),
                    ElementsAre("Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00", ".00", ".00"));
    }
}

TEST_F(CountyDistributionTest, HeadingCarriesDatePageTitleRangeAndTheBodiesNames)
{
    Run("5");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    EXPECT_EQ(page.orientation, printing::vbPRORLandscape);
    const printing::Item *date = page.FindText("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x, 0);
    EXPECT_EQ(date->font.size, 9);
    EXPECT_FALSE(date->font.bold);
    // The municipality prints at its fixed width: 11 letters and 19 spaces make 30 characters.
    const printing::Item *town = page.FindText("SPRINGFIELD                   ");
    ASSERT_NE(town, nullptr);
    EXPECT_GT(town->y, date->y);
    const printing::Item *pageNo = page.FindText("Page:    1");
    ASSERT_NE(pageNo, nullptr);
    // The date, the title and the page number share one line, at the left edge, the centre and the
    // right edge.
    EXPECT_EQ(pageNo->y, date->y);
    EXPECT_NEAR(pageNo->x + pageNo->width, W, 0.01);
    const printing::Item *title = page.FindText("Tax Collector Distribution Report - County");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, date->y);
    EXPECT_EQ(title->font.size, 12);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    const printing::Item *range = page.FindText("Distribution #05 from 04/15/2019 To 05/15/2019");
    ASSERT_NE(range, nullptr);
    EXPECT_GT(range->y, title->y);

    const printing::Item *levy = page.FindText("LIBRARY");
    ASSERT_NE(levy, nullptr);
    // The two special columns end 4000 and 2000 from the right edge. The discount between them
    // ends at 3000, as the detail amounts in the sections test do.
    EXPECT_NEAR(levy->x + levy->width, W - 4000, 0.01);
    EXPECT_EQ(levy->font.size, 8);
    EXPECT_TRUE(levy->font.bold);
    const printing::Item *special = page.FindText("COMM COLL");
    ASSERT_NE(special, nullptr);
    EXPECT_NEAR(special->x + special->width, W - 2000, 0.01);
    // "Name" is missing from this line and is looked up by itself below, where its right edge is
    // checked.
    EXPECT_THAT(LineAt(page, levy->y), ElementsAre("Bill", "Control", "Map", "Receipt", "County", "Disc/", "LIBRARY",
                                                   "Disc/", "COMM COLL", "Disc/", "Total"));
    const printing::Item *name = page.FindText("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x + name->width, 7100, 0.01);
}

TEST_F(CountyDistributionTest, WithoutACountySpecialTaxItsColumnIsSpecOne)
{
    // The first list holds the county's special taxes and the second the municipality's, so FIRE
    // is on file but must not head the county's column.
    SetSpecialTaxes({}, {"FIRE"});
    Run("5");
    EXPECT_NE(OnlyJob().pages[0].FindText("Spec. 1"), nullptr);
}

TEST_F(CountyDistributionTest, InterimDatabaseTitlesCarryItsNumber)
{
    Execute("Update tbl_District set IntNo = 1");
    // A voided row gives the second section a line to print, so the interim title is checked on a
    // section with data as well as on the empty receipts and the grand totals.
    AddPayment("TCVoidDistribution", Paid("201904100003", "  300", "-25.5"));
    Run("5");
    const printing::Job &job = OnlyJob();
    EXPECT_NE(job.pages[0].FindText("Tax Collector Distribution Report - County Interim #1"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Tax Collector Voided Distribution Report - County Interim #1"), nullptr);
    EXPECT_NE(job.pages[2].FindText("Tax Collector Distribution Report - County Interim #1"), nullptr);
}

TEST_F(CountyDistributionTest, AnEarlierDistributionIsHeadedWithItsOwnRange)
{
    // Distribution 3 is added after 4 and 5, yet it supplies the start of number 4's range. The
    // heading must follow the number typed, not the 04/15 to 05/15 range the form opened with.
    AddDisbDate(3, D(2019, 3, 20));
    AddPayment("TCDistribution", Paid("201904010001", "   99", "70", "201904"));
    Run("4");
    const printing::Job &job = OnlyJob();
    EXPECT_NE(job.pages[0].FindText("Distribution #04 from 03/20/2019 To 04/15/2019"), nullptr);
    EXPECT_THAT(Bills(job), ElementsAre("   99   "));
}

// A number with no date on file prints its empty sections under a heading with
// no range, not under the last distribution's.
TEST_F(CountyDistributionTest, ANumberNeverMadeSaysSoAndPrintsNothing)
{
    // Number 7 has neither a date nor a payment, so the run ends with a message, no job and a
    // closed form. Number 5 without payments does print, because its date is on file.
    frmPrintDistributionCounty &f = Form();
    f.txtPrintDisbNum.SetText("");
    driver.Type(f.txtPrintDisbNum, "7");
    dialogs.ExpectMessage(
        {"There Are No Receipts Distributed For This Distribution Number.", kTitle, vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(CountyDistributionTest, ANumberWithoutADateShowsNoRange)
{
    // A payment under 201907 is enough to make number 7 printable although it has no date.
    AddPayment("TCDistribution", Paid("201905010001", "  123", "100", "201907"));
    Run("7");
    const printing::Job &job = OnlyJob();
    for (const printing::Page &page : job.pages) {
        EXPECT_NE(page.FindText("Distribution #07"), nullptr);
        // Finding the bare heading does not rule out a second one with a range, so the texts of
        // each page are searched for it too.
        for (const printing::Item *item : page.Texts())
            EXPECT_EQ(item->text.find("Distribution #07 from"), std::string::npos) << item->text;
    }
}

TEST_F(CountyDistributionTest, LongSectionsBreakPagesUnderTheirOwnHeading)
{
    for (int i = 1; i <= 70; ++i) {
        // The buffer holds 8 date digits, 4 sequence digits and the closing null, 13 in all; the
        // bill buffer likewise holds 5 characters and the null.
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190501%04d", i);
        char bill[6];
        std::snprintf(bill, sizeof bill, "%5d", i);
        AddPayment("TCDistribution", Paid(recNum, bill, "1"));
    }
    Run("5");
    const printing::Job &job = OnlyJob();
    // The 70 receipts need at least two pages, and the voids and the grand totals take one each.
    ASSERT_GE(job.pages.size(), 4u);
    EXPECT_NE(job.pages[1].FindText("Page:    2"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Tax Collector Distribution Report - County"), nullptr);
    EXPECT_EQ(Bills(job).size(), 70u);
    // No detail line starts below the page-break line.
    for (const printing::Page &page : job.pages)
        for (const printing::Item *item : page.Texts())
            if (item->x == 100 && !item->font.bold) {
                // The break line is 1000 above the bottom of the page. A line may start up to its
                // own height below it, with 0.01 for rounding.
                EXPECT_LE(item->y, page.height - 1000 + item->height + 0.01);
            }
    ExpectAllOnPage(job);
    // The last page is the grand totals and the one before it the empty voided section, so the
    // third from the end is where the receipts finish. Its count must cover the whole section, not
    // one page.
    EXPECT_EQ(TotalsLine(job.pages[job.pages.size() - 3])[0], "Number Of Transactions:  70");
}

TEST_F(CountyDistributionTest, NullAmountsPrintAsZero)
{
    Payment p = Paid("201905010001", "  123", "100");
    // These columns are stored as Null, and the line total must still come to 100.00 instead of
    // being lost to the Null.
    p.nullColumns = {"C1Face", "DC1Face", "PC1Face"};
    AddPayment("TCDistribution", p);
    Run("5");
    const printing::Page &page = OnlyJob().pages[0];
    const printing::Item *recNum = page.FindText("201905010001");
    ASSERT_NE(recNum, nullptr);
    EXPECT_THAT(LineAt(page, recNum->y), ElementsAre("  123   ", "100001", "01-002-003", "201905010001", "SMITH JOHN",
                                                     "100.00", ".00", ".00", ".00", ".00", ".00", "100.00"));
}

TEST_F(CountyDistributionTest, WithoutTheCountyWideRateRowNothingIsPrinted)
{
    // The report needs this row to run. Without it the run is abandoned with no job recorded, and
    // the form closes, unlike the missing printer, which leaves it open.
    Execute("Delete from Millfile where District = '00' and Ward = '0'");
    frmPrintDistributionCounty &f = Form();
    forms::testing::ExpectedMessage stopped{"", kTitle, vbOKOnly | vbCritical};
    stopped.prompt = "The report stopped before it was finished and nothing was printed.\r\n"
                     "The county-wide Millfile row (District 00, Ward 0) is not on file.";
    dialogs.ExpectMessage(stopped);
    driver.Click(f.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(CountyDistributionTest, CancelClosesWithoutPrinting)
{
    frmPrintDistributionCounty &f = Form();
    driver.Click(f.cmdCancel);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

} // namespace
