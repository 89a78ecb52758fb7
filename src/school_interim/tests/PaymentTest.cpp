/*
 * Drives the interim payment form from the date received to the saved receipt, and checks the
 * form, the dialogs and the database rows at each stage. Most tests follow the same path:
 * OpenPayment enters the date, LookUp brings up the bill, and Pay fills in the entries and
 * accepts. A dialog has to be expected before the step that raises it. The fixture's bill comes to
 * 539.00 at discount, 550.00 at face and 605.00 at penalty, and most expected figures derive from
 * these.
 */
#include "InterimFixture.h"
#include "Receipts.h"

#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmRefund.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using school_interim::frmReceivePayment;
using school_interim::testing::kBill;
using school_interim::testing::kFaceDate;
using school_interim::testing::kOwner;
using school_interim::testing::Money;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Receive Payment";

class InterimPaymentTest : public school_interim::testing::InterimTest {
protected:
    // The edition is passed through so that a derived fixture can run the same steps on the second
    // interim database.
    explicit InterimPaymentTest(Edition edition = Edition::SchoolInterim1) : InterimTest(edition) {}

    // The default date lies between the discount and penalty dates, so a test that names no date
    // works at face.
    frmReceivePayment &OpenPayment(const std::string &dateReceived = kFaceDate)
    {
        frmReceivePayment &form = forms::Instance<frmReceivePayment>();
        form.Show();
        Retype(form.txtDate, dateReceived);
        // Leaving the box runs the date's check. The focus arriving at the bill number shows that
        // the date was accepted.
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        return form;
    }
    // The Tab out of the box does the lookup, and the short "2" finds the bill stored as "    2".
    // Messages of the lookup must be expected before the call.
    void LookUp(frmReceivePayment &form, const std::string &billNo)
    {
        driver.Type(form.txtBillNo, billNo);
        driver.Tab();
    }
    // The boxes are retyped rather than typed into, since the amount is already filled with the
    // total due. The default payor "O" is saved as the owner's name.
    void Pay(frmReceivePayment &form, const std::string &amount, const std::string &payor = "O",
             const std::string &checknum = "1234")
    {
        Retype(form.txtPayor, payor);
        driver.Tab();
        Retype(form.txtChecknum, checknum);
        driver.Tab();
        Retype(form.txtAmount, amount);
        driver.Tab();
        driver.Press(form.cmdAccept);
    }
    // Receipt numbers begin with the date as yyyymmdd followed by the counter, so the highest one
    // as text is the latest.
    db::Recordset LastReceipt() { return Query("Select Top 1 * from TCReceipt order by Recnum desc"); }

    // Shared by both editions, so that one set of expectations holds for both programs.
    void ExpectFullPaymentSaved()
    {
        // This date is before the discount date of 04/30/2019, so the amount due is 490 + 49 =
        // 539.
        frmReceivePayment &form = OpenPayment("04/15/2019");
        LookUp(form, "2");
        EXPECT_EQ(form.txtAmount.Text(), "$539.00");
        dialogs.ExpectMessage({"Payment Received", kTitle, vbOKOnly});
        Pay(form, "539", "o", "c"); // typed lower case: the boxes upper-case it
        // An ASSERT, because the fields below cannot be read if no receipt was written.
        ASSERT_EQ(Count("TCReceipt"), 1);
        EXPECT_EQ(PayFlag(), "D");
        db::Recordset r = LastReceipt();
        // The number is made from the day the test runs and the counter at 41, padded to four
        // digits. The date received, 04/15/2019, goes into RDate and has no part in it.
        EXPECT_EQ(r["Recnum"].text(), Today() + "0041");
        EXPECT_EQ(r["BillNo"].text(), kBill);
        EXPECT_EQ(r["AdjNo"].toLong(), 0);
        EXPECT_EQ(r["Name"].text(), kOwner);
        // The "o" typed as payor is saved as the owner's name, and the "c" typed as check number
        // as CASH.
        EXPECT_EQ(r["Payor"].text(), kOwner);
        EXPECT_EQ(r["Checknum"].text(), "CASH");
        EXPECT_EQ(r["RDate"].toDate(), vb::Date::fromYMD(2019, 4, 15));
        EXPECT_EQ(r["PayFlag"].text(), "D");
        // A new receipt has six blanks here, not Null, while the void date below is Null.
        EXPECT_EQ(r["DisbNum"].text(), "      ");
        EXPECT_TRUE(r["VDate"].isNull());
        // School and School1 are stored at face, and the discount as a signed difference: 490 -
        // 500 = -10 and 49 - 50 = -1. Together 500 - 10 + 50 - 1 gives the 539 paid.
        struct Column {
            const char *name, *value;
        } columns[] = {{"School", "500"},    {"SDiscount", "-10"}, {"SPenalty", "0"}, {"School1", "50"},
                       {"S1Discount", "-1"}, {"S1Penalty", "0"},   {"Overage", "0"},  {"Refund", "0"}};
        for (const Column &c : columns)
            EXPECT_EQ(r[c.name].money(), Money(c.value)) << c.name;
        // The receipt used 41, so the counter stands at the next free number.
        EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 42);

