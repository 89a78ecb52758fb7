/*
 * Drives the school payment form as a collector would and compares the screen with the rows left
 * in TCMaster, TCReceipt, TCRefund and the receipt counter. A typical test opens the form for a
 * date, looks up a bill, changes ticks or entries and then accepts through Pay. Expected messages
 * are registered before the action that raises them, because they come up while that action runs.
 * Loops that reuse a bill restore its flags between cases and unload the form, since the form
 * keeps state from one lookup to the next.
 */
#include "Receipts.h"
#include "SchoolFixture.h"

#include "payments/tests/AmountCases.h"

#include "TestHandOffs.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmRefund.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::gbFromQuery;
using core::gbQueryTCOpen;
using core::gcnWritable;
using core::gvPaymentInfo;

using namespace forms;
using school::frmReceivePayment;
using school::testing::kFaceDate;
using school::testing::kFullBill;
using school::testing::kInstallmentBill;
using school::testing::kOwner;
using school::testing::Money;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Receive Payment";
// The bytes run blue, green, red, so 0x0000FFFF is yellow and not cyan.
constexpr Color kGreen = 0x0000FF00, kYellow = 0x0000FFFF, kWhite = 0x00FFFFFF;

// Adds readers that turn the installment controls into short strings, so one comparison covers a
// whole row or all three ticks, and a shortcut for bills partly paid by installments.
class SchoolReceivePaymentTest : public school::testing::SchoolPaymentTest {
protected:
    // The installment boxes as the collector reads them: amount, DFP and Pd of each row.
    std::string Row(frmReceivePayment &f, int n)
    {
        // Rows count from zero, so n = 0 is installment 1. A blank Pd box leaves two trailing
        // spaces, as in "$400.00 P  "; a paid row ends in its flag, as in "$400.00 P P".
        TextBox *amount[] = {&f.txtPayment1, &f.txtPayment2, &f.txtPayment3};
        TextBox *dfp[] = {&f.txtInstDFP1, &f.txtInstDFP2, &f.txtInstDFP3};
        TextBox *pd[] = {&f.txtPayment1Pd, &f.txtPayment2Pd, &f.txtPayment3Pd};
        return amount[n]->Text() + " " + dfp[n]->Text() + " " + pd[n]->Text();
    }
    std::string Ticks(frmReceivePayment &f)
    {
        std::string s;
        for (CheckBox *c : {&f.chkPay1, &f.chkPay2, &f.chkPay3}) s += c->Value() ? "1" : "0";
        return s;
    }
    void PayInstallments(const char *flags) // PayFlag "I" and the three flags as given
    {
        // No receipt is added, so the bill looks partly paid while TCReceipt stays empty. The
        // string must supply three characters, with a blank for an unpaid installment.
        Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = ?, Pay2Flag = ?, Pay3Flag = ? where BillNo = ?",
                {std::string(1, flags[0]), std::string(1, flags[1]), std::string(1, flags[2]), kInstallmentBill});
    }
};

// One form is repriced again and again for the same bill. The discount date still belongs to the
// discount period, while the penalty period begins on the penalty date itself. On 04/30/2019 the
// bill costs 490 + 49 = 539.00, kept as differences of -10 and -1 from face.
TEST_F(SchoolReceivePaymentTest, TheDateReceivedChoosesThePeriodOfTheWholeBill)
{
    struct Case {
        const char *date;
        const char *period, *school, *debt, *total;
        const char *sDiscount, *sPenalty, *s1Discount, *s1Penalty;
    } cases[] = {
        {"04/30/2019", "D", "$490.00", "$49.00", "$539.00", "-10", "0", "-1", "0"}, // on the discount date
        {"5/1/2019", "F", "$500.00", "$50.00", "$550.00", "0", "0", "0", "0"},      // the day after
        {"06/30/2019", "F", "$500.00", "$50.00", "$550.00", "0", "0", "0", "0"},
        {"07/01/2019", "P", "$550.00", "$55.00", "$605.00", "0", "50", "0", "5"}, // on the penalty date
    };
    frmReceivePayment &form = OpenPayment("04/01/2019");
    LookUp(form, "2");
    EXPECT_FALSE(form.fraInstallments.Visible());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // The date box is closed once a date has been accepted, so the button has to open it again
        // before typing.
        driver.Click(form.cmdDate);
        Retype(form.txtDate, c.date);
        driver.Tab();
        EXPECT_FALSE(form.txtDate.Enabled());
        EXPECT_EQ(form.mstrPeriod, c.period);
        EXPECT_EQ(form.txtSchool.Text(), c.school);
        EXPECT_EQ(form.txtSchool1.Text(), c.debt);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
        EXPECT_EQ(form.txtAmount.Text(), c.total);
        EXPECT_EQ(form.mcurSDiscount, Money(c.sDiscount));
        EXPECT_EQ(form.mcurSPenalty, Money(c.sPenalty));
        EXPECT_EQ(form.mcurS1Discount, Money(c.s1Discount));
        EXPECT_EQ(form.mcurS1Penalty, Money(c.s1Penalty));
    }
    // An invalid or empty date keeps the period and the focus in the box.
    for (const char *bad : {"13/45/2019", ""}) {
        driver.Click(form.cmdDate);
        Retype(form.txtDate, bad);
        dialogs.ExpectMessage({"Invalid Date Received", "Enter Date Received", vbOKOnly | vbExclamation});
        driver.Tab();
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), "txtDate");
        // The period is the one left by the last valid date, 07/01/2019, and the total stays with
        // it; a rejected date must not reprice the bill.
        EXPECT_EQ(form.mstrPeriod, "P");
        EXPECT_EQ(form.txtTotal.Text(), "$605.00");
    }
}

