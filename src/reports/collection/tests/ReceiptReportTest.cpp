// The receipt report of every edition on the recording printer: sections,
// entries, the void rules, the totals, the range checks and the page breaks.
// The cases the editions share run over the county and the school edition; the
// titles and the figures of their own columns stand apart for each.
#include "ReportsDatabase.h"

#include "PrintedPages.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include "reports/collection/frmPrintReceiptReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "ledger/TaxingBodies.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <chrono>

#include <cmath>
#include <cstdio>

using core::gcnWritable;
using core::gstrReceiptOrder;

using namespace fixtures;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Receipt Report";

// What an edition's receipt report names and where its own columns stand.
struct EditionCase {
    Edition edition;
    const char *name;
    const char *kind; // the titles' tail: "Tax Collector Receipt Report - <kind>"
    std::size_t secondFigure; // the totals line's figure of Paid's second amount, from 1
    std::size_t figures;      // the totals line's figures after the count
    const char *municipality; // as the header holds it, in 30 characters
    const char *faceHead;     // the first amount head, its right edge this far from the page's
    double faceBack;
    std::vector<std::string> heads, secondHeads; // the heads' two lines, left to right
};

const EditionCase kEditions[] = {
    {Edition::County, "County", "County/Township", 4, 13, "SPRINGFIELD                   ", "County",
     11300,
     {"Bill #", "Control #", "Map", "County", "LIBRARY", "Township", "FIRE", "Spec. #2", "Spec. #3",
      "Discounts", "Penalties", "Total", "Ov/", "Refund", "Total"},
     {"Name", "Rec#/Chk#", "Number", "Face", "Face", "Face", "Face", "Face", "Face", "Face", "Applied", "Applied", "Due",
      "Un", "Amount", "Received"}},
    {Edition::School, "School", "School", 2, 8, "CENTRAL SD                    ", "School", 9800,
     {"Bill #", "Control #", "Map", "School", "Debt", "Discounts", "Penalties", "Total", "Ov/", "Refund", "Total"},
     {"Name", "Rec#/Chk#", "Number", "Face", "Face", "Applied", "Applied", "Due", "Un", "Amount", "Received"}},
};

void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

// The runs of the report and what is read back from its pages, on a database of
// the edition.
class ReceiptReportRuns : public ReportsTest {
protected:
    explicit ReceiptReportRuns(Edition edition) : ReportsTest(edition) {}

    // A receipt paying `face` to the edition's first body and `second` to the
    // township (county) or the debt levy (school).
    Receipt Paid(std::string recNum, std::string billNo, const char *face, const char *second = "0")
    {
        const bool school = IsSchoolEdition(edition());
        Receipt r;
        r.recNum = std::move(recNum);
        r.billNo = std::move(billNo);
        r.amounts = {{school ? ledger::kSchoolLevyColumns[0].face : ledger::kCountyBodies[0].face, M(face)},
                     {school ? ledger::kSchoolLevyColumns[1].face
                             : ledger::kCountyBodies[ledger::kFirstTownshipBody].face,
                      M(second)}};
        return r;
    }

    // The edition's form, not shown.
    frmPrintReceiptReport &Instance()
    {
        if (IsSchoolEdition(edition()))
            return forms::Instance<school::frmPrintReceiptReport>();
        return forms::Instance<frmPrintReceiptReport>();
    }
    frmPrintReceiptReport &Form(const char *order = "RECN")
    {
        gstrReceiptOrder = order;
        frmPrintReceiptReport &f = Instance();
        f.Show();
        return f;
    }
    void RunByDate(const std::string &start, const std::string &end, const char *order = "RECN")
    {
        frmPrintReceiptReport &f = Form(order);
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    void RunByNumber(const std::string &start, const std::string &end)
    {
        frmPrintReceiptReport &f = Form();
        driver.Click(f.optRecNum);
        driver.Type(f.txtStartRecNum, start);
        driver.Type(f.txtEndRecNum, end);
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    // The totals line of a page: the count and the figures, on the count's foot.
    static std::vector<std::string> TotalsLine(const printing::Page &page, int which = 0)
    {
        std::vector<const printing::Item *> counts;
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Number Of Transactions:  ", 0) == 0)
                counts.push_back(item);
        if (int(counts.size()) <= which)
            return {};
        std::vector<std::string> out;
        for (const printing::Item *item : fixtures::OnTheFootOf(page, *counts[which]))
            out.push_back(item->text);
        return out;
    }
    // Entries' first lines, by their bill-number text ending at x 600, or
    // starting at the page's edge when wider than that.
    static std::vector<std::string> BillColumn(const printing::Job &job)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if ((std::abs(item->x + item->width - 600) < 0.5 || (item->x == 0 && item->width > 600)) &&
                    item->font.size == 8 && !item->font.bold && item->text.find(' ') == std::string::npos)
                    out.push_back(item->text);
        return out;
    }
};

class ReceiptReport : public ReceiptReportRuns, public ::testing::WithParamInterface<EditionCase> {
protected:
    ReceiptReport() : ReceiptReportRuns(GetParam().edition) {}

    std::string Title() const { return std::string("Tax Collector Receipt Report - ") + GetParam().kind; }
    std::string VoidTitle() const { return std::string("Tax Collector Voided Receipt Report - ") + GetParam().kind; }
};

INSTANTIATE_TEST_SUITE_P(Editions, ReceiptReport, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &info) { return info.param.name; });

class ReceiptReportTest : public ReceiptReportRuns {
protected:
    ReceiptReportTest() : ReceiptReportRuns(Edition::County) {}
};

class SchoolReceiptReportTest : public ReceiptReportRuns {
protected:
    SchoolReceiptReportTest() : ReceiptReportRuns(Edition::School) {}
};