        // Cleared for the next bill, the date received and its period kept.
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_TRUE(form.txtBillNo.Enabled());
        EXPECT_FALSE(form.cmdAccept.Enabled());
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        EXPECT_EQ(form.txtDate.Text(), "04/15/2019");
        EXPECT_EQ(form.mstrPeriod, "D");
        // If the flag stayed set after a payment, the form would still count as busy for the next
        // bill.
        EXPECT_FALSE(form.mbBusy);
    }
};

// Runs on the second interim database; everything else is inherited.
class InterimPayment2Test : public InterimPaymentTest {
protected:
    InterimPayment2Test() : InterimPaymentTest(Edition::SchoolInterim2) {}
};

TEST_F(InterimPaymentTest, TheDateReceivedChoosesThePeriod)
{
    // The last four columns are differences from face, so they are all zero in the face period. At
    // penalty they are 550 - 500 = 50 and 55 - 50 = 5. Both limits belong to their period: the
    // discount date still gives the discount, and the penalty date already gives the penalty.
    struct Case {
        const char *date;
        const char *period, *school, *debt, *total;
        const char *sDiscount, *sPenalty, *s1Discount, *s1Penalty;
    } cases[] = {
        {"04/30/2019", "D", "$490.00", "$49.00", "$539.00", "-10", "0", "-1", "0"}, // on the discount date
        {"5/1/2019", "F", "$500.00", "$50.00", "$550.00", "0", "0", "0", "0"},      // the day after
        {"07/01/2019", "P", "$550.00", "$55.00", "$605.00", "0", "50", "0", "5"},   // on the penalty date
    };
    frmReceivePayment &form = OpenPayment("04/01/2019");
    // The bill is looked up once. Each case then changes only the date, so the amounts must be
    // worked out again for the bill already loaded.
    LookUp(form, "2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // The date is reopened through this button before it is retyped.
        driver.Click(form.cmdDate);
        Retype(form.txtDate, c.date);
        driver.Tab();
        EXPECT_EQ(form.mstrPeriod, c.period);
        EXPECT_EQ(form.txtSchool.Text(), c.school);
        EXPECT_EQ(form.txtSchool1.Text(), c.debt);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
        // The amount box follows the new total as long as the collector has not typed over it.
        EXPECT_EQ(form.txtAmount.Text(), c.total);
        EXPECT_EQ(form.mcurSDiscount, Money(c.sDiscount));
        EXPECT_EQ(form.mcurSPenalty, Money(c.sPenalty));
        EXPECT_EQ(form.mcurS1Discount, Money(c.s1Discount));
        EXPECT_EQ(form.mcurS1Penalty, Money(c.s1Penalty));
    }
}

TEST_F(InterimPaymentTest, AFullPaymentInTheDiscountPeriodIsRecorded) { ExpectFullPaymentSaved(); }

TEST_F(InterimPayment2Test, TheSecondInterimProgramRecordsTheSameWay) { ExpectFullPaymentSaved(); }

