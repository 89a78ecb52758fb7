/*
 * Runs the full-payment form from typed keys and clicks down to the rows it writes. A test opens
 * the form with a date received, looks up a bill, types payor, check number and amount, and
 * accepts; it then compares the boxes, the focus, TCReceipt, the bill's PayFlag and the receipt
 * counter. A dialog must be announced with ExpectMessage before the action that raises it, and in
 * the order in which the dialogs appear. Refusals are checked as closely as successes: no receipt
 * may be written, and the form must either keep the entries or be cleared, depending on the
 * reason.
 */
#include "AmountCases.h"
#include "PaymentFixture.h"
#include "OpenDatabase.h"
#include "Receipts.h"

#include "payments/PaymentForms.h"
#include "payments/frmReceivePayment.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using payments::testing::kBill;
using payments::testing::kFaceDate;
using payments::testing::kOwner;
using vb::Currency;

namespace {

// Title of the form's general messages; a message about a single entry carries its own title, such
// as "Enter Payor".
constexpr const char *kTitle = "Receive Payment";

// Dereferences the parse result without a test, so it is meant for well-formed literals only.
Currency money(const char *text) { return *Currency::parse(text); }

// The test framework builds a new object for each test, so each starts with an unpaid bill and the
// counter at 17. Within one test the cases share the database, which is why many loops reset the
// flags first.
class ReceivePaymentTest : public payments::testing::PaymentTest {
protected:
    // The newest receipt row.
    db::Recordset LastReceipt() { return Query("Select Top 1 * from TCReceipt order by Recnum desc"); }
    // Reads the flag from the bill's row and not from the form, so it shows what was really
    // stored.
    std::string PayFlag(const char *billNo = kBill)
    {
        return Value("Select PayFlag from TCMaster where BillNo = ?", {billNo}).text();
    }
};

// One form stays open with the bill shown while the date moves through the periods. Each case must
// replace what the one before it left, so an amount that failed to update would be noticed.
TEST_F(ReceivePaymentTest, TheDateReceivedChoosesThePeriodAndItsAmounts)
{
    struct Case {
        const char *date;
        char period;
        const char *county, *total;
    } cases[] = {
        {"04/30/2019", 'D', "$98.00", "$156.80"},  // on the discount date
        {"5/1/2019", 'F', "$100.00", "$160.00"},   // the day after, typed without zeros
        {"06/30/2019", 'F', "$100.00", "$160.00"}, // the day before the penalty date
        {"07/01/2019", 'P', "$110.00", "$176.00"}, // on the penalty date
    };
    frmReceivePayment &form = OpenPayment("04/01/2019");
    LookUp(form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // Changing the date with the bill shown replaces the amounts and the proposed payment.
        driver.Click(form.cmdDate);
        // The button opens the locked date box again and moves the focus into it, which the typing
        // that follows relies on.
        EXPECT_EQ(driver.FocusedName(), "txtDate");
        Retype(form.txtDate, c.date);
        driver.Tab();
        // A date that passes its check locks the box again.
        EXPECT_FALSE(form.txtDate.Enabled());
        EXPECT_EQ(form.PeriodCode(), c.period);
        EXPECT_EQ(form.txtCounty.Text(), c.county);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
        // The proposed payment follows the total until the collector types another amount: 156.80
        // becomes 160.00 when the date passes the discount date.
        EXPECT_EQ(form.txtAmount.Text(), c.total);
        // A levy of zero is shown without a digit before the point.
        EXPECT_EQ(form.txtC1Face.Text(), "$.00");
    }
    // An invalid date keeps the period and the focus in the box.
    driver.Click(form.cmdDate);
    // Neither the month nor the day exists, so the text cannot be read as a date in another order.
    Retype(form.txtDate, "13/45/2019");
    dialogs.ExpectMessage({"Invalid Date Received", "Enter Date Received", vbOKOnly | vbExclamation});
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    // Still the penalty period of the last valid case.
    EXPECT_EQ(form.PeriodCode(), 'P');
}

// The row keeps face amounts in every period and puts the effect of the date into signed
// differences. For the discount period that is 160 - 2 - 1 - 0.20 = 156.80, for the penalty period
// 160 + 10 + 5 + 1 = 176.
TEST_F(ReceivePaymentTest, TheReceiptRowHoldsFaceAmountsAndThePeriodDifferences)
{
    struct Case {
        const char *date;
        char period;
        const char *amount;
        const char *dCounty, *pCounty, *dTwp, *pTwp, *dS1, *pS1;
    } cases[] = {
        {"04/30/2019", 'D', "$156.80", "-2", "0", "-1", "0", "-0.2", "0"},
        {"05/15/2019", 'F', "$160.00", "0", "0", "0", "0", "0", "0"},
        {"07/01/2019", 'P', "$176.00", "0", "10", "0", "5", "0", "1"},
    };
    frmReceivePayment &form = OpenPayment(cases[0].date);
    long receipts = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // The same bill is paid in each case. Without this reset the second lookup would refuse it
        // as paid.
        Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
        // The form was opened with the first case's date. Later cases must unlock the date box
        // before they can type in it.
        if (receipts) {
            driver.Click(form.cmdDate);
            Retype(form.txtDate, c.date);
            driver.Tab();
        }
        LookUp(form);
        EXPECT_EQ(driver.FocusedName(), "txtPayor");
        EXPECT_EQ(form.txtAmount.Text(), c.amount);
        dialogs.ExpectMessage({"Payment Received", kTitle, vbOKOnly});
        Pay(form, c.amount, "o", "c"); // typed lower case: the boxes upper-case it
        // Counted before the checks, so that the number expected below is 16 + 1 = 17 for the
        // first receipt.
        ++receipts;
        ASSERT_EQ(Count("TCReceipt"), receipts);

        db::Recordset r = LastReceipt();
        // The number is the day of entry followed by four digits of the counter. It uses today's
        // date even where the date received lies far back.
        EXPECT_EQ(r["Recnum"].text(), Today() + vb::Format(vb::Variant(16 + receipts), "0000"));
        EXPECT_EQ(r["Control"].text(), Value("Select Control from TCMaster where BillNo = ?", {kBill}).text());
        EXPECT_EQ(r["BillNo"].text(), kBill);
        EXPECT_EQ(r["AdjNo"].toLong(), 0);
        EXPECT_EQ(r["Name"].text(), kOwner);
        // The single letter O typed as payor stands for the owner, and C as check number for cash.
        // The row stores the full words, not the letters.
        EXPECT_EQ(r["Payor"].text(), kOwner);
        EXPECT_EQ(r["Checknum"].text(), "CASH");
        // The date received is stored as typed in, independent of the day that went into the
        // number.
        EXPECT_EQ(r["RDate"].toDate(), vb::CDate(vb::Variant(c.date)));
        EXPECT_EQ(r["PayFlag"].text(), std::string(1, c.period));
        // Stored as six blanks and not as null, whereas the void date is null until the receipt is
        // voided.
        EXPECT_EQ(r["DisbNum"].text(), "      ");
        EXPECT_TRUE(r["VDate"].isNull());
        EXPECT_EQ(r["County"].money(), money("100"));
        EXPECT_EQ(r["Twp"].money(), money("50"));
        EXPECT_EQ(r["S1Face"].money(), money("10"));
        EXPECT_EQ(r["DCounty"].money(), money(c.dCounty));
        EXPECT_EQ(r["PCounty"].money(), money(c.pCounty));
        EXPECT_EQ(r["DTwp"].money(), money(c.dTwp));
        EXPECT_EQ(r["PTwp"].money(), money(c.pTwp));
        EXPECT_EQ(r["DS1Face"].money(), money(c.dS1));
        EXPECT_EQ(r["PS1Face"].money(), money(c.pS1));
        // All 21 amount columns together must give exactly what was paid, so no levy is left out
        // or counted twice.
        Currency sum;
        for (const char *column : {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face",
                                   "DC2Face", "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face",
                                   "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"})
            sum += r[column].money();
        EXPECT_EQ(sum, money(c.amount));
        EXPECT_TRUE(r["Overage"].money().isZero() && r["Refund"].money().isZero());
        EXPECT_EQ(PayFlag(), std::string(1, c.period));

        // Cleared for the next bill, the date received kept.
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_TRUE(form.txtBillNo.Enabled());
        EXPECT_FALSE(form.cmdAccept.Enabled());
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        EXPECT_EQ(form.txtDate.Text(), c.date);
        EXPECT_FALSE(form.mbBusy);
    }
    // The counter holds the next number to give out: after three receipts it stands at 20.
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 17 + receipts);
}