TEST_P(ReceiptReport, EmptyPeriodPrintsThreePagesWithNoticesAndZeroTotals)
{
    RunByDate("01/02/2019", "01/05/2019");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText(Title()), nullptr);
    EXPECT_NE(job.pages[0].FindText("***  NO RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[1].FindText(VoidTitle()), nullptr);
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[2].FindText(Title()), nullptr);
    std::vector<std::string> zeros(GetParam().figures + 1, ".00");
    zeros[0] = "Number Of Transactions:  0";
    EXPECT_EQ(TotalsLine(job.pages[2]), zeros);
    // Neither empty section prints section totals.
    EXPECT_TRUE(TotalsLine(job.pages[0]).empty());
    EXPECT_TRUE(TotalsLine(job.pages[1]).empty());
    EXPECT_FALSE(Instance().IsLoaded());
}

TEST_P(ReceiptReport, HeaderCarriesDatePageOrderTitleRangeAndHeads)
{
    RunByDate("1/2/2019", "1/5/2019", "BILL");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *date = page.FindText("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x, 0);
    EXPECT_EQ(date->font.size, 9);
    EXPECT_FALSE(date->font.bold);
    const printing::Item *municipality = page.FindText(GetParam().municipality);
    ASSERT_NE(municipality, nullptr);
    EXPECT_GT(municipality->y, date->y);

    const printing::Item *pageNo = page.FindText("Page:    1");
    ASSERT_NE(pageNo, nullptr);
    EXPECT_NEAR(pageNo->x + pageNo->width, W, 0.01);
    EXPECT_EQ(pageNo->y, date->y);
    // The caption is held in 20 characters: its blanks stand before the right edge.
    const printing::Item *order = page.FindText("Bill Number Order   ");
    ASSERT_NE(order, nullptr);
    EXPECT_NEAR(order->x + order->width, W, 0.01);
    EXPECT_EQ(order->y, municipality->y);

    const printing::Item *title = page.FindText(Title());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, date->y);
    EXPECT_EQ(title->font.size, 12);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    // The boxes were rewritten before the run used them.
    EXPECT_NE(page.FindText("Transactions From 01/02/2019 To 01/05/2019"), nullptr);

    const printing::Item *face = page.FindText(GetParam().faceHead);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->x + face->width, W - GetParam().faceBack, 0.01);
    EXPECT_EQ(LineAt(page, face->y), GetParam().heads);
    const printing::Item *received = page.FindText("Received");
    ASSERT_NE(received, nullptr);
    EXPECT_NEAR(received->x + received->width, W, 0.01);
    EXPECT_EQ(LineAt(page, received->y), GetParam().secondHeads);
}

// A head wider than its column prints a point smaller, whole, on the line's
// foot, rather than touch its neighbour.
TEST_F(ReceiptReportTest, AHeadWiderThanItsColumnPrintsSmallerOnTheLinesFoot)
{
    RunByDate("1/2/2019", "1/5/2019", "BILL");
    const printing::Page &page = OnlyJob().pages[0];
    const printing::Item *county = page.FindText("County");
    ASSERT_NE(county, nullptr);
    const printing::Item *head = page.FindText("COMM COLL");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->font.size, county->font.size);
    EXPECT_NEAR(head->y + head->height, county->y + county->height, 1);
    const printing::Item *map = page.FindText("Map");
    EXPECT_NEAR(map->x + map->width / 2, 2450, 0.01);
}

TEST_P(ReceiptReport, EntryPrintsThreeLinesWithTheColumnFigures)
{
    // A figure's right edge this far from the page's; the nth of its text.
    struct Figure {
        const char *text;
        double back;
        std::size_t nth = 0;
    };
    struct Entry {
        Receipt receipt;
        const char *bill;
        std::vector<std::string> line;
        std::vector<Figure> figures;
        const char *name, *line3;
    };
    Entry county;
    county.receipt.recNum = "201901020001";
    county.receipt.billNo = "  123";
    county.receipt.adjNo = 2;
    county.receipt.name = "ABERNATHY-WILLOUGHBY MARGARETE"; // the full 30 characters
    county.receipt.checkNum = "CASH";
    county.receipt.amounts = {{"County", M("100")},    {"DCounty", M("-2")},      {"C1Face", M("10")},
                              {"C2Face", M("5")},      {"Twp", M("50")},          {"PTwp", M("5")},
                              {"S1Face", M("7.5")},    {"S2Face", M("1")},        {"S3Face", M("1234.5")},
                              {"Overage", M("-0.25")}, {"Refund", M("3")}};
    county.bill = "123-02";
    county.line = {"123-02", "100001", "01-002-003", "100.00", "10.00", "5.00",  "50.00", "7.50",
                   "1.00",   "1,234.50", "-2.00",    "5.00",   "1,411.00", "-.25", "3.00", "1,413.75"};
    // Every figure stands at its column's right edge, in the line's size: none
    // is too wide for its column, which stands where the grid puts it.
    county.figures = {{"100.00", 11300}, {"10.00", 10300},   {"5.00", 9300},     {"50.00", 8300},
                      {"7.50", 7300},    {"1.00", 6300},     {"1,234.50", 5300}, {"-2.00", 4300},
                      {"5.00", 3300, 1}, {"1,411.00", 2300}, {"-.25", 1800},     {"3.00", 1000},
                      {"1,413.75", 0}};
    county.name = "ABERNATHY-WILLOUGHBY MARGARETE";
    county.line3 = "201901020001 / CASH";
    Entry school;
    school.receipt.recNum = "201901020007";
    school.receipt.billNo = "  745";
    school.receipt.checkNum = "";
    school.receipt.name = "OVERLONG TAXPAYER NAME OF THIRT";
    school.receipt.amounts = {{"School", M("1234.50")}, {"SDiscount", M("-20")}, {"School1", M("100")},
                              {"S1Discount", M("-2")},  {"Overage", M("-0.50")}, {"Refund", M("0")}};
    school.bill = "745";
    // Faces, discounts, penalties, total due, Ov/Un, refund, total received.
    school.line = {"745", "100001", "01-002-003", "1,234.50", "100.00", "-22.00", ".00", "1,312.50", "-.50", ".00",
                   "1,312.00"};
    school.figures = {{"1,312.00", 0}};
    school.name = "OVERLONG TAXPAYER NAME OF THIRT";
    school.line3 = "201901020007 / ";
    const Entry &e = IsSchoolEdition(edition()) ? school : county;

    AddReceipt(e.receipt);
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *bill = page.FindText(e.bill);
    ASSERT_NE(bill, nullptr);
    EXPECT_NEAR(bill->x + bill->width, 600, 0.01);
    EXPECT_FALSE(bill->font.bold);
    EXPECT_EQ(bill->font.size, 8);
    EXPECT_EQ(LineAt(page, bill->y), e.line);
    for (const Figure &f : e.figures) {
        const std::vector<const printing::Item *> found = All(page, f.text);
        ASSERT_GT(found.size(), f.nth) << f.text;
        EXPECT_NEAR(found[f.nth]->x + found[f.nth]->width, W - f.back, 0.01) << f.text;
        EXPECT_EQ(found[f.nth]->font.size, 8) << f.text;
    }
    const printing::Item *name = page.FindText(e.name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 0);
    EXPECT_NEAR(name->y - bill->y, name->height, 0.01);
    const printing::Item *line3 = page.FindText(e.line3);
    ASSERT_NE(line3, nullptr);
    EXPECT_EQ(line3->x, 0);
    EXPECT_NEAR(line3->y - name->y, name->height, 0.01);
}