// The date is refused on Accept without the box having been left with Tab, so Accept has to check
// it again. Nothing is stored and the total keeps its old value.
TEST_F(SchoolReceivePaymentTest, ADateReceivedAfterTodayIsNeverPaid)
{
    // Taken from the current day, so the case holds whenever the test is run.
    const vb::Date tomorrow = vb::Date::today().addDays(1);
    const std::string refusal = "Date Received " + vb::Format(vb::Variant(tomorrow)) + " is after today's date " +
                                vb::Format(vb::Variant(vb::Date::today())) + ".";
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    const std::string total = form.txtTotal.Text();
    driver.Click(form.cmdDate);
    Retype(form.txtDate, vb::Format(vb::Variant(tomorrow), "mm/dd/yyyy"));
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    form.txtAmount.SetText(total);
    dialogs.ExpectMessage({refusal, "Enter Date Received", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtDate");
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(form.txtTotal.Text(), total);
}

// The bill is 550.00 at face and 200.00 of it is paid, so 350.00 is left and is shared equally by
// installments 2 and 3: 175.00 each. Once installment 2 is late, 17.50 is added, a tenth of
// 175.00, which makes 192.50.
TEST_F(SchoolReceivePaymentTest, ABillStoredWithoutItsPaidInstallmentIsPaidWhatIsLeft)
{
    // Installment 1 took $200.00 before an adjustment stored the bill ($550.00)
    // with no installments at all, its flags left as they were.
    Execute("Update Millfile set SP = 10");
    Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = ?", {kFullBill});
    // This receipt is the sole record of the 200.00, since the bill itself holds zero installment
    // amounts. The form must read it to show installment 1 and to work out what is left.
    fixtures::Receipt paid;
    paid.recNum = "201905010001";
    paid.billNo = kFullBill;
    paid.payFlag = "I";
    paid.installmentFlags = "F  ";
    paid.amounts = {{"School", Money("200")}, {"Payment1", Money("200")}};
    fixtures::AddReceipt(gcnWritable, Edition::School, paid);
    // Installment 2 is due 7/31 and 3 on 9/30: at face before, with penalty after.
    struct Case {
        const char *date, *amount, *penPayment2;
    } cases[] = {
        {"04/15/2019", "$175.00", "0"}, // the discount period of the whole bill
        {"05/15/2019", "$175.00", "0"},
        {"08/15/2019", "$192.50", "17.50"},
        {"10/15/2019", "$192.50", "17.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        frmReceivePayment &form = OpenPayment(c.date);
        LookUp(form, "2");
        EXPECT_TRUE(form.fraInstallments.Visible());
        EXPECT_EQ(form.txtPayment1.Text(), "$200.00");
        EXPECT_EQ(form.txtAmount.Text(), c.amount);
        dialogs.ExpectMessage("Payment Received");
        // Drops the dollar sign, so the amount is typed as a plain number.
        Pay(form, std::string(c.amount).substr(1));
        dialogs.Verify();
        ASSERT_EQ(Count("TCReceipt"), 2);
        db::Recordset r = LastReceipt();
        EXPECT_EQ(r["Payment2"].money(), Money("175"));
        EXPECT_EQ(r["PenPayment2"].money(), Money(c.penPayment2));
        // The first three characters are PayFlag and the flags of installments 1 and 2.
        // Installment 2 becomes F when no penalty was due and P when it was; installment 1 keeps
        // its F.
        EXPECT_EQ(Flags(kFullBill).substr(0, 3), c.penPayment2 == std::string("0") ? "IFF" : "IFP");
        form.Unload();
        // Removes the receipt just written and keeps the earlier one, and the next statement
        // reopens installment 2. Without both, the next case would find less left to pay.
        Execute("Delete from TCReceipt where RecNum <> '201905010001'");
        Execute("Update TCMaster set Pay2Flag = ' ' where BillNo = ?", {kFullBill});
    }
}

// Pricing goes row by row: on 06/15 the first due date, 5/31, has passed while 7/31 and 9/30 have
// not. The late row still shows 400.00, because its penalty amount is zero and the face amount is
// used instead.
TEST_F(SchoolReceivePaymentTest, TheInstallmentPanelShowsEachInstallmentByItsDueDate)
{
    // After the first due date, before the second: only installment 1 is late,
    // and it has no penalty amount of its own.
    frmReceivePayment &form = OpenPayment("06/15/2019");
    LookUp(form, "1");
    EXPECT_TRUE(form.fraInstallments.Visible());
    EXPECT_EQ(Row(form, 0), "$400.00 P  ");
    EXPECT_EQ(Row(form, 1), "$400.00 F  ");
    EXPECT_EQ(Row(form, 2), "$300.00 F  ");
    EXPECT_EQ(form.lblInstPeriod.Caption(), "PENALTY");
    // The color marks the next installment to pay: yellow when it is late, green when it is at
    // face. The other boxes stay white.
    EXPECT_EQ(form.txtPayment1.BackColor(), kYellow);
    EXPECT_EQ(form.txtPayment2.BackColor(), kWhite);
    EXPECT_EQ(form.txtPaymentDate.Text(), "5/31/2019");
    EXPECT_EQ(Ticks(form), "000");
    EXPECT_EQ(form.txtAmount.Text(), "$1,100.00"); // the whole bill at face
    EXPECT_TRUE(form.chkHFFlag.Value());
    EXPECT_EQ(form.txtHSExclusion.Text(), "15000");
    EXPECT_EQ(form.txtExcFace.Text(), "12.5");

    // On its due date an installment is at face, and its box is green.
    driver.Click(form.cmdDate);
    Retype(form.txtDate, "05/31/2019");
    driver.Tab();
    // The new date reprices the bill already on the form, without another lookup.
    EXPECT_EQ(Row(form, 0), "$400.00 F  ");
    EXPECT_EQ(form.lblInstPeriod.Caption(), "FACE");
    EXPECT_EQ(form.txtPayment1.BackColor(), kGreen);
}

// On a bill already paid in part, the lookup ticks the first unpaid installment and proposes its
// amount instead of the whole bill. Paid rows are disabled and cannot be ticked again. With flags
// "FP " on 06/15, that leaves installment 3, due 9/30/2019, at 300.00.
TEST_F(SchoolReceivePaymentTest, ABillWithInstallmentsPaidOffersTheNextOne)
{
    struct Case {
        const char *flags;
        const char *row1, *caption, *paymentDate, *ticks, *amount;
        bool enabled[3];
    } cases[] = {
        {"P  ", "$400.00 P P", "FACE", "7/31/2019", "010", "$400.00", {false, true, true}},
        {"FP ", "$400.00 F F", "FACE", "9/30/2019", "001", "$300.00", {false, false, true}},
        {"FPF", "$400.00 F F", "PAID IN FULL", "", "000", "$0.00", {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        PayInstallments(c.flags);
        frmReceivePayment &form = OpenPayment("06/15/2019");
        LookUp(form, "1");
        // Even the bill with nothing left is accepted by the lookup, with an amount of $0.00; a
        // payment on it is refused later, on Accept.
        EXPECT_EQ(driver.FocusedName(), "txtPayor"); // accepted for payment
        EXPECT_EQ(Row(form, 0), c.row1);
        EXPECT_EQ(form.lblInstPeriod.Caption(), c.caption);
        EXPECT_EQ(form.txtPaymentDate.Text(), c.paymentDate);
        EXPECT_EQ(Ticks(form), c.ticks);
        EXPECT_EQ(form.txtAmount.Text(), c.amount);
        EXPECT_EQ(form.chkPay1.Enabled(), c.enabled[0]);
        EXPECT_EQ(form.chkPay2.Enabled(), c.enabled[1]);
        EXPECT_EQ(form.chkPay3.Enabled(), c.enabled[2]);
        // With no installment left to pay, none of the boxes is highlighted.
        if (std::string(c.caption) == "PAID IN FULL") {
            for (TextBox *t : {&form.txtPayment1, &form.txtPayment2, &form.txtPayment3})
                EXPECT_EQ(t->BackColor(), kWhite);
        }
        form.Unload();
    }
}

// Installments may be ticked only in order, so a tick that skips an unpaid one is undone and the
// amount stays at the whole bill. Clearing an earlier one clears those after it. With no ticks the
// amount returns to 1,100.00, the bill at face.
TEST_F(SchoolReceivePaymentTest, TicksKeepInstallmentOrderAndSumTheAmount)
{
    frmReceivePayment &form = OpenPayment(); // every installment at face
    LookUp(form, "1");
    struct Step {
        CheckBox *box;
        const char *ticks, *amount;
    } steps[] = {
        {&form.chkPay3, "000", "$1,100.00"}, // 3 before 2: undone
        {&form.chkPay2, "000", "$1,100.00"}, // 2 before 1: undone
        {&form.chkPay1, "100", "$400.00"},
        {&form.chkPay2, "110", "$800.00"},
        {&form.chkPay3, "111", "$1,100.00"},
        {&form.chkPay1, "000", "$1,100.00"}, // clearing 1 clears 2 and 3
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.box->Name());
        // Tick toggles the box, so the last step, the second one on chkPay1, clears it.
        driver.Tick(*s.box);
        EXPECT_EQ(Ticks(form), s.ticks);
        EXPECT_EQ(form.txtAmount.Text(), s.amount);
        EXPECT_EQ(form.mcurSPenalty, Money("0"));
    }
    // The array counts from zero, and its entry is blank again once installment 1 is no longer
    // ticked.
    EXPECT_EQ(form.mstrInstPeriod[0], " ");
    driver.Tick(form.chkPay1);
    EXPECT_EQ(form.mstrInstPeriod[0], "F");

    // A late installment ticked: its penalty part is kept.
    form.Unload();
    // Makes the bill an installment bill, so installment 2 can still be taken on 08/15, after the
    // first due date.
    PayInstallments("F  ");
    frmReceivePayment &late = OpenPayment("08/15/2019");
    LookUp(late, "1");
    EXPECT_EQ(Ticks(late), "010");
    EXPECT_EQ(late.mstrInstPeriod[1], "P");
    // The penalty part is 440 - 400 = 40 for installment 2. It is kept per installment and also
    // summed in mcurSPenalty for the receipt.
    EXPECT_EQ(late.mcurInstPenalty[1], Money("40"));
    EXPECT_EQ(late.mcurSPenalty, Money("40"));

    // With installment 1 paid, clearing 2 ticks it again: the amount stays that of 2.
    late.Unload();
    frmReceivePayment &again = OpenPayment("06/15/2019");
    LookUp(again, "1");
    driver.Tick(again.chkPay3);
    EXPECT_EQ(Ticks(again), "011");
    // A bill paid in part cannot go back to the whole amount. Clearing 2 also clears 3, and the
    // first unpaid installment is ticked again, so the amount is 400.00 and not 1,100.00.
    driver.Tick(again.chkPay2);
    EXPECT_EQ(Ticks(again), "010");
    EXPECT_EQ(again.txtAmount.Text(), "$400.00");
}

// On 06/15 the first due date has passed and PayFlag is blank, so a tick on any of the three boxes
// is refused with a message and undone. The bill can still be paid whole at face, because the
// penalty period starts on 07/01.
TEST_F(SchoolReceivePaymentTest, AfterTheFirstDueDateABillNotPaidByInstallmentsIsTakenWhole)
{
    frmReceivePayment &form = OpenPayment("06/15/2019");
    LookUp(form, "1");
    for (CheckBox *box : {&form.chkPay1, &form.chkPay2, &form.chkPay3}) {
        SCOPED_TRACE(box->Name());
        dialogs.ExpectMessage({"Installment payments are not allowed after 5/31/2019.", kTitle,
                               vbOKOnly | vbExclamation});
        driver.Tick(*box);
        dialogs.Verify();
        EXPECT_EQ(Ticks(form), "000");
        EXPECT_EQ(form.txtAmount.Text(), "$1,100.00");
    }
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "1100");
    // The whole payment sets PayFlag alone; the three installment flags stay blank, and the
    // receipt's Payment and PenPayment columns stay zero.
    EXPECT_EQ(Flags(kInstallmentBill), "F   ");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["School"].money(), Money("1000"));
    EXPECT_EQ(r["Payment1"].money(), Money("0"));
    EXPECT_EQ(r["PenPayment1"].money(), Money("0"));

    // Without its due dates no installment is priced: the bill is not taken.
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kInstallmentBill});
    // Clears two of the three dates, so the message must name both of them and leave out Payment2
    // Date. The bill was made unpaid again just before, so the refusal is due to the dates and not
    // to the earlier payment.
    Execute("Update Millfile set Payment1Date = Null, Payment3Date = Null");
    form.Unload();
    frmReceivePayment &undated = OpenPayment("06/15/2019");
    dialogs.ExpectMessage({"The period of the date received cannot be decided.\r\nThe installation's Payment1 Date "
                           "and Payment3 Date are not set.\r\nSet them under Utilities, Maintain Millages.",
                           kTitle, vbOKOnly | vbExclamation});
    LookUp(undated, "1");
    dialogs.Verify();
    EXPECT_EQ(undated.txtBillNo.Text(), "");
    EXPECT_FALSE(undated.cmdAccept.Enabled());
}