// Takes payments on and just beside the limits through the whole form, including the answer to the
// question. The total is 160.00 in each case, so 155.00 lies exactly 5 below it and 154.99 one
// cent too far.
TEST_F(ReceivePaymentTest, TheToleranceTableAtItsEdges)
{
    // A null overage marks a case that must be refused. An underage is expected as a negative
    // overage, and a question is left empty where the form asks none.
    struct Case {
        const char *tolerance, *amount;
        const char *question; // "" when none is asked
        int answer;
        const char *message;  // after the answer: "Payment Received", or the refusal
        const char *overage, *refund;
    } cases[] = {
        {"5", "160.00", "", 0, "Payment Received", "0", "0"},
        {"5", "165.00", "Do you want to apply an overage of  $5.00 ?", vbYes, "Payment Received", "5", "0"},
        {"5", "155.00", "Do you want to apply an underage of  -$5.00 ?", vbYes, "Payment Received", "-5", "0"},
        {"5", "154.99", "", 0, "Payment must be within $5.00 of total due.", nullptr, nullptr},
        {"5", "165.00", "Do you want to apply an overage of  $5.00 ?", vbNo, "Payment NOT applied.", nullptr, nullptr},
        {"5", "155.00", "Do you want to apply an underage of  -$5.00 ?", vbNo, "Payment NOT applied.", nullptr,
         nullptr},
        {"0", "160.01", "Do you want to apply a refund of $0.01 ?", vbNo, "Payment NOT applied.", nullptr, nullptr},
        {"0", "159.99", "", 0, "Payment must be within $.00 of total due.", nullptr, nullptr},
        {"0.5", "159.49", "", 0, "Payment must be within $.50 of total due.", nullptr, nullptr},
        // An older file's tolerance kept with a fraction of a cent counts as the cent its box shows.
        {"0.005", "160.01", "Do you want to apply an overage of  $0.01 ?", vbYes, "Payment Received", "0.01", "0"},
        {"0.005", "159.99", "Do you want to apply an underage of  -$0.01 ?", vbYes, "Payment Received", "-0.01", "0"},
        {"0.005", "159.98", "", 0, "Payment must be within $.01 of total due.", nullptr, nullptr},
        {"0.0049", "160.01", "Do you want to apply a refund of $0.01 ?", vbNo, "Payment NOT applied.", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " within " + c.tolerance);
        // An earlier case may have paid the bill, so it is made unpaid again.
        Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
        SetTolerance(c.tolerance);
        const long before = Count("TCReceipt");
        // Remembered because the cases share one counter, and a refused payment must leave it
        // where it was.
        const auto counter = Value("Select ReceiptNum from TCReceiptNum").toLong();
        // The tolerance is read when the form loads.
        frmReceivePayment &form = OpenPayment();
        LookUp(form);
        // The question is announced first because the form asks it before it reports the result.
        // Underages also come under the title "Apply Overage"; only refunds have their own.
        if (*c.question)
            dialogs.ExpectMessage({c.question, std::string(c.question).find("refund") != std::string::npos ? "Apply Refund" : "Apply Overage", vbYesNo},
                                  c.answer);
        dialogs.ExpectMessage({c.message, kTitle});
        Pay(form, c.amount);
        dialogs.Verify();
        // Tells the saved cases from the refused ones.
        if (c.overage) {
            ASSERT_EQ(Count("TCReceipt"), before + 1);
            db::Recordset r = LastReceipt();
            // Paying 155 on 160 stores -5 here, and 165 stores 5.
            EXPECT_EQ(r["Overage"].money(), money(c.overage));
            EXPECT_EQ(r["Refund"].money(), money(c.refund));
        } else {
            // Nothing written, the bill and every entry kept for a correction.
            EXPECT_EQ(Count("TCReceipt"), before);
            // A refusal does not use up a receipt number, so the sequence has no gap from it.
            EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), counter);
            EXPECT_EQ(PayFlag(), " ");
            EXPECT_EQ(form.txtBillNo.Text(), kBill);
            // The entry stays, but in the money format the box took on when it was left: 154.99
            // reads $154.99.
            EXPECT_EQ(form.txtAmount.Text(), ledger::FormatMoney(money(c.amount)));
            EXPECT_TRUE(form.cmdAccept.Enabled());
            EXPECT_FALSE(form.mbBusy);
        }
        // Unloading makes the next OpenPayment load the form anew, and only a load picks up the
        // tolerance set for that case.
        form.Unload();
    }
}