TEST_P(ReceiptReport, BillNumberTextByVersion)
{
    struct Case {
        const char *billNo;
        int adjNo;
        const char *printed;
    } cases[] = {{"  123", 0, "123"},         {"  124", 2, "124-02"}, {"A0007", 1, "A0007-01"},
                 {"  125", 123, "125-123"},   {"  745", 0, "745"},    {"  745", 3, "745-03"},
                 {"A0012", 1, "A0012-01"},    {"  746", 123, "746-123"}};
    std::vector<std::string> printed;
    int n = 1;
    for (const Case &c : cases) {
        Receipt r = Paid("2019010200" + std::string(n < 10 ? "0" : "") + std::to_string(n), c.billNo, "10");
        r.adjNo = c.adjNo;
        AddReceipt(r);
        printed.push_back(c.printed);
        ++n;
    }
    RunByDate("01/02/2019", "01/02/2019");
    EXPECT_EQ(BillColumn(OnlyJob()), printed);
    // A text wider than its column starts at the page's edge, not left of it.
    for (const char *wide : {"A0007-01", "A0012-01"}) {
        const printing::Item *item = OnlyJob().pages[0].FindText(wide);
        ASSERT_NE(item, nullptr) << wide;
        EXPECT_EQ(item->x, 0) << wide;
    }
}

TEST_P(ReceiptReport, VoidWithinThePeriodLeavesTheReceiptOutOfTheTotals)
{
    const std::size_t second = GetParam().secondFigure, last = GetParam().figures;
    Receipt voidedInside = Paid("201901020001", "  101", "100");
    Receipt voidedAfter = Paid("201901030001", "  102", "200");
    Receipt kept = Paid("201901040001", "  103", "300", "50");
    Receipt before = Paid("201812310001", "  104", "400");
    for (const Receipt *r : {&voidedInside, &voidedAfter, &kept, &before})
        AddReceipt(*r);
    AddVoid(voidedInside, D(2019, 1, 4));
    AddVoid(voidedAfter, D(2019, 1, 9));
    AddVoid(before, D(2019, 1, 3));
    RunByDate("01/02/2019", "01/05/2019");

    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    // The receipts section: each receipt, the void of the first right under it.
    const printing::Page &receipts = job.pages[0];
    const printing::Item *first = receipts.FindText("101");
    ASSERT_NE(first, nullptr);
    std::vector<const printing::Item *> firstAgain = All(receipts, "101");
    ASSERT_EQ(firstAgain.size(), 2u);
    EXPECT_NEAR(firstAgain[1]->y - firstAgain[0]->y, 3 * first->height, 0.01);
    EXPECT_EQ(LineAt(receipts, firstAgain[1]->y)[3], "-100.00");
    EXPECT_EQ(All(receipts, "102").size(), 1u);
    std::vector<std::string> section = TotalsLine(receipts);
    ASSERT_EQ(section.size(), last + 1);
    EXPECT_EQ(section[0], "Number Of Transactions:  2");
    EXPECT_EQ(section[1], "500.00");
    EXPECT_EQ(section[second], "50.00");
    EXPECT_EQ(section[last], "550.00");

    // The voided section: the earlier receipt's void, negative, and counted.
    const printing::Page &voids = job.pages[1];
    EXPECT_THAT(BillColumn(job), ElementsAre("101", "101", "102", "103", "104"));
    std::vector<std::string> voided = TotalsLine(voids);
    ASSERT_EQ(voided.size(), last + 1);
    EXPECT_EQ(voided[0], "Number Of Transactions:  1");
    EXPECT_EQ(voided[1], "-400.00");
    EXPECT_EQ(voided[last], "-400.00");

    std::vector<std::string> report = TotalsLine(job.pages[2]);
    ASSERT_EQ(report.size(), last + 1);
    EXPECT_EQ(report[0], "Number Of Transactions:  3");
    EXPECT_EQ(report[1], "100.00");
    EXPECT_EQ(report[last], "150.00");
}