// The flags have a gap: installment 1 is open while 2 is paid. The order rule looks at unpaid
// installments, so 3 may follow 1 directly: 400 + 300 = 700.00.
TEST_F(SchoolReceivePaymentTest, AnInstallmentReopenedByAVoidIsOfferedFirst)
{
    // Installment 1 voided while installment 2 stands; both due dates past.
    PayInstallments(" P ");
    frmReceivePayment &form = OpenPayment("08/15/2019");
    LookUp(form, "1");
    EXPECT_EQ(Row(form, 0), "$400.00 P  ");
    EXPECT_EQ(Ticks(form), "100");
    EXPECT_EQ(form.txtAmount.Text(), "$400.00");
    // Installment 3 goes with installment 1; clearing 1 clears 3, and the first
    // unpaid installment comes ticked again.
    driver.Tick(form.chkPay3);
    EXPECT_EQ(Ticks(form), "101");
    EXPECT_EQ(form.txtAmount.Text(), "$700.00");
    driver.Tick(form.chkPay1);
    EXPECT_EQ(Ticks(form), "100");
    EXPECT_EQ(form.txtAmount.Text(), "$400.00");

    dialogs.ExpectMessage("Payment Received");
    Pay(form, "400");
    // Installment 1 is marked P because it was paid after its due date, although its penalty
    // amount is zero. The receipt therefore shows 400 in School and nothing in SPenalty.
    EXPECT_EQ(Flags(kInstallmentBill), "IPP ");
    db::Recordset r = LastReceipt();
    struct Column {
        const char *name, *value;
    } columns[] = {{"School", "400"},     {"SPenalty", "0"},    {"Payment1", "400"},
                   {"PenPayment1", "0"}, {"Payment3", "0"}};
    for (const Column &c : columns)
        EXPECT_EQ(r[c.name].money(), Money(c.value)) << c.name;
}