// A tolerance another tool left as a text (written natively, constraints off):
// the form opens, an exact payment is taken, and one the tolerance would decide
// is refused naming the tolerance, with nothing written.
TEST_F(ReceivePaymentTest, AToleranceThatIsNoAmountTakesOnlyTheExactAmount)
{
    // The refusals share this one pointer, which the row count below uses to recognize them.
    const char *unusable =
        "The installation's Tolerance (Millfile) is not an amount, so only a payment of the exact amount due can be "
        "taken. Set the tolerance in Maintain Millages. Payment NOT applied.";
    // The two refusals come first. The exact payment comes last, as it marks the bill paid and
    // adds a receipt.
    const struct {
        const char *amount, *message;
    } cases[] = {{"165.00", unusable}, {"159.99", unusable}, {"160.00", "Payment Received"}};
    for (const char *stored : {"'abc'", "'five dollars'"}) {
        // The constraints are off for this one update only and back on before the form writes
        // anything, so the payment itself is saved under the normal checks.
        gcnWritable.ExecuteNative(std::string("PRAGMA ignore_check_constraints = 1; Update Millfile set Tolerance = ") +
                                  stored + "; PRAGMA ignore_check_constraints = 0;");
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(stored) + " " + c.amount);
            // Needed for the second stored text, since the exact payment of the first one left the
            // bill paid.
            Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
            const long before = Count("TCReceipt");
            frmReceivePayment &form = OpenPayment();
            LookUp(form);
            dialogs.ExpectMessage({c.message, kTitle});
            Pay(form, c.amount);
            dialogs.Verify();
            // Compares addresses, not texts. That works because a refusal's message is the very
            // pointer named unusable; replacing it with an equal literal could break the count.
            EXPECT_EQ(Count("TCReceipt"), before + (c.message == unusable ? 0 : 1));
            form.Unload();
        }
    }
}

