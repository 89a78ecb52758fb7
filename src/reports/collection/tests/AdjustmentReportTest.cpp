// The adjustment report on the recording printer: the three sections, the
// previous version of each change, the entry and the section totals; the cases
// the editions share, last, run over the county and the school edition.
#include "ReportsFixture.h"

#include "reports/collection/frmPrintAdjustmentReport.h"
#include "school/reports/collection/SchoolAdjustmentReport.h"

#include "TestEnvironment.h"
#include "ledger/TaxingBodies.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>

using core::gcnWritable;

using namespace reports::testing;
using fixtures::IsSchoolEdition;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Adjustment Report";

Bill Version(const char *billNo, const char *control, long land, long impr, const char *county, const char *twp,
             const char *name = "DOE JANE")
{
    Bill b(billNo, control, name);
    b.land = land;
    b.impr = impr;
    b.faces = {{"County", M(county)}, {"Twp", M(twp)}};
    return b;
}

class AdjustmentReportTest : public ReportsTest {
protected:
    AdjustmentReportTest()
    {
        // Named bodies: COUNTY, LIBRARY (second county levy), the township, FIRE.
        SetSpecialTaxes({}, {"FIRE"});
    }
    void Run(forms::OptionButton frmPrintAdjustmentReport::*option = &frmPrintAdjustmentReport::optControl,
             const char *start = "03/01/2019", const char *end = "03/31/2019")
    {
        frmPrintAdjustmentReport &f = forms::Instance<frmPrintAdjustmentReport>();
        f.Show();
        RunDateRange(f, option, start, end, kTitle);
    }
    // The first line of the entry whose control number is printed at x 0.
    static std::vector<std::string> EntryLine(const printing::Page &page, const std::string &control, int line = 0,
                                              int which = 0)
    {
        std::vector<const printing::Item *> found = All(page, control);
        if (int(found.size()) <= which)
            return {};
        return LineAt(page, found[which]->y + line * found[which]->height);
    }
    static std::vector<std::string> SectionTitles(const printing::Job &job)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (item->font.size == 10)
                    out.push_back(item->text);
        return out;
    }
    static std::vector<std::string> TotalsLines(const printing::Page &page)
    {
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Total Transactions: ", 0) == 0) {
                std::vector<std::string> lines;
                for (int i = 0; i < 5; ++i) {
                    std::vector<std::string> l = LineAt(page, item->y + i * item->height);
                    std::string joined;
                    for (const std::string &t : l)
                        joined += (joined.empty() ? "" : "|") + t;
                    lines.push_back(joined);
                }
                return lines;
            }
        return {};
    }
};

TEST_F(AdjustmentReportTest, OnlyExonerationsBeginOnPageOne)
{
    AddBill(Version("    1", "100001", 1000, 2000, "1234.56", "0"));
    AddAdjustment(Version("    1", "100001", 0, 0, "0", "0"), 1, D(2019, 3, 5), "DEMOLISHED", "X");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_NE(job.pages[0].FindText("Page:    1"), nullptr);
    EXPECT_THAT(SectionTitles(job), ElementsAre("Exonerated Bills"));
    // Previous version the bill as billed; adjusted all zero; the change negative.
    EXPECT_THAT(EntryLine(job.pages[0], "100001"),
                ElementsAre("100001", "DOE JANE", "1,000", "2,000", "$1,234.56", "0", "0", "$0.00", "-$1,234.56",
                            "DEMOLISHED", "3/5/2019  "));
    EXPECT_THAT(EntryLine(job.pages[0], "100001", 1), ElementsAre("1", "-1", "02-001-001"));
    // The version follows the bill number directly.
    const printing::Item *bill = job.pages[0].FindText("1");
    const printing::Item *version = job.pages[0].FindText("-1");
    ASSERT_NE(version, nullptr);
    EXPECT_NEAR(version->x, bill->x + bill->width, 0.01);
}