// A void whose date is Null goes with its receipt: listed under it and taken out
// of the receipts' totals, and no void of a later range.
TEST_P(ReceiptReport, AnUndatedVoidGoesWithItsReceipt)
{
    const std::size_t last = GetParam().figures;
    Receipt undated = Paid("201901020001", "  101", "100");
    Receipt kept = Paid("201901030001", "  103", "300");
    Receipt before = Paid("201812310001", "  104", "400");
    for (const Receipt *r : {&undated, &kept, &before})
        AddReceipt(*r);
    AddVoid(undated, D(2019, 1, 4));
    AddVoid(before, D(2019, 1, 3));
    Execute("Update TCVoidReceipt set VDate = Null");
    RunByDate("01/02/2019", "01/05/2019");

    const printing::Job &job = OnlyJob();
    const printing::Page &receipts = job.pages[0];
    EXPECT_EQ(All(receipts, "101").size(), 2u);
    std::vector<std::string> section = TotalsLine(receipts);
    ASSERT_EQ(section.size(), last + 1);
    EXPECT_EQ(section[0], "Number Of Transactions:  1");
    EXPECT_EQ(section[last], "300.00");
    EXPECT_THAT(BillColumn(job), ::testing::Not(::testing::Contains("104")));
}

TEST_P(ReceiptReport, VoidsAreListedOnceAndCountedByTheirSection)
{
    const std::size_t second = GetParam().secondFigure, last = GetParam().figures;
    // In the range: one plain receipt, one voided in the window, one voided long
    // after it (counted here; its void is taken off in the range of its day).
    Receipt kept = Paid("201901100001", "  101", "100");
    Receipt voidedInside = Paid("201901100002", "  102", "200");
    Receipt voidedLater = Paid("201901100003", "  103", "300");
    // Outside the range, voided within the window: the voided section for a
    // receipt before it; a void dated before its own later receipt lies at that
    // receipt, in the receipt's range, and is not taken off here.
    Receipt before = Paid("201812200001", "  104", "40", "4");
    Receipt after = Paid("201902010001", "  105", "50");
    // Outside the range and voided outside the window: nowhere.
    Receipt elsewhere = Paid("201812200002", "  106", "60");
    for (const Receipt *r : {&kept, &voidedInside, &voidedLater, &before, &after, &elsewhere})
        AddReceipt(*r);
    AddVoid(voidedInside, D(2019, 1, 10));
    AddVoid(voidedLater, D(2019, 3, 1));
    AddVoid(before, D(2019, 1, 5));
    AddVoid(after, D(2019, 1, 31));
    AddVoid(elsewhere, D(2018, 12, 21));

    RunByDate("01/01/2019", "01/31/2019");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    // A receipt of the range voided within the period is followed by its void.
    EXPECT_THAT(BillColumn(job), ElementsAre("101", "102", "102", "103", "104"));
    EXPECT_NE(job.pages[0].FindText("-200.00"), nullptr);
    EXPECT_EQ(job.pages[0].FindText("-300.00"), nullptr);

    std::vector<std::string> receipts = TotalsLine(job.pages[0]);
    ASSERT_EQ(receipts.size(), last + 1);
    EXPECT_EQ(receipts[0], "Number Of Transactions:  2");
    EXPECT_EQ(receipts[1], "400.00");
    std::vector<std::string> voids = TotalsLine(job.pages[1]);
    ASSERT_EQ(voids.size(), last + 1);
    EXPECT_EQ(voids[0], "Number Of Transactions:  1");
    EXPECT_EQ(voids[1], "-40.00");
    EXPECT_EQ(voids[second], "-4.00");
    EXPECT_EQ(voids[last], "-44.00");
    std::vector<std::string> report = TotalsLine(job.pages[2]);
    ASSERT_EQ(report.size(), last + 1);
    EXPECT_EQ(report[0], "Number Of Transactions:  3");
    EXPECT_EQ(report[1], "360.00");
    EXPECT_EQ(report[second], "-4.00");
    EXPECT_EQ(report[last], "356.00");
}

TEST_P(ReceiptReport, BothSectionsFollowTheChosenOrder)
{
    Receipt r1 = Paid("201901020001", "  300", "1");
    Receipt r2 = Paid("201901020002", "  100", "1");
    Receipt r3 = Paid("201901020003", "  200", "1");
    Receipt r4 = Paid("201901020004", "  100", "1");
    r4.adjNo = 1;
    Receipt old1 = Paid("201812010001", "  900", "1");
    Receipt old2 = Paid("201812010002", "  800", "1");
    for (const Receipt *r : {&r1, &r2, &r3, &r4, &old1, &old2})
        AddReceipt(*r);
    AddVoid(old1, D(2019, 1, 2));
    AddVoid(old2, D(2019, 1, 2));

    RunByDate("01/02/2019", "01/02/2019", "BILL");
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("100", "100-01", "200", "300", "800", "900"));
    printing::ClearRecordedJobs();
    dialogs.Verify();
    RunByDate("01/02/2019", "01/02/2019", "RECN");
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("300", "100", "200", "100-01", "900", "800"));
}