// Accept must test the entries itself, because a click on it can skip the checks made when a box
// is left. Each case spoils one entry and expects the focus in the box that needs correcting.
TEST_F(ReceivePaymentTest, EntriesAreCheckedAgainOnAccept)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form);
    // ABC is no number at all, while 0 and -160 are numbers that fail the later test for more than
    // zero, so they get a different message.
    struct Case {
        const char *payor, *checknum, *amount;
        const char *message, *title, *focus;
    } cases[] = {
        {"O", "", "160", "Check Number/Cash Must Be Specified", "Enter Check Number", "txtChecknum"},
        {"", "C", "160", "Payor Must Be Specified", "Enter Payor", "txtPayor"},
        {"O", "C", "ABC", "Invalid Payment Amount", "Enter Payment Amount", "txtAmount"},
        {"O", "C", "0", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
        {"O", "C", "-160", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Typed and then Accept clicked straight from the box: the box checks stay silent.
        form.txtPayor.SetText(c.payor);
        // Set directly and not typed, so the focus does not pass through these boxes.
        form.txtChecknum.SetText(c.checknum);
        // The amount is typed last because the click on Accept has to start from this box.
        Retype(form.txtAmount, c.amount);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.focus);
        // Stays zero through all cases, as none may write.
        EXPECT_EQ(Count("TCReceipt"), 0);
    }
    // A date that is no date, typed and left by a click on Accept, is refused too.
    driver.Click(form.cmdDate);
    // Has the shape of a date, but February has no such day.
    Retype(form.txtDate, "02/30/2019");
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    // With the other entries valid, only the date can be the reason for the refusal.
    form.txtAmount.SetText("160");
    dialogs.ExpectMessage({"Invalid Date Received", "Enter Date Received"});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    EXPECT_EQ(Count("TCReceipt"), 0);
}

// Dates are reckoned from the current day, so the test holds whenever it is run. Leaving the box
// and clicking Accept are tried separately, as both paths must refuse.
TEST_F(ReceivePaymentTest, ADateReceivedAfterTodayIsRefusedNamingBothDates)
{
    // The message uses the default date format, while the box is typed in the mm/dd/yyyy form. The
    // two may differ, so each is built on its own.
    const std::string today = vb::Format(vb::Variant(vb::Date::today()));
    const vb::Date ahead = vb::Date::today().addDays(40); // a month mistyped
    const std::string refusal = "Date Received " + vb::Format(vb::Variant(ahead)) + " is after today's date " + today + ".";
    frmReceivePayment &form = OpenPayment(); // face period, total $160.00
    LookUp(form);
    // Left with Tab: the period and amounts stay, the focus comes back.
    driver.Click(form.cmdDate);
    Retype(form.txtDate, vb::Format(vb::Variant(ahead), "mm/dd/yyyy"));
    dialogs.ExpectMessage({refusal, "Enter Date Received", vbOKOnly | vbExclamation});
    driver.Tab();
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    // The face amounts of the earlier date remain, because a refused date must not price the bill.
    EXPECT_EQ(form.txtTotal.Text(), "$160.00");
    // Accept clicked straight from the box, also at the last day of the calendar.
    for (const std::string &typed : {vb::Format(vb::Variant(ahead), "mm/dd/yyyy"), std::string("12/31/9999")}) {
        SCOPED_TRACE(typed);
        Retype(form.txtDate, typed);
        form.txtPayor.SetText("O");
        form.txtChecknum.SetText("C");
        form.txtAmount.SetText("160");
        // The last calendar day needs its own sentence, since the prepared refusal names the date
        // 40 days ahead.
        const std::string said = typed == "12/31/9999" ? "Date Received 12/31/9999 is after today's date " + today + "."
                                                       : refusal;
        dialogs.ExpectMessage({said, "Enter Date Received", vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), "txtDate");
        // The row count is checked after each text, so a save in the first round is not blamed on
        // the second.
        EXPECT_EQ(Count("TCReceipt"), 0);
    }
}

// Applies the shared list of amount texts to this form; the list decides what is accepted and how
// it is shown.
TEST_F(ReceivePaymentTest, TheAmountIsAPlainNumber)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form);
    // Payor and check number are filled in beforehand, so that Accept can object to nothing but
    // the amount.
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    // The template is no member of the test class and cannot call its protected helpers. The two
    // lambdas lend it Retype and Count.
    payments::testing::ExpectPlainAmountsOnly(
        form, dialogs, driver, [this](TextBox &box, const std::string &text) { Retype(box, text); },
        [this] { return Count("TCReceipt"); });
}