// Follows one payment from the screen to the stored row. The receipt keeps face amounts with
// signed differences, 1000 - 20 + 100 - 2 = 1078, and not the discounted amounts themselves.
TEST_F(SchoolReceivePaymentTest, AFullPaymentInTheDiscountPeriod)
{
    frmReceivePayment &form = OpenPayment("04/15/2019");
    LookUp(form, "1");
    EXPECT_EQ(form.txtAmount.Text(), "$1,078.00");
    dialogs.ExpectMessage({"Payment Received", kTitle, vbOKOnly});
    Pay(form, "1078", "o", "c"); // typed lower case: the boxes upper-case it
    ASSERT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Flags(kInstallmentBill), "D   ");
    db::Recordset r = LastReceipt();
    // The number is today's date and the counter value before the payment. It does not use the
    // date received, which is in April 2019.
    EXPECT_EQ(r["Recnum"].text(), Today() + "0017");
    EXPECT_EQ(r["BillNo"].text(), kInstallmentBill);
    EXPECT_EQ(r["AdjNo"].toLong(), 0);
    // A single O as payor is replaced by the owner's name and a single C as check number by CASH.
    // The lower-case entries show that this works on the upper-cased text.
    EXPECT_EQ(r["Payor"].text(), kOwner);
    EXPECT_EQ(r["Checknum"].text(), "CASH");
    EXPECT_EQ(r["RDate"].toDate(), vb::Date::fromYMD(2019, 4, 15));
    EXPECT_EQ(r["PayFlag"].text(), "D");
    EXPECT_EQ(r["DisbNum"].text(), "      ");
    struct Column {
        const char *name, *value;
    } columns[] = {{"School", "1000"},  {"SDiscount", "-20"}, {"SPenalty", "0"}, {"School1", "100"},
                   {"S1Discount", "-2"}, {"S1Penalty", "0"},  {"Overage", "0"},  {"Refund", "0"},
                   {"Payment1", "0"},    {"Payment2", "0"},   {"Payment3", "0"}, {"PenPayment1", "0"},
                   {"PenPayment2", "0"}, {"PenPayment3", "0"}};
    for (const Column &c : columns)
        EXPECT_EQ(r[c.name].money(), Money(c.value)) << c.name;
    for (const char *flag : {"Pay1Flag", "Pay2Flag", "Pay3Flag"})
        EXPECT_EQ(r[flag].text(), " ") << flag;
    // The counter moves from 17 to 18, one step for the one receipt.
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 18);

    // Cleared for the next bill, the date received kept.
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_FALSE(form.fraInstallments.Visible());
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
    EXPECT_EQ(form.txtDate.Text(), "04/15/2019");
    // The busy flag has to be off again after a payment.
    EXPECT_FALSE(form.mbBusy);
}