// The caption is the order of the run, not of the menu item that loaded the form.
TEST_P(ReceiptReport, OrderCaptionFollowsTheRunsOrder)
{
    struct Case {
        const char *loaded, *run, *caption, *other;
        std::vector<std::string> bills;
    } cases[] = {
        {"BILL", "RECN", "Receipt Number Order", "Bill Number Order   ", {"300", "100"}},
        {"RECN", "BILL", "Bill Number Order   ", "Receipt Number Order", {"100", "300"}},
    };
    AddReceipt(Paid("201901020001", "  300", "1"));
    AddReceipt(Paid("201901020002", "  100", "1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.run);
        printing::ClearRecordedJobs();
        frmPrintReceiptReport &f = Form(c.loaded);
        gstrReceiptOrder = c.run;
        f.Show();
        driver.Type(f.txtStartDate, "01/02/2019");
        driver.Type(f.txtEndDate, "01/02/2019");
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
        dialogs.Verify();
        const printing::Job &job = OnlyJob();
        EXPECT_NE(job.pages[0].FindText(c.caption), nullptr);
        EXPECT_EQ(job.pages[0].FindText(c.other), nullptr);
        EXPECT_EQ(BillColumn(job), c.bills);
    }
}

TEST_P(ReceiptReport, ByReceiptNumbers)
{
    // In range: the first of Jan 2 to the twentieth of Jan 5.
    Receipt inFirst = Paid("201901020001", "  101", "1");
    Receipt inLast = Paid("201901050020", "  102", "2");
    Receipt after = Paid("201901050021", "  103", "4");
    Receipt earlier = Paid("201901010007", "  104", "8");
    for (const Receipt *r : {&inFirst, &inLast, &after, &earlier})
        AddReceipt(*r);
    AddVoid(after, D(2019, 1, 5));
    AddVoid(earlier, D(2019, 1, 2));
    // The last receipt of the range, voided in the period: under its receipt,
    // and not a second time among the voids of receipts outside the range.
    AddVoid(inLast, D(2019, 1, 4));

    RunByNumber("201901020001", "201901050020");
    const printing::Job &job = OnlyJob();
    EXPECT_NE(job.pages[0].FindText("Transactions From 201901020001 To 201901050020"), nullptr);
    // The receipt after the range, voided the day it was taken, is left out by
    // its own range, which holds that day: no void of this one.
    EXPECT_THAT(BillColumn(job), ElementsAre("101", "102", "102", "104"));
    std::vector<std::string> report = TotalsLine(job.pages.back());
    ASSERT_EQ(report.size(), GetParam().figures + 1);
    EXPECT_EQ(report[0], "Number Of Transactions:  2");
    EXPECT_EQ(report[1], "-7.00");
}

TEST_P(ReceiptReport, ByReceiptNumbersFromTheDaysSecondReceipt)
{
    // The day's receipts 0001..0004; the range is 0002 to 0003.
    Receipt r1 = Paid("201901020001", "  101", "1");
    Receipt r2 = Paid("201901020002", "  102", "2");
    Receipt r3 = Paid("201901020003", "  103", "3");
    Receipt r4 = Paid("201901030004", "  104", "4");
    Receipt older = Paid("201901010001", "  105", "5");
    for (const Receipt *r : {&r1, &r2, &r3, &r4, &older})
        AddReceipt(*r);
    // Voids within the window (1/2 to 1/2): one before the start number on the
    // same day, the end receipt itself, one of a later day dated before that
    // receipt, and one of an earlier day.
    AddVoid(r1, D(2019, 1, 2));
    AddVoid(r3, D(2019, 1, 2));
    AddVoid(r4, D(2019, 1, 2));
    AddVoid(older, D(2019, 1, 2));
    RunByNumber("201901020002", "201901020003");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("Transactions From 201901020002 To 201901020003"), nullptr);
    // The end receipt stands in the receipts section with its void and is not
    // listed again. The range starts after the day's first receipt: the voids
    // made that day of the day's receipts before it and of earlier days' are
    // the range's before it, which holds that day; the void dated before its
    // later receipt lies at that receipt, after the range.
    EXPECT_THAT(BillColumn(job), ElementsAre("102", "103", "103"));
    EXPECT_EQ(TotalsLine(job.pages[0])[0], "Number Of Transactions:  1");
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    ASSERT_EQ(TotalsLine(job.pages[2]).size(), GetParam().figures + 1);
    EXPECT_EQ(TotalsLine(job.pages[2])[1], "2.00");
}

// The window of the voided section keeps four-digit years: from 2030 on, the
// voids of receipts outside the range are still found.
TEST_P(ReceiptReport, ByReceiptNumbersFindsVoidsAfter2029)
{
    Receipt inRange = Paid("203001020001", "  101", "1");
    Receipt earlier = Paid("203001010007", "  104", "8");
    AddReceipt(inRange);
    AddReceipt(earlier);
    AddVoid(earlier, D(2030, 1, 2));
    RunByNumber("203001020001", "203001050020");
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("101", "104"));
}

TEST_P(ReceiptReport, ByReceiptNumbersFillsTheDateBoxesWithoutMovingTheFocus)
{
    frmPrintReceiptReport &f = Form();
    driver.Click(f.optRecNum);
    EXPECT_EQ(driver.FocusedName(), "txtStartRecNum");
    driver.Type(f.txtStartRecNum, "201901020001");
    EXPECT_EQ(driver.FocusedName(), "txtEndRecNum");
    driver.Type(f.txtEndRecNum, "201901050020");
    EXPECT_EQ(driver.FocusedName(), "cmdOK");
    // The run rewrites the disabled date boxes; the dialog shows them as they stand.
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    std::string start, end;
    f.txtEndDate.Change = [&] {
        start = f.txtStartDate.Text();
        end = f.txtEndDate.Text();
    };
    driver.Click(f.cmdOK);
    EXPECT_EQ(start, "01/02/2019");
    EXPECT_EQ(end, "01/05/2019");
}

