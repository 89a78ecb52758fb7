// The returns proof on the recording printer: the selection of unpaid bills in
// their current version, headings, bill lines, page breaks and the totals page.
#include "ReturnsFixture.h"

#include "reports/returns/frmPrintReturnsProof.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "printing/Recording.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include <gmock/gmock.h>

#include <chrono>
#include <tuple>

using core::gcnWritable;

using namespace returns::testing;
using forms::vbCritical;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

constexpr const char *kDone = "Printing Complete.";
constexpr const char *kDoneTitle = "Print Receipt Report";

// Shared steps for the proof tests. A test stores bills through the base fixture, Run() loads the
// form and clicks its OK button, and the recorded job is then read back as positioned text items.
// Tests in which the report stops or is cancelled click the button themselves, because Run()
// expects the completion message and exactly one job.
class ReturnsProofTest : public ReturnsTest {
protected:
    frmPrintReturnsProof &Form()
    {
        frmPrintReturnsProof &f = forms::Instance<frmPrintReturnsProof>();
        f.Show();
        return f;
    }
    const printing::Job &Run()
    {
        frmPrintReturnsProof &f = Form();
        // The message has to be expected before the click: the click carries the report through to
        // its closing message and does not return until then.
        dialogs.ExpectMessage({kDone, kDoneTitle, vbOKOnly});
        driver.Click(f.cmdOK);
        return OnlyJob();
    }
    // The bill-number column of every bill line: the trimmed number, with the
    // adjustment suffix when there is one.
    static std::vector<std::string> BillColumn(const printing::Job &job)
    {
        // Rebuilds each bill number from its two printed parts. The number is right-aligned to end
        // at x = 550 and the suffix starts at x = 550, so "1" and "-03" join to "1-03". This
        // relies on the number being recorded before its suffix, since the suffix is appended to
        // the last element.
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts()) {
                // Bill lines are in 8-point type below y = 1000; the other sizes and the heading
                // area are passed over, so no heading is mistaken for a bill number.
                if (item->font.size != 8 || item->y < 1000)
                    continue;
                // The right edge is a sum of floating-point values, hence the tolerance; the
                // suffix's x is set directly and can be compared exactly.
                if (std::abs(item->x + item->width - 550) < 0.01)
                    out.push_back(item->text);
                else if (item->x == 550)
                    out.back() += item->text;
            }
        return out;
    }
};

