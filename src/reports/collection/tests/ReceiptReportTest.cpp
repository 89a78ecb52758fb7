// The receipt report on the recording printer: sections, entries, the void
// rules, the totals, the range checks and the page breaks.
#include "ReportsFixture.h"

#include "PrintedPages.h"

#include "reports/collection/frmPrintReceiptReport.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace reports::testing;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

constexpr const char *kTitle = "Print Receipt Report";

// Answers every message with OK and keeps it, for a message whose text the
// database's error completes.
struct AnyMessages : forms::DialogService {
    AnyMessages() : previous(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~AnyMessages() override { forms::App().SetDialogService(previous); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        seen.push_back({prompt, title, style, forms::vbOK});
        return forms::vbOK;
    }
    void ShowModal(forms::Form &) override { ADD_FAILURE() << "no modal form expected"; }
    forms::DialogService *previous;
    std::vector<forms::testing::RecordedMessage> seen;
};

class ReceiptReportTest : public ReportsTest {
protected:
    frmPrintReceiptReport &Form(const char *order = "RECN")
    {
        gstrReceiptOrder = order;
        frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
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
    // The totals line of a page: the count and the thirteen figures, on the
    // count's foot.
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
    // Entries' first lines, by their bill-number text at x 600.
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
    static Receipt Paid(std::string recNum, std::string billNo, const char *county, const char *twp = "0")
    {
        Receipt r;
        r.recNum = std::move(recNum);
        r.billNo = std::move(billNo);
        r.amounts = {{"County", M(county)}, {"Twp", M(twp)}};
        return r;
    }
};

TEST_F(ReceiptReportTest, EmptyPeriodPrintsThreePagesWithNoticesAndZeroTotals)
{
    RunByDate("01/02/2019", "01/05/2019");
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("Tax Collector Receipt Report - County/Township"), nullptr);
    EXPECT_NE(job.pages[0].FindText("***  NO RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Tax Collector Voided Receipt Report - County/Township"), nullptr);
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[2].FindText("Tax Collector Receipt Report - County/Township"), nullptr);
    std::vector<std::string> totals = TotalsLine(job.pages[2]);
    ASSERT_EQ(totals.size(), 14u);
    EXPECT_EQ(totals[0], "Number Of Transactions:  0");
    for (std::size_t i = 1; i < totals.size(); ++i)
        EXPECT_EQ(totals[i], ".00");
    // Neither empty section prints section totals.
    EXPECT_TRUE(TotalsLine(job.pages[0]).empty());
    EXPECT_TRUE(TotalsLine(job.pages[1]).empty());
    EXPECT_FALSE(forms::Instance<frmPrintReceiptReport>().IsLoaded());
}

TEST_F(ReceiptReportTest, HeaderCarriesDatePageOrderTitleRangeAndHeads)
{
    RunByDate("1/2/2019", "1/5/2019", "BILL");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *date = page.FindText("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x, 0);
    EXPECT_EQ(date->font.size, 9);
    EXPECT_FALSE(date->font.bold);
    const printing::Item *municipality = page.FindText("SPRINGFIELD                   ");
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

    const printing::Item *title = page.FindText("Tax Collector Receipt Report - County/Township");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, date->y);
    EXPECT_EQ(title->font.size, 12);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    // The boxes were rewritten before the run used them.
    EXPECT_NE(page.FindText("Transactions From 01/02/2019 To 01/05/2019"), nullptr);

    const printing::Item *county = page.FindText("County");
    ASSERT_NE(county, nullptr);
    EXPECT_NEAR(county->x + county->width, W - 11300, 0.01);
    // A head wider than its column prints a point smaller, whole, on the line's
    // foot, rather than touch its neighbour.
    EXPECT_EQ(LineAt(page, county->y),
              (std::vector<std::string>{"Bill #", "Control #", "Map", "County", "LIBRARY", "Township", "FIRE",
                                        "Spec. #2", "Spec. #3", "Discounts", "Penalties", "Total", "Ov/", "Refund",
                                        "Total"}));
    const printing::Item *head = page.FindText("COMM COLL");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->font.size, county->font.size);
    EXPECT_NEAR(head->y + head->height, county->y + county->height, 1);
    const printing::Item *map = page.FindText("Map");
    EXPECT_NEAR(map->x + map->width / 2, 2450, 0.01);
    const printing::Item *received = page.FindText("Received");
    ASSERT_NE(received, nullptr);
    EXPECT_NEAR(received->x + received->width, W, 0.01);
}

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
        {"T", 0, true, "Tax Collector Receipt Report - County/Township Interim #"},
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
    EXPECT_NEAR(page.FindText("Cnty Spc")->x + page.FindText("Cnty Spc")->width, page.width - 9325, 0.01);
}

