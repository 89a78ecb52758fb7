// The township/borough distribution report: the county report's twin with the
// municipality's and the local special taxes' twelve columns.
#include "ReportTestDatabase.h"

#include "reports/distribution/frmPrintDistributionCounty.h"
#include "reports/distribution/frmPrintDistributionTwp.h"

#include "core/WritableDatabase.h"
#include "ledger/Distributions.h"

#include "printing/Recording.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace reports::testing;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

// The county report closes with the same title, so the test that runs both reports uses this
// constant for either.
constexpr const char *kTitle = "Print Distribution Report";

class TwpDistributionTest : public ReportDatabaseTest {
protected:
    // Distribution 5 of 2019 corresponds to the batch "201905" that Paid writes by default: the
    // year, then the number in two digits.
    TwpDistributionTest() { AddDisbDate(5, D(2019, 5, 15)); }
    // No number is typed, so the form prints the distribution it comes up with by itself. The
    // message is expected before the click that raises it.
    void Run()
    {
        frmPrintDistributionTwp &f = forms::Instance<frmPrintDistributionTwp>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    // Amounts not named stay 0, so a test lists just the columns it is about. Another batch has to
    // be passed explicitly, as for the 2018 payments further down.
    static Payment Paid(std::string recNum, Amounts amounts, std::string disbNum = "201905")
    {
        Payment p;
        p.recNum = std::move(recNum);
        p.disbNum = std::move(disbNum);
        p.amounts = std::move(amounts);
        return p;
    }
    // Finds the totals by the words they begin with, then returns everything printed at the same
    // y. A page without totals gives an empty list, so a comparison fails on it and at(0) throws.
    static std::vector<std::string> TotalsLine(const printing::Page &page)
    {
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Number Of Transactions:  ", 0) == 0)
                return LineAt(page, item->y);
        return {};
    }
    // The first line of column heads.
    static std::vector<std::string> Heads(const printing::Page &page)
    {
        // The heads are read from the line on which "Bill" stands; without it the list is empty
        // and the size checks or at() in the tests catch that.
        const printing::Item *bill = page.FindText("Bill");
        return bill ? LineAt(page, bill->y) : std::vector<std::string>{};
    }
};

TEST_F(TwpDistributionTest, MunicipalKindFollowsTheFlag)
{
    struct Case {
        vb::Variant flag;
        const char *kind;
    };
    // Only a capital B gives Borough. T, a blank, Null and a small b all come out as Township, so
    // the comparison is case-sensitive and a Null flag must not break the title.
    const Case cases[] = {{"B", "Borough"}, {"T", "Township"}, {" ", "Township"}, {vb::Null, "Township"},
                          {"b", "Township"}};
    for (const Case &c : cases) {
        printing::ClearRecordedJobs();
        Execute("Update tbl_Twpboro set BTFlag = ?", {c.flag});
        Run();
        const printing::Job &job = OnlyJob();
        // Distribution, voids and the combined totals take a page each, even though no payment has
        // been added here. Asserted, because the pages are indexed right after.
        ASSERT_EQ(job.pages.size(), 3u);
        const std::string kind = c.kind;
        EXPECT_NE(job.pages[0].FindText("Tax Collector Distribution Report - " + kind), nullptr) << kind;
        EXPECT_NE(job.pages[1].FindText("Tax Collector Voided Distribution Report - " + kind), nullptr) << kind;
        // Four heads stand before the municipality's own, which makes the kind the fifth.
        EXPECT_EQ(Heads(job.pages[0]).at(4), kind);
        dialogs.Verify();
    }
}

TEST_F(TwpDistributionTest, SpecialTaxHeadsComeFromTheInstallationsRowsInKeyOrder)
{
    struct Case {
        std::vector<std::string> local;
        std::vector<std::string> heads;
    };
    // Places without a tax fall back to "Spec. n" by position, so two taxes leave "Spec. 3" in the
    // last place. With four taxes the fourth, STREETS, gets no head.
    const Case cases[] = {
        {{}, {"Spec. 1", "Spec. 2", "Spec. 3"}},
        {{"FIRE", "LIGHTS"}, {"FIRE", "LIGHTS", "Spec. 3"}},
        {{"FIRE", "LIGHTS", "HYDRANT", "STREETS"}, {"FIRE", "LIGHTS", "HYDRANT"}},
    };
    for (const Case &c : cases) {
        printing::ClearRecordedJobs();
        // Begins each case without local taxes, so the heads come from the rows inserted next. For
        // FIRE and LIGHTS these are LS0002 LIGHTS first and then LS0001 FIRE.
        SetSpecialTaxes({"COMM COLL"}, {});
        // Entered in reverse: the key decides the order.
        for (std::size_t i = c.local.size(); i-- > 0;)
            Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, ?, ?, 1)",
                    {district, ward, "LS000" + std::to_string(i + 1), c.local[i]});
        Run();
        const std::vector<std::string> heads = Heads(OnlyJob().pages[0]);
        // Thirteen heads: four before the kind, then four pairs of a face and its Disc/Pen, and
        // the total. The special taxes' faces are therefore at 6, 8 and 10.
        ASSERT_EQ(heads.size(), 13u);
        EXPECT_THAT((std::vector<std::string>{heads[6], heads[8], heads[10]}),
                    ElementsAre(c.heads[0], c.heads[1], c.heads[2]));
        dialogs.Verify();
    }
}