TEST_F(AdjustmentReportTest, SectionsStartOnNewPagesAndNumberOn)
{
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50"));
    AddBill(Version("    2", "100002", 500, 500, "40", "20"));
    AddBill(Version("A0001", "100003", 300, 0, "12", "6"));
    AddAddition("A0001", D(2019, 3, 1), "NEW HOUSE");
    AddAdjustment(Version("    1", "100001", 900, 2000, "90", "45"), 1, D(2019, 3, 31), "APPEAL", "A");
    AddAdjustment(Version("    2", "100002", 0, 0, "0", "0"), 1, D(2019, 3, 15), "DUPLICATE", "X");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_THAT(SectionTitles(job), ElementsAre("Added Bills     ", "Adjusted Bills  ", "Exonerated Bills"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(job.pages[i].FindText("Page:    " + std::to_string(i + 1)), nullptr);
    const printing::Page &first = job.pages[0];
    const double W = first.width;
    const printing::Item *title = first.FindText("Tax Collector Adjustment Report - County / Township");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    const printing::Item *order = first.FindText("Control Number Order");
    ASSERT_NE(order, nullptr);
    EXPECT_NEAR(order->x + order->width, W, 0.01);
    EXPECT_NE(first.FindText("Transactions From 03/01/2019 To 03/31/2019"), nullptr);
    EXPECT_NEAR(first.FindText("Reason")->x + first.FindText("Reason")->width / 2, W - 2350, 0.01);

    // The added bill: nothing before it, no version after its number.
    EXPECT_THAT(EntryLine(first, "100003"), ElementsAre("100003", "DOE JANE", "0", "0", "$0.00", "300", "0", "$18.00",
                                                        "$18.00", "NEW HOUSE", "3/1/2019  "));
    EXPECT_THAT(EntryLine(first, "100003", 1), ElementsAre("A0001", "02-001-001"));
    const printing::Item *adjTax = first.FindText("$18.00");
    EXPECT_NEAR(adjTax->x + adjTax->width, W - 4900, 0.01);

    EXPECT_THAT(EntryLine(job.pages[1], "100001"),
                ElementsAre("100001", "DOE JANE", "1,000", "2,000", "$150.00", "900", "2,000", "$135.00", "-$15.00",
                            "APPEAL", "3/31/2019 "));
}

TEST_F(AdjustmentReportTest, BodyLinesAndPaidStatus)
{
    struct Case {
        const char *payFlag;
        const char *text; // "" when none
    } cases[] = {{"D", "***  Paid at Discount  ***"},
                 {"F", "***  Paid at Face  ***"},
                 {"P", "***  Paid at Penalty  ***"},
                 {" ", ""},
                 {"X", ""}};
    int n = 1;
    for (const Case &c : cases) {
        const std::string control = std::to_string(100000 + n), billNo = "    " + std::to_string(n);
        Bill b = Version(billNo.c_str(), control.c_str(), 1000, 0, "100", "50");
        b.payFlag = c.payFlag;
        b.faces["C1Face"] = M("10");
        AddBill(b);
        Bill after = Version(billNo.c_str(), control.c_str(), 800, 0, "80", "40");
        after.faces["C1Face"] = M("8");
        after.faces["S1Face"] = M("1.5");
        AddAdjustment(after, 2, D(2019, 3, 10), "REASSESSED", "A");
        ++n;
    }
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    n = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payFlag);
        const std::string control = std::to_string(100000 + n++);
        EXPECT_THAT(EntryLine(page, control, 2), ElementsAre("COUNTY:", "$100.00", "$80.00", "-$20.00"));
        std::vector<std::string> levy = EntryLine(page, control, 3);
        std::vector<std::string> expected{"LIBRARY:", "$10.00", "$8.00", "-$2.00"};
        if (*c.text)
            expected.insert(expected.begin(), c.text);
        EXPECT_EQ(levy, expected);
        EXPECT_THAT(EntryLine(page, control, 4), ElementsAre("TOWNSHIP:", "$50.00", "$40.00", "-$10.00"));
        EXPECT_THAT(EntryLine(page, control, 5), ElementsAre("FIRE:", "$0.00", "$1.50", "$1.50"));
        // The empty line, then the rule.
        EXPECT_TRUE(EntryLine(page, control, 6).empty());
        EXPECT_THAT(EntryLine(page, control, 1), ElementsAre(std::to_string(n - 1), "-2", "02-001-001"));
    }
    const printing::Item *label = page.FindText("TOWNSHIP:");
    EXPECT_NEAR(label->x + label->width, W - 10900, 0.01);
    const printing::Item *paid = page.FindText("***  Paid at Face  ***");
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->x, 100);
}