TEST_P(ReceiptReport, InvalidReceiptNumbersAreRefusedBeforePrinting)
{
    struct Case {
        const char *start, *end, *message, *title, *focus;
    } cases[] = {
        {"20190102001", "201901050020", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"2019010200A1", "201901050020", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201901020001", "20190105002", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"},
        // A number whose date part is no date gives no period to test the voids in.
        {"201913020001", "201901050020", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"20190102001", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"2019010200A1", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201902300001", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201901020001", "1.0102000E+1", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"},
        // Numbers to the runtime, no receipt numbers: refused as the receipt totals refuse them.
        {"20190102E001", "201901050020", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201901020001", "2019.1050020", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start + std::string(" ") + c.end);
        frmPrintReceiptReport &f = Form();
        driver.Click(f.optRecNum);
        f.txtStartRecNum.SetText(c.start);
        f.txtEndRecNum.SetText(c.end);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Click(f.cmdOK);
        EXPECT_EQ(driver.FocusedName(), c.focus);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_FALSE(f.txtRecnum.Visible());
        dialogs.Verify();
        f.Unload();
    }
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_P(ReceiptReport, InvalidDatesAreRefusedWithTheFieldsMessage)
{
    frmPrintReceiptReport &f = Form();
    driver.Type(f.txtStartDate, "1/2/2019");
    driver.Type(f.txtEndDate, "13/45/2019");
    dialogs.ExpectMessage({"End Date Must Be A Valid Date", "Enter End Date", vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    EXPECT_EQ(f.txtStartDate.Text(), "01/02/2019");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_P(ReceiptReport, NoReportPrinterStopsAndASecondRunStartsOnPageOne)
{
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    AddReceipt(Paid("201901020001", "  101", "1"));
    frmPrintReceiptReport &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.txtRecnum.Visible());
    EXPECT_TRUE(printing::RecordedJobs().empty());

    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    EXPECT_EQ(job.deviceName, "Office Laser");
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("Page:    1"), nullptr);
    EXPECT_NE(job.pages[0].FindText("101"), nullptr);
}

TEST_P(ReceiptReport, UnknownDeviceNameAndNoDuplexPrintWithoutAMessage)
{
    printing::InstallRecordingPrinters({{"Simplex Only", false}}, 0);
    Execute("Update tbl_Printers set DeviceName = 'Gone Away' where PrinterType = 'Report'");
    RunByDate("01/02/2019", "01/02/2019");
    EXPECT_EQ(OnlyJob().deviceName, "Simplex Only");
}

TEST_P(ReceiptReport, PagesBreakBeforeAnEntryThatWouldNotFit)
{
    // Every third receipt voided within the period: pairs of six lines.
    for (int i = 1; i <= 200; ++i) {
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190102%04d", i);
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "%5d", i);
        Receipt r = Paid(recNum, billNo, "10");
        AddReceipt(r);
        if (i % 3 == 0)
            AddVoid(r, D(2019, 1, 2));
    }
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Job &job = OnlyJob();
    ASSERT_GT(job.pages.size(), 4u);
    ExpectAllOnPage(job);
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        char pageText[32];
        std::snprintf(pageText, sizeof pageText, "Page: %4zu", i + 1);
        EXPECT_NE(job.pages[i].FindText(pageText), nullptr) << pageText;
        EXPECT_NE(job.pages[i].FindText("Received"), nullptr) << "headings on page " << i + 1;
    }
    // A voided receipt and its void stand on one page.
    for (const printing::Page &page : job.pages) {
        for (int bill = 3; bill <= 200; bill += 3)
            EXPECT_NE(All(page, std::to_string(bill)).size(), 1u) << "bill " << bill << " split from its void";
    }
    std::vector<std::string> section = TotalsLine(job.pages[job.pages.size() - 3]);
    ASSERT_EQ(section.size(), GetParam().figures + 1);
    EXPECT_EQ(section[0], "Number Of Transactions:  134");
    EXPECT_EQ(section[1], "1,340.00");
    EXPECT_EQ(TotalsLine(job.pages.back())[0], "Number Of Transactions:  134");
}

TEST_P(ReceiptReport, ARunThatFailsPartWaySendsNothing)
{
    AddReceipt(Paid("201901020001", "  101", "1"));
    gcnWritable.ExecuteNative("Drop Table TCVoidReceipt");
    frmPrintReceiptReport &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    AnyMessages messages;
    driver.Click(f.cmdOK);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, kTitle);
    EXPECT_EQ(messages.messages[0].prompt.rfind("The report stopped before it was finished and nothing was printed.", 0),
              0u);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // The next print job starts clean.
    printing::Printer().Print("next");
    (void)printing::Printer().EndDoc();
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    EXPECT_EQ(printing::RecordedJobs()[0].pages.size(), 1u);
}

// An amount column holds any whole number of ten-thousandths: a row whose
// amounts, or the run's sums of them, go past what an amount holds stops the
// run before anything is printed, naming the column and the row. The cases:
// a receipt of the range, two receipts each within range whose sum is not, a
// void of another range's receipt (its own section) and the void of a receipt
// of the range (printed under it, in no sum).
TEST_P(ReceiptReport, AmountsPastWhatAnAmountHoldsStopTheRunNamingTheRow)
{
    const char *face = IsSchoolEdition(edition()) ? ledger::kSchoolLevyColumns[0].face : ledger::kCountyBodies[0].face;
    const vb::Currency most = vb::Currency::fromRaw(INT64_MAX), half = vb::Currency::fromRaw(INT64_MAX / 2 + 1);
    struct Case {
        const char *name;
        const char *table;
        vb::Currency amount;
        const char *recNums; // the rows given `amount`, by a receipt's number
        const char *row;     // as the message names it
    };
    const Case cases[] = {
        {"a receipt", "TCReceipt", most, "201901020001", "receipt # 201901020001"},
        {"two receipts", "TCReceipt", half, "201901020001 201901020002", "receipt # 201901020002"},
        {"another range's void", "TCVoidReceipt", most, "201812310001", "the void of receipt # 201812310001"},
        {"the void of the range's receipt", "TCVoidReceipt", most, "201901020002",
         "the void of receipt # 201901020002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Execute("Delete from TCReceipt");
        Execute("Delete from TCVoidReceipt");
        const Receipt first = Paid("201901020001", "  101", "1", "1"), second = Paid("201901020002", "  102", "1", "1"),
                      before = Paid("201812310001", "  100", "1", "1");
        for (const Receipt *r : {&first, &second, &before})
            AddReceipt(*r);
        AddVoid(before, D(2019, 1, 2));
        AddVoid(second, D(2019, 1, 2));
        for (const std::string &recNum : vb::Split(c.recNums, " "))
            Execute(std::string("Update ") + c.table + " set " + face + " = ? where RecNum = ?", {c.amount, recNum});
        printing::ClearRecordedJobs();

        frmPrintReceiptReport &f = Form();
        driver.Type(f.txtStartDate, "01/02/2019");
        driver.Type(f.txtEndDate, "01/02/2019");
        AnyMessages messages;
        driver.Click(f.cmdOK);
        ExpectReportStoppedNaming(messages.messages, std::string(c.table) + "." + face + " of " + c.row + " holds ");
    }

    // Half of what an amount holds, with the rest of the run, still fits: it prints.
    Execute("Delete from TCVoidReceipt");
    Execute("Delete from TCReceipt where RecNum <> '201901020001'");
    Execute(std::string("Update TCReceipt set ") + face + " = ?", {half});
    printing::ClearRecordedJobs();
    RunByDate("01/02/2019", "01/02/2019");
    // On the entry and its section's totals (a figure too wide for its column
    // stands on the free line above the totals line).
    EXPECT_EQ(All(OnlyJob().pages[0], vb::Format(vb::Variant(half), "#,###,###.00")).size(), 2u);
}

TEST_P(ReceiptReport, CancelUnloadsAndActivateFocusesTheModesFirstBox)
{
    frmPrintReceiptReport &f = Form();
    EXPECT_EQ(driver.FocusedName(), "txtStartDate");
    EXPECT_TRUE(f.optDate.Value());
    EXPECT_FALSE(f.txtStartRecNum.Enabled());
    driver.Click(f.optRecNum);
    EXPECT_FALSE(f.txtStartDate.Enabled());
    EXPECT_TRUE(f.txtEndRecNum.Enabled());
    driver.Type(f.txtStartRecNum, "abc");
    EXPECT_EQ(f.txtStartRecNum.Text(), "ABC");
    driver.Click(f.cmdCancel);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_P(ReceiptReport, CancelPressedDuringTheRunDiscardsTheJobAndSaysNothing)
{
    for (int n = 10; n < 70; ++n)
        AddReceipt(Paid("2019010200" + std::to_string(n), "  " + std::to_string(100 + n), "10"));
    forms::App().SetPaintInterval(std::chrono::milliseconds(0));
    frmPrintReceiptReport &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    int looks = 0;
    std::string shown;
    forms::App().SetDoEventsHandler([&] {
        if (++looks == 20) {
            shown = f.txtRecnum.Text();
            driver.Click(f.cmdCancel);
        }
    });
    driver.Click(f.cmdOK);
    // Stopped at the next receipt: no later one was read, nothing printed, nothing said.
    EXPECT_EQ(looks, 20);
    EXPECT_FALSE(shown.empty());
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// The county's own: the titles of its kinds of installation, its special-tax
// heads and the figures of its 21 columns.

TEST_F(ReceiptReportTest, TitleEndsInTheKindOrItsInterimForm)
{
    struct Case {
        const char *flag;
        long long intNo;
        bool null;
        const char *title;
    } cases[] = {
        {"B", 0, false, "Tax Collector Receipt Report - County/Borough "},
        {"C", 0, false, "Tax Collector Receipt Report - County/Township"},
        {"B", 1, false, "Tax Collector Receipt Report - County/Borough Interim #1"},
        // An IntNo stored as Null is the 0 of a main database.
        {"T", 0, true, "Tax Collector Receipt Report - County/Township"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Execute("Update tbl_Twpboro set BTFlag = ?", {c.flag});
        Execute("Update tbl_District set IntNo = ?", {c.null ? vb::Variant(vb::Null) : vb::Variant(c.intNo)});
        printing::ClearRecordedJobs();
        RunByDate("01/02/2019", "01/02/2019");
        EXPECT_NE(OnlyJob().pages[0].FindText(c.title), nullptr);
        dialogs.Verify();
    }
}

TEST_F(ReceiptReportTest, DefaultNamesForMissingSpecialTaxes)
{
    SetSpecialTaxes({}, {"FIRE"});
    Execute("Update Millfile set S1TaxName = Null where District = '00'");
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Page &page = OnlyJob().pages[0];
    const printing::Item *county = page.FindText("County");
    ASSERT_NE(county, nullptr);
    // A Null levy name prints an empty head; the other heads keep their places.
    EXPECT_EQ(LineAt(page, county->y),
              (std::vector<std::string>{"Bill #", "Control #", "Map", "County", "Cnty Spc", "Township", "FIRE",
                                        "Spec. #2", "Spec. #3", "Discounts", "Penalties", "Total", "Ov/", "Refund",
                                        "Total"}));
    EXPECT_NEAR(page.FindText("Cnty Spc")->x + page.FindText("Cnty Spc")->width, page.width - 9300, 0.01);
}

// The columns stand on the grid where the run's figures fit it; a run whose
// figures would leave no blank before the column ahead (seven digits, or a
// total of them) takes the closer grid of the columns from the county special
// tax's to Ov/Un, on every page and line.
TEST_F(ReceiptReportTest, ColumnsLeaveTheGridOnlyForFiguresThatWouldCollide)
{
    const struct {
        const char *county, *overage;
        double discounts, ovUn;
    } cases[] = {{"161.00", "0", 4300, 1800},
                 {"1234567.89", "0", 4700, 1925},
                 {"161.00", "-1234567.89", 4700, 1925}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.county + std::string(" ") + c.overage);
        Execute("Delete from TCReceipt");
        Receipt r = Paid("201901020001", "  101", c.county);
        r.amounts["Overage"] = M(c.overage);
        AddReceipt(r);
        printing::ClearRecordedJobs();
        RunByDate("01/02/2019", "01/02/2019");
        const printing::Page &page = OnlyJob().pages[0];
        const printing::Item *head = page.FindText("Discounts");
        ASSERT_NE(head, nullptr);
        EXPECT_NEAR(head->x + head->width, page.width - c.discounts, 0.01);
        const printing::Item *ovUn = page.FindText("Ov/");
        ASSERT_NE(ovUn, nullptr);
        EXPECT_NEAR(ovUn->x + ovUn->width, page.width - c.ovUn, 0.01);
    }
}

TEST_F(ReceiptReportTest, TotalsAddEveryColumnExactly)
{
    Receipt a = Paid("201901020001", "  101", "1234567.89");
    a.amounts["DCounty"] = M("-24691.36");
    a.amounts["Overage"] = M("0.01");
    Receipt b = Paid("201901020002", "  102", "9000000");
    b.amounts["PTwp"] = M("12.34");
    b.amounts["Refund"] = M("5");
    b.amounts["Overage"] = M("-0.02");
    AddReceipt(a);
    AddReceipt(b);
    RunByDate("01/02/2019", "01/02/2019");
    std::vector<std::string> section = TotalsLine(OnlyJob().pages[0]);
    EXPECT_THAT(section, ElementsAre("Number Of Transactions:  2", "10,234,567.89", ".00", ".00", ".00", ".00", ".00",
                                     ".00", "-24,691.36", "12.34", "10,209,888.87", "-.01", "5.00", "10,209,893.86"));
}

TEST_F(ReceiptReportTest, NullAmountsReadAsZero)
{
    AddReceipt(Paid("201901020001", "  101", "10"));
    Execute("Update TCReceipt set DCounty = Null, Refund = Null, CheckNum = Null, Name = Null");
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_EQ(LineAt(page, page.FindText("101")->y)[13], ".00");
    EXPECT_NE(page.FindText("201901020001 / "), nullptr);
}

TEST_F(ReceiptReportTest, SectionTotalsThatNoLongerFitGoUnderANewHeader)
{
    // Seventeen entries fill the first landscape page; the totals block after
    // them would reach below it.
    for (int i = 1; i <= 17; ++i) {
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190102%04d", i);
        AddReceipt(Paid(recNum, "  " + std::to_string(100 + i), "10"));
    }
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 4u);
    ExpectAllOnPage(job);
    EXPECT_EQ(All(job.pages[0], "10.00").size(), 17u * 3); // county, total due, total received
    EXPECT_TRUE(TotalsLine(job.pages[0]).empty());
    EXPECT_NE(job.pages[1].FindText("Tax Collector Receipt Report - County/Township"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Page:    2"), nullptr);
    EXPECT_EQ(TotalsLine(job.pages[1])[0], "Number Of Transactions:  17");
    EXPECT_NE(job.pages[2].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_EQ(TotalsLine(job.pages[3])[13], "170.00");
}

// The school's own: the titles of its installations and the figures of its
// six columns.

TEST_F(SchoolReceiptReportTest, TitlesByInstallation)
{
    struct Case {
        vb::Variant intNo;
        const char *receipts, *voids;
    } cases[] = {
        {vb::Variant(0), "Tax Collector Receipt Report - School", "Tax Collector Voided Receipt Report - School"},
        {vb::Variant(1), "Tax Collector Receipt Report - School Interim #1",
         "Tax Collector Voided Receipt Report - School Interim #1"},
        {vb::Variant(2), "Tax Collector Receipt Report - School Interim #2",
         "Tax Collector Voided Receipt Report - School Interim #2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.receipts);
        Execute("Update tbl_District set IntNo = ?", {c.intNo});
        printing::ClearRecordedJobs();
        RunByDate("01/02/2019", "01/02/2019");
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), 3u);
        EXPECT_NE(job.pages[0].FindText(c.receipts), nullptr);
        EXPECT_NE(job.pages[1].FindText(c.voids), nullptr);
        EXPECT_NE(job.pages[2].FindText(c.receipts), nullptr);
        dialogs.Verify();
    }
}

TEST_F(SchoolReceiptReportTest, TotalsAddEveryColumnExactlyAndNullsReadAsZero)
{
    Receipt a = Paid("201901020001", "  101", "1000.10", "500.05");
    a.amounts["SDiscount"] = M("-20.01");
    a.amounts["S1Discount"] = M("-10.00");
    a.amounts["Overage"] = M("0.03");
    Receipt b = Paid("201901020002", "  102", "999.90", "0");
    b.amounts["SPenalty"] = M("99.99");
    b.amounts["S1Penalty"] = M("0.01");
    b.amounts["Refund"] = M("5");
    AddReceipt(a);
    AddReceipt(b);
    AddReceipt(Paid("201901020003", "  103", "0"));
    Execute("Update TCReceipt set School = Null, Overage = Null where Recnum = '201901020003'");
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Job &job = OnlyJob();
    const std::vector<std::string> expected{"Number Of Transactions:  3", "2,000.00", "500.05", "-30.01", "100.00",
                                            "2,570.04", ".03", "5.00", "2,575.07"};
    EXPECT_EQ(TotalsLine(job.pages[0]), expected);
    EXPECT_EQ(TotalsLine(job.pages[2]), expected);
}

} // namespace