TEST_F(ReturnsProofTest, FormLoadsCentredWithItsProgressBoxesHidden)
{
    frmPrintReturnsProof &f = Form();
    EXPECT_EQ(f.Caption(), "Print Returns - Proof");
    EXPECT_DOUBLE_EQ(f.Width(), 4800);
    EXPECT_DOUBLE_EQ(f.Height(), 3690);
    EXPECT_TRUE(f.cmdOK.Default());
    EXPECT_TRUE(f.cmdCancel.Cancel());
    EXPECT_FALSE(f.txtName.VisibleFlag());
    // Leaving by Cancel before a run unloads the form and records no job and no message.
    driver.Click(f.cmdCancel);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(ReturnsProofTest, ListsUnpaidBillsInBillOrderInTheirCurrentVersion)
{
    // Bill 2 is stored ahead of bill 1, so the order 1, 2, 6 found below comes from the report and
    // not from the order of insertion.
    Bill two = Owing("    2", "BROWN BOB");
    AddBill(two);
    // Adjusted three times: the last row gives the amounts, the bill as billed the name.
    Bill one = Owing("    1", "ADAMS AMY");
    one.adjFlag = "A";
    AddBill(one);
    // The version numbers skip 2 on purpose. The highest number counts, not the number of rows:
    // version 3 gives the suffix -03 and the face of $70.00.
    const std::tuple<int, const char *, const char *> versions[] = {
        {0, "75.00", "80.00"}, {1, "72.00", "79.00"}, {3, "70.00", "77.00"}};
    for (auto [adjNo, face, penaltyPeriod] : versions)
        AddAdjustment(gcnWritable(), Owing("    1", "RENAMED IN ADJUSTMENT", face, penaltyPeriod), adjNo);
    // Each of these flags takes a bill off the proof although its amounts are still above zero.
    const std::pair<const char *, const char *> paid[] = {{"   30", "D"}, {"   31", "F"}, {"   32", "P"}, {"   33", "X"}};
    for (auto [billNo, flag] : paid) {
        Bill b = Owing(billNo, std::string("PAID ") + flag);
        b.payFlag = flag;
        AddBill(b);
    }
    // Billed at nothing and raised by an adjustment: returned, so on the proof.
    Bill raised = Owing("    6", "RAISED", "0", "0");
    raised.adjFlag = "A";
    AddBill(raised);
    AddAdjustment(gcnWritable(), Owing("    6", "RAISED", "40.00", "44.00"), 0);
    // Adjusted down to nothing: not returned, so not on the proof.
    Bill lowered = Owing("    7", "LOWERED", "80.00", "88.00");
    lowered.adjFlag = "A";
    AddBill(lowered);
    AddAdjustment(gcnWritable(), Owing("    7", "LOWERED", "0", "0"), 0);

    const printing::Job &job = Run();
    // Bills 30 to 33 are missing because of their flags and bill 7 because its current face is
    // zero; bill 6 is listed with version 0, printed as -00.
    EXPECT_THAT(BillColumn(job), ElementsAre("1-03", "2", "6-00"));
    const printing::Page &page = job.pages[0];
    const printing::Item *name = page.FindText("ADAMS AMY");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 3800);
    // The map and control number come from the bill, the amounts from its version 3. Eight amounts
    // follow the name: seven taxing bodies and their total.
    EXPECT_THAT(LineAt(page, name->y), ElementsAre("1", "-03", "100001", "02-001-001", "ADAMS AMY", "$70.00", "$.00",
                                                   "$.00", "$.00", "$.00", "$.00", "$.00", "$70.00"));
    EXPECT_EQ(page.FindText("RENAMED IN ADJUSTMENT"), nullptr);

    const printing::Page &totals = job.pages.back();
    const printing::Item *count = totals.FindText("Number Of Returns:");
    ASSERT_NE(count, nullptr);
    // Three bills at their current faces: 70.00 + 100.00 + 40.00 = 210.00. Using the faces as
    // first billed would give 100.00 + 100.00 + 0 = 200.00.
    EXPECT_THAT(LineAt(totals, count->y), ElementsAre("Number Of Returns:", "3", "$210.00", "$.00", "$.00", "$.00",
                                                      "$.00", "$.00", "$.00", "$210.00"));
}

TEST_F(ReturnsProofTest, OneBillGivesTheFacePenaltyAndReturnedTotalsOnAPageOfTheirOwn)
{
    // The second amount is what is due in the penalty period, not the penalty itself: 110.00 -
    // 100.00 gives the penalty of 10.00, and 110.00 is the amount returned.
    AddBill(Owing("    1", "SMITH JOHN", "100.00", "110.00"));
    const printing::Job &job = Run();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].FindText("Number Of Returns:"), nullptr);
    const printing::Page &totals = job.pages[1];
    EXPECT_NE(totals.FindText("Page:    2"), nullptr);
    EXPECT_NE(totals.FindText("Total Face"), nullptr);
    // The three labels end at x = 3000 and their amounts at x = 4500, so both columns are
    // right-aligned whatever the width of the text.
    for (auto [label, amount] : {std::pair{"Total Face Amount:", "$100.00"}, {"Total Penalty Amount:", "$10.00"},
                                 {"Total Returned:", "$110.00"}}) {
        const printing::Item *item = totals.FindText(label);
        ASSERT_NE(item, nullptr) << label;
        EXPECT_DOUBLE_EQ(item->x + item->width, 3000);
        EXPECT_THAT(LineAt(totals, item->y), ElementsAre(label, amount));
        // The last match is taken because an amount can appear more than once on this page:
        // $100.00 is also in the line that counts the returns.
        EXPECT_DOUBLE_EQ(All(totals, amount).back()->x + All(totals, amount).back()->width, 4500);
    }
    // A run that finishes closes the form by itself, unlike one that finds no printer.
    EXPECT_FALSE(forms::Instance<frmPrintReturnsProof>().IsLoaded());
}