TEST_F(AdjustmentReportTest, PreviousVersionOfAnAdjustment)
{
    AddBill(Version("    1", "100001", 1000, 0, "100", "0"));
    // Adjusted in January (outside the window), then twice in March.
    AddAdjustment(Version("    1", "100001", 900, 0, "90", "0"), 1, D(2019, 1, 15), "FIRST", "A");
    AddAdjustment(Version("    1", "100001", 800, 0, "80", "0"), 2, D(2019, 3, 5), "SECOND", "A");
    AddAdjustment(Version("    1", "100001", 700, 0, "70", "0"), 3, D(2019, 3, 6), "THIRD", "A");
    AddBill(Version("    2", "100002", 500, 0, "50", "0"));
    AddAdjustment(Version("    2", "100002", 400, 0, "40", "0"), 1, D(2019, 3, 7), "ONLY", "");
    // No flag at all: a change like any other, printed as an adjustment.
    AddAdjustment(Version("    2", "100002", 300, 0, "30", "0"), 2, D(2019, 3, 8), "NOFLAG", "NULL");
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    std::vector<std::string> second = EntryLine(page, "100001", 0, 0);
    ASSERT_GE(second.size(), 10u);
    EXPECT_EQ(second[2], "900");
    EXPECT_EQ(second[5], "800");
    EXPECT_EQ(second[9], "SECOND");
    std::vector<std::string> third = EntryLine(page, "100001", 0, 1);
    ASSERT_GE(third.size(), 10u);
    EXPECT_EQ(third[2], "800");
    EXPECT_EQ(third[5], "700");
    std::vector<std::string> only = EntryLine(page, "100002");
    ASSERT_GE(only.size(), 10u);
    EXPECT_EQ(only[2], "500"); // the bill as first billed
    std::vector<std::string> noFlag = EntryLine(page, "100002", 0, 1);
    ASSERT_GE(noFlag.size(), 10u);
    EXPECT_EQ(noFlag[2], "400");
    EXPECT_EQ(noFlag[5], "300");
    EXPECT_EQ(noFlag[9], "NOFLAG");
    EXPECT_THAT(TotalsLines(page),
                ElementsAre("Total Transactions: 4|2,600|0|$260.00|2,200|0|$220.00|-$40.00",
                            "COUNTY:|$260.00|$220.00|-$40.00", "LIBRARY:|$0.00|$0.00|$0.00",
                            "TOWNSHIP:|$0.00|$0.00|$0.00", "FIRE:|$0.00|$0.00|$0.00"));
}

TEST_F(AdjustmentReportTest, ExonerationAfterAdjustmentsTakesTheLastOfThem)
{
    AddBill(Version("    1", "100001", 1000, 0, "100", "0", "FIRST NAME"));
    AddAdjustment(Version("    1", "100001", 900, 0, "90", "0", "RENAMED"), 1, D(2019, 2, 1), "APPEAL", "A");
    AddAdjustment(Version("    1", "100001", 0, 0, "0", "0", "RENAMED"), 2, D(2019, 3, 9), "GONE", "X");
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    std::vector<std::string> line = EntryLine(page, "100001");
    // The identity is the bill as billed, the previous version the adjustment.
    EXPECT_THAT(line, ElementsAre("100001", "FIRST NAME", "900", "0", "$90.00", "0", "0", "$0.00", "-$90.00", "GONE",
                                  "3/9/2019  "));
    EXPECT_THAT(TotalsLines(page)[0], "Total Transactions: 1|900|0|$90.00|0|0|$0.00|-$90.00");
}

TEST_F(AdjustmentReportTest, NameOrderPrintsTheNameEachChangeIsSortedBy)
{
    // Bill 1 was renamed by its adjustment: it stands, and prints, as YOUNG.
    AddBill(Version("    1", "100001", 1000, 0, "100", "0", "ADAMS AMY"));
    AddAdjustment(Version("    1", "100001", 900, 0, "90", "0", "YOUNG ZOE"), 1, D(2019, 3, 2), "SOLD", "A");
    AddBill(Version("    2", "100002", 1000, 0, "100", "0", "MILLER MAX"));
    AddAdjustment(Version("    2", "100002", 800, 0, "80", "0", "MILLER MAX"), 1, D(2019, 3, 3), "APPEAL", "A");
    Run(&frmPrintAdjustmentReport::optName);
    const printing::Page &page = OnlyJob().pages[0];
    std::vector<std::string> names;
    for (const char *control : {"100002", "100001"}) {
        const std::vector<std::string> line = EntryLine(page, control);
        ASSERT_GE(line.size(), 2u) << control;
        names.push_back(line[1]);
    }
    EXPECT_THAT(names, ElementsAre("MILLER MAX", "YOUNG ZOE"));
    ASSERT_NE(page.FindText("YOUNG ZOE"), nullptr);
    EXPECT_LT(page.FindText("MILLER MAX")->y, page.FindText("YOUNG ZOE")->y);
    EXPECT_EQ(page.FindText("ADAMS AMY"), nullptr);
}

