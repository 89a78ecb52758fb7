// Receipt totals by date range and by receipt-number range, with voids inside
// and outside the range.
#include "QueryFixture.h"

#include "queries/frmDisplayReceiptTotals.h"

#include "core/frmMessage.h"

#include <gtest/gtest.h>

using core::frmMessage;

namespace qtest {
namespace {

using namespace forms;

// Adds receipts and voids, types a range into the totals form and compares the figures it shows.
// The receipts column holds the receipts of the range that were not voided within it, the voids
// column takes off receipts counted in another range but voided in this one, and the total column
// adds the two. Calculate runs a range that is accepted, and Column gathers one column of boxes
// for comparison as a whole. Tests that try several ranges unload the form after each, so that
// every pass starts in date mode with empty boxes.
const char *const kTitle = "Display Receipt Totals";

vb::Date Aug(int day) { return vb::Date::fromYMD(2019, 8, day); }
vb::Date Jul(int day) { return vb::Date::fromYMD(2019, 7, day); }

class ReceiptTotalsTest : public QueryTest {
protected:
    frmDisplayReceiptTotals &Open()
    {
        frmDisplayReceiptTotals &form = Instance<frmDisplayReceiptTotals>();
        form.Show();
        return form;
    }

    // The message is queued before the click because the form raises it while the click is being
    // handled. The frmMessage window must be gone by the time the click returns.
    void Calculate(frmDisplayReceiptTotals &form)
    {
        dialogs.ExpectMessage({"RECEIPT TOTALS CALCULATED.", kTitle, vbOKOnly});
        driver.Click(form.cmdOK);
        EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    }

