// The school receipt report on the recording printer: the three pages, the
// entries, which voids are listed and counted, the range checks, page room and
// a run that stops part-way.
#include "SchoolReportsFixture.h"

#include "school/reports/collection/SchoolReceiptReport.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

using namespace school::testing;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;

namespace {

// Runs the receipt report form by date or by receipt number and reads the figures back from the
// recorded print job. A finished report is a receipts section, a voided section and a closing page
// that adds the totals of the two. Tests first store receipts and voids, then run the form through
// the fixture's helpers, then pick out entries with BillColumn and totals with TotalsLine. The
// expected message must be announced before the click that causes it, and a test that prints twice
// clears the recorded jobs in between.
constexpr const char *kTitle = "Print Receipt Report";

class SchoolReceiptReportTest : public SchoolReportsTest {
protected:
    // Sets the order before showing the form, so a run started from here uses it. A successful run
    // unloads the form, so each further run has to come through here again.
    school::frmPrintReceiptReport &Form(const char *order = "RECN")
    {
        gstrReceiptOrder = order;
        auto &f = forms::Instance<school::frmPrintReceiptReport>();
        f.Show();
        return f;
    }
    // Covers the successful path only: it expects the closing message, so a run that is refused or
    // breaks off needs its own steps in the test.
    void RunByDate(const std::string &start, const std::string &end, const char *order = "RECN")
    {
        auto &f = Form(order);
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    void RunByNumber(const std::string &start, const std::string &end)
    {
        auto &f = Form();
        // The receipt number option is chosen first, so that the run takes its range from the
        // number boxes and not from the dates.
        driver.Click(f.optRecNum);
        driver.Type(f.txtStartRecNum, start);
        driver.Type(f.txtEndRecNum, end);
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    // The totals line of a page: the count and the eight figures.
    static std::vector<std::string> TotalsLine(const printing::Page &page)
    {
        // Finds the label by its beginning, as the count follows it in the same text, then takes
        // everything at that height. Index 0 is the label with the count; 1 to 8 are school face,
        // debt face, discounts, penalties, total due, over/under, refund and total received. A
        // page without totals gives an empty list, which tests use to show that there are none.
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Number Of Transactions:  ", 0) == 0)
                return LineAt(page, item->y);
        return {};
    }
    // The bill column of every entry of the job, in print order.
    static std::vector<std::string> BillColumn(const printing::Job &job)
    {
        // Entries carry no marker, so the column is recognised by its place and font: right edge
        // at 600, size 8, not bold and no blank. A receipt followed by its void gives the same
        // bill twice, which is how tests see the pair.
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                // Ending at 600, or starting at the page's edge when wider than that.
                if ((std::abs(item->x + item->width - 600) < 0.5 || (item->x == 0 && item->width > 600)) &&
                    item->font.size == 8 && !item->font.bold && item->text.find(' ') == std::string::npos)
                    out.push_back(item->text);
        return out;
    }
    // Amounts are passed as text and turned into money by M, so cents are given exactly. Columns
    // not named here are left out of the map, and a test may add them before storing the receipt.
    static Receipt Paid(std::string recNum, std::string billNo, const char *school, const char *school1 = "0")
    {
        Receipt r;
        r.recNum = std::move(recNum);
        r.billNo = std::move(billNo);
        r.amounts = {{"School", M(school)}, {"School1", M(school1)}};
        return r;
    }
};

TEST_F(SchoolReceiptReportTest, EmptyPeriodPrintsThreePagesWithNoticesAndZeroTotals)
{
    RunByDate("01/02/2019", "01/05/2019");
    const printing::Job &job = OnlyJob();
    // Even with nothing to list, each section keeps its own page with a notice, and the closing
    // page follows.
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_NE(job.pages[0].FindText("Tax Collector Receipt Report - School"), nullptr);
    EXPECT_NE(job.pages[0].FindText("***  NO RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[1].FindText("Tax Collector Voided Receipt Report - School"), nullptr);
    EXPECT_NE(job.pages[1].FindText("***  NO VOIDED RECEIPTS FOUND  ***"), nullptr);
    EXPECT_NE(job.pages[2].FindText("Tax Collector Receipt Report - School"), nullptr);
    // A zero amount prints as .00 with no digit before the point, while the count prints as a
    // plain 0.
    EXPECT_EQ(TotalsLine(job.pages[2]),
              (std::vector<std::string>{"Number Of Transactions:  0", ".00", ".00", ".00", ".00", ".00", ".00", ".00",
                                        ".00"}));
    // A section without entries prints its notice but no totals line; only the closing page has
    // one.
    EXPECT_TRUE(TotalsLine(job.pages[0]).empty());
    EXPECT_TRUE(TotalsLine(job.pages[1]).empty());
    EXPECT_FALSE(forms::Instance<school::frmPrintReceiptReport>().IsLoaded());
}

TEST_F(SchoolReceiptReportTest, HeaderCarriesDatePageOrderTitleRangeAndHeads)
{
    // The dates are typed with single digits, and the range in the heading must come out as
    // 01/02/2019 and 01/05/2019.
    RunByDate("1/2/2019", "1/5/2019", "BILL");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *date = page.FindText("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->font.size, 9);
    EXPECT_FALSE(date->font.bold);
    const printing::Item *municipality = page.FindText("CENTRAL SD                    ");
    ASSERT_NE(municipality, nullptr);
    const printing::Item *pageNo = page.FindText("Page:    1");
    ASSERT_NE(pageNo, nullptr);
    EXPECT_NEAR(pageNo->x + pageNo->width, W, 0.01);
    // The caption is held in 20 characters: its blanks stand before the right edge.
    const printing::Item *order = page.FindText("Bill Number Order   ");
    ASSERT_NE(order, nullptr);
    EXPECT_NEAR(order->x + order->width, W, 0.01);
    EXPECT_EQ(order->y, municipality->y);
    const printing::Item *title = page.FindText("Tax Collector Receipt Report - School");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, date->y);
    EXPECT_EQ(title->font.size, 12);
    // Centred on the page: the space left over by the title is halved, whatever the title's width.
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    EXPECT_NE(page.FindText("Transactions From 01/02/2019 To 01/05/2019"), nullptr);

    const printing::Item *face = page.FindText("School");
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->x + face->width, W - 9800, 0.01);
    // From the fourth text on, this row and the one below are read together by position: Ov/ over
    // Un, the first Total over Due, the last Total over Received.
    EXPECT_EQ(LineAt(page, face->y),
              (std::vector<std::string>{"Bill #", "Control #", "Map", "School", "Debt", "Discounts", "Penalties",
                                        "Total", "Ov/", "Refund", "Total"}));
    const printing::Item *received = page.FindText("Received");
    ASSERT_NE(received, nullptr);
    EXPECT_NEAR(received->x + received->width, W, 0.01);
    EXPECT_EQ(LineAt(page, received->y),
              (std::vector<std::string>{"Name", "Rec#/Chk#", "Number", "Face", "Face", "Applied", "Applied", "Due",
                                        "Un", "Amount", "Received"}));
}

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
        // The title follows the IntNo stored when the report runs: 0 adds nothing, 1 and 2 add the
        // interim number. Changing the row between runs is enough, with no new fixture.
        Execute("Update tbl_District set IntNo = ?", {c.intNo});
        printing::ClearRecordedJobs();
        RunByDate("01/02/2019", "01/02/2019");
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), 3u);
        EXPECT_NE(job.pages[0].FindText(c.receipts), nullptr);
        EXPECT_NE(job.pages[1].FindText(c.voids), nullptr);
        EXPECT_NE(job.pages[2].FindText(c.receipts), nullptr);
        // Checked inside the loop, so that a message that did not appear is reported under the
        // case that missed it.
        dialogs.Verify();
    }
}