TEST_F(InterimPaymentTest, TheToleranceDecidesBetweenOverageUnderageRefundAndRefusal)
{
    // The total due is 550.00. Within the tolerance, a difference becomes an overage or underage
    // after a yes: 555.00 is 5.00 over and 545.00 is 5.00 under. Beyond it, 544.99 is 5.01 short
    // and is refused outright, while 555.01 is 5.01 over and is offered as a refund.
    struct Case {
        const char *tolerance, *amount, *question;
        int answer;
        const char *message, *overage; // nullptr: nothing written
    } cases[] = {
        {"5", "550.00", "", 0, "Payment Received", "0"},
        {"5", "555.00", "Do you want to apply an overage of  $5.00 ?", vbYes, "Payment Received", "5"},
        {"5", "545.00", "Do you want to apply an underage of  -$5.00 ?", vbYes, "Payment Received", "-5"},
        {"5", "544.99", "", 0, "Payment must be within $5.00 of total due.", nullptr},
        {"5", "555.01", "Do you want to apply a refund of $5.01 ?", vbNo, "Payment NOT applied.", nullptr},
        {"5", "555.00", "Do you want to apply an overage of  $5.00 ?", vbNo, "Payment NOT applied.", nullptr},
        {"0", "549.99", "", 0, "Payment must be within $.00 of total due.", nullptr},
        // An older file's half cent is the cent its box shows.
        {"0.005", "550.01", "Do you want to apply an overage of  $0.01 ?", vbYes, "Payment Received", "0.01"},
        {"0.005", "549.99", "Do you want to apply an underage of  -$0.01 ?", vbYes, "Payment Received", "-0.01"},
        {"0.005", "549.98", "", 0, "Payment must be within $.01 of total due.", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " within " + c.tolerance);
        // A payment accepted in an earlier case left the bill marked as paid, and the lookup would
        // refuse it.
        Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
        Execute("Update Millfile set Tolerance = ?", {c.tolerance});
        // Receipts of earlier cases stay in the table, so each case counts from here instead of
        // from zero.
        const long before = Count("TCReceipt");
        frmReceivePayment &form = OpenPayment(); // the tolerance is read at load
        LookUp(form, "2");
        // An empty question means none is asked. An underage is asked under the title "Apply
        // Overage" too; only a refund has its own title.
        if (*c.question)
            dialogs.ExpectMessage({c.question,
                                   std::string(c.question).find("refund") != std::string::npos ? "Apply Refund"
                                                                                               : "Apply Overage",
                                   vbYesNo},
                                  c.answer);
        // This comes after the question in the order of dialogs, since the answer decides which
        // message follows.
        dialogs.ExpectMessage({c.message, kTitle});
        Pay(form, c.amount);
        dialogs.Verify();
        if (c.overage) {
            ASSERT_EQ(Count("TCReceipt"), before + 1);
            EXPECT_EQ(LastReceipt()["Overage"].money(), Money(c.overage));
            EXPECT_EQ(LastReceipt()["Refund"].money(), Currency());
            // The default date is in the face period, so an accepted payment marks the bill "F"
            // even when it is over or under by the tolerance.
            EXPECT_EQ(PayFlag(), "F");
        } else {
            EXPECT_EQ(Count("TCReceipt"), before);
            EXPECT_EQ(PayFlag(), " ");
            // After a refusal the bill stays loaded and can be accepted again, with nothing
            // written.
            EXPECT_EQ(form.txtBillNo.Text(), kBill);
            EXPECT_TRUE(form.cmdAccept.Enabled());
            EXPECT_FALSE(form.mbBusy);
        }
        // Without the unload the form would keep the tolerance of the case before.
        form.Unload();
    }
}

TEST_F(InterimPaymentTest, ARefundIsRecordedAndSplitOnTheRefundForm)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    // 562.50 - 550.00 = 12.50, which is more than the tolerance of 5.00, so a refund is offered
    // and not an overage.
    dialogs.ExpectMessage({"Do you want to apply a refund of $12.50 ?", "Apply Refund", vbYesNo}, vbYes);
    // The callback runs while the refund form is open, in the middle of the Accept that Pay
    // presses below. The cast to a reference throws if another form appears.
    dialogs.ExpectModal("frmRefund", [&](Form &f) {
        auto &refund = dynamic_cast<school_interim::frmRefund &>(f);
        // The receipt is already written when the refund form opens, so the refund can be recorded
        // against its number.
        EXPECT_EQ(Count("TCReceipt"), 1);
        EXPECT_EQ(refund.txtRefundLeft.Text(), "$12.50");
        EXPECT_EQ(refund.txtBillNo.Text(), kBill);
        EXPECT_EQ(refund.txtAdjNo.Text(), "0");
        // The whole 12.50 is given out in one entry.
        Retype(refund.txtRefund, "12.5");
        driver.Tab();
        driver.Click(refund.cmdDisplayOwnersAddress);
        EXPECT_EQ(refund.txtName.Text(), kOwner);
        driver.Type(refund.txtDesc1, "overpaid");
        driver.Click(refund.cmdApplyRefund);
    });
    dialogs.ExpectMessage({"The total amount of the refund has been applied.", "Apply Refund"});
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "562.50");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["Overage"].money(), Currency());
    // The excess is stored in one place only: the whole 12.50 is a refund and none of it an
    // overage.
    EXPECT_EQ(r["Refund"].money(), Money("12.5"));
    // The refund rows are tied to the receipt by its number. Summing them keeps the check true
    // however many rows the refund is split into.
    EXPECT_EQ(Value("Select sum(Refund) from TCRefund where RecNum = ?", {Today() + "0041"}).money(), Money("12.5"));
}