TEST_F(SchoolReceivePaymentTest, InstallmentPaymentsSetOnlyTheirOwnFlags)
{
    // Installment 1 paid; installment 2 paid late.
    PayInstallments("F  ");
    frmReceivePayment &form = OpenPayment("08/15/2019");
    LookUp(form, "1");
    EXPECT_EQ(Ticks(form), "010");
    EXPECT_EQ(form.txtAmount.Text(), "$440.00");
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "440");
    EXPECT_EQ(Flags(kInstallmentBill), "IFP ");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["PayFlag"].text(), "I");
    struct Column {
        const char *name, *value;
    } columns[] = {{"School", "400"},    {"SDiscount", "0"},   {"SPenalty", "40"},   {"School1", "0"},
                   {"S1Discount", "0"},  {"S1Penalty", "0"},   {"Payment1", "0"},    {"Payment2", "400"},
                   {"Payment3", "0"},    {"PenPayment1", "0"}, {"PenPayment2", "40"}, {"PenPayment3", "0"},
                   {"Overage", "0"},     {"Refund", "0"}};
    for (const Column &c : columns)
        EXPECT_EQ(r[c.name].money(), Money(c.value)) << c.name;
    // The first position is blank although the bill has F there, since installment 1 was not paid
    // by this receipt.
    EXPECT_EQ(r["Pay1Flag"].text() + r["Pay2Flag"].text() + r["Pay3Flag"].text(), " P ");

    // Installment 3 paid last: the bill stays "I" with all three flags set.
    LookUp(form, "1");
    // The second lookup on the same form must read the flags just written and move on to
    // installment 3.
    EXPECT_EQ(Ticks(form), "001");
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "300");
    EXPECT_EQ(Flags(kInstallmentBill), "IFPF");
    EXPECT_EQ(LastReceipt()["Recnum"].text(), Today() + "0018");
}

// With three installments paid nothing is ticked, so a typed amount would count as a payment of
// the whole bill. Accept refuses it, because that would charge the installments a second time.
TEST_F(SchoolReceivePaymentTest, APaidOffInstallmentBillTakesNoWholeBillPayment)
{
    PayInstallments("FPF");
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "1");
    dialogs.ExpectMessage({"Installments of this bill have already been paid; only the installments left can be "
                           "paid. Payment NOT applied.",
                           kTitle, vbOKOnly | vbExclamation});
    Pay(form, "1100");
    dialogs.Verify();
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(Flags(kInstallmentBill), "IFPF");
}

// The bill is 550.00. A difference up to and including the tolerance is offered as an overage or
// underage: 555.00 is exactly 5.00 over and 548.75 is 1.25 under. Beyond the tolerance, an excess
// is offered as a refund, and a shortage such as 544.99, 5.01 under, is refused without a
// question.
TEST_F(SchoolReceivePaymentTest, TheToleranceDecidesBetweenOverageUnderageRefundAndRefusal)
{
    struct Case {
        const char *tolerance, *amount, *question;
        int answer;
        const char *message, *overage, *refund; // nullptr: nothing written
    } cases[] = {
        {"5", "555.00", "Do you want to apply an overage of  $5.00 ?", vbYes, "Payment Received", "5", "0"},
        {"5", "548.75", "Do you want to apply an underage of  -$1.25 ?", vbYes, "Payment Received", "-1.25", "0"},
        {"5", "544.99", "", 0, "Payment must be within $5.00 of total due.", nullptr, nullptr},
        {"5", "555.00", "Do you want to apply an overage of  $5.00 ?", vbNo, "Payment NOT applied.", nullptr, nullptr},
        {"0", "549.99", "", 0, "Payment must be within $.00 of total due.", nullptr, nullptr},
        {"0.5", "549.49", "", 0, "Payment must be within $.50 of total due.", nullptr, nullptr},
        {"0", "550.01", "Do you want to apply a refund of $0.01 ?", vbNo, "Payment NOT applied.", nullptr, nullptr},
        // An older file's half cent is the cent its box shows.
        {"0.005", "550.01", "Do you want to apply an overage of  $0.01 ?", vbYes, "Payment Received", "0.01", "0"},
        {"0.005", "549.99", "Do you want to apply an underage of  -$0.01 ?", vbYes, "Payment Received", "-0.01", "0"},
        {"0.005", "549.98", "", 0, "Payment must be within $.01 of total due.", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " within " + c.tolerance);
        Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kFullBill});
        Execute("Update Millfile set Tolerance = ?", {c.tolerance});
        // Receipts of earlier cases stay in the table, so the count is compared with its value at
        // the start of the case.
        const long before = Count("TCReceipt");
        frmReceivePayment &form = OpenPayment(); // the tolerance is read at load
        LookUp(form, "2");
        // An empty question means the payment is refused outright, so no yes-or-no dialog is
        // registered. The title follows from the wording: a question about a refund has a title of
        // its own.
        if (*c.question)
            dialogs.ExpectMessage({c.question, std::string(c.question).find("refund") != std::string::npos
                                                   ? "Apply Refund"
                                                   : "Apply Overage",
                                   vbYesNo},
                                  c.answer);
        dialogs.ExpectMessage({c.message, kTitle});
        Pay(form, c.amount);
        dialogs.Verify();
        if (c.overage) {
            ASSERT_EQ(Count("TCReceipt"), before + 1);
            EXPECT_EQ(LastReceipt()["Overage"].money(), Money(c.overage));
            EXPECT_EQ(LastReceipt()["Refund"].money(), Money(c.refund));
        } else {
            EXPECT_EQ(Count("TCReceipt"), before);
            EXPECT_EQ(Flags(kFullBill), "    ");
            // A payment that was not applied leaves the bill on the form and Accept enabled, so
            // the collector can correct the amount without another lookup.
            EXPECT_EQ(form.txtBillNo.Text(), kFullBill);
            EXPECT_TRUE(form.cmdAccept.Enabled());
            EXPECT_FALSE(form.mbBusy);
        }
        form.Unload();
    }
}