TEST_F(TwpDistributionTest, LinesCarryTheTwelveMunicipalColumnsAndTheirTotal)
{
    // The 500.00 for the county must appear nowhere in this report. The municipal amounts add up
    // to the line's total: 40 - 0.80 + 10 - 0.20 + 5 + 2.50 + 0.25 = 56.75. PS3Face prints in the
    // same Disc/Pen place that DTwp and DS1Face use in their pairs.
    Payment p = Paid("201905030001", {{"County", M("500")}, {"Twp", M("40")}, {"DTwp", M("-0.8")},
                                      {"S1Face", M("10")}, {"DS1Face", M("-0.2")}, {"S2Face", M("5")},
                                      {"S3Face", M("2.5")}, {"PS3Face", M("0.25")}});
    // A two-digit adjustment prints as "  123-12   " and none as "  123      ". Both are 11
    // characters, so the bill text has one width whatever the adjustment.
    p.adjNo = 12;
    AddPayment("TCDistribution", p);
    // A county-only payment is still listed, with zeros.
    AddPayment("TCDistribution", Paid("201905030002", {{"County", M("80")}}));
    // Voids carry negative amounts. This one stays off the first page's totals and enters the
    // combined ones, where 40.00 becomes 10.00 and 56.75 becomes 26.75.
    AddPayment("TCVoidDistribution", Paid("201904100001", {{"Twp", M("-30")}}));
    Run();
    const printing::Job &job = OnlyJob();
    const printing::Page &page = job.pages[0];
    const double W = page.width;
    const printing::Item *first = page.FindText("201905030001");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 3600);
    EXPECT_THAT(LineAt(page, first->y),
                ElementsAre("  123-12   ", "100001", "01-002-003", "201905030001", "SMITH JOHN", "40.00", "-.80",
                            "10.00", "-.20", "5.00", ".00", "2.50", ".25", "56.75"));
    const printing::Item *twp = page.FindText("40.00");
    // Amounts are set by their right edge, measured back from the page width: 7200 for the
    // municipal face, 900 for the last Disc/Pen.
    EXPECT_NEAR(twp->x + twp->width, W - 7200, 0.01);
    const printing::Item *pen = page.FindText(".25");
    EXPECT_NEAR(pen->x + pen->width, W - 900, 0.01);
    const printing::Item *second = page.FindText("201905030002");
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(LineAt(page, second->y), ElementsAre("  123      ", "100001", "01-002-003", "201905030002",
                                                     "SMITH JOHN", ".00", ".00", ".00", ".00", ".00", ".00", ".00",
                                                     ".00", ".00"));
    EXPECT_THAT(TotalsLine(page), ElementsAre("Number Of Transactions:  2", "40.00", "-.80", "10.00", "-.20", "5.00",
                                              ".00", "2.50", ".25", "56.75"));
    // The void's name starts where a receipt's does.
    EXPECT_EQ(job.pages[1].FindText("201904100001")->x, 3600);
    // The combined line counts voids as transactions too: two payments and one void make 3.
    EXPECT_THAT(TotalsLine(job.pages[2]), ElementsAre("Number Of Transactions:  3", "10.00", "-.80", "10.00", "-.20",
                                                      "5.00", ".00", "2.50", ".25", "26.75"));
}