TEST_F(InterimPaymentTest, EntriesAreCheckedOnAcceptAndNothingIsWritten)
{
    // Each case has just one bad entry, so the expected message does not depend on the order of
    // the checks. A single blank counts as nothing entered.
    struct Case {
        const char *payor, *checknum, *amount, *message, *title, *focus;
    } cases[] = {
        {"X", " ", "550", "Check Number/Cash Must Be Specified", "Enter Check Number", "txtChecknum"},
        {" ", "1", "550", "Payor Must Be Specified", "Enter Payor", "txtPayor"},
        {"X", "1", "abc", "Invalid Payment Amount", "Enter Payment Amount", "txtAmount"},
        {"X", "1", "0", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
        {"X", "1", "-5", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
    };
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The values are set without typing or leaving the boxes, so it is the check on Accept
        // that has to find the fault.
        form.txtPayor.SetText(c.payor);
        form.txtChecknum.SetText(c.checknum);
        form.txtAmount.SetText(c.amount);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Press(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.focus);
        // A refused entry has to release the form, or the next case could not accept again.
        EXPECT_FALSE(form.mbBusy);
    }
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(PayFlag(), " ");
}

TEST_F(InterimPaymentTest, AnAdjustedBillIsPaidAtItsLastAdjustment)
{
    // The flag makes the lookup go on to the adjustments; the rows below supply them.
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    // The amounts grow with the adjustment number: number 1 has a school tax of 100 and number 2
    // has 200, each with a debt of 20. The second is due at face with 200 + 20 = 220.
    for (int adj : {1, 2})
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, School, SDiscount, SPenalty, School1, S1Discount, "
                "S1Penalty) values ('000002', ?, ?, ?, ?, ?, ?, 20, 19.6, 22)",
                {kBill, adj, kOwner, 100 * adj, 98 * adj, 110 * adj});
    frmReceivePayment &form = OpenPayment();
    // The lookup walks through the versions in order, with one message for the original and one
    // for each of the two adjustments.
    dialogs.ExpectMessage({"Original Bill Before Adjustment", kTitle});
    dialogs.ExpectMessage({"Adjustment Encountered", kTitle});
    dialogs.ExpectMessage({"Adjustment Encountered", kTitle});
    LookUp(form, "2");
    dialogs.Verify();
    EXPECT_EQ(form.txtAdjNo.Text(), "2");
    EXPECT_EQ(form.txtTotal.Text(), "$220.00");
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "220");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["AdjNo"].toLong(), 2);
    EXPECT_EQ(r["School"].money(), Money("200"));
    EXPECT_EQ(r["School1"].money(), Money("20"));

    // The next bill, without adjustments, is recorded with AdjNo 0.
    Execute("Update TCMaster set Name = 'X' where BillNo = '    3'");
    // Expected before the lookup because bill 3 raises no message there; it is the payment below
    // that does. An adjustment number left over from the bill before would show in the checks that
    // follow.
    dialogs.ExpectMessage("Payment Received");
    LookUp(form, "3");
    EXPECT_EQ(form.txtAdjNo.Text(), "");
    // The fixture sets no amounts for this bill, so it is paid at whatever total the form shows.
    Pay(form, form.txtTotal.Text());
    EXPECT_EQ(LastReceipt()["AdjNo"].toLong(), 0);
}

TEST_F(InterimPaymentTest, ABillPaidAfterTheLookupIsNotPaidTwice)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    // The change is made behind the form's back, as from another workstation, so the form still
    // shows the bill as unpaid. Accept has to look at the master row again.
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    dialogs.ExpectMessage(
        {"This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.", kTitle});
    Pay(form, "550");
    EXPECT_EQ(Count("TCReceipt"), 0);
    // The counter is unchanged, so a refused payment uses up no receipt number.
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 41);
    // The form is back at the bill number and the bill has to be looked up again, unlike after a
    // refused amount.
    EXPECT_TRUE(form.txtBillNo.Enabled());
}

TEST_F(InterimPaymentTest, ADateChangedWithoutItsCheckShowsTheNewAmountsFirst)
{
    frmReceivePayment &form = OpenPayment(); // face: $550.00
    LookUp(form, "2");
    driver.Click(form.cmdDate);
    // No Tab follows, so the date's own check has not run and the form still holds the face
    // amounts. The new date is in the discount period.
    Retype(form.txtDate, "04/01/2019");
    // Set directly, because moving through the boxes would leave the date box and run its check.
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    dialogs.ExpectMessage(
        {"The amounts due have changed for the date received. Check the amount and accept again.", kTitle});
    // The first Accept only brings the amounts up to date. Paid at once, the old 550.00 would have
    // been 11.00 over the new total of 539.00.
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(form.txtTotal.Text(), "$539.00");
    EXPECT_EQ(form.txtAmount.Text(), "$550.00"); // what the collector typed stays
    EXPECT_EQ(form.mstrPeriod, "D");
}

