// The tax summary report: which bodies get a page, the balance summary page's
// fixed columns, its figures from the duplicate, the adjustments, the receipts
// and the distributions, and the failures.
#include "ReportTestDatabase.h"

#include "reports/summary/frmPrintSummaryReport.h"

#include "StoppedRuns.h"
#include "TestEnvironment.h"
#include "tools/Schema.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

using namespace reports::testing;
using forms::vbCritical;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Summary Report";

// The default width of 65 is the label area of a report line: the count starts in column 66.
std::string Pad(const std::string &text, std::size_t width = 65) { return vb::FixedLength(text, width); }
// A second-word label of the receipt blocks: the word starts in column 41.
std::string Pad2(const std::string &first, const std::string &second) { return Pad(Pad(first, 40) + second); }

class SummaryReportTest : public ReportDatabaseTest {
protected:
    // Fetched again at each call rather than kept, because a stopped run leaves the form unloaded
    // and the next one has to show it anew.
    frmPrintSummaryReport &Form()
    {
        frmPrintSummaryReport &f = forms::Instance<frmPrintSummaryReport>();
        f.Show();
        return f;
    }
    // The expected message is registered before the click, since printing and its closing message
    // both happen inside the click.
    void Run()
    {
        frmPrintSummaryReport &f = Form();
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    // Line n (from 1) of a page: the lines follow each other one line height apart.
    static std::string Line(const printing::Page &page, int n)
    {
        const std::vector<const printing::Item *> texts = page.Texts();
        if (texts.size() < 2)
            return {};
        const double height = texts[1]->y - texts[0]->y;
        for (const printing::Item *item : texts)
            if (std::lround(item->y / height) + 1 == n)
                return item->text;
        return {};
    }
    // The body named in each page's heading (columns 83-92), trimmed.
    static std::vector<std::string> Bodies(const printing::Job &job)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            out.push_back(vb::Trim(vb::Mid(Line(page, 1), 83, 10)));
        return out;
    }
    // Receipts and distributions share this row shape. A distribution row also passes a
    // disbursement number, while a plain receipt leaves it empty.
    static Payment Receipt(std::string recNum, std::string payFlag, Amounts amounts, std::string disbNum = "")
    {
        Payment p;
        p.recNum = std::move(recNum);
        p.payFlag = std::move(payFlag);
        p.amounts = std::move(amounts);
        p.disbNum = std::move(disbNum);
        return p;
    }
};

// With no second levy rate and no special taxes, two pages remain. An empty database still has to
// print its zero lines, which makes this the place where the column positions of the balance page
// are pinned down.
TEST_F(SummaryReportTest, EmptyDatabasePrintsZerosInFixedColumns)
{
    Execute("Update Millfile set S1MR = 0");
    SetSpecialTaxes({}, {});
    Run();
    const printing::Job &job = OnlyJob();
    EXPECT_THAT(Bodies(job), ElementsAre("COUNTY", "TOWNSHIP"));
    const printing::Page &page = job.pages[0];
    EXPECT_EQ(page.orientation, printing::vbPRORLandscape);
    const printing::Item *first = page.Texts().front();
    EXPECT_EQ(first->font.name, "COURIER NEW");
    EXPECT_EQ(first->font.size, 9);
    EXPECT_TRUE(first->font.bold);

    // The count is 7 wide, then come 5 blanks and an amount 15 wide: 27 characters, so after the
    // 65-column label the amount ends in column 92.
    const std::string zero = "      0     " + std::string("          $0.00");
    EXPECT_EQ(Line(page, 7), Pad("Tax Duplicate As Originally Billed") + zero);
    // A zero count of non-taxable bills is shown as (0) and has no amount after it. One such bill
    // is shown as -1, as the whole-duplicate test expects.
    EXPECT_EQ(Line(page, 8), Pad("Tax Duplicate As Originally Billed - Non Taxable") + "      (0)");
    EXPECT_EQ(Line(page, 9), Pad("New Bills Added To Tax Duplicate") + zero);
    // The adjustments line has an amount but no count. The label is padded to 77, which is 65 + 7
    // + 5, so the amount still ends in column 92.
    EXPECT_EQ(Line(page, 10), Pad("Adjustments Made To Tax Duplicate", 77) + "          $0.00");
    EXPECT_EQ(Line(page, 13), Pad("Current Net Duplicate Total") + zero);
    // A discount line without rows stops after the face; a penalty line keeps its column.
    EXPECT_EQ(Line(page, 20), Pad2("", "Discount") + zero);
    // The 25 blanks are the empty 20-column discount field and the 5-blank gap before the penalty,
    // which then ends in column 132.
    EXPECT_EQ(Line(page, 21), Pad2("", "Penalty") + zero + std::string(25, ' ') + "          $0.00");
    EXPECT_EQ(Line(page, 26), Pad("Current Net Receipts Taken") + zero + "               $0.00               $0.00");
    EXPECT_EQ(Line(page, 26).size(), 132u);
    EXPECT_EQ(Line(page, 29), Pad("Current Duplicate Balance Yet To Be Collected") + zero);
    // This label can be written as one text: its first 39 characters and a blank put Face in
    // column 41, just where Pad2 puts it.
    EXPECT_EQ(Line(page, 38), Pad("Voided Receipts Reported As Distributed Face") + zero);
    EXPECT_EQ(Line(page, 47), Pad("Receipts Yet To Be Disbursed") + zero);
    for (int rule : {2, 5, 12, 25, 41})
        EXPECT_EQ(Line(page, rule), std::string(132, '-')) << rule;
    for (int blank : {6, 14, 18, 27, 28, 30, 34, 43, 46})
        EXPECT_EQ(Line(page, blank), "") << blank;
    ExpectAllOnPage(job);
    // The 0.01 allows for floating-point error when position and width are added.
    for (const printing::Item *item : page.Texts())
        EXPECT_LE(item->x + item->width, page.width + 0.01) << item->text;
}