TEST_F(ReceiptReportTest, EntryPrintsThreeLinesWithTheColumnFigures)
{
    Receipt r;
    r.recNum = "201901020001";
    r.billNo = "  123";
    r.adjNo = 2;
    r.name = "ABERNATHY-WILLOUGHBY MARGARETE"; // the full 30 characters
    r.checkNum = "CASH";
    r.amounts = {{"County", M("100")},    {"DCounty", M("-2")}, {"C1Face", M("10")}, {"C2Face", M("5")},
                 {"Twp", M("50")},        {"PTwp", M("5")},     {"S1Face", M("7.5")}, {"S2Face", M("1")},
                 {"S3Face", M("1234.5")}, {"Overage", M("-0.25")}, {"Refund", M("3")}};
    AddReceipt(r);
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *bill = page.FindText("123-02");
    ASSERT_NE(bill, nullptr);
    EXPECT_NEAR(bill->x + bill->width, 600, 0.01);
    EXPECT_FALSE(bill->font.bold);
    EXPECT_EQ(LineAt(page, bill->y),
              (std::vector<std::string>{"123-02", "100001", "01-002-003", "100.00", "10.00", "5.00", "50.00", "7.50",
                                        "1.00", "1,234.50", "-2.00", "5.00", "1,411.00", "-.25", "3.00",
                                        "1,413.75"}));
    // The figures stand at their columns' right edges, in the line's size:
    // none is too wide for its column.
    const std::pair<const char *, double> figures[] = {
        {"100.00", 11300}, {"10.00", 10300}, {"5.00", 9325},     {"50.00", 8400}, {"7.50", 7475},
        {"1.00", 6550},    {"1,234.50", 5625}, {"-2.00", 4700},  {"1,411.00", 2850}, {"-.25", 1925},
        {"3.00", 1000},    {"1,413.75", 0}};
    for (const auto &[text, back] : figures) {
        const printing::Item *figure = page.FindText(text);
        ASSERT_NE(figure, nullptr) << text;
        EXPECT_NEAR(figure->x + figure->width, W - back, 0.01) << text;
        EXPECT_EQ(figure->font.size, 8) << text;
    }
    const printing::Item *penalties = All(page, "5.00").back();
    EXPECT_NEAR(penalties->x + penalties->width, W - 3775, 0.01);
    const printing::Item *name = page.FindText("ABERNATHY-WILLOUGHBY MARGARETE");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 0);
    EXPECT_NEAR(name->y - bill->y, name->height, 0.01);
    const printing::Item *line3 = page.FindText("201901020001 / CASH");
    ASSERT_NE(line3, nullptr);
    EXPECT_EQ(line3->x, 0);
    EXPECT_NEAR(line3->y - name->y, name->height, 0.01);
}

TEST_F(ReceiptReportTest, BillNumberTextByVersion)
{
    struct Case {
        const char *billNo;
        int adjNo;
        const char *printed;
    } cases[] = {{"  123", 0, "123"}, {"  124", 2, "124-02"}, {"A0007", 1, "A0007-01"}, {"  125", 123, "125-123"}};
    int n = 1;
    for (const Case &c : cases) {
        Receipt r = Paid("2019010200" + std::string(n < 10 ? "0" : "") + std::to_string(n), c.billNo, "10");
        r.adjNo = c.adjNo;
        AddReceipt(r);
        ++n;
    }
    RunByDate("01/02/2019", "01/02/2019");
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("123", "124-02", "A0007-01", "125-123"));
    // A text wider than its column starts at the page's edge, not left of it.
    EXPECT_EQ(OnlyJob().pages[0].FindText("A0007-01")->x, 0);
}