    // One column of the frame, top to bottom.
    std::vector<std::string> Column(frmDisplayReceiptTotals &f, char which)
    {
        // The three arrays list the same eleven boxes in the same order, so an index means the
        // same figure in each, and the expected lists in the tests must follow it: 0 is the count,
        // 7 the total due, 10 the total received.
        TextBox *r[] = {&f.txtRTrans, &f.txtRCounty, &f.txtRDCounty, &f.txtRPCounty, &f.txtRTwp, &f.txtRDTwp,
                        &f.txtRPTwp, &f.txtRTotalDue, &f.txtROverage, &f.txtRRefund, &f.txtRTotalReceived};
        TextBox *v[] = {&f.txtVTrans, &f.txtVCounty, &f.txtVDCounty, &f.txtVPCounty, &f.txtVTwp, &f.txtVDTwp,
                        &f.txtVPTwp, &f.txtVTotalDue, &f.txtVOverage, &f.txtVRefund, &f.txtVTotalReceived};
        TextBox *t[] = {&f.txtTTrans, &f.txtTCounty, &f.txtTDCounty, &f.txtTPCounty, &f.txtTTwp, &f.txtTDTwp,
                        &f.txtTPTwp, &f.txtTTotalDue, &f.txtTOverage, &f.txtTRefund, &f.txtTTotalReceived};
        // Any letter other than R or V selects the total column.
        TextBox **boxes = which == 'R' ? r : which == 'V' ? v : t;
        std::vector<std::string> out;
        for (int i = 0; i < 11; ++i)
            out.push_back(boxes[i]->Text());
        return out;
    }
};

using Col = std::vector<std::string>;

// Each receipt stands for one way that its date and its void date can fall around the range of 1
// to 5 August. The amounts differ widely, so a receipt put in the wrong column shows up in the
// sums.
TEST_F(ReceiptTotalsTest, DateRangeCountsReceiptsVoidedLaterAndVoidsOfEarlierReceipts)
{
    // In the range and live; at discount, with an overage.
    AddReceipt({.recnum = "201908010001", .rdate = Aug(1), .payFlag = "D", .county = vb::Currency(100),
                .countyDiff = vb::Currency(-2), .twp = vb::Currency(50), .twpDiff = vb::Currency(-1),
                .overage = vb::Currency(1)});
    // In the range and voided within it: in no column.
    AddReceipt({.recnum = "201908020001", .rdate = Aug(2), .county = vb::Currency(1000)});
    AddVoid("201908020001", Aug(3));
    // In the range, voided after it: still a receipt of these days.
    AddReceipt({.recnum = "201908030001", .rdate = Aug(3), .payFlag = "P", .county = vb::Currency(200),
                .countyDiff = vb::Currency(20), .twp = {}, .refund = vb::Currency(5)});
    AddVoid("201908030001", Aug(10));
    // Taken before the range, voided within it: lowers the range.
    AddReceipt({.recnum = "201907310001", .rdate = Jul(31), .county = vb::Currency(40), .twp = vb::Currency(10)});
    AddVoid("201907310001", Aug(2));
    // Outside the range altogether.
    AddReceipt({.recnum = "201908060001", .rdate = Aug(6), .county = vb::Currency(7000)});
    AddReceipt({.recnum = "201907200001", .rdate = Jul(20), .county = vb::Currency(9000)});
    AddVoid("201907200001", Jul(25));

    frmDisplayReceiptTotals &form = Open();
    driver.Type(form.txtStartDate, "8/1/2019");
    driver.Type(form.txtEndDate, "8/5/2019");
    Calculate(form);

    // Dates typed without leading zeros are rewritten in full form.
    EXPECT_EQ(form.txtStartDate.Text(), "08/01/2019");
    EXPECT_EQ(form.txtEndDate.Text(), "08/05/2019");
    // Total due is 300 - 2 + 20 + 50 - 1 = 367, and total received adds the overage and the
    // refund: 367 + 1 + 5 = 373. The difference of a receipt flagged D goes to the discount box,
    // that of one flagged P to the penalty box.
    EXPECT_EQ(Column(form, 'R'), (Col{"2", "$300.00", "-$2.00", "$20.00", "$50.00", "-$1.00", "$.00", "$367.00",
                                      "$1.00", "$5.00", "$373.00"}));
    // Only the July receipt voided on 2 August is here, with its amounts negated: -40 - 10 = -50.
    EXPECT_EQ(Column(form, 'V'), (Col{"1", "-$40.00", "$.00", "$.00", "-$10.00", "$.00", "$.00", "-$50.00", "$.00",
                                      "$.00", "-$50.00"}));
    // The money is summed with its sign, 373 - 50 = 323, but the counts are added: 2 receipts and
    // 1 void make 3 transactions.
    EXPECT_EQ(Column(form, 'T'), (Col{"3", "$260.00", "-$2.00", "$20.00", "$40.00", "-$1.00", "$.00", "$317.00",
                                      "$1.00", "$5.00", "$323.00"}));
}

// A void whose date is Null goes with its receipt: taken off in the receipt's
// own range (by date and by number), and in no other range as a void.
TEST_F(ReceiptTotalsTest, AnUndatedVoidIsTakenOffWithItsReceiptOnce)
{
    AddReceipt({.recnum = "201908010001", .rdate = Aug(1), .county = vb::Currency(100), .twp = {}});
    AddReceipt({.recnum = "201908020001", .rdate = Aug(2), .county = vb::Currency(1000), .twp = {}});
    AddVoid("201908020001", Aug(3));
    AddReceipt({.recnum = "201907310001", .rdate = Jul(31), .county = vb::Currency(40), .twp = {}});
    AddVoid("201907310001", Aug(2));
    // The void date is held in both tables, so both are cleared. With the dates in place, the July
    // receipt would be taken off here as a void of 2 August.
    Exec("Update TCVoidReceipt set VDate = Null");
    Exec("Update TCReceipt set VDate = Null");
    const Col none{"0", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00"};
    struct Case {
        const char *start, *end; // dates, or receipt numbers
        bool byNumber;
    } cases[] = {{"8/1/2019", "8/5/2019", false}, {"201908010001", "201908059999", true}};
    // The same rows must give the same result by date and by number. Treating an undated void as
    // no void would show 1100 instead of 100 among the receipts.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        frmDisplayReceiptTotals &form = Open();
        if (c.byNumber) {
            // Choosing the number key puts the focus in the start box, and its twelfth digit moves
            // the focus to the end box, so two runs of keys fill both.
            driver.Click(form.optRecNum);
            driver.Keys(c.start);
            driver.Keys(c.end);
        } else {
            driver.Type(form.txtStartDate, c.start);
            driver.Type(form.txtEndDate, c.end);
        }
        Calculate(form);
        EXPECT_EQ(Column(form, 'R'), (Col{"1", "$100.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$100.00", "$.00",
                                          "$.00", "$100.00"}));
        EXPECT_EQ(Column(form, 'V'), none);
        form.Unload();
    }
}

// The county amounts are distinct powers of two, so each sum shows exactly which receipts went
// into it.
TEST_F(ReceiptTotalsTest, ReceiptNumberRangeTakesOffTheVoidsOfReceiptsCountedElsewhere)
{
    // The start day, below the start, voided a day later: counted by the range
    // before this one, which ends on the first day, so taken off here.
    AddReceipt({.recnum = "201908010001", .county = vb::Currency(1), .twp = {}});
    AddVoid("201908010001", Aug(2));
    AddReceipt({.recnum = "201908010002", .county = vb::Currency(2), .twp = {}}); // the start receipt, live
    AddReceipt({.recnum = "201908020005", .county = vb::Currency(16), .twp = {}}); // voided after the last day
    AddVoid("201908020005", Aug(4));
    AddReceipt({.recnum = "201908030001", .county = vb::Currency(4), .twp = {}}); // the end receipt, voided in range
    AddVoid("201908030001", Aug(3));
    // After the end, voided the day it was taken: its own range holds that day
    // and leaves it out, so it is no void of this range.
    AddReceipt({.recnum = "201908030002", .county = vb::Currency(8), .twp = {}});
    AddVoid("201908030002", Aug(3));

    frmDisplayReceiptTotals &form = Open();
    driver.Click(form.optRecNum);
    EXPECT_EQ(driver.FocusedName(), "txtStartRecNum");
    driver.Keys("201908010002");
    EXPECT_EQ(driver.FocusedName(), "txtEndRecNum");
    driver.Keys("201908030001");
    EXPECT_EQ(driver.FocusedName(), "cmdOK");
    Calculate(form);

    // The receipts are 2 + 16 = 18: the start receipt and the one voided on 4 August, after the
    // last day. The end receipt's 4 is left out because it was voided on the last day itself.
    EXPECT_EQ(form.txtRTrans.Text(), "2");
    EXPECT_EQ(form.txtRCounty.Text(), "$18.00");
    EXPECT_EQ(form.txtVTrans.Text(), "1");
    // Only the first receipt is taken off. Had the one after the end counted as a void too, this
    // would be -$9.00.
    EXPECT_EQ(form.txtVCounty.Text(), "-$1.00");
    EXPECT_EQ(form.txtTTrans.Text(), "3");
    // 18 - 1 = 17, while the count above is 2 + 1 = 3.
    EXPECT_EQ(form.txtTTotalReceived.Text(), "$17.00");
}

TEST_F(ReceiptTotalsTest, EmptyAndBackwardRangesGiveZeros)
{
    AddReceipt({.recnum = "201908010001", .county = vb::Currency(1)});
    // The first range lies after the only receipt. The second starts after it ends, so it holds
    // nothing even though the receipt's day is one of its bounds, and it is calculated like any
    // other range, not refused.
    for (auto [start, end] : {std::pair{"09/01/2019", "09/30/2019"}, std::pair{"08/05/2019", "08/01/2019"}}) {
        SCOPED_TRACE(start);
        frmDisplayReceiptTotals &form = Open();
        driver.Type(form.txtStartDate, start);
        driver.Type(form.txtEndDate, end);
        Calculate(form);
        for (char column : {'R', 'V', 'T'})
            EXPECT_EQ(Column(form, column), (Col{"0", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00",
                                                 "$.00", "$.00"}))
                << column;
        form.Unload();
    }
}

TEST_F(ReceiptTotalsTest, ASameDayRangeCoversEveryReceiptNumberOfThatDay)
{
    // The three rows differ only in number and amount. 0000 and 9999 are the lowest and highest
    // sequence numbers of 1 August, and the third row is the very next number, on the following
    // day.
    AddReceipt({.recnum = "201908010000", .county = vb::Currency(1), .twp = {}});
    AddReceipt({.recnum = "201908019999", .county = vb::Currency(2), .twp = {}});
    AddReceipt({.recnum = "201908020000", .county = vb::Currency(4), .twp = {}});
    frmDisplayReceiptTotals &form = Open();
    driver.Type(form.txtStartDate, "08/01/2019");
    driver.Type(form.txtEndDate, "08/01/2019");
    Calculate(form);
    EXPECT_EQ(form.txtRTrans.Text(), "2");
    // 1 + 2 = 3; a range running into the next day would give 7.
    EXPECT_EQ(form.txtRCounty.Text(), "$3.00");
}

TEST_F(ReceiptTotalsTest, InvalidRangesAreRefusedAndReadNothing)
{
    struct Case {
        bool dateMode;
        const char *start, *end;
        const char *message, *title, *focus;
    };
    // Each case has one bad bound, so the message and the focus must name that one. Besides a
    // blank date and a number one digit short, there are twelve-character entries with a letter,
    // an exponent E or a decimal point: the last two could pass as numbers, so the check has to
    // ask for digits.
    const Case cases[] = {
        {true, "13/01/2019", "08/01/2019", "Start Date Must Be A Valid Date", "Enter Start Date", "txtStartDate"},
        {true, "08/01/2019", "", "End Date Must Be A Valid Date", "Enter End Date", "txtEndDate"},
        {false, "20190801000", "201908010001", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {false, "2019080100A1", "201908010001", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {false, "201913010001", "201908010001", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"}, // month 13: no recording date
        {false, "20190802E001", "201908010001", "Start Receipt Number Must Be A Valid Receipt Number",
         "Enter Start Receipt Number", "txtStartRecNum"},
        {false, "201908010001", "2019.8020001", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"},
        {false, "201908010001", "201902300001", "End Receipt Number Must Be A Valid Receipt Number",
         "Enter End Receipt Number", "txtEndRecNum"}, // 30 February
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        frmDisplayReceiptTotals &form = Open();
        if (!c.dateMode)
            driver.Click(form.optRecNum);
        // An empty bound is left untyped, which is how a blank box is tested.
        driver.Type(c.dateMode ? form.txtStartDate : form.txtStartRecNum, c.start);
        if (*c.end)
            driver.Type(c.dateMode ? form.txtEndDate : form.txtEndRecNum, c.end);
        dialogs.ExpectMessage({c.message, c.title, vbExclamation});
        driver.Click(form.cmdOK);
        EXPECT_EQ(driver.FocusedName(), c.focus);
        // An empty box, not the 0 that an empty range gives, shows that no calculation took place.
        EXPECT_EQ(form.txtRTrans.Text(), "");
        EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
        form.Unload();
    }
}

TEST_F(ReceiptTotalsTest, FullDatesMoveTheFocusOnSoThatEnterCalculates)
{
    frmDisplayReceiptTotals &form = Open();
    EXPECT_EQ(driver.FocusedName(), "txtStartDate");
    EXPECT_FALSE(form.txtStartRecNum.Enabled());
    // The tenth character completes a date and moves the focus on, so the second run of keys lands
    // in the end box without a Tab.
    driver.Keys("08/01/2019");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    driver.Keys("08/31/2019");
    EXPECT_EQ(driver.FocusedName(), "cmdOK");
    // Calculate is not used here because it clicks the button; this test must reach it through
    // Enter with the focus already on OK.
    dialogs.ExpectMessage({"RECEIPT TOTALS CALCULATED.", kTitle, vbOKOnly});
    driver.Enter();
    // There are no receipts, so 0 rather than an empty box proves that Enter ran the calculation.
    EXPECT_EQ(form.txtTTrans.Text(), "0");
}

} // namespace
} // namespace qtest