// The heading is traced by column: district, dash, ward and two blanks take 6, the municipality 30
// and the gap 5, so the title starts at offset 41. Its fixed words are 41 long, which puts the
// body's name in columns 83 to 92, where Bodies reads it. After 33 more blanks the page number
// ends the line at 132.
TEST_F(SummaryReportTest, HeadingLinesKeepTheirColumns)
{
    Run();
    const printing::Job &job = OnlyJob();
    const std::string heading = Line(job.pages[0], 1);
    EXPECT_EQ(heading, district + "-" + ward + "  " + Pad("SPRINGFIELD", 30) +
                           "     Tax Collector Balance Summary Report For COUNTY    " + std::string(33, ' ') +
                           "Page: 1");
    EXPECT_EQ(heading.size(), 132u);
    EXPECT_EQ(heading.find("Tax"), 41u);
    EXPECT_EQ(heading.find("Page: "), 125u);
    EXPECT_EQ(vb::Mid(Line(job.pages[1], 1), 83, 10), "LIBRARY   ");
    EXPECT_EQ(vb::Right(Line(job.pages[1], 1), 7), "Page: 2");

    const std::string heads = Line(job.pages[0], 3);
    EXPECT_EQ(vb::Left(heads, 10), vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    EXPECT_EQ(heads.size(), 132u);
    const std::string ofBills = Line(job.pages[0], 4);
    // The zero-based start of a word plus its length is its last column counted from 1. The
    // headings therefore end in 72, 92, 112 and 132, the same columns in which the count and the
    // three amounts end.
    for (auto [word, end] : std::vector<std::pair<std::string, std::size_t>>{
             {"Number", 72}, {"Taxes", 92}, {"Discounts", 112}, {"Penalties", 132}})
        EXPECT_EQ(heads.find(word) + word.size(), end) << word;
    for (auto [word, end] : std::vector<std::pair<std::string, std::size_t>>{
             {"Of Bills", 72}, {"At Face", 92}, {"Allowed", 112}, {"Collected", 132}})
        EXPECT_EQ(ofBills.find(word) + word.size(), end) << word;
}

TEST_F(SummaryReportTest, PagesFollowTheBodiesThatHaveNames)
{
    // One installation set-up and the pages it must give, in printing order: the county, the
    // second levy, the county's special taxes, the municipality, then its own special taxes.
    struct Case {
        double s1mr;
        const char *s1Name;
        std::vector<std::string> county, local;
        const char *flag;
        std::vector<std::string> bodies;
        Amounts billed = {}; // a bill carrying these faces
    };
    // The second levy needs a name, and a rate or billed money: rate 0 without bills drops
    // LIBRARY, and so does an empty name. An upper-case B gives BOROUGH, while a lower-case b
    // gives TOWNSHIP. A blank special tax name is passed over without ending the list, so HYDRANT
    // still gets its page. Of four local names the first three get one and STREETS does not.
    const Case cases[] = {
        {0.5, "LIBRARY", {"COMM COLL"}, {"FIRE"}, "T", {"COUNTY", "LIBRARY", "COMM COLL", "TOWNSHIP", "FIRE"}},
        {0, "LIBRARY", {}, {}, "B", {"COUNTY", "BOROUGH"}},
        {0.5, "", {}, {}, "b", {"COUNTY", "TOWNSHIP"}},
        {0.5, "LIBRARY", {}, {"FIRE", " ", "HYDRANT"}, "T", {"COUNTY", "LIBRARY", "TOWNSHIP", "FIRE", "HYDRANT"}},
        {0.5, "LIBRARY", {"COMM COLL"}, {"FIRE", "LIGHTS", "HYDRANT", "STREETS"}, "T",
         {"COUNTY", "LIBRARY", "COMM COLL", "TOWNSHIP", "FIRE", "LIGHTS", "HYDRANT"}},
        // A levy kept without a rate keeps its page while it has money billed.
        {0, "LIBRARY", {}, {}, "B", {"COUNTY", "LIBRARY", "BOROUGH"}, {{"C1Face", vb::Currency::fromCents(1200)}}},
    };
    for (const Case &c : cases) {
        // Jobs recorded by the previous case are dropped so that OnlyJob sees just this run.
        printing::ClearRecordedJobs();
        Execute("Update Millfile set S1MR = ?, S1TaxName = ? where District = '00' and Ward = '0'",
                {c.s1mr, c.s1Name});
        Execute("Update tbl_Twpboro set BTFlag = ?", {c.flag});
        SetSpecialTaxes(c.county, c.local);
        // The bill stays in the database for the cases that follow, so the case that carries one
        // has to be the last.
        if (!c.billed.empty())
            AddBill("   99", c.billed);
        Run();
        const printing::Job &job = OnlyJob();
        EXPECT_EQ(Bodies(job), c.bodies);
        // Page numbers run on over the pages actually printed, without a gap for a body that was
        // left out.
        for (std::size_t i = 0; i < job.pages.size(); ++i)
            EXPECT_EQ(vb::Right(Line(job.pages[i], 1), 7), "Page: " + std::to_string(i + 1));
        // Verified inside the loop so that a missing message is reported with the case that caused
        // it.
        dialogs.Verify();
    }
}

// One bill and its receipt follow the second levy through the report. The bill's count appears on
// every body's page checked here, while the amount is that body's own.
TEST_F(SummaryReportTest, OneBillPaidAtFaceOnTheLevysPage)
{
    AddBill("    1", {{"County", M("100")}, {"C1Face", M("20")}});
    AddPayment("TCReceipt", Receipt("201904010001", "F", {{"County", M("100")}, {"C1Face", M("20")}}));
    Run();
    const printing::Job &job = OnlyJob();
    // Stops the test here rather than reading past the end of the pages when the levy's page is
    // missing.
    ASSERT_GE(job.pages.size(), 2u);
    const printing::Page &levy = job.pages[1];
    // Builds the 7-wide count, the gap and the 15-wide amount. The texts must not be longer than
    // those widths, because the subtraction is unsigned and would wrap to a huge number.
    auto face = [](const char *count, const char *amount) {
        return vb::FixedLength("", 7 - std::strlen(count)) + count + "     " +
               vb::FixedLength("", 15 - std::strlen(amount)) + amount;
    };
    EXPECT_EQ(Line(levy, 7), Pad("Tax Duplicate As Originally Billed") + face("1", "$20.00"));
    EXPECT_EQ(Line(levy, 13), Pad("Current Net Duplicate Total") + face("1", "$20.00"));
    EXPECT_EQ(Line(levy, 19), Pad2("Receipts Taken", "Face") + face("1", "$20.00"));
    EXPECT_EQ(Line(levy, 26), Pad("Current Net Receipts Taken") + face("1", "$20.00") +
                                  "               $0.00               $0.00");
    // One bill of $20.00 less one receipt of $20.00 leaves a count of 0 and $0.00.
    EXPECT_EQ(Line(levy, 29), Pad("Current Duplicate Balance Yet To Be Collected") + face("0", "$0.00"));
    // Nothing has been distributed, so the whole net receipt is still to be disbursed.
    EXPECT_EQ(Line(levy, 47), Pad("Receipts Yet To Be Disbursed") + face("1", "$20.00"));
    EXPECT_EQ(Line(job.pages[0], 7), Pad("Tax Duplicate As Originally Billed") + face("1", "$100.00"));
    // The municipal page counts the same rows with its own (zero) amounts.
    const printing::Page &township = job.pages[3];
    EXPECT_EQ(Line(township, 7), Pad("Tax Duplicate As Originally Billed") + face("1", "$0.00"));
    EXPECT_EQ(Line(township, 47), Pad("Receipts Yet To Be Disbursed") + face("1", "$0.00"));
}

// Each group of lines is fed so that the net lines can be worked out by hand. Billed are 100 + 200
// + 40 = 340.00 on four bills, X 3 among them without an amount. A 4 counts as the new bill of
// 50.00. Net count: 4 - 1 non-taxable + 1 new - 1 exonerated = 3. Net amount: 340 + 50 - 10 - 40 =
// 340.00.
TEST_F(SummaryReportTest, CountyPageAccountsForTheWholeDuplicate)
{
    AddBill("    1", {{"County", M("100")}});
    AddBill("    2", {{"County", M("200")}});
    AddBill("X   3", {});
    AddBill("A   4", {{"County", M("50")}});
    AddBill("    5", {{"County", M("40")}});
    // Bill 1 lowered three times (to 70), bill 2 raised (to 220): the duplicate is 10.00 lower.
    AddAdjustment("    1", 1, "A", {{"County", M("90")}});
    // Each adjustment holds the bill's new amount, not a difference, and the last one decides: 70
    // - 100 = -30. Adding up the three differences from 100 would give -60. With bill 2 at +20 the
    // line shows -10.00.
    AddAdjustment("    1", 2, "A", {{"County", M("80")}});
    AddAdjustment("    1", 3, "A", {{"County", M("70")}});
    AddAdjustment("    2", 1, "A", {{"County", M("220")}});
    // An exoneration counts only as exonerated.
    AddAdjustment("    5", 1, "X", {{"County", M("40")}});

    // The receipts take the adjusted amounts, 70 and 220, not those first billed. Discounts are
    // stored negative and penalties positive.
    AddPayment("TCReceipt", Receipt("201904010001", "F", {{"County", M("70")}}));
    AddPayment("TCReceipt", Receipt("201904010002", "D", {{"County", M("220")}, {"DCounty", M("-4.4")}}));
    AddPayment("TCReceipt", Receipt("201904010003", "P", {{"County", M("50")}, {"PCounty", M("5")}}));
    // A void repeats the number of the receipt it cancels with the amount negated, so adding the
    // two gives zero.
    AddPayment("TCVoidReceipt", Receipt("201904010001", "F", {{"County", M("-70")}}));
    // Receipts 1 and 2 are distributed and the first is voided again. Receipt 3 is never
    // distributed and is what remains to be disbursed.
    AddPayment("TCDistribution", Receipt("201904010001", "F", {{"County", M("70")}}, "201901"));
    AddPayment("TCDistribution",
               Receipt("201904010002", "D", {{"County", M("220")}, {"DCounty", M("-4.4")}}, "201901"));
    AddPayment("TCVoidDistribution", Receipt("201904010001", "F", {{"County", M("-70")}}, "201902"));
    Run();

    const printing::Page &page = OnlyJob().pages[0];
    struct Expected {
        int line;
        std::string text;
    };
    // The count, then each amount after its five-blank gap; "|" leaves the
    // discount column empty.
    auto fields = [](const char *count, std::initializer_list<const char *> amounts) {
        // For the count 1 and the amounts $50.00, |, $5.00 this gives 7 + 20 + 20 + 20 = 67
        // characters, so after a 65-column label the penalty ends in column 132.
        std::string out = std::string(7 - std::strlen(count), ' ') + count;
        for (const char *a : amounts)
            out += std::string(a) == "|" ? std::string(20, ' ')
                                         : std::string(5, ' ') + std::string(15 - std::strlen(a), ' ') + a;
        return out;
    };
    // Net receipts: 3 - 1 = 2 and 70 + 220 + 50 - 70 = 270.00. The balance to collect is 3 - 2 = 1
    // bill and 340 - 270 = 70.00. Net disbursed is 2 - 1 = 1 and 70 + 220 - 70 = 220.00, which
    // leaves 2 - 1 = 1 receipt and 270 - 220 = 50.00 to disburse.
    const Expected lines[] = {
        {7, Pad("Tax Duplicate As Originally Billed") + fields("4", {"$340.00"})},
        {8, Pad("Tax Duplicate As Originally Billed - Non Taxable") + "     -1"},
        {9, Pad("New Bills Added To Tax Duplicate") + fields("1", {"$50.00"})},
        {10, Pad("Adjustments Made To Tax Duplicate", 77) + "        -$10.00"},
        {11, Pad("Bills Exonerated From Tax Duplicate") + fields("1", {"$40.00"})},
        {13, Pad("Current Net Duplicate Total") + fields("3", {"$340.00"})},
        {19, Pad2("Receipts Taken", "Face") + fields("1", {"$70.00"})},
        {20, Pad2("", "Discount") + fields("1", {"$220.00", "-$4.40"})},
        {21, Pad2("", "Penalty") + fields("1", {"$50.00", "|", "$5.00"})},
        {22, Pad2("Voided Receipts", "Face") + fields("1", {"-$70.00"})},
        {23, Pad2("", "Discount") + fields("0", {"$0.00"})},
        {26, Pad("Current Net Receipts Taken") + fields("2", {"$270.00", "-$4.40", "$5.00"})},
        {29, Pad("Current Duplicate Balance Yet To Be Collected") + fields("1", {"$70.00"})},
        {35, Pad2("Receipts Reported As Distributed", "Face") + fields("1", {"$70.00"})},
        {36, Pad2("", "Discount") + fields("1", {"$220.00", "-$4.40"})},
        {38, Pad2("Voided Receipts Reported As Distributed", "Face") + fields("1", {"-$70.00"})},
        {42, Pad("Current Net Receipts Disbursed") + fields("1", {"$220.00", "-$4.40", "$0.00"})},
        {47, Pad("Receipts Yet To Be Disbursed") + fields("1", {"$50.00"})},
    };
    for (const Expected &e : lines)
        EXPECT_EQ(Line(page, e.line), e.text) << "line " << e.line;
}

// An adjustment is measured against its bill's original amount, so without the bill the run stops.
// No partial job may be left behind, and the form closes, unlike when the printer is missing.
TEST_F(SummaryReportTest, AnAdjustedBillNotOnFileStopsTheReport)
{
    AddAdjustment("   77", 1, "A", {{"County", M("90")}});
    frmPrintSummaryReport &f = Form();
    dialogs.ExpectMessage({"The report stopped before it was finished and nothing was printed.\r\n"
                           "Bill 77 has adjustments but is not in TCMaster.",
                           kTitle, vbOKOnly | vbCritical});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(f.IsLoaded());
}

// An amount column holds any whole number of ten-thousandths: two rows of a
// table the report sums, each within what an amount holds and together past
// it, stop the run before a page is printed, naming the column and the second
// row, not the engine's or the runtime's word for the overflow. Every table of
// the schema holding the county's amounts is tried.
TEST_F(SummaryReportTest, SumsPastWhatAnAmountHoldsStopTheRunNamingTheRow)
{
    // This is 2 to the 62nd in raw units. One fits a signed 64-bit number, but two make 2 to the
    // 63rd, one more than it can hold.
    const vb::Currency half = vb::Currency::fromRaw(INT64_MAX / 2 + 1);
    // Two rows of the table, the second named as the message names it.
    struct Rows {
        const char *table;
        std::function<void(const std::string &)> add;
        const char *second;
    };
    // The returned function outlives this call, so it copies the table name and the amount. A
    // reference to the parameter would dangle.
    const auto payments = [&](const char *table) {
        return [this, table, half](const std::string &recNum) {
            AddPayment(table, Receipt(recNum, "F", {{"County", half}}, "201901"));
        };
    };
    const Rows kRows[] = {
        {"TCMaster", [&](const std::string &n) { AddBill(n, {{"County", half}}); }, "bill 2"},
        {"TCAdjust",
         [&](const std::string &n) {
             // The bill must exist, or the run would stop for the missing bill instead. It is
             // billed nothing, so its adjustment counts with the full amount.
             AddBill(n, {});
             AddAdjustment(n, 1, "A", {{"County", half}});
         },
         "bill 2"},
        {"TCReceipt", payments("TCReceipt"), "receipt # 201904010002"},
        {"TCVoidReceipt", payments("TCVoidReceipt"), "the void of receipt # 201904010002"},
        {"TCDistribution", payments("TCDistribution"), "receipt # 201904010002"},
        {"TCVoidDistribution", payments("TCVoidDistribution"), "the void of receipt # 201904010002"},
    };
    int tried = 0;
    // The tables come from the schema and not from the list above, so a new table with a county
    // amount fails the test until a row is written for it.
    for (const setup::TableDef &table : setup::tables()) {
        const std::vector<setup::ColumnDef> columns = setup::columnsFor(table, setup::Edition::County);
        if (std::none_of(columns.begin(), columns.end(), [](const setup::ColumnDef &c) {
                return c.name == "County" && c.kind == setup::Kind::Currency;
            }))
            continue;
        SCOPED_TRACE(table.name);
        const Rows *rows = nullptr;
        for (const Rows &r : kRows)
            if (table.name == r.table)
                rows = &r;
        ASSERT_NE(rows, nullptr) << "a table of the county's amounts the report does not sum";
        ++tried;
        // All six tables are emptied, since rows left from the previous pass would overflow first
        // and the message would name the wrong table.
        for (const char *t : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt", "TCDistribution",
                              "TCVoidDistribution"})
            Execute(std::string("Delete from ") + t);
        // Bills are keyed by a number padded to five characters, the other tables by a
        // twelve-digit receipt number.
        const bool bills = table.name == "TCMaster" || table.name == "TCAdjust";
        rows->add(bills ? "    1" : "201904010001");
        rows->add(bills ? "    2" : "201904010002");
        printing::ClearRecordedJobs();

        frmPrintSummaryReport &f = Form();
        // Collects whatever message appears during the click, so that its text can be examined
        // afterwards. The expected text ends at "holds", before the amount.
        AnyMessages messages;
        driver.Click(f.cmdPrint);
        ExpectReportStoppedNaming(messages.messages, table.name + ".County of " + rows->second + " holds ");
    }
    // Catches the opposite gap too: a row in the list whose table the schema no longer has.
    EXPECT_EQ(tried, int(std::size(kRows)));
}