// A new period changes the total under an amount already typed. The first Accept therefore only
// shows the new figures, and it takes a second one to save.
TEST_F(ReceivePaymentTest, ADateChangedWithoutItsCheckShowsTheNewAmountsBeforeSaving)
{
    frmReceivePayment &form = OpenPayment(); // face period, total $160.00
    LookUp(form);
    driver.Click(form.cmdDate);
    Retype(form.txtDate, "04/01/2019"); // the discount period; Accept clicked straight from the box
    // Filling the boxes directly keeps the focus in the date box, so its check on leaving has not
    // run when Accept is clicked.
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    // Nothing is asked about the tolerance yet; that waits until the collector has seen the new
    // total.
    dialogs.ExpectMessage(
        {"The amounts due have changed for the date received. Check the amount and accept again.", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(form.txtTotal.Text(), "$156.80");
    EXPECT_EQ(form.txtAmount.Text(), "$160.00"); // what the collector typed stays
    EXPECT_EQ(form.PeriodCode(), 'D');

    // The kept amount is now too high: 160.00 - 156.80 = 3.20, which lies within the tolerance of
    // 5 and so counts as an overage.
    dialogs.ExpectMessage({"Do you want to apply an overage of  $3.20 ?", "Apply Overage"}, vbYes);
    dialogs.ExpectMessage("Payment Received");
    driver.Click(form.cmdAccept);
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["PayFlag"].text(), "D");
    EXPECT_EQ(r["Overage"].money(), money("3.20"));
    // The saved row follows the new period: the county's discount difference is 98 - 100 = -2.
    EXPECT_EQ(r["DCounty"].money(), money("-2"));
    EXPECT_EQ(r["RDate"].toDate(), vb::Date::fromYMD(2019, 4, 1));
}

// Stands for a second workstation changing the bill while it is open here. What the form shows is
// then out of date, so Accept has to look at the bill's row again before it saves.
TEST_F(ReceivePaymentTest, ABillPaidOrAdjustedAfterTheLookupIsNotPaidAgain)
{
    // Either flag alone must be enough to stop the payment, and so must both together.
    const char *changes[] = {
        "Update TCMaster set PayFlag = 'F' where BillNo = '    1'",
        "Update TCMaster set PayFlag = 'X', AdjFlag = 'A' where BillNo = '    1'",
        "Update TCMaster set AdjFlag = 'A' where BillNo = '    1'",
    };
    for (const char *change : changes) {
        SCOPED_TRACE(change);
        // Removes the previous case's change, so that the lookup succeeds and the bill is on the
        // form.
        Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ' where BillNo = '    1'");
        frmReceivePayment &form = OpenPayment();
        LookUp(form);
        // Comes after the lookup and before Pay; in the other order the lookup itself would refuse
        // the bill.
        Execute(change);
        dialogs.ExpectMessage(
            {"This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.", kTitle});
        Pay(form, "160");
        dialogs.Verify();
        EXPECT_EQ(Count("TCReceipt"), 0);
        // The form is cleared, unlike after a tolerance refusal, because the amounts on it may no
        // longer be those of the bill.
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        form.Unload();
    }
}

// The period dates are read again at Accept. Without a valid pair of them no period can be chosen,
// and saving with the one found earlier would rest on dates that no longer apply.
TEST_F(ReceivePaymentTest, PeriodDatesUnsetSinceTheLookupAreRefusedAtAccept)
{
    // Looked up on good dates; another program then empties one or sets them out of order.
    for (const char *change : {"Update Millfile set PenDate = Null", "Update Millfile set DiscDate = '07/01/2019'"}) {
        SCOPED_TRACE(change);
        // Restores both dates, since the first case leaves the penalty date empty.
        Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019'");
        frmReceivePayment &form = OpenPayment();
        LookUp(form);
        // Confirms that the bill was priced on good dates, so that the refusal comes from Accept
        // and not from the lookup.
        ASSERT_EQ(form.txtTotal.Text(), "$160.00");
        Execute(change);
        // The second change makes both dates equal. That is refused too: the discount date has to
        // lie before the penalty date, not on it.
        const std::string reason = std::string(change).find("Null") != std::string::npos
                                       ? "The installation's Penalty Date is not set."
                                       : "The installation's Discount Date 07/01/2019 is not before its Penalty "
                                         "Date 07/01/2019.";
        dialogs.ExpectMessage({"The period of the date received cannot be decided.\r\n" + reason +
                                   "\r\nSet them under Utilities, Maintain Millages.",
                               kTitle, vbOKOnly | vbExclamation});
        Pay(form, "160");
        dialogs.Verify();
        EXPECT_EQ(Count("TCReceipt"), 0);
        EXPECT_EQ(PayFlag(), " ");
        // No number was drawn, so the counter is still where the fixture set it.
        EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 17);
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        form.Unload();
    }
}

// The save touches three tables and must succeed or fail as a whole. A trigger makes the insert
// fail, and the test then looks for leftovers of the writes before it.
TEST_F(ReceivePaymentTest, AFailureInTheMiddleOfTheSaveLeavesNoTrace)
{
    // The receipt insert fails after the bill flag and the counter were written.
    gcnWritable.ExecuteNative("CREATE TRIGGER fail_receipt BEFORE INSERT ON TCReceipt "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmReceivePayment &form = OpenPayment();
    LookUp(form);
    // The database's own error text is passed on to the user on a line of its own.
    dialogs.ExpectMessage({"The payment was not saved.\r\ndisk full", kTitle, vbOKOnly | vbCritical});
    Pay(form, "160");
    dialogs.Verify();
    // A flag left at F here would make the bill look paid although no receipt exists.
    EXPECT_EQ(PayFlag(), " ");
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 17);
    EXPECT_EQ(Count("TCReceipt"), 0);
    // The bill stays on the form; once the fault is gone the same entry saves.
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    gcnWritable.ExecuteNative("DROP TRIGGER fail_receipt");
    dialogs.ExpectMessage("Payment Received");
    // Accept is pressed again with nothing retyped, which shows that the entries survived the
    // failure.
    driver.Press(form.cmdAccept);
    // The failed attempt gave its number back, so this receipt gets 0017 and not 0018.
    EXPECT_EQ(LastReceipt()["Recnum"].text(), Today() + "0017");
}