TEST_F(ReturnsProofTest, NoUnpaidBillGivesAHeadingPageAndAZeroTotalsPage)
{
    // Two ways of having nothing to list: bill 1 is paid, and bill 2 is unpaid but has a face of
    // zero.
    Bill paid = Owing("    1", "PAID UP");
    paid.payFlag = "F";
    AddBill(paid);
    AddBill(Owing("    2", "NOTHING DUE", "0", "0"));
    const printing::Job &job = Run();
    // An empty selection still gives both pages, so the reader gets a proof that says zero rather
    // than no paper at all.
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_NE(job.pages[0].FindText("Returned"), nullptr);
    EXPECT_EQ(job.pages[0].FindText("NOTHING DUE"), nullptr);
    const printing::Item *count = job.pages[1].FindText("Number Of Returns:");
    ASSERT_NE(count, nullptr);
    EXPECT_THAT(LineAt(job.pages[1], count->y), ElementsAre("Number Of Returns:", "0", "$.00", "$.00", "$.00", "$.00",
                                                            "$.00", "$.00", "$.00", "$.00"));
    EXPECT_NE(job.pages[1].FindText("$.00"), nullptr);
}

// One row of the title test: the municipal flag and interim number to store, and the whole title
// expected from them.
struct TitleCase {
    const char *btFlag;
    int intNo;
    const char *title;
};

TEST_F(ReturnsProofTest, TitleNamesTheMunicipalKindAndTheInterimNumber)
{
    // Capital B alone gives Borough. A small b and a blank both fall to Township, so the
    // comparison is case-sensitive with Township as the default. An interim number of 0 adds
    // nothing to the title.
    const TitleCase cases[] = {
        {"T", 0, "Tax Collector Returns Proof Report - County/Township"},
        {"B", 0, "Tax Collector Returns Proof Report - County/Borough"},
        {"b", 0, "Tax Collector Returns Proof Report - County/Township"},
        {" ", 0, "Tax Collector Returns Proof Report - County/Township"},
        {"B", 1, "Tax Collector Returns Proof Report - County/Borough Interim #1"},
    };
    for (const TitleCase &c : cases) {
        // Run() expects a single recorded job, so the job of the previous case has to go first.
        printing::ClearRecordedJobs();
        Execute("Update tbl_Twpboro set BTFlag = ? where District = ? and Ward = ?", {c.btFlag, district, ward});
        Execute("Update tbl_District set IntNo = ?", {c.intNo});
        const printing::Job &job = Run();
        const printing::Page &page = job.pages[0];
        const printing::Item *title = page.FindText(c.title);
        ASSERT_NE(title, nullptr) << c.btFlag << c.intNo;
        EXPECT_TRUE(title->font.bold);
        EXPECT_EQ(title->font.size, 12);
        // The title is centred on the full width of the paper, so its x depends on the measured
        // width of the text.
        EXPECT_NEAR(title->x, (page.width - title->width) / 2, 0.01);
        // Date, title and page number share the first line; the municipality stands under the date.
        const printing::Item *number = page.FindText("Page:    1");
        ASSERT_NE(number, nullptr);
        EXPECT_DOUBLE_EQ(number->y, title->y);
        EXPECT_NEAR(number->x + number->width, page.width, 0.01);
        // The name is printed padded with blanks: 11 letters and 19 spaces make 30 characters, and
        // the search text has to carry the same padding.
        const printing::Item *municipality = page.FindText("SPRINGFIELD" + std::string(19, ' '));
        ASSERT_NE(municipality, nullptr);
        EXPECT_GT(municipality->y, title->y);
    }
}