TEST_F(ReceiptReportTest, VoidWithinThePeriodLeavesTheReceiptOutOfTheTotals)
{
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
    ASSERT_EQ(section.size(), 14u);
    EXPECT_EQ(section[0], "Number Of Transactions:  2");
    EXPECT_EQ(section[1], "500.00");
    EXPECT_EQ(section[4], "50.00");
    EXPECT_EQ(section[13], "550.00");

    // The voided section: the earlier receipt's void, negative, and counted.
    const printing::Page &voids = job.pages[1];
    EXPECT_THAT(BillColumn(job), ElementsAre("101", "101", "102", "103", "104"));
    std::vector<std::string> voided = TotalsLine(voids);
    ASSERT_EQ(voided.size(), 14u);
    EXPECT_EQ(voided[0], "Number Of Transactions:  1");
    EXPECT_EQ(voided[1], "-400.00");
    EXPECT_EQ(voided[13], "-400.00");

    std::vector<std::string> report = TotalsLine(job.pages[2]);
    ASSERT_EQ(report.size(), 14u);
    EXPECT_EQ(report[0], "Number Of Transactions:  3");
    EXPECT_EQ(report[1], "100.00");
    EXPECT_EQ(report[13], "150.00");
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

TEST_F(ReceiptReportTest, BothSectionsFollowTheChosenOrder)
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
TEST_F(ReceiptReportTest, OrderCaptionFollowsTheRunsOrder)
{
    AddReceipt(Paid("201901020001", "  300", "1"));
    AddReceipt(Paid("201901020002", "  100", "1"));
    frmPrintReceiptReport &f = Form("BILL");
    gstrReceiptOrder = "RECN";
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdOK);
    EXPECT_NE(OnlyJob().pages[0].FindText("Receipt Number Order"), nullptr);
    EXPECT_EQ(OnlyJob().pages[0].FindText("Bill Number Order   "), nullptr);
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("300", "100"));
}

TEST_F(ReceiptReportTest, ByReceiptNumbers)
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
    ASSERT_EQ(report.size(), 14u);
    EXPECT_EQ(report[0], "Number Of Transactions:  2");
    EXPECT_EQ(report[1], "-7.00");
}

// The window of the voided section keeps four-digit years: from 2030 on, the
// voids of receipts outside the range are still found.
TEST_F(ReceiptReportTest, ByReceiptNumbersFindsVoidsAfter2029)
{
    Receipt inRange = Paid("203001020001", "  101", "1");
    Receipt earlier = Paid("203001010007", "  104", "8");
    AddReceipt(inRange);
    AddReceipt(earlier);
    AddVoid(earlier, D(2030, 1, 2));
    RunByNumber("203001020001", "203001050020");
    EXPECT_THAT(BillColumn(OnlyJob()), ElementsAre("101", "104"));
}

TEST_F(ReceiptReportTest, ByReceiptNumbersFillsTheDateBoxesWithoutMovingTheFocus)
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

TEST_F(ReceiptReportTest, InvalidReceiptNumbersAreRefusedBeforePrinting)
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

TEST_F(ReceiptReportTest, InvalidDatesAreRefusedWithTheFieldsMessage)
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

TEST_F(ReceiptReportTest, NoReportPrinterStopsAndASecondRunStartsOnPageOne)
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

TEST_F(ReceiptReportTest, UnknownDeviceNameAndNoDuplexPrintWithoutAMessage)
{
    printing::InstallRecordingPrinters({{"Simplex Only", false}}, 0);
    Execute("Update tbl_Printers set DeviceName = 'Gone Away' where PrinterType = 'Report'");
    RunByDate("01/02/2019", "01/02/2019");
    EXPECT_EQ(OnlyJob().deviceName, "Simplex Only");
}

TEST_F(ReceiptReportTest, PagesBreakBeforeAnEntryThatWouldNotFit)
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
    }
    // A voided receipt and its void stand on one page.
    for (const printing::Page &page : job.pages) {
        for (int bill = 3; bill <= 200; bill += 3)
            EXPECT_NE(All(page, std::to_string(bill)).size(), 1u) << "bill " << bill << " split from its void";
    }
    std::vector<std::string> section = TotalsLine(job.pages[job.pages.size() - 3]);
    ASSERT_EQ(section.size(), 14u);
    EXPECT_EQ(section[0], "Number Of Transactions:  134");
    EXPECT_EQ(section[1], "1,340.00");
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

TEST_F(ReceiptReportTest, ARunThatFailsPartWaySendsNothing)
{
    AddReceipt(Paid("201901020001", "  101", "1"));
    gcnDatabase.ExecuteNative("Drop Table TCVoidReceipt");
    frmPrintReceiptReport &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    AnyMessages messages;
    driver.Click(f.cmdOK);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].title, kTitle);
    EXPECT_EQ(messages.seen[0].prompt.rfind("The report stopped before it was finished and nothing was printed.", 0), 0u);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // The next print job starts clean.
    printing::Printer().Print("next");
    printing::Printer().EndDoc();
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    EXPECT_EQ(printing::RecordedJobs()[0].pages.size(), 1u);
}

TEST_F(ReceiptReportTest, CancelUnloadsAndActivateFocusesTheModesFirstBox)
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

} // namespace