// The counter may point at a number that is already in use. The save must then move on to a free
// one and neither fail nor touch the existing receipt.
TEST_F(ReceivePaymentTest, ATakenReceiptNumberGivesTheNextFreeOne)
{
    // Belongs to another bill and takes exactly the number the counter would give out next.
    fixtures::Receipt taken;
    taken.recNum = Today() + "0017";
    taken.billNo = "    2";
    fixtures::AddReceipt(gcnWritable, Edition::County, taken);
    frmReceivePayment &form = OpenPayment();
    LookUp(form);
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "160");
    EXPECT_EQ(LastReceipt()["Recnum"].text(), Today() + "0018");
    // Confirms that the new number went to the bill just paid, not to the receipt added above.
    EXPECT_EQ(Value("Select BillNo from TCReceipt where Recnum = ?", {Today() + "0018"}).text(), kBill);
    // One past the number used: 17 was taken and 18 given out, so 19 is next.
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 19);
}

// The lookup has to end at the newest state of a bill. It passes the original and both
// adjustments, announces each, and then applies the address change on top.
TEST_F(ReceivePaymentTest, TheLookupWalksThroughVersionsAndAddressChanges)
{
    // These flags tell the lookup that adjustments and address changes exist for the bill.
    Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A' where BillNo = ?", {kBill});
    // The two versions differ in description, land value and county tax, so each checked box tells
    // which version was shown: version 1 has 1001 for land and 81 for the county.
    for (int adjNo : {0, 1})
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Desc1, Assland, AssImpr, County, DCounty, "
                "PCounty, Twp, DTwp, PTwp, AdjDate, Reason, AdjFlag) "
                "values ('100001', ?, ?, 'SMITH JOHN', '01-001', ?, ?, 2000, ?, ?, ?, 20, 19.6, 22, '06/01/2019', "
                "'REASSESSED', 'A')",
                {kBill, adjNo, "VERSION " + std::to_string(adjNo), 1000 + adjNo, 80 + adjNo, 78.4, 88.0});
    // The doubled quote is how SQL writes the apostrophe in the name. The name also shows that the
    // form copes with one.
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2, ADate, Reason, Reportable) "
            "values ('100001', ?, 1, 'O''NEIL MARY', '01-001', '5 ELM ST', '', 'VALCREST', 'PA', '17001', '', "
            "'06/02/2019', 'SOLD', '1')",
            {kBill});

    frmReceivePayment &form = OpenPayment();
    for (const char *m : {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
                          "Address Change Encountered"})
        dialogs.ExpectMessage({m, kTitle, vbOKOnly});
    // Typed with leading zeros, the number still finds the bill stored with leading blanks.
    LookUp(form, "00001");
    EXPECT_EQ(form.txtAdjNo.Text(), "1");
    EXPECT_EQ(form.txtDesc1.Text(), "VERSION 1");
    // Land and buildings of version 1: 1001 + 2000.
    EXPECT_EQ(form.txtAssTotal.Text(), "3001");
    EXPECT_EQ(form.txtName.Text(), "O'NEIL MARY");
    EXPECT_EQ(form.txtAddr1.Text(), "5 ELM ST");
    EXPECT_EQ(form.txtCounty.Text(), "$81.00");
    // County 81 plus township 20. The levies the adjustment rows leave out add nothing.
    EXPECT_EQ(form.txtTotal.Text(), "$101.00");

    dialogs.ExpectMessage("Payment Received");
    Pay(form, "101", "O", "1001");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["AdjNo"].toLong(), 1);
    EXPECT_EQ(r["Name"].text(), "O'NEIL MARY");
    // The letter O gives the name from the address change, not the one first billed.
    EXPECT_EQ(r["Payor"].text(), "O'NEIL MARY");
    EXPECT_EQ(r["County"].money(), money("81"));

    // The next bill, never adjusted, shows no Adj #.
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = '    2'");
    // Uses the same form on purpose: the adjustment number of the last bill must not remain beside
    // this one.
    LookUp(form, "2");
    EXPECT_EQ(form.txtAdjNo.Text(), "");
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
}