TEST_F(TwpDistributionTest, ALongNameStopsShortOfTheMunicipalAmount)
{
    // A wide amount together with thirty of a very wide letter makes sure that the name meets the
    // amount and has to be cut.
    Payment longName = Paid("201905030001", {{"Twp", M("1234567.89")}});
    longName.name = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    AddPayment("TCDistribution", longName);
    Payment shortName = Paid("201905030002", {{"Twp", M("1")}});
    shortName.name = "  DOE JANE  ";
    AddPayment("TCDistribution", shortName);
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *amount = page.FindText("1,234,567.89");
    ASSERT_NE(amount, nullptr);
    const std::vector<std::string> line = LineAt(page, amount->y);
    // The name is the fifth text of a line, after bill, control, map and receipt number.
    const std::string &cut = line.at(4);
    EXPECT_LT(cut.size(), 30u);
    EXPECT_EQ(cut, std::string(cut.size(), 'W'));
    const printing::Item *name = page.FindText(cut);
    // The name's limit depends on the amount beside it: the amount's left edge, which is its right
    // edge less its width, and 100 twips of space before that.
    EXPECT_LE(name->x + name->width, (W - 7200 - amount->width) - 100);
    EXPECT_EQ(name->x, 4900);
    // The short name prints without its outer blanks.
    EXPECT_NE(page.FindText("DOE JANE"), nullptr);
}

// The Millfile rows may disagree on the year and come in any order: both
// reports take the batch by the year the run, the reversal and the file give
// it (the first row's), so neither misses the batch the other lists.
TEST_F(TwpDistributionTest, EveryMillfileOrderPrintsTheBatchOfTheRunsYear)
{
    // One row now says 2018 while the remaining ones say 2019, so the year a report uses depends
    // on which row it reads.
    Execute("Update Millfile set TaxYear = '2018' where District = '00' and Ward = '0'");
    // The 2019 batch holds one payment and the 2018 batch two, so the transaction count alone
    // shows which batch was printed. Each payment has a municipal and a county amount, to suit
    // both reports.
    AddPayment("TCDistribution", Paid("201905030001", {{"Twp", M("7")}, {"County", M("70")}}));
    AddPayment("TCDistribution", Paid("201805030001", {{"Twp", M("9")}, {"County", M("90")}}, "201805"));
    AddPayment("TCDistribution", Paid("201805030002", {{"Twp", M("9")}, {"County", M("90")}}, "201805"));
    struct Order {
        const char *first; // District + Ward of the row put first
        const char *year;
        const char *transactions;
    } orders[] = {{"000", "2018", "2"}, {"", "2019", "1"}};
    for (const Order &o : orders) {
        // An empty entry stands for the installation's own row, whose district and ward are known
        // only at run time.
        const std::string first = *o.first ? std::string(o.first) : district + ward;
        SCOPED_TRACE(first);
        // Rewrites the table with the chosen row in front: the rows are copied aside, deleted and
        // inserted again, sorted by whether District and Ward joined equal the wanted key. True
        // sorts before false in descending order. The copy is dropped afterwards so that the
        // second pass can create it again.
        core::gcnWritable.ExecuteNative("CREATE TEMP TABLE m AS SELECT * FROM Millfile");
        core::gcnWritable.ExecuteNative("DELETE FROM Millfile");
        core::gcnWritable.ExecuteNative("INSERT INTO Millfile SELECT * FROM m ORDER BY (District || Ward = '" + first +
                                  "') DESC");
        core::gcnWritable.ExecuteNative("DROP TABLE m");
        // Confirms that the new order really changes the year the ledger reads. If it did not, the
        // printed counts would prove nothing, so the test stops here.
        ASSERT_EQ(ledger::DistributionTaxYear(), o.year);
        for (bool county : {false, true}) {
            SCOPED_TRACE(county ? "county" : "township");
            printing::ClearRecordedJobs();
            if (county) {
                frmPrintDistributionCounty &f = forms::Instance<frmPrintDistributionCounty>();
                f.Show();
                // The county form takes a typed number, and the box is emptied first so that
                // exactly 5 is in it.
                f.txtPrintDisbNum.SetText("");
                driver.Type(f.txtPrintDisbNum, "5");
                dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
                driver.Click(f.cmdOK);
            } else {
                Run();
            }
            dialogs.Verify();
            EXPECT_EQ(TotalsLine(OnlyJob().pages[0]).at(0), std::string("Number Of Transactions:  ") + o.transactions);
            // Forms are reset after each report, so the next pass does not go on with a form
            // loaded under the other year.
            forms::App().Reset();
        }
    }
}

// The interim part follows the kind of municipality, so both changes are needed to see them
// together in one title.
TEST_F(TwpDistributionTest, InterimTitlesFollowTheKind)
{
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set BTFlag = 'B'");
    Run();
    EXPECT_NE(OnlyJob().pages[0].FindText("Tax Collector Distribution Report - Borough Interim #1"), nullptr);
}

} // namespace