// A missing printer is something the user can put right, so the form stays open and Esc still
// closes it. The caption has the word Tax, which the title of the closing message lacks.
TEST_F(SummaryReportTest, NoReportPrinterKeepsTheFormOpen)
{
    Execute("Delete from tbl_Printers where PrinterType = 'Report'");
    frmPrintSummaryReport &f = Form();
    EXPECT_EQ(f.Caption(), "Print Tax Summary Report");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
    driver.Esc();
    EXPECT_FALSE(f.IsLoaded());
}

// A fixture of its own, because the report goes to a PDF here. It does not inherit Run, so the
// test spells out those steps.
class SummaryPdfTest : public PdfReportTest {};

TEST_F(SummaryPdfTest, ReportOpensAsAPdfOfOnePagePerBody)
{
    AddBill("    1", {{"County", M("100")}, {"Twp", M("20")}});
    frmPrintSummaryReport &f = forms::Instance<frmPrintSummaryReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdPrint);
    // The shell prints nothing when the tool is not found. The check comes after the click, so the
    // printing itself is exercised even where the pages cannot be counted.
    if (Shell("command -v pdfinfo").empty())
        GTEST_SKIP() << "pdfinfo is not installed";
    // The fixture's own set-up has five bodies; the tests above find the levy on the second page
    // and the municipality on the fourth.
    EXPECT_EQ(PdfPages(), 5);
}

} // namespace