TEST_F(ReturnsProofTest, ColumnHeadsNameTheTaxingBodies)
{
    // Blanks one county tax name. Its column remains without a name, which is why no text for it
    // stands between County and Cnty Spc below.
    Execute("Update Millfile set S1TaxName = '' where District = '00' and Ward = '0'");
    SetSpecialTaxes({}, {"FIRE", "LIGHTS"});
    const printing::Page &page = Run().pages[0];
    const printing::Item *bill = page.FindText("Bill");
    ASSERT_NE(bill, nullptr);
    // No county special tax row: "Cnty Spc"; the third local tax keeps its number.
    EXPECT_THAT(LineAt(page, bill->y), ElementsAre("Bill", "Control", "Map", "County", "Cnty Spc", "Township", "FIRE",
                                                   "LIGHTS", "Spec. #3", "Total Face"));
    // Column edges are counted back from the right edge of the paper. County ends at W - 7500 and
    // Cnty Spc at W - 5500; the gap at W - 6500 belongs to the column whose name was blanked.
    const double W = page.width;
    const std::pair<const char *, double> edges[] = {{"County", W - 7500}, {"Cnty Spc", W - 5500},
                                                     {"Township", W - 4500}, {"Spec. #3", W - 1500}};
    for (auto [head, edge] : edges)
        EXPECT_NEAR(page.FindText(head)->x + page.FindText(head)->width, edge, 0.01) << head;
    // Seven columns have a Face head although six tax names were found above them: the unnamed
    // body keeps its column.
    EXPECT_EQ(All(page, "Face").size(), 7u);
}

TEST_F(ReturnsProofTest, PagesBreakBeforeALinePastTheReserveAndStayOnThePaper)
{
    // Bill numbers are stored right-aligned in five characters, so that text order is number
    // order: "    9" sorts before "   10".
    for (int n = 1; n <= 130; ++n) {
        const std::string number = std::to_string(n);
        AddBill(Owing(std::string(5 - number.size(), ' ') + number, "TAXPAYER " + number));
    }
    const printing::Job &job = Run();
    ASSERT_GE(job.pages.size(), 4u);
    ExpectAllOnPage(job);
    std::size_t lines = 0;
    // Stops short of the last page, which holds the totals and no bills.
    for (std::size_t i = 0; i + 1 < job.pages.size(); ++i) {
        const printing::Page &page = job.pages[i];
        // The page number is right-aligned in five places after the colon: four spaces before 1,
        // three before 10.
        EXPECT_NE(page.FindText("Page:" + std::string(4 - std::to_string(i + 1).size() + 1, ' ') +
                                std::to_string(i + 1)),
                  nullptr);
        double last = 0, height = 0;
        for (const printing::Item *item : page.Texts())
            if (item->x == 3800 && item->text.rfind("TAXPAYER", 0) == 0) {
                ++lines;
                last = std::max(last, item->y);
                height = item->height;
                // The break is decided on where a line starts. A line may begin exactly at the
                // reserve of 1000 and run into it, but may not begin below that point.
                EXPECT_LE(item->y, page.height - 1000);
            }
        // Every page but the last of bills was full.
        if (i + 2 < job.pages.size()) {
            // The end of the last line is already past the limit, so the next bill had no room and
            // the page was not broken too early.
            EXPECT_GT(last + height, page.height - 1000) << "page " << i + 1;
        }
    }
    // All 130 bills are accounted for over the pages, so none was dropped or printed twice at a
    // break.
    EXPECT_EQ(lines, 130u);
}