namespace {

// The columns stand 900 twips apart: an amount of seven digits leaves no blank
// before the column ahead of it at 8 points, and prints a point or two smaller
// at its edge rather than run into it (a minus sign takes the second). The
// municipal face has the name before it, which gives way.
TEST_F(TwpDistributionTest, AnAmountTooWideForItsColumnPrintsUpToTwoPointsSmaller)
{
    struct Case {
        const char *recNum, *amount, *printed;
        double size;
    };
    // Amounts up to "-999,999.99" fit at 8 points. A seventh digit costs one point, and a minus
    // sign in front of seven digits costs another.
    const Case cases[] = {
        {"201905030001", "1234.56", "1,234.56", 8},
        {"201905030002", "-999999.99", "-999,999.99", 8},
        {"201905030003", "9999999.99", "9,999,999.99", 7},
        {"201905030004", "-8888888.88", "-8,888,888.88", 6},
    };
    for (const Case &c : cases)
        AddPayment("TCDistribution", Paid(c.recNum, {{"S1Face", M(c.amount)}}));
    // The municipal face is the exception checked at the end: it has seven digits as well but
    // stays at 8 points, because the name before it is shortened instead.
    AddPayment("TCDistribution", Paid("201905030005", {{"Twp", M("7777777.77")}}));
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    // Negative values mean "not known yet". The first two lines set the step, and each later line
    // must keep to it.
    double previousY = -1, step = -1;
    for (const Case &c : cases) {
        const printing::Item *line = page.FindText(c.recNum);
        ASSERT_NE(line, nullptr) << c.amount;
        // S1Face is the line's sole amount, so the total prints the same text. The right edge at W
        // - 5400 picks out the one in the tax's column.
        const printing::Item *amount = nullptr;
        for (const printing::Item *item : page.Texts())
            if (item->text == c.printed && std::abs(item->x + item->width - (W - 5400)) < 0.01)
                amount = item;
        ASSERT_NE(amount, nullptr) << c.amount;
        // On the line's foot, whatever its size.
        EXPECT_NEAR(amount->y + amount->height, line->y + line->height, 0.01) << c.amount;
        // The size must be exact, not merely small enough: shrinking further than needed fails
        // too.
        EXPECT_EQ(amount->font.size, c.size) << c.amount;
        // A smaller amount does not change the spacing of the lines.
        if (previousY >= 0) {
            if (step < 0) {
                step = line->y - previousY;
            } else {
                EXPECT_NEAR(line->y - previousY, step, 0.01) << c.amount;
            }
        }
        previousY = line->y;
    }
    const printing::Item *twp = page.FindText("7,777,777.77");
    ASSERT_NE(twp, nullptr);
    // Full size and the usual right edge: neither the amount nor its column gave way here.
    EXPECT_EQ(twp->font.size, 8);
    EXPECT_NEAR(twp->x + twp->width, W - 7200, 0.01);
}

} // namespace