TEST_F(AdjustmentReportTest, BlankBodyNamesPrintNoLine)
{
    SetSpecialTaxes({"   "}, {});
    Execute("Update Millfile set S1TaxName = '   ' where District = '00'");
    AddBill(Version("    1", "100001", 1000, 0, "100", "50"));
    Bill b = Version("    1", "100001", 900, 0, "90", "45");
    AddAdjustment(b, 1, D(2019, 3, 5), "APPEAL", "A");
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_THAT(EntryLine(page, "100001", 2), ElementsAre("COUNTY:", "$100.00", "$90.00", "-$10.00"));
    EXPECT_THAT(EntryLine(page, "100001", 3), ElementsAre("TOWNSHIP:", "$50.00", "$45.00", "-$5.00"));
    EXPECT_TRUE(EntryLine(page, "100001", 4).empty());
    EXPECT_THAT(TotalsLines(page)[2], "TOWNSHIP:|$50.00|$45.00|-$5.00");
    EXPECT_TRUE(TotalsLines(page)[3].empty());
}

TEST_F(AdjustmentReportTest, ManyInstallationTaxesAndAMissingBill)
{
    SetSpecialTaxes({"COMM COLL"}, {"FIRE", "LIGHT", "HYDRANT", "PARK", "EXTRA"});
    // An adjustment of a control with no bill row: it names itself.
    AddAdjustment(Version("  777", "777777", 100, 0, "10", "0", "ORPHAN"), 1, D(2019, 3, 5), "LOST", "A");
    Run(&frmPrintAdjustmentReport::optBill);
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_THAT(EntryLine(page, "777777"), ElementsAre("777777", "ORPHAN", "0", "0", "$0.00", "100", "0", "$10.00",
                                                       "$10.00", "LOST", "3/5/2019  "));
    for (const char *label : {"COMM COLL:", "FIRE:", "LIGHT:", "HYDRANT:"})
        EXPECT_NE(page.FindText(label), nullptr) << label;
    EXPECT_EQ(page.FindText("PARK:"), nullptr);
    EXPECT_NE(page.FindText("Bill Number Order"), nullptr);
}

TEST_F(AdjustmentReportTest, LongSectionsBreakWithTheHeaderRepeated)
{
    // With all seven bodies named an entry takes eleven lines and five fill a
    // page: after two full pages the totals would reach below the second.
    SetSpecialTaxes({"COMM COLL"}, {"FIRE", "LIGHT", "HYDRANT"});
    for (int i = 1; i <= 10; ++i) {
        char billNo[6], control[7];
        std::snprintf(billNo, sizeof billNo, "%5d", i);
        std::snprintf(control, sizeof control, "%06d", 300000 + i);
        AddBill(Version(billNo, control, 1000, 100, "10", "5"));
        AddAdjustment(Version(billNo, control, 900, 100, "9", "4.5"), 1, D(2019, 3, 3), "APPEAL", "A");
    }
    Run(&frmPrintAdjustmentReport::optName);
    const printing::Job &job = OnlyJob();
    ExpectAllOnPage(job);
    for (const printing::Page &page : job.pages) {
        EXPECT_NE(page.FindText("Adjusted Bills  "), nullptr);
        EXPECT_NE(page.FindText("Name Order"), nullptr);
    }
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(All(job.pages[1], "APPEAL").size(), 5u);
    EXPECT_EQ(All(job.pages[2], "APPEAL").size(), 0u);
    EXPECT_THAT(TotalsLines(job.pages.back())[0],
                "Total Transactions: 10|10,000|1,000|$150.00|9,000|1,000|$135.00|-$15.00");
}

} // namespace

namespace {

// The widest reason of 30 letters that is at most `width` wide at the entry's
// font: each letter, from the left, the widest that still leaves the rest room.
std::string ReasonOfWidth(double width)
{
    printing::PrinterObject &p = printing::Printer();
    p.FontName("ARIAL");
    p.FontSize(8);
    p.FontBold(false);
    std::string reason(30, 'l');
    for (std::size_t i = 0; i < reason.size(); ++i)
        for (char c : std::string("WMOHNDAKEFJIl")) {
            std::string tried = reason;
            tried[i] = c;
            if (p.TextWidth(tried) <= width) {
                reason = tried;
                break;
            }
        }
    return reason;
}

} // namespace