// 562.50 is 12.50 above the 550.00 due and past the tolerance of 5.00, so the excess becomes a
// refund. The payment is saved first; then the modal refund form opens, and the messages follow
// once it has closed.
TEST_F(SchoolReceivePaymentTest, ARefundIsSavedBeforeTheRefundFormOpens)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    dialogs.ExpectMessage({"Do you want to apply a refund of $12.50 ?", "Apply Refund", vbYesNo}, vbYes);
    // This callback runs inside the later call of Pay, while the modal form is open, so the checks
    // in it see the database in the middle of the payment.
    dialogs.ExpectModal("frmRefund", [&](Form &f) {
        auto &refund = static_cast<school::frmRefund &>(f);
        // The payment is already stored while the collector splits the refund.
        EXPECT_EQ(Count("TCReceipt"), 1);
        EXPECT_EQ(refund.txtRefundLeft.Text(), "$12.50");
        EXPECT_EQ(refund.txtBillNo.Text(), kFullBill);
        EXPECT_EQ(refund.txtAdjNo.Text(), "0");
        EXPECT_EQ(refund.RecNum(), Today() + "0017");
        // The refund is split in two: 10.00 to the owner, with the address taken from the bill,
        // then the remaining 2.50 to a payee typed by hand. Applying the first part leaves the
        // form open with 2.50 to go.
        Retype(refund.txtRefund, "10");
        driver.Tab();
        driver.Click(refund.cmdDisplayOwnersAddress);
        EXPECT_EQ(refund.txtName.Text(), "DOE JANE");
        driver.Type(refund.txtDesc1, "overpaid");
        driver.Click(refund.cmdApplyRefund);
        EXPECT_EQ(refund.txtRefundLeft.Text(), "$2.50");
        Retype(refund.txtRefund, "2.5");
        driver.Type(refund.txtName, "SMITH");
        driver.Type(refund.txtAddr1, "4 OAK LN");
        driver.Type(refund.txtCity, "VALCREST");
        refund.cboState.SetText("PA");
        driver.Type(refund.txtZipCode, "17401");
        driver.Type(refund.txtDesc1, "overpaid");
        driver.Click(refund.cmdApplyRefund);
    });
    dialogs.ExpectMessage({"The total amount of the refund has been applied.", "Apply Refund"});
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "562.50");
    db::Recordset r = LastReceipt();
    // The excess goes entirely into Refund. The two TCRefund rows carry the same receipt number
    // and add up to the 12.50 on the receipt.
    EXPECT_EQ(r["Overage"].money(), Currency());
    EXPECT_EQ(r["Refund"].money(), Money("12.5"));
    EXPECT_EQ(Value("Select sum(Refund) from TCRefund where RecNum = ?", {Today() + "0017"}).money(), Money("12.5"));
    EXPECT_EQ(Value("Select max(RecNumID) from TCRefund").toLong(), 2);
}

// Payor and check number are set directly and not typed, so their missing values have to be caught
// by Accept itself. A failed check shows one message, moves the focus to the box concerned and
// writes no receipt.
TEST_F(SchoolReceivePaymentTest, EntriesAreCheckedAgainOnAccept)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    struct Case {
        const char *payor, *checknum, *amount;
        const char *message, *title, *focus;
    } cases[] = {
        {"O", "", "550", "Check Number/Cash Must Be Specified", "Enter Check Number", "txtChecknum"},
        {"", "C", "550", "Payor Must Be Specified", "Enter Payor", "txtPayor"},
        {"O", "C", "ABC", "Invalid Payment Amount", "Enter Payment Amount", "txtAmount"},
        {"O", "C", "$0.00", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
        {"O", "C", "-550", "Payment Amount Must Be Greater Than Zero", "Enter Payment Amount", "txtAmount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        form.txtPayor.SetText(c.payor);
        form.txtChecknum.SetText(c.checknum);
        Retype(form.txtAmount, c.amount);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept); // from the box: its own check stays silent
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.focus);
        EXPECT_EQ(Count("TCReceipt"), 0);
    }
}

TEST_F(SchoolReceivePaymentTest, TheAmountIsAPlainNumber)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2");
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    // The cases are shared with other forms, so retyping and counting are passed in as functions;
    // both are protected members of this fixture.
    payments::testing::ExpectPlainAmountsOnly(
        form, dialogs, driver, [this](TextBox &box, const std::string &text) { Retype(box, text); },
        [this] { return Count("TCReceipt"); });
}