TEST_F(SchoolReceiptReportTest, EntryPrintsThreeLinesWithTheColumnFigures)
{
    Receipt r;
    r.recNum = "201901020007";
    r.billNo = "  745";
    r.checkNum = "";
    r.name = "OVERLONG TAXPAYER NAME OF THIRT";
    // Two discounts share one column: -20 and -2 print as -22.00. Total due is 1,234.50 + 100.00 -
    // 22.00 = 1,312.50, and the overage of -0.50 brings the total received to 1,312.00.
    r.amounts = {{"School", M("1234.50")}, {"SDiscount", M("-20")}, {"School1", M("100")},
                 {"S1Discount", M("-2")},  {"Overage", M("-0.50")}, {"Refund", M("0")}};
    AddReceipt(r);
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *bill = page.FindText("745");
    ASSERT_NE(bill, nullptr);
    // The bill number is stored with leading blanks but printed without them, set to the right
    // against 600.
    EXPECT_NEAR(bill->x + bill->width, 600, 0.01);
    EXPECT_FALSE(bill->font.bold);
    EXPECT_EQ(bill->font.size, 8);
    // Faces, discounts, penalties, total due, Ov/Un, refund, total received.
    EXPECT_EQ(LineAt(page, bill->y), (std::vector<std::string>{"745", "100001", "01-002-003", "1,234.50", "100.00",
                                                               "-22.00", ".00", "1,312.50", "-.50", ".00",
                                                               "1,312.00"}));
    const printing::Item *received = page.FindText("1,312.00");
    EXPECT_NEAR(received->x + received->width, W, 0.01);
    const printing::Item *name = page.FindText("OVERLONG TAXPAYER NAME OF THIRT");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 0);
    // Print positions grow downwards, so a larger y means a lower line: bill, then name, then
    // receipt number.
    EXPECT_GT(name->y, bill->y);
    const printing::Item *recLine = page.FindText("201901020007 / ");
    ASSERT_NE(recLine, nullptr);
    EXPECT_EQ(recLine->x, 0);
    EXPECT_GT(recLine->y, name->y);
}