// A reason that fills its column stops short of the date, which prints with the
// blanks that fill it to ten characters and so starts that much further left,
// whatever the date's length; the reason prints a little smaller, whole.
TEST_F(AdjustmentReportTest, AFullReasonStopsShortOfTheDate)
{
    struct Case {
        const char *billNo;
        const char *control;
        vb::Date when;
        const char *printed; // the date as the entry holds it
    };
    const Case cases[] = {{"    1", "100001", D(2019, 3, 1), "3/1/2019  "},
                          {"    2", "100002", D(2019, 3, 31), "3/31/2019 "},
                          {"    3", "100003", D(2019, 10, 31), "10/31/2019"}};
    printing::PrinterObject &p = printing::Printer();
    std::vector<std::string> reasons;
    for (const Case &c : cases) {
        AddBill(Version(c.billNo, c.control, 1000, 2000, "100", "50"));
        // As wide as the room the date leaves when its blanks are not counted.
        p.FontName("ARIAL");
        p.FontSize(8);
        const std::string reason = ReasonOfWidth(3700 - p.TextWidth(vb::Trim(c.printed)) - 60);
        AddAdjustment(Version(c.billNo, c.control, 900, 2000, "90", "45"), 1, c.when, reason, "A");
        reasons.push_back(reason);
    }
    Run(&frmPrintAdjustmentReport::optControl, "03/01/2019", "12/31/2019");
    const printing::Page &page = OnlyJob().pages.at(0);
    const double W = page.width;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.printed);
        const std::vector<const printing::Item *> found = All(page, c.control);
        ASSERT_EQ(found.size(), 1u);
        const printing::Item *date = nullptr;
        const printing::Item *reason = nullptr;
        for (const printing::Item *item : page.Texts())
            if (std::abs(item->y - found[0]->y) < 1) {
                if (item->text == c.printed)
                    date = item;
            }
        // A smaller text stands on the line's foot, lower than its top.
        for (const printing::Item *item : page.Texts())
            if (std::abs(item->x - (W - 3700)) < 1 && item->y >= found[0]->y - 1 &&
                item->y < found[0]->y + found[0]->height)
                reason = item;
        ASSERT_NE(date, nullptr);
        ASSERT_NE(reason, nullptr);
        EXPECT_NEAR(date->x + date->width, W, 0.5);
        EXPECT_LE(reason->x + reason->width, date->x - 60 + 0.5);
        EXPECT_EQ(reason->text, reasons[i]);
    }
}

namespace {

// The cases both editions share, over the county and the school edition.

struct EditionCase {
    Edition edition;
    const char *name;
};

const EditionCase kEditions[] = {{Edition::County, "County"}, {Edition::School, "School"}};

void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

class AdjustmentReport : public fixtures::ReportsTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    AdjustmentReport() : fixtures::ReportsTest(GetParam().edition)
    {
        if (!IsSchoolEdition(edition()))
            SetSpecialTaxes({}, {"FIRE"});
    }
    // The edition's form, shown.
    frmPrintAdjustmentReport &Form()
    {
        frmPrintAdjustmentReport &f = IsSchoolEdition(edition())
                                          ? static_cast<frmPrintAdjustmentReport &>(
                                                forms::Instance<school::frmPrintAdjustmentReport>())
                                          : forms::Instance<frmPrintAdjustmentReport>();
        f.Show();
        return f;
    }
    // March printed, and the run stopped: the one message it said (titled as
    // the report, starting with the stop's sentence), and whether the form
    // stayed open.
    struct Stopped {
        std::string said;
        bool formLoaded = false;
    };
    Stopped PrintMarchStopped()
    {
        frmPrintAdjustmentReport &f = Form();
        driver.Type(f.txtStartDate, "03/01/2019");
        driver.Type(f.txtEndDate, "03/31/2019");
        AnyMessages messages;
        driver.Click(f.cmdPrint);
        Stopped stopped{{}, f.IsLoaded()};
        EXPECT_EQ(messages.messages.size(), 1u);
        if (messages.messages.empty())
            return stopped;
        EXPECT_EQ(messages.messages[0].title, kTitle);
        stopped.said = messages.messages[0].prompt;
        EXPECT_EQ(stopped.said.rfind("The report stopped before it was finished and nothing was printed.", 0), 0u) << stopped.said;
        return stopped;
    }
    void Run(forms::OptionButton frmPrintAdjustmentReport::*option = &frmPrintAdjustmentReport::optControl,
             const char *start = "03/01/2019", const char *end = "03/31/2019")
    {
        RunDateRange(Form(), option, start, end, kTitle);
    }
    // A version of the bill with `first` on the edition's first body and
    // `second` on the township (county) or the debt levy (school).
    Bill Version(const char *billNo, const char *control, long land, long impr, const char *first,
                 const char *second, const char *name = "DOE JANE") const
    {
        const bool school = IsSchoolEdition(edition());
        Bill b(billNo, control, name);
        b.land = land;
        b.impr = impr;
        b.faces = {{school ? ledger::kSchoolLevyColumns[0].face : ledger::kCountyBodies[0].face, M(first)},
                   {school ? ledger::kSchoolLevyColumns[1].face
                           : ledger::kCountyBodies[ledger::kFirstTownshipBody].face,
                    M(second)}};
        return b;
    }
    // Line `line` of the entry whose control number is printed at x 0.
    static std::vector<std::string> EntryLine(const printing::Page &page, const std::string &control, int line = 0)
    {
        for (const printing::Item *item : page.Texts())
            if (item->text == control && item->x == 0)
                return LineAt(page, item->y + line * item->height);
        return {};
    }
    // The totals block's first line, its texts joined by "|".
    static std::string TotalsLine(const printing::Page &page)
    {
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Total Transactions: ", 0) == 0) {
                std::string joined;
                for (const std::string &t : LineAt(page, item->y))
                    joined += (joined.empty() ? "" : "|") + t;
                return joined;
            }
        return {};
    }
};