// The date is typed but its box is not left with Tab, so Accept is the first to notice that the
// period changed. It reprices the bill to 539.00 and stops, so the collector sees the new amount
// before paying.
TEST_F(SchoolReceivePaymentTest, ADateChangedWithoutItsCheckShowsTheNewAmountsFirst)
{
    frmReceivePayment &form = OpenPayment(); // face: $550.00
    LookUp(form, "2");
    driver.Click(form.cmdDate);
    Retype(form.txtDate, "04/01/2019");
    form.txtPayor.SetText("O");
    form.txtChecknum.SetText("C");
    dialogs.ExpectMessage(
        {"The amounts due have changed for the date received. Check the amount and accept again.", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(form.txtTotal.Text(), "$539.00");
    EXPECT_EQ(form.txtAmount.Text(), "$550.00"); // what the collector typed stays
    EXPECT_EQ(form.mstrPeriod, "D");

    // The second Accept goes through with the amount typed earlier: 550 - 539 = 11.00 is above the
    // tolerance of 5.00, which leads to the refund question. Answering no stores nothing.
    dialogs.ExpectMessage({"Do you want to apply a refund of $11.00 ?", "Apply Refund"}, vbNo);
    dialogs.ExpectMessage("Payment NOT applied.");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCReceipt"), 0);
}

// The bill is altered in the database after the lookup, as another user could do. Accept has to
// read the bill again and compare, since the form still shows it as unpaid. A whole payment, a
// single installment and an adjustment are each enough to stop it.
TEST_F(SchoolReceivePaymentTest, ABillChangedAfterTheLookupIsNotPaid)
{
    const char *changes[] = {
        "Update TCMaster set PayFlag = 'F' where BillNo = '    1'",
        "Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '    1'",
        "Update TCMaster set AdjFlag = 'A' where BillNo = '    1'",
    };
    for (const char *change : changes) {
        SCOPED_TRACE(change);
        // Undoes the change of the previous case, so the lookup finds an unpaid and unadjusted
        // bill.
        Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ', Pay1Flag = ' ' where BillNo = '    1'");
        frmReceivePayment &form = OpenPayment();
        LookUp(form, "1");
        driver.Tick(form.chkPay1);
        Execute(change);
        dialogs.ExpectMessage(
            {"This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.", kTitle});
        Pay(form, "400");
        dialogs.Verify();
        EXPECT_EQ(Count("TCReceipt"), 0);
        // Unlike a refused amount, this clears the form, because what it showed no longer matches
        // the bill.
        EXPECT_EQ(form.txtBillNo.Text(), "");
        form.Unload();
    }
}

// The trigger makes the receipt insert fail, and afterwards the bill's flags and the receipt
// counter must be as they were. The save therefore has to work as one transaction: a flag left
// behind would mark the bill paid without a receipt.
TEST_F(SchoolReceivePaymentTest, AFailureInTheMiddleOfTheSaveLeavesNoTrace)
{
    gcnWritable.ExecuteNative("CREATE TRIGGER fail_receipt BEFORE INSERT ON TCReceipt "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "1");
    driver.Tick(form.chkPay1);
    dialogs.ExpectMessage({"The payment was not saved.\r\ndisk full", kTitle, vbOKOnly | vbCritical});
    Pay(form, "400");
    dialogs.Verify();
    EXPECT_EQ(Flags(kInstallmentBill), "    ");
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 17);
    EXPECT_EQ(Count("TCReceipt"), 0);
    gcnWritable.ExecuteNative("DROP TRIGGER fail_receipt");
    dialogs.ExpectMessage("Payment Received");
    // Accept alone is enough for the second try, because the failed save left the entries and the
    // tick on the form. The receipt gets 0017, the number the failed try did not use up.
    driver.Press(form.cmdAccept);
    EXPECT_EQ(Flags(kInstallmentBill), "IF  ");
    EXPECT_EQ(LastReceipt()["Recnum"].text(), Today() + "0017");
}

// The lookup starts at the original bill, goes through the adjustments in order and ends with the
// address change, with one message per step. The amounts come from the last adjustment, School 81
// + School1 20 = 101.00, and the name from the address change.
TEST_F(SchoolReceivePaymentTest, TheLookupWalksThroughVersionsAndAddressChanges)
{
    Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A' where BillNo = ?", {kFullBill});
    for (int adjNo : {0, 1})
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Desc1, Assland, AssImpr, School, "
                "SDiscount, SPenalty, School1, S1Discount, S1Penalty, Payment1, HFFlag, AdjDate, Reason, AdjFlag) "
                "values ('100002', ?, ?, 'DOE JANE', '01-002', ?, ?, 2000, ?, ?, ?, 20, 19.6, 22, 0, ?, "
                "'06/01/2019', 'REASSESSED', 'A')",
                {kFullBill, adjNo, "VERSION " + std::to_string(adjNo), 1000 + adjNo, 80 + adjNo, 78.4, 88.0,
                 adjNo ? " " : "A"});
    // The doubled quote is SQL for one apostrophe, so the name also has to survive being stored as
    // the payor when the payment is saved.
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2, ADate, Reason, Reportable) values ('100002', ?, 1, 'O''NEIL MARY', '01-002', '5 ELM ST', '', "
            "'VALCREST', 'PA', '17001', '', '06/02/2019', 'SOLD', 1)",
            {kFullBill});
    frmReceivePayment &form = OpenPayment();
    for (const char *m : {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
                          "Address Change Encountered"})
        dialogs.ExpectMessage({m, kTitle, vbOKOnly});
    LookUp(form, "2");
    dialogs.Verify();
    EXPECT_EQ(form.txtAdjNo.Text(), "1");
    EXPECT_EQ(form.txtDesc1.Text(), "VERSION 1");
    EXPECT_EQ(form.txtName.Text(), "O'NEIL MARY");
    EXPECT_EQ(form.txtTotal.Text(), "$101.00");
    EXPECT_FALSE(form.chkHFFlag.Value()); // the last version's flag
    EXPECT_EQ(driver.FocusedName(), "txtPayor");

    dialogs.ExpectMessage("Payment Received");
    Pay(form, "101");
    db::Recordset r = LastReceipt();
    EXPECT_EQ(r["AdjNo"].toLong(), 1);
    EXPECT_EQ(r["Payor"].text(), "O'NEIL MARY");
    EXPECT_EQ(r["School"].money(), Money("81"));

    // The next bill, never adjusted, shows no Adj #.
    LookUp(form, "1");
    // The number of the bill shown before must not remain on a bill without adjustments.
    EXPECT_EQ(form.txtAdjNo.Text(), "");
}