TEST_F(InterimPaymentTest, APaidOrExoneratedBillIsRefusedAtTheLookup)
{
    // The lookup's message takes the payor, receipt number and check number from this row, and the
    // amount is the sum of its parts, 500 + 50 = 550.
    fixtures::Receipt paid;
    paid.recNum = "201904150007";
    paid.billNo = kBill;
    paid.payFlag = "F";
    paid.payor = "BANK";
    paid.checkNum = "77";
    paid.amounts = {{"School", Money("500")}, {"School1", Money("50")}};
    fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim1, paid);
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    frmReceivePayment &form = OpenPayment();
    dialogs.ExpectMessage({"Bill Paid In Full at Face by BANK - Receipt # 201904150007 - Check # 77\n\r\n\r"
                           " Amount Paid $550.00",
                           kTitle, vbOKOnly | vbExclamation});
    LookUp(form, "2");
    dialogs.Verify();
    // A refused bill is not loaded: the bill number stays open for another and nothing can be
    // accepted.
    EXPECT_TRUE(form.txtBillNo.Enabled());
    EXPECT_FALSE(form.cmdAccept.Enabled());

    // The earlier receipt is still there, but an exonerated bill is refused with its own message
    // and title.
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Enter Bill Number", vbOKOnly | vbExclamation});
    LookUp(form, "2");
}

TEST_F(InterimPaymentTest, PaymentInformationTellsOfTheLatestLiveReceipt)
{
    // Reads the master row afresh on each call, so the flag updates between the calls are seen.
    auto info = [&] {
        db::Recordset bill = Query("Select * from TCMaster where BillNo = ?", {kBill});
        return school_interim::GetPaymentInfo(bill);
    };
    EXPECT_EQ(info(), ""); // unpaid
    // These flags give no text, just like an unpaid bill.
    for (const char *flag : {"I", "Z"}) {
        Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {flag, kBill});
        EXPECT_EQ(info(), "") << flag;
    }
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    // The exoneration text needs no receipt; the total is then $.00.
    EXPECT_EQ(info(), "This bill has been exonerated.\n\r\n\rTOTAL PAID: $.00");

    // The first receipt voided, the bill paid again at discount.
    fixtures::Receipt first;
    first.recNum = "201904010001";
    first.billNo = kBill;
    first.payFlag = "F";
    first.payor = "FIRST";
    first.checkNum = "1";
    first.amounts = {{"School", Money("500")}, {"School1", Money("50")}};
    fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim1, first);
    Execute("Insert into TCVoidReceipt (Recnum, BillNo, VDate) values ('201904010001', ?, '04/02/2019')", {kBill});
    fixtures::Receipt again;
    again.recNum = "201904030002";
    again.billNo = kBill;
    again.payFlag = "D";
    again.payor = "O'NEIL";
    again.checkNum = "2";
    // Amounts unlike the master row's show that the total is read from the receipt: 1000 - 20 + 50
    // - 1 = 1029.
    again.amounts = {{"School", Money("1000")}, {"SDiscount", Money("-20")}, {"School1", Money("50")},
                     {"S1Discount", Money("-1")}};
    fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim1, again);
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
    // Only the second receipt is told of. The voided first one neither appears nor adds its 550.00
    // to the total.
    EXPECT_EQ(info(), "This bill has been paid in full at DISCOUNT.\n\r"
                      "          Paid By: O'NEIL\n\r"
                      "          Receipt #: 201904030002 - Check #: 2\n\r"
                      "          Date Credited: 04/03/2019 - Amount Paid: $1,029.00\n\r\n\r"
                      "TOTAL PAID: $1,029.00");
    // Every receipt voided: nothing true to tell.
    Execute("Insert into TCVoidReceipt (Recnum, BillNo, VDate) values ('201904030002', ?, '04/04/2019')", {kBill});
    // The master row still says "D" here, so the empty text comes from the lack of a live receipt.
    EXPECT_EQ(info(), "");

    // The form's button on a bill loaded (never one paid): no payments.
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
    frmReceivePayment &form = OpenPayment();
    // The flag was cleared just above because the lookup refuses a paid bill. Both voided receipts
    // are still on file.
    LookUp(form, "2");
    dialogs.ExpectMessage({"There have been no payments made on this account", "Payment Information",
                           vbOKOnly | vbInformation});
    driver.Click(form.cmdPaymentInfo); // its letter is the frame's too: Alt+I only moves the focus
}

} // namespace