INSTANTIATE_TEST_SUITE_P(Editions, AdjustmentReport, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &info) { return info.param.name; });

TEST_P(AdjustmentReport, NothingInTheWindowSendsNoPageAndSaysSo)
{
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50"));
    AddAdjustment(Version("    1", "100001", 900, 2000, "90", "45"), 1, D(2019, 2, 10), "APPEAL", "A");
    AddAdjustment(Version("    1", "100001", 800, 2000, "80", "40"), 2, D(2019, 3, 10), "APPEAL", "A");
    // A start after the end, and a range before every change.
    for (auto [start, end] : {std::pair{"03/31/2019", "03/01/2019"}, {"01/01/2019", "01/31/2019"}}) {
        frmPrintAdjustmentReport &f = forms::Instance<frmPrintAdjustmentReport>();
        f.Show();
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        dialogs.ExpectMessage(
            {"There are no adjustments made in this date range.", kTitle, forms::vbOKOnly | forms::vbExclamation});
        driver.Click(f.cmdPrint);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(printing::RecordedJobs().empty()) << start;
    }
}

// Two bills on one parcel: an added bill on an existing parcel. Each change
// shows its own bill, and is compared with its own bill's earlier version.
TEST_P(AdjustmentReport, BillsSharingAParcelAreToldApart)
{
    AddBill(Version("    1", "100001", 1000, 0, "100", "0", "OLD OWNER"));
    AddBill(Version("A0001", "100001", 300, 0, "30", "0", "NEW BUILDING"));
    AddAdjustment(Version("A0001", "100001", 200, 0, "20", "0", "NEW BUILDING"), 1, D(2019, 3, 5), "APPEAL", "A");
    AddAdjustment(Version("A0001", "100001", 0, 0, "0", "0", "NEW BUILDING"), 2, D(2019, 3, 6), "RAZED", "X");
    Run(&frmPrintAdjustmentReport::optBill);
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_THAT(EntryLine(job.pages[0], "100001"),
                ElementsAre("100001", "NEW BUILDING", "300", "0", "$30.00", "200", "0", "$20.00", "-$10.00", "APPEAL",
                            "3/5/2019  "));
    EXPECT_THAT(EntryLine(job.pages[1], "100001"),
                ElementsAre("100001", "NEW BUILDING", "200", "0", "$20.00", "0", "0", "$0.00", "-$20.00", "RAZED",
                            "3/6/2019  "));
    EXPECT_EQ(TotalsLine(job.pages[1]), "Total Transactions: 1|200|0|$20.00|0|0|$0.00|-$20.00");
    EXPECT_EQ(job.pages[0].FindText("OLD OWNER"), nullptr);
}

TEST_P(AdjustmentReport, ARunThatFailsPartWaySendsNothing)
{
    // The added section prints; the adjusted section's statement then fails.
    AddBill(Version("A0001", "100003", 300, 0, "12", "6"));
    AddAddition("A0001", D(2019, 3, 2), "NEW HOUSE");
    gcnWritable.ExecuteNative("Drop Table TCAdjust");
    const Stopped stopped = PrintMarchStopped();
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(stopped.formLoaded);
}