TEST_F(SchoolReceiptReportTest, BillColumnCarriesTheVersion)
{
    // Version 0 adds nothing to the bill number. Other versions follow a dash with at least two
    // digits, so 3 becomes 03, while 123 keeps all three. The receipt numbers rise with the cases,
    // so the default order prints them as listed.
    struct Case {
        const char *recNum, *billNo;
        int adjNo;
        const char *printed;
    } cases[] = {
        {"201901020001", "  745", 0, "745"},
        {"201901020002", "  745", 3, "745-03"},
        {"201901020003", "A0012", 1, "A0012-01"},
        {"201901020004", "  746", 123, "746-123"},
    };
    for (const Case &c : cases) {
        Receipt r = Paid(c.recNum, c.billNo, "1");
        r.adjNo = c.adjNo;
        AddReceipt(r);
    }
    RunByDate("01/02/2019", "01/02/2019");
    EXPECT_EQ(BillColumn(OnlyJob()), (std::vector<std::string>{"745", "745-03", "A0012-01", "746-123"}));
}

TEST_F(SchoolReceiptReportTest, VoidsAreListedOnceAndCountedByTheirSection)
{
    // In the range: one plain receipt, one voided in the window, one voided long
    // after it (counted here; its void is taken off in the range of its day).
    Receipt kept = Paid("201901100001", "  101", "100");
    // Counts for nothing in the totals: its 200.00 and the void's -200.00 cancel, and neither adds
    // to the number of transactions.
    Receipt voidedInside = Paid("201901100002", "  102", "200");
    Receipt voidedLater = Paid("201901100003", "  103", "300");
    // Outside the range, voided within the window: the voided section.
    Receipt before = Paid("201812200001", "  104", "40", "4");
    Receipt after = Paid("201902010001", "  105", "50");
    // Outside the range and voided outside the window: nowhere.
    Receipt elsewhere = Paid("201812200002", "  106", "60");
    // All receipts are stored before the voids, including the ones the report should leave out, so
    // that a wrong selection would show up as an extra bill.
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
    EXPECT_EQ(BillColumn(job), (std::vector<std::string>{"101", "102", "102", "103", "104", "105"}));
    EXPECT_NE(job.pages[0].FindText("-200.00"), nullptr);
    // Receipt 103 was voided in March, after the period, so no void is printed beside it and its
    // 300.00 stays in the totals.
    EXPECT_EQ(job.pages[0].FindText("-300.00"), nullptr);

    std::vector<std::string> receipts = TotalsLine(job.pages[0]);
    ASSERT_EQ(receipts.size(), 9u);
    // Receipts 101 and 103 are counted, 100.00 + 300.00 = 400.00; the pair for 102 is listed but
    // not counted.
    EXPECT_EQ(receipts[0], "Number Of Transactions:  2");
    EXPECT_EQ(receipts[1], "400.00");
    std::vector<std::string> voids = TotalsLine(job.pages[1]);
    ASSERT_EQ(voids.size(), 9u);
    // Receipts 104 and 105 are taken off: -40.00 - 50.00 = -90.00 school face and -4.00 debt face,
    // together -94.00.
    EXPECT_EQ(voids[0], "Number Of Transactions:  2");
    EXPECT_EQ(voids[1], "-90.00");
    EXPECT_EQ(voids[2], "-4.00");
    EXPECT_EQ(voids[8], "-94.00");
    std::vector<std::string> report = TotalsLine(job.pages[2]);
    ASSERT_EQ(report.size(), 9u);
    // The closing page adds the counts, 2 + 2 = 4, rather than taking the voids from them. The
    // money is netted: 400.00 - 90.00 = 310.00 and 400.00 - 94.00 = 306.00.
    EXPECT_EQ(report[0], "Number Of Transactions:  4");
    EXPECT_EQ(report[1], "310.00");
    EXPECT_EQ(report[2], "-4.00");
    EXPECT_EQ(report[8], "306.00");
}