// A bill that cannot be paid must leave neither its number nor its name on the form, so that
// nothing can be accepted by mistake. One form goes through all cases to show that it is usable
// after each refusal.
TEST_F(ReceivePaymentTest, RefusedBillsClearTheForm)
{
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = '    2'");
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    3'");
    // Records a receipt for bill 3 with the given county and township amounts and an overage of 1,
    // which helps to show what the message counts as paid.
    const auto paid = [&](const char *recNum, const char *payor, const char *checkNum, const char *county,
                          const char *twp) {
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = "    3";
        r.control = "100003";
        r.payor = payor;
        r.checkNum = checkNum;
        r.payFlag = "F";
        r.amounts = {{"County", *Currency::parse(county)}, {"Twp", *Currency::parse(twp)},
                     {"Overage", Currency(1)}};
        fixtures::AddReceipt(gcnWritable, Edition::County, r);
    };
    // Two receipts for one bill: the message must describe the later one. Its amount is 100 +
    // 20.50 = 120.50, without the overage of 1.
    paid("201905010001", "FIRST PAYOR", "11", "10", "5");
    paid("201905020002", "SECOND PAYOR", "22", "100", "20.5");
    // The typed texts also cover an apostrophe and an empty box, which are answered like any
    // unknown number.
    struct Case {
        const char *typed;
        const char *message, *title;
    } cases[] = {
        {"99999", "Bill Number Not On File", kTitle},
        {"12.7", "Bill Number Not On File", kTitle}, // not rounded into bill 13
        {"O'1", "Bill Number Not On File", kTitle},
        {"", "Bill Number Not On File", kTitle},
        {"2", "This Tax Bill Paid Has Been Exonerated", "Enter Bill Number"},
        {"3",
         "Bill Paid In Full at Face by SECOND PAYOR - Receipt # 201905020002 - Check # 22\n\r\n\r Amount Paid "
         "$120.50",
         kTitle},
    };
    // Leaves bill 13 open to payment, so that rounding 12.7 up would bring up a payable bill and
    // fail the case.
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = '   13'");
    frmReceivePayment &form = OpenPayment();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        LookUp(form, c.typed);
        dialogs.Verify();
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(form.txtName.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        // With no bill on the form Accept must stay disabled.
        EXPECT_FALSE(form.cmdAccept.Enabled());
    }
}

// A flag another program stored as a small letter or with blanks around it is
// its letter: a bill paid or exonerated so is not taken for a second payment.
TEST_F(ReceivePaymentTest, APaidOrExoneratedFlagInAnotherShapeRefusesTheBillAsItsLetter)
{
    // A file of an earlier set-up: its flags have no CHECK.
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    // The receipt gives the refusal its details: payor, number, check and an amount of 100 +
    // 20.50.
    fixtures::Receipt r;
    r.recNum = "201905020002";
    r.billNo = "    3";
    r.control = "100003";
    r.payor = "SECOND PAYOR";
    r.checkNum = "22";
    r.payFlag = "F";
    r.amounts = {{"County", money("100")}, {"Twp", money("20.5")}};
    fixtures::AddReceipt(gcnWritable, Edition::County, r);
    const std::string paid =
        "Bill Paid In Full at Face by SECOND PAYOR - Receipt # 201905020002 - Check # 22\n\r\n\r Amount Paid $120.50";
    struct Case {
        const char *billNo, *stored;
        std::string message;
        const char *title;
    } cases[] = {
        {"    3", "f", paid, kTitle},   {"    3", " F", paid, kTitle},
        {"    3", "F ", paid, kTitle},  {"    3", " f  ", paid, kTitle},
        {"    2", "x", "This Tax Bill Paid Has Been Exonerated", "Enter Bill Number"},
        {"    2", "X ", "This Tax Bill Paid Has Been Exonerated", "Enter Bill Number"},
        {"    2", " X", "This Tax Bill Paid Has Been Exonerated", "Enter Bill Number"},
    };
    // Opened once for all cases, since each refusal clears the form for the next bill number.
    frmReceivePayment &form = OpenPayment();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.billNo) + " [" + c.stored + "]");
        // The flag is bound as a parameter, so its blanks reach the column just as they are
        // written in the table.
        Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {c.stored, c.billNo});
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        // The stored number has leading blanks, which a collector would not type.
        LookUp(form, vb::Trim(c.billNo));
        dialogs.Verify();
        EXPECT_FALSE(form.cmdAccept.Enabled());
    }
}