// Whole numbers the columns admit past the 32 bits the programs take. An
// assessment is only printed and added up: it prints as stored, in the entry and
// the totals. A version number stands beside the bill's: the report stops,
// naming it, and sends nothing.
TEST_P(AdjustmentReport, AWholeNumberBeyondTheProgramsPrintsAsStoredOrIsNamed)
{
    AddBill(Version("    1", "100001", 1000, 0, "100", "50"));
    AddAdjustment(Version("    1", "100001", 0, 0, "90", "45"), 1, D(2019, 3, 5), "APPEAL", "A");
    AddAdjustment(Version("    1", "100001", 0, 0, "80", "40"), 2, D(2019, 3, 6), "APPEAL", "A");
    // The programs write no such number: another tool did (2^40 and one more).
    gcnWritable.ExecuteNative("Update TCAdjust set AssLand = 1099511627775 + AdjNo");
    Run();
    {
        const printing::Page &page = OnlyJob().pages[0];
        EXPECT_THAT(EntryLine(page, "100001"),
                    ElementsAre("100001", "DOE JANE", "1,000", "0", "$150.00", "1,099,511,627,776", "0", "$135.00",
                                "-$15.00", "APPEAL", "3/5/2019  "));
        const std::vector<std::string> second = [&] {
            std::vector<const printing::Item *> found = All(page, "100001");
            return found.size() < 2 ? std::vector<std::string>{} : LineAt(page, found[1]->y);
        }();
        ASSERT_GE(second.size(), 6u);
        EXPECT_EQ(second[2], "1,099,511,627,776");
        EXPECT_EQ(second[5], "1,099,511,627,777");
        EXPECT_EQ(TotalsLine(page),
                  "Total Transactions: 2|1,099,511,628,776|0|$285.00|2,199,023,255,553|0|$255.00|-$30.00");
    }

    printing::ClearRecordedJobs();
    gcnWritable.ExecuteNative("Update TCAdjust set AdjNo = 1099511627776 where AdjNo = 2");
    const std::string said = PrintMarchStopped().said;
    EXPECT_NE(said.find("TCAdjust.AdjNo of bill 1 holds 1099511627776"), std::string::npos) << said;
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// Amounts past what the report can add up, stored by another tool, in a
// version, a section's totals or a change: the report stops naming the column
// and the row whose amount takes it there, and sends nothing.
TEST_P(AdjustmentReport, AmountsPastWhatTheyHoldAreNamed)
{
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kHalf = int64_t(1) << 62; // two of them are past the most
    // A row of a bill: the bill as billed (adjNo 0) or a change in March, its
    // first body's face in ten-thousandths.
    struct Row {
        const char *billNo;
        int adjNo;
        int64_t first;
        const char *flag = "A";
    };
    struct Case {
        const char *name;
        std::vector<Row> rows;
        bool added; // the bills were added in March
        const char *table, *said;
    };
    const Case cases[] = {
        {"an added bill", {{"    1", 0, kMost}}, true, "TCMaster", " of bill 1 holds 922337203685477.58"},
        {"an adjustment", {{"    1", 0, 0}, {"    1", 1, kMost}}, false, "TCAdjust",
         " of bill 1, adjustment 1 holds 922337203685477.58"},
        {"the version before a change", {{"    1", 0, kMost}, {"    1", 1, 0}}, false, "TCMaster",
         " of bill 1 holds 922337203685477.58"},
        {"two adjustments in one section", {{"    1", 0, 0}, {"    1", 1, kHalf}, {"    2", 0, 0}, {"    2", 1, kHalf}},
         false, "TCAdjust", " of bill 2, adjustment 1 holds 461168601842738.79"},
        {"a change past what an amount holds", {{"    1", 0, -kHalf}, {"    1", 1, kHalf}}, false, "TCAdjust",
         " of bill 1, adjustment 1 holds 461168601842738.79"},
        {"two exonerations", {{"    1", 0, kHalf}, {"    1", 1, 0, "X"}, {"    2", 0, kHalf}, {"    2", 1, 0, "X"}},
         false, "TCMaster", " of bill 2 holds 461168601842738.79"},
    };
    const std::string first = IsSchoolEdition(edition()) ? "School" : "County";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"TCMaster", "TCAdjust", "TCAdds"})
            gcnWritable.ExecuteNative(std::string("Delete from ") + table);
        printing::ClearRecordedJobs();
        for (const Row &r : c.rows) {
            Bill b = Version(r.billNo, r.billNo[4] == '1' ? "100001" : "100002", 1000, 0, "0", "10");
            b.faces[first] = vb::Currency::fromRaw(r.first);
            if (r.adjNo == 0) {
                AddBill(b);
                if (c.added)
                    AddAddition(r.billNo, D(2019, 3, 2), "NEW HOUSE");
            } else {
                AddAdjustment(b, r.adjNo, D(2019, 3, 5), "APPEAL", r.flag);
            }
        }
        const std::string said = PrintMarchStopped().said;
        EXPECT_NE(said.find(c.table + ("." + first) + c.said), std::string::npos) << said;
        EXPECT_TRUE(printing::RecordedJobs().empty());
    }
}

} // namespace