namespace {

// The total has 900 twips before the page's edge: all twelve amounts at their
// widest on a void line make "-119,999,999.88", which leaves no blank even two
// points smaller and cannot move right. The Disc/Pen amount before it stands
// back by what the total lacks; every other amount keeps its column's edge.
TEST_F(TwpDistributionTest, ANineDigitTotalMovesTheAmountBeforeItTheLeast)
{
    // The twelve amounts that enter a line's total. They print as four faces and four Disc/Pen
    // figures, so a face's D and P amounts share one place.
    const char *columns[] = {"Twp",    "DTwp",    "PTwp",   "S1Face", "DS1Face", "PS1Face",
                             "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"};
    struct Case {
        const char *recNum, *each, *total;
        bool standsBack;
    };
    // Each total is twelve times the amount: 12 x 9,999,999.99 = 119,999,999.88 and 12 x
    // 8,333,333.33 = 99,999,999.96. Just one character less, the minus sign or a digit, already
    // lets the total fit, so only the first case may move its neighbour.
    const Case cases[] = {
        {"201905030001", "-9999999.99", "-119,999,999.88", true},
        {"201905030002", "9999999.99", "119,999,999.88", false},
        {"201905030003", "-8333333.33", "-99,999,999.96", false},
    };
    for (const Case &c : cases) {
        Amounts amounts;
        for (const char *column : columns)
            amounts[column] = M(c.each);
        AddPayment("TCDistribution", Paid(c.recNum, amounts));
    }
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    // The width of a blank is measured in the report's own font at 8 points, in twips, since the
    // gaps expected below are exactly one blank or at least one.
    printing::PrinterObject &p = printing::Printer();
    p.ScaleMode(printing::vbTwips);
    p.FontName(page.FindText(cases[0].recNum)->font.name);
    p.FontSize(8);
    p.FontBold(false);
    const double blank = p.TextWidth(" ");
    // Distances of the right edges from the page width, from the municipal face to the total, 900
    // twips apart.
    const double edges[] = {7200, 6300, 5400, 4500, 3600, 2700, 1800, 900, 0};
    for (const Case &c : cases) {
        const printing::Item *line = page.FindText(c.recNum);
        ASSERT_NE(line, nullptr) << c.total;
        // Figures are gathered by the foot of the line, because smaller ones start lower but end
        // level. The limit of 6000 leaves out the name and the texts before it. Sorting by x then
        // makes the position in the list the column number.
        std::vector<const printing::Item *> figures;
        for (const printing::Item *item : page.Texts())
            if (std::abs(item->y + item->height - (line->y + line->height)) < 0.01 && item->x > 6000)
                figures.push_back(item);
        std::sort(figures.begin(), figures.end(), [](auto *a, auto *b) { return a->x < b->x; });
        ASSERT_EQ(figures.size(), std::size(edges)) << c.total;
        const printing::Item &total = *figures.back();
        const printing::Item &before = *figures[7];
        EXPECT_EQ(total.text, c.total);
        EXPECT_NEAR(total.x + total.width, W, 0.01) << c.total;
        EXPECT_GE(total.font.size, 6) << c.total;
        // Covers the first seven figures. The last two, the Disc/Pen before the total and the
        // total itself, are checked on their own.
        for (std::size_t i = 0; i + 2 < figures.size(); ++i)
            EXPECT_NEAR(figures[i]->x + figures[i]->width, W - edges[i], 0.01) << c.total << " " << i;
        if (c.standsBack) {
            // Just a blank before the total, and still one after the face before it.
            EXPECT_NEAR(total.x - (before.x + before.width), blank, 0.01) << c.total;
            EXPECT_LT(before.x + before.width, W - 900) << c.total;
            // W - 1800 is the right edge of the face before, so the figure that stood back must
            // still leave a blank after it.
            EXPECT_GE(before.x - (W - 1800), blank) << c.total;
        } else {
            // When the total fits, the figure before it keeps its normal edge, and at least a
            // blank separates that edge from the total.
            EXPECT_NEAR(before.x + before.width, W - 900, 0.01) << c.total;
            EXPECT_GE(total.x - (W - 900), blank) << c.total;
        }
    }
}

} // namespace

namespace {

// A tax's name keeps to the 890 twips after the "Disc/" before it: a long name
// of real letters prints whole, up to two points smaller, at its column's edge;
// only one too wide even so loses its tail.
TEST_F(TwpDistributionTest, ALongTaxNamePrintsSmallerBeforeItIsCut)
{
    struct Case {
        const char *name;
        bool smaller, whole;
    };
    // The three outcomes in turn: full size, whole but smaller, and cut even at the smaller size.
    // The last two names have ten characters each, so it is the width of the letters that decides,
    // not their number.
    const Case cases[] = {
        {"FIRE", false, true},
        {"UPPER MOUN", true, true},
        {"WWWWWWWWWW", true, false},
    };
    for (const Case &c : cases) {
        printing::ClearRecordedJobs();
        // Removes the county's special taxes as well; this report's heads need just the one local
        // tax inserted next.
        Execute("Delete from Spectax");
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, 'LS0001', ?, 1)",
                {district, ward, c.name});
        Run();
        const printing::Page &page = OnlyJob().pages[0];
        // The head over the first special tax's face, on the foot of the heads' line.
        const printing::Item *bill = page.FindText("Bill");
        ASSERT_NE(bill, nullptr);
        // The head is found by its place, not its text, since a cut name would not match. Its
        // right edge is W - 5400 and its foot is level with "Bill", whatever its size.
        const printing::Item *item = nullptr;
        for (const printing::Item *it : page.Texts())
            if (std::abs(it->y + it->height - (bill->y + bill->height)) < 0.01 &&
                std::abs(it->x + it->width - (page.width - 5400)) < 0.01)
                item = it;
        ASSERT_NE(item, nullptr) << c.name;
        const std::string &head = item->text;
        EXPECT_EQ(head == c.name, c.whole) << head;
        // Whatever is printed must be the beginning of the name, so a cut may take letters from
        // the end only.
        EXPECT_EQ(std::string(c.name).rfind(head, 0), 0u) << head;
        EXPECT_EQ(item->font.size < 8, c.smaller) << head;
        EXPECT_GE(item->font.size, 6) << head;
        // The head may not reach left past W - 6300, the right edge of the column before it.
        EXPECT_GE(item->x, page.width - 6300) << head;
    }
}

} // namespace