TEST_F(ReturnsProofTest, ABillLeftOffAfterAFullPageStartsNoPage)
{
    auto number = [](int n) { return std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n); };
    for (int n = 1; n <= 60; ++n)
        AddBill(Owing(number(n), "TAXPAYER " + std::to_string(n)));
    // The first run measures how many bills fill a page, so the test does not depend on a fixed
    // line height or paper size.
    std::size_t full = 0;
    for (const printing::Item *item : Run().pages.at(0).Texts())
        full += item->x == 3800 && item->text.rfind("TAXPAYER", 0) == 0;
    // If all 60 bills fitted on the page, its count would not be the capacity of a full page and
    // the rest of the test would prove nothing.
    ASSERT_GT(full, 1u);
    ASSERT_LT(full, 60u);

    // A page's worth of bills, then one adjusted down to nothing: not listed,
    // so the totals page follows the full one at once.
    Execute("Delete from TCMaster where BillNo > ?", {number(int(full))});
    // The next number after the full page. Its billed face is above zero, so it has to be looked
    // at and is dropped because of its adjustment.
    Bill lowered = Owing(number(int(full) + 1), "LOWERED");
    lowered.adjFlag = "A";
    AddBill(lowered);
    AddAdjustment(gcnWritable(), Owing(number(int(full) + 1), "LOWERED", "0", "0"), 0);
    printing::ClearRecordedJobs();
    const printing::Job &job = Run();
    // One full page and the totals. A page break made before the bill was found to be nothing
    // would give a third page, with headings and no bills.
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_NE(job.pages[1].FindText("Number Of Returns:"), nullptr);
}