// A change stored without its date could have been made on any day: each
// section lists it whatever the report's dates, and leaves a dated change out
// of a range it is not in.
TEST_P(AdjustmentReport, AChangeWithoutItsDateIsListedOnEveryReport)
{
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50"));
    AddBill(Version("    2", "100002", 1000, 2000, "100", "50"));
    AddBill(Version("A0001", "100003", 300, 0, "30", "0", "ADDED OWNER"));
    AddAdjustment(Version("    1", "100001", 900, 2000, "90", "45"), 1, D(2019, 3, 10), "APPEAL", "A");
    AddAdjustment(Version("    2", "100002", 0, 0, "0", "0"), 1, D(2019, 3, 10), "RAZED", "X");
    AddAddition("A0001", D(2019, 3, 10), "NEW HOUSE");
    Execute("Update TCAdjust set AdjDate = Null");
    Execute("Update TCAdds set AdjDate = Null");
    AddBill(Version("    3", "100004", 1000, 2000, "100", "50"));
    AddAdjustment(Version("    3", "100004", 800, 2000, "80", "40"), 1, D(2019, 3, 10), "DATED", "A");
    for (auto [start, end] : {std::pair{"03/01/2019", "03/31/2019"}, {"01/01/2030", "12/31/2030"}}) {
        SCOPED_TRACE(start);
        printing::ClearRecordedJobs();
        Run(&frmPrintAdjustmentReport::optControl, start, end);
        dialogs.Verify();
        const std::vector<std::string> texts = Texts(OnlyJob());
        for (const char *listed : {"APPEAL", "RAZED", "NEW HOUSE"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), listed), texts.end()) << listed;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "DATED") != texts.end(), std::string(start) == "03/01/2019");
    }
}

// Another tool's dates, written past the file's checks: a change with a time of
// day is in every range that holds its day, in each section; one on a day the
// calendar lacks is a change without its date, listed on every report.
TEST_P(AdjustmentReport, AnotherToolsDatesAreReadByTheirDay)
{
    AddBill(Version("    1", "100001", 1000, 2000, "100", "50"));
    AddBill(Version("    2", "100002", 1000, 2000, "100", "50"));
    AddBill(Version("A0001", "100003", 300, 0, "30", "0", "ADDED OWNER"));
    AddBill(Version("    3", "100004", 1000, 2000, "100", "50"));
    AddAdjustment(Version("    1", "100001", 900, 2000, "90", "45"), 1, D(2019, 3, 10), "APPEAL", "A");
    AddAdjustment(Version("    2", "100002", 0, 0, "0", "0"), 1, D(2019, 3, 10), "RAZED", "X");
    AddAddition("A0001", D(2019, 3, 10), "NEW HOUSE");
    AddAdjustment(Version("    3", "100004", 800, 2000, "80", "40"), 1, D(2019, 3, 10), "APRIL 31", "A");
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON; "
                              "Update TCAdjust set AdjDate = '2019-03-31 14:30:00' where BillNo <> '    3'; "
                              "Update TCAdds set AdjDate = '2019-03-31 14:30:00'; "
                              "Update TCAdjust set AdjDate = '2019-04-31' where BillNo = '    3'; "
                              "PRAGMA ignore_check_constraints = OFF");
    const struct {
        const char *start, *end;
        bool timedListed;
    } cases[] = {{"03/01/2019", "03/31/2019", true}, {"03/31/2019", "03/31/2019", true},
                 {"03/01/2019", "03/30/2019", false}, {"04/01/2019", "04/30/2019", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        printing::ClearRecordedJobs();
        Run(&frmPrintAdjustmentReport::optControl, c.start, c.end);
        dialogs.Verify();
        const std::vector<std::string> texts = Texts(OnlyJob());
        for (const char *timed : {"APPEAL", "RAZED", "NEW HOUSE"})
            EXPECT_EQ(std::find(texts.begin(), texts.end(), timed) != texts.end(), c.timedListed) << timed;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "APRIL 31"), texts.end());
    }
}