// A paid, exonerated or adjusted bill whose flag another program stored as no
// letter (two letters, a line break, CR LF or tab around it) is neither paid
// again nor priced as billed: the lookup stops, naming the bill, the column and
// what it holds with its control characters by their code, and nothing is recorded.
TEST_F(ReceivePaymentTest, AFlagThatIsNoLetterStopsTheLookupNamingIt)
{
    // Without this the column checks could reject the odd flags before the form ever meets them.
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    struct Case {
        const char *column, *stored, *shown;
    } cases[] = {
        {"PayFlag", "F\n", "\"F[10]\""},    {"PayFlag", "\r\nF\r\n", "\"[13][10]F[13][10]\""},
        {"PayFlag", "\tF", "\"[9]F\""},     {"PayFlag", "FF", "\"FF\""},
        {"PayFlag", "FX", "\"FX\""},         {"PayFlag", "X\n", "\"X[10]\""},
        {"PayFlag", "XX", "\"XX\""},         {"AdjFlag", "A\n", "\"A[10]\""},
        {"AdjFlag", "AA", "\"AA\""},         {"AdjFlag", "\tA", "\"[9]A\""},
    };
    frmReceivePayment &form = OpenPayment();
    // Taken before the loop, so the final comparison covers all cases at once.
    const long long receipts = fixtures::Value("Select count(*) from TCReceipt").whole();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.shown);
        // Resets both columns, because the cases change from one to the other and a leftover flag
        // would be reported in place of the one under test.
        Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ' where BillNo = '    3'");
        // A column name cannot be bound as a parameter, so it is joined into the text; the value
        // is still bound.
        Execute(std::string("Update TCMaster set ") + c.column + " = ? where BillNo = '    3'", {c.stored});
        // The list of valid letters depends on the column. Control characters appear as their code
        // in brackets, so a line feed after F reads F[10].
        dialogs.ExpectMessage({"The bill could not be read; nothing was changed.\r\nTCMaster." + std::string(c.column) +
                                   " of bill 3 holds " + c.shown +
                                   ", which is no flag the programs write (blank or " +
                                   (c.column == std::string("PayFlag") ? "D, F, P, X or I" : "A") +
                                   "): whether it is paid, adjusted or moved cannot be told, so nothing is recorded "
                                   "for it. Verify Data lists it; correct it, or call Support.",
                               kTitle, vbOKOnly | vbCritical});
        LookUp(form, "3");
        dialogs.Verify();
        EXPECT_FALSE(form.cmdAccept.Enabled());
        // The form stays empty, so an unreadable bill is not shown with amounts that might not
        // apply.
        EXPECT_EQ(form.txtName.Text(), "");
    }
    EXPECT_EQ(fixtures::Value("Select count(*) from TCReceipt").whole(), receipts);
}

// Leaving the bill box normally starts the lookup. A click on Clear Screen also leaves it, but
// must only clear, with no message about the number typed so far.
TEST_F(ReceivePaymentTest, AButtonPressedFromTheBillBoxSkipsTheLookup)
{
    frmReceivePayment &form = OpenPayment();
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdClearScreen);
    EXPECT_EQ(dialogs.Messages().size(), 0u);
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
    // The busy flag has to be down again, or the form would remain marked as working after the
    // click.
    EXPECT_FALSE(form.mbBusy);
}

// Labels and visible boxes depend on the levies set up for the installation. The test arranges
// exactly two special taxes and then checks that hiding a box does not take its money out of the
// sums.
TEST_F(ReceivePaymentTest, LoadingNamesTheLeviesOfTheInstallation)
{
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    const db::Params installation = {inst["District"], inst["Ward"]};
    Execute("Update Millfile set S1MR = 0 where District+Ward = '000'");
    Execute("Delete from Spectax where District = '00'");
    // Clears the installation's own special taxes, so that the two inserted next are the only ones
    // it has.
    Execute("Delete from Spectax where District = ? and Ward = ?", installation);
    // The descriptions begin with a blank, which the caption must drop before it adds the colon.
    for (const char *key : {"LS0001", "LS0002"})
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, ?, ?, 1)",
                {inst["District"], inst["Ward"], key, std::string(" FIRE ") + key});
    // With T the township label reads "Twp:".
    Execute("Update tbl_Twpboro set BTFlag = 'T' where District = ? and Ward = ?", installation);

    // Shown directly and not through OpenPayment, which would type a date over the default checked
    // below.
    frmReceivePayment &form = Instance<frmReceivePayment>();
    form.Show();
    EXPECT_EQ(form.Caption(), "Receive Full Payment");
    EXPECT_EQ(form.Width(), 9765);
    EXPECT_EQ(form.Height(), 8355);
    EXPECT_EQ(form.txtDate.Text(), payments::TodayText());
    EXPECT_FALSE(form.txtC1Face.Visible());
    EXPECT_FALSE(form.txtC2Face.Visible());
    EXPECT_EQ(form.lblTwp.Caption(), "Twp:");
    EXPECT_EQ(form.lblSpecFace(1).Caption(), "FIRE LS0001:");
    // Two levies fill the first two boxes; the third has none and is hidden.
    EXPECT_TRUE(form.txtSpecFace(2).Visible());
    EXPECT_FALSE(form.txtSpecFace(3).Visible());
    // A hidden levy still counts in the totals.
    Execute("Update TCMaster set C1Face = 1, S3Face = 2 where BillNo = ?", {kBill});
    // Moves the bill into the face period, so that the sums below do not depend on the day the
    // test runs.
    Retype(form.txtDate, kFaceDate);
    driver.Tab();
    LookUp(form);
    // County 100 plus the 1 in the hidden C1Face.
    EXPECT_EQ(form.txtCTotal.Text(), "$101.00");
    // 101 for the county and 50 + 10 + 2 for the township, the last 2 coming from the hidden third
    // special tax.
    EXPECT_EQ(form.txtTotal.Text(), "$163.00");
}

} // namespace