TEST_F(ReturnsProofTest, CancelPressedDuringTheRunDiscardsTheJobAndSaysNothing)
{
    for (int n = 1; n <= 30; ++n)
        AddBill(Owing(std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n), "OWNER " + std::to_string(n)));
    // No waiting between paints, so that the number of times the handler below is called does not
    // hang on how fast the run goes.
    forms::App().SetPaintInterval(std::chrono::milliseconds(0));
    frmPrintReturnsProof &f = Form();
    int looks = 0;
    // The click comes from inside the run, as a user's would while the report lets events through.
    // Thirty bills leave work still to do at the tenth call.
    forms::App().SetDoEventsHandler([&] {
        if (++looks == 10)
            driver.Click(f.cmdCancel);
    });
    driver.Click(f.cmdOK);
    // Exactly ten: after the click the run does not let events through again, so it stopped there
    // and did not carry on to the end.
    EXPECT_EQ(looks, 10);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(ReturnsProofTest, NoReportPrinterStopsBeforeAnythingIsPrinted)
{
    AddBill(Owing("    1", "SMITH JOHN"));
    // The printer is looked up under the type Report; without that row there is no device to print
    // on.
    Execute("Delete from tbl_Printers where PrinterType = 'Report'");
    frmPrintReturnsProof &f = Form();
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // The form stays loaded, so that the user can assign a printer and press OK again.
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(ReturnsProofTest, AdjustedBillWithoutAdjustmentRowsDiscardsTheJob)
{
    // A sound bill sorts ahead of the broken one, so a job sent in spite of the stop would have
    // something on it and be recorded.
    AddBill(Owing("    1", "FIRST"));
    Bill broken = Owing("    2", "BROKEN");
    // The flag says the bill was adjusted, but no adjustment row is stored. The report must not
    // fall back on the amounts as first billed.
    broken.adjFlag = "A";
    AddBill(broken);
    frmPrintReturnsProof &f = Form();
    dialogs.ExpectMessage({returns::kIncompleteAdjustment, returns::kIntegrityTitle, vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// A version number past the 32 bits the programs take, written by another tool,
// prints beside the bill's: the proof stops naming it and sends nothing.
TEST_F(ReturnsProofTest, AVersionNumberBeyondTheProgramsIsNamed)
{
    Bill one = Owing("    1", "ADAMS AMY");
    one.adjFlag = "A";
    AddBill(one);
    AddAdjustment(gcnWritable(), Owing("    1", "ADAMS AMY", "75.00", "80.00"), 1);
    // The number is 2 to the power of 40, while a signed 32-bit integer ends at 2147483647. It is
    // set by a direct statement after the row was stored with an ordinary version.
    Execute("Update TCAdjust set AdjNo = 1099511627776");
    frmPrintReturnsProof &f = Form();
    // Collects whatever message appears instead of expecting a fixed text, since only parts of the
    // wording are compared below.
    AnyMessages recorder;
    driver.Click(f.cmdOK);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // A result of 0 from rfind with start 0 means that the prompt begins with this text.
    EXPECT_EQ(recorder.messages[0].prompt.rfind("The report stopped before it was finished", 0), 0u)
        << recorder.messages[0].prompt;
    EXPECT_NE(recorder.messages[0].prompt.find("TCAdjust.AdjNo of bill 1 holds 1099511627776"), std::string::npos)
        << recorder.messages[0].prompt;
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// Amounts past what the proof can add up, stored by another tool: the run stops
// naming the column and the bill, and sends nothing. The proof reads the main
// database alone: the interim bill's case is the tax returns'.
TEST_F(ReturnsProofTest, AmountsPastWhatTheyHoldAreNamed)
{
    for (const AmountsPastWhatTheyHold &c : kAmountsPastWhatTheyHold) {
        if (c.interim)
            continue;
        SCOPED_TRACE(c.name);
        // Each case starts from empty bill and adjustment tables; otherwise rows left by an
        // earlier case could be the ones that stop the run or be named in its message.
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        printing::ClearRecordedJobs();
        Store(c);
        frmPrintReturnsProof &f = Form();
        AnyMessages recorder;
        driver.Click(f.cmdOK);
        ExpectReportStoppedNaming(recorder.messages, c.said);
    }
}

TEST_F(ReturnsProofTest, NullAmountsAndNamesPrintAsZeroAndBlank)
{
    Bill b = Owing("    1", "", "100.00", "110.00");
    AddBill(b);
    // In SQL a sum with a Null term is itself Null, so the Null S3Face would drop the bill from a
    // selection that adds up the faces without replacing Nulls.
    Execute("Update TCMaster set S3Face = Null, PS3Face = Null, PCounty = Null, Name = Null, Map = Null");
    const printing::Job &job = Run();
    const printing::Item *one = job.pages[0].FindText("1");
    ASSERT_NE(one, nullptr);
    // The blank map and name leave no text on the line: the control number is followed directly by
    // the amounts, and the Null third local tax counts as zero.
    EXPECT_THAT(LineAt(job.pages[0], one->y), ElementsAre("1", "100001", "$100.00", "$.00", "$.00", "$.00",
                                                          "$.00", "$.00", "$.00", "$100.00"));
    // A penalty amount stored as Null is the face: no penalty, and nothing off.
    const printing::Item *penalty = job.pages[1].FindText("Total Penalty Amount:");
    ASSERT_NE(penalty, nullptr);
    // Reading the Null as zero would give 0 - 100.00, a penalty of -100.00.
    EXPECT_THAT(LineAt(job.pages[1], penalty->y), ElementsAre("Total Penalty Amount:", "$.00"));
}

} // namespace

// A bill whose flag is Null or empty is unpaid: it is listed and counted.
TEST_F(ReturnsProofTest, NullOrEmptyPayFlagIsUnpaid)
{
    AddBill(Owing("    1", "NULL FLAG"));
    AddBill(Owing("    2", "EMPTY FLAG"));
    // Comparing Null with any value is not true in SQL, so a selection that merely excludes the
    // paid flags would lose this bill. The padded number has to match the stored text exactly.
    Execute("Update TCMaster set PayFlag = NULL where BillNo = '    1'");
    Execute("Update TCMaster set PayFlag = '' where BillNo = '    2'");
    const printing::Job &job = Run();
    EXPECT_THAT(BillColumn(job), ElementsAre("1", "2"));
}