TEST_F(SchoolReceiptReportTest, TotalsAddEveryColumnExactlyAndNullsReadAsZero)
{
    // The cents are chosen so that carrying matters: 1,000.10 + 999.90 must give exactly 2,000.00,
    // and 99.99 + 0.01 exactly 100.00.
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
    // The nulls are written afterwards because the receipt helper stores amounts. The receipt must
    // still be counted as the third transaction while adding nothing.
    Execute("Update TCReceipt set School = Null, Overage = Null where Recnum = '201901020003'");
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Job &job = OnlyJob();
    // Total due is 2,000.00 + 500.05 - 30.01 + 100.00 = 2,570.04; adding .03 and 5.00 gives
    // 2,575.07 received. With no voids, the first and the closing page carry the same line.
    const std::vector<std::string> expected{"Number Of Transactions:  3", "2,000.00", "500.05", "-30.01", "100.00",
                                            "2,570.04", ".03", "5.00", "2,575.07"};
    EXPECT_EQ(TotalsLine(job.pages[0]), expected);
    EXPECT_EQ(TotalsLine(job.pages[2]), expected);
}

TEST_F(SchoolReceiptReportTest, BothSectionsFollowTheChosenOrder)
{
    // Bill numbers run against receipt numbers here, so the two orders give different lists and
    // neither can pass for the other.
    AddReceipt(Paid("201901020001", "  300", "1"));
    AddReceipt(Paid("201901020002", "  100", "1"));
    Receipt second = Paid("201901020003", "  100", "1");
    // The same bill with a higher version: in bill order the version decides between equal bill
    // numbers, so 100 comes before 100-01.
    second.adjNo = 1;
    AddReceipt(second);
    // December receipts voided on the day of the run fall outside the range and so land in the
    // voided section, again with bills running against receipt numbers.
    for (auto [recNum, billNo] : {std::pair{"201812010001", "  900"}, std::pair{"201812010002", "  800"}}) {
        Receipt r = Paid(recNum, billNo, "1");
        AddReceipt(r);
        AddVoid(r, D(2019, 1, 2));
    }
    RunByDate("01/02/2019", "01/02/2019", "BILL");
    EXPECT_EQ(BillColumn(OnlyJob()), (std::vector<std::string>{"100", "100-01", "300", "800", "900"}));
    printing::ClearRecordedJobs();
    RunByDate("01/02/2019", "01/02/2019", "RECN");
    EXPECT_EQ(BillColumn(OnlyJob()), (std::vector<std::string>{"300", "100", "100-01", "900", "800"}));
}