// Covers bills the lookup turns away: unknown, empty, exonerated and already paid. After the
// message the form is empty, Accept is disabled and the focus is back in the bill number box.
TEST_F(SchoolReceivePaymentTest, RefusedBillsClearTheForm)
{
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = '    3'");
    Execute("Update TCMaster set PayFlag = 'P' where BillNo = 'A0001'");
    const auto paid = [&](const char *recNum, const char *payor, const char *checkNum, int school, int sPenalty,
                          int school1, int s1Penalty) {
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = "A0001";
        r.control = "100004";
        r.payor = payor;
        r.checkNum = checkNum;
        r.payFlag = "P";
        r.amounts = {{"School", vb::Currency(school)},   {"SPenalty", vb::Currency(sPenalty)},
                     {"School1", vb::Currency(school1)}, {"S1Penalty", vb::Currency(s1Penalty)},
                     {"Overage", vb::Currency(3)}};
        fixtures::AddReceipt(gcnWritable, Edition::School, r);
    };
    paid("201907010001", "FIRST PAYOR", "11", 10, 1, 0, 0);
    // The message quotes this later receipt: 100 + 10 + 20 + 2 = 132.00. Its overage of 3 and the
    // amounts of the first receipt are left out.
    paid("201907020002", "SECOND PAYOR", "22", 100, 10, 20, 2);
    struct Case {
        const char *typed, *message, *title;
    } cases[] = {
        {"99999", "Bill Number Not On File", kTitle},
        {"", "Bill Number Not On File", kTitle},
        {"3", "This Tax Bill Paid Has Been Exonerated", "Enter Bill Number"},
        {"A0001",
         "Bill Paid In Full at Penalty by SECOND PAYOR - Receipt # 201907020002 - Check # 22\n\r\n\r Amount Paid "
         "$132.00",
         kTitle},
    };
    frmReceivePayment &form = OpenPayment();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        LookUp(form, c.typed);
        dialogs.Verify();
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(form.txtName.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        EXPECT_FALSE(form.cmdAccept.Enabled());
    }
}

// Repeats the calls by which a query hands a bill to a payment form that is already open: set the
// flag, show the form, clear it, fill in the number and run the box's check directly. The number 1
// is padded to the stored key, as when it is typed.
TEST_F(SchoolReceivePaymentTest, AQueryHandOffFillsTheFormAndTheQueryIsRequeried)
{
    int requeries = 0;
    testsupport::TestHandOffs handOffs;
    handOffs.requeryTaxpayerQuery = [&] { ++requeries; };
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "2"); // dropped without a message by the hand-off's clear
    gbFromQuery = true;
    form.Show();
    form.cmdClearScreen_Click();
    form.txtBillNo.SetText("1");
    form.txtBillNo_LostFocus();
    // The flag is global and is taken back once the hand-off is done, so the payment below runs as
    // an ordinary one.
    gbFromQuery = false;
    EXPECT_EQ(form.txtBillNo.Text(), kInstallmentBill);
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
    EXPECT_EQ(form.txtAmount.Text(), "$1,100.00");

    gbQueryTCOpen = true;
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "1100");
    // With the query marked as open, the payment refreshes it exactly once.
    EXPECT_EQ(requeries, 1);
}

// Asks for the payment text before and after a payment. The first answer is a fixed message; the
// second names the installment, the receipt and the total, with the date received as the credit
// date and today's date in the receipt number.
TEST_F(SchoolReceivePaymentTest, PaymentInfoShowsTheInstallmentsPaid)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form, "1");
    dialogs.ExpectMessage({"There have been no payments made on this account", "Payment Information",
                           vbOKOnly | vbInformation});
    driver.Click(form.cmdPaymentInfo);
    dialogs.Verify();

    driver.Tick(form.chkPay1);
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "400", "O", "77");
    LookUp(form, "1");
    const std::string expected = "The INSTALLMENT PAYMENT #1 portion of this bill has been paid at FACE.\n\r"
                                 "          Paid By: SMITH JOHN\n\r"
                                 "          Receipt #: " +
                                 Today() +
                                 "0017 - Check #: 77\n\r"
                                 "          Date Credited: 05/15/2019 - Amount Paid: $400.00\n\r\n\r"
                                 "TOTAL PAID: $400.00";
    dialogs.ExpectMessage({expected, "Payment Information", vbOKOnly});
    driver.Click(form.cmdPaymentInfo);
    // The text is also left in the global, and it must be the same as the text in the message.
    EXPECT_EQ(gvPaymentInfo.text(), expected);
    EXPECT_FALSE(form.mbBusy);
}

} // namespace