TEST_F(SchoolReceiptReportTest, ByReceiptNumbers)
{
    // The day's receipts 0001..0004; the range is 0002 to 0003.
    Receipt r1 = Paid("201901020001", "  101", "1");
    // The one receipt of the range that stands: it alone makes up the count of 1 and the 2.00 of
    // the receipts section.
    Receipt r2 = Paid("201901020002", "  102", "2");
    Receipt r3 = Paid("201901020003", "  103", "3");
    // Its number begins with the day after the range, which is why its void is listed while that
    // of r1, an earlier receipt of the same day, is not.
    Receipt r4 = Paid("201901030004", "  104", "4");
    Receipt older = Paid("201901010001", "  105", "5");
    for (const Receipt *r : {&r1, &r2, &r3, &r4, &older})
        AddReceipt(*r);
    // Voids within the window (1/2 to 1/2): one before the start number on the
    // same day, the end receipt itself, one after it and one of an earlier day.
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
    // the range's before it, which holds that day; the receipt of a later day
    // voided within the window is taken off here.
    EXPECT_EQ(BillColumn(job), (std::vector<std::string>{"102", "103", "103", "104"}));
    EXPECT_EQ(TotalsLine(job.pages[0])[0], "Number Of Transactions:  1");
    EXPECT_EQ(TotalsLine(job.pages[1])[0], "Number Of Transactions:  1");
    EXPECT_EQ(TotalsLine(job.pages[1])[1], "-4.00");
    // The receipts section leaves 2.00, since 103 and its void cancel, and the voided section
    // takes off 4.00, which makes -2.00.
    EXPECT_EQ(TotalsLine(job.pages[2])[1], "-2.00");
}

TEST_F(SchoolReceiptReportTest, InvalidRangesAreRefusedBeforePrinting)
{
    // The start cases fail one rule each: eleven digits, a letter among twelve characters, and 30
    // February as the date part. The end case is twelve characters long and reads as a number in
    // exponent form, so length and a numeric test alone would let it through.
    struct Case {
        const char *start, *end;
        const char *message, *title, *focus;
    } cases[] = {
        {"20190102001", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"2019010200A1", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201902300001", "201901020002", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {"201901020001", "1.0102000E+1", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start + std::string(" ") + c.end);
        auto &f = Form();
        driver.Click(f.optRecNum);
        // The text is set directly, not typed, so that the check behind OK meets the value exactly
        // as written.
        f.txtStartRecNum.SetText(c.start);
        f.txtEndRecNum.SetText(c.end);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Click(f.cmdOK);
        EXPECT_EQ(driver.FocusedName(), c.focus);
        // A refused run leaves the form open with the focus on the faulty box, ready to be
        // corrected.
        EXPECT_TRUE(f.IsLoaded());
        dialogs.Verify();
        // Unloaded by hand, as only a completed run closes the form; the next case then starts
        // with a fresh one.
        f.Unload();
    }

    auto &f = Form();
    driver.Type(f.txtStartDate, "1/2/2019");
    driver.Type(f.txtEndDate, "13/45/2019");
    dialogs.ExpectMessage({"End Date Must Be A Valid Date", "Enter End Date", vbOKOnly | vbExclamation});
    driver.Click(f.cmdOK);
    // The start date was accepted and put into its full form even though the run was then refused
    // for the end date.
    EXPECT_EQ(f.txtStartDate.Text(), "01/02/2019");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    // Nothing was cleared since the start of the test, so this covers the receipt number cases as
    // well.
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(SchoolReceiptReportTest, NoReportPrinterStopsWithTheFormOpen)
{
    // Only the device name is emptied; the printer row stays. The date range is valid, so the
    // refusal comes from the printer and not from the range checks.
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    auto &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(SchoolReceiptReportTest, PagesBreakSoNoEntryOrTotalsFallBelowThePage)
{
    // Every third receipt voided: pairs of six lines.
    for (int i = 1; i <= 120; ++i) {
        char recNum[13], billNo[6];
        // Twelve digits and a terminator fill the 13 characters. The bill number is padded with
        // blanks to five, so bill 7 is stored with four blanks before it.
        std::snprintf(recNum, sizeof recNum, "20190102%04d", i);
        std::snprintf(billNo, sizeof billNo, "%5d", i);
        Receipt r = Paid(recNum, billNo, "10");
        AddReceipt(r);
        if (i % 3 == 0)
            AddVoid(r, D(2019, 1, 2));
    }
    RunByDate("01/02/2019", "01/02/2019");
    const printing::Job &job = OnlyJob();
    // The voided section has no entries and the closing page stands alone, so more than four pages
    // means that the receipts themselves run over at least three.
    ASSERT_GT(job.pages.size(), 4u);
    ExpectAllOnPage(job);
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        char pageText[32];
        // Page numbers run on through all sections without starting again, right-aligned in four
        // places.
        std::snprintf(pageText, sizeof pageText, "Page: %4zu", i + 1);
        EXPECT_NE(job.pages[i].FindText(pageText), nullptr) << pageText;
        EXPECT_NE(job.pages[i].FindText("Received"), nullptr) << "headings on page " << i + 1;
    }
    // A voided receipt and its void stand on one page.
    for (const printing::Page &page : job.pages)
        for (int bill = 3; bill <= 120; bill += 3)
            EXPECT_NE(All(page, std::to_string(bill)).size(), 1u) << "bill " << bill << " split from its void";
    // Of 120 receipts, every third is voided on the same day, 40 in all, and such pairs are not
    // counted: 120 - 40 = 80.
    EXPECT_EQ(TotalsLine(job.pages[job.pages.size() - 1])[0], "Number Of Transactions:  80");
}

TEST_F(SchoolReceiptReportTest, ARunThatFailsPartWaySendsNothing)
{
    AddReceipt(Paid("201901020001", "  101", "1"));
    // The form and the receipts still work without this table; the run breaks only when it needs
    // the voids.
    gcnDatabase.ExecuteNative("Drop Table TCVoidReceipt");
    auto &f = Form();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    // Collects the messages instead of expecting fixed ones, because only the beginning of the
    // text is settled. It has to exist before the click.
    AnyMessages messages;
    driver.Click(f.cmdOK);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].title, kTitle);
    EXPECT_EQ(messages.seen[0].prompt.rfind("The report stopped before it was finished and nothing was printed.", 0), 0u);
    // No job at all may be recorded, not even the part that was ready before the failure.
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// The caption is the order of the run, not of the menu item that loaded the form.
TEST_F(SchoolReceiptReportTest, OrderCaptionFollowsTheRunsOrder)
{
    AddReceipt(Paid("201901020001", "  300", "1"));
    AddReceipt(Paid("201901020002", "  100", "1"));
    // Loads the form under one order, after which the global is changed while the form stays open.
    // Showing it again and running it must use the new value.
    Form("RECN");
    gstrReceiptOrder = "BILL";
    auto &f = forms::Instance<school::frmPrintReceiptReport>();
    f.Show();
    driver.Type(f.txtStartDate, "01/02/2019");
    driver.Type(f.txtEndDate, "01/02/2019");
    dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    EXPECT_NE(job.pages[0].FindText("Bill Number Order   "), nullptr);
    // The old caption is looked for as well, since the heading must not carry both. At 20
    // characters it needs no padding, unlike the bill caption.
    EXPECT_EQ(job.pages[0].FindText("Receipt Number Order"), nullptr);
    // The entries must follow the new order too, so the caption and the sorting cannot drift
    // apart: receipt order would give 300 before 100.
    EXPECT_EQ(BillColumn(job), (std::vector<std::string>{"100", "300"}));
}

} // namespace
