/*
 * Drives the receipt-voiding form through its controls and then reads the database to see what was
 * written. The fixture plants receipts for one bill, kBill, and sets that bill's PayFlag to match,
 * so a test can tell a completed void (a blank flag) from a refused one (the flag unchanged). One
 * full scenario runs for both interim editions; the other tests cover refusals, refund rows and
 * paying a bill again after a void. Expected message boxes are queued before the key press or form
 * opening that raises them.
 */
#include "InterimFixture.h"
#include "Receipts.h"
#include "Retype.h"
#include "VoidSteps.h"

#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using school_interim::frmVoidReceipt;
using school_interim::testing::kBill;
using school_interim::testing::Money;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Void Receipt";

// The edition is a constructor argument so that a derived fixture can run the same steps against
// the other interim edition.
class InterimVoidTest : public fixtures::VoidSteps<frmVoidReceipt, school_interim::testing::InterimTest> {
protected:
    explicit InterimVoidTest(Edition edition = Edition::SchoolInterim1) : VoidSteps(edition) {}

    // A receipt of the bill; amounts School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Overage, Refund.
    void Receipt(const char *recNum, const char *payFlag, const db::Params &amounts, const char *disbNum = "      ")
    {
        // The order here is the order of the amounts argument: position 0 is School and position 7
        // is Refund.
        static const char *const columns[] = {"School",     "SDiscount", "SPenalty", "School1",
                                              "S1Discount", "S1Penalty", "Overage",  "Refund"};
        // Stops before the loop below could index past the column list. A failed ASSERT leaves
        // only this helper, so the calling test would still run on.
        ASSERT_EQ(amounts.size(), std::size(columns));
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = kBill;
        r.control = "000002";
        // The name, map, check number and payor each hold an apostrophe, so the void must copy
        // them without breaking its SQL or doubling the quote.
        r.name = "O'BRIEN";
        r.map = "01-'A";
        r.checkNum = "CK'1";
        r.payor = "O'NEIL";
        r.payFlag = payFlag;
        r.disbNum = disbNum;
        r.rDate = vb::Date::fromYMD(2019, 5, 1);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            r.amounts[columns[i]] = amounts[i].money();
        fixtures::AddReceipt(gcnWritable, database.edition(), r);
        // The bill must carry the same flag as its receipt, because the tests judge a void by this
        // flag turning blank.
        Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {payFlag, kBill});
    }
    // Adds one refund row of 1 for the receipt. A disbNum of 0 stands for a refund not yet
    // distributed; any other value names the distribution that paid it out.
    void Refund(const char *recNum, int id, long disbNum)
    {
        Execute("Insert into TCRefund (BillNo, RecNum, RecNumID, Refund, DisbNum) values (?, ?, ?, 1, ?)",
                {kBill, recNum, id, disbNum});
    }
    // Voids one receipt holding both positive and negative amounts, then compares the stored void
    // row with the receipt column by column. It is a fixture method so that both editions' tests
    // can call it.
    void ExpectVoidNegatesEveryAmount()
    {
        Receipt("201904150001", "D", {500, -10, 0, 20, -0.4, 0, 0.5, 0}, "201903");
        frmVoidReceipt &form = Open();
        LookUp(form, "201904150001");
        // 500 - 10 + 20 - 0.40 = 509.60. The overage of 0.50 is not in the total; the form reports
        // it in the label instead.
        EXPECT_EQ(form.txtTotal.Text(), "$509.60");
        EXPECT_EQ(form.lblTendered.Caption(), "***  Overpayment of .50 tendered  ***");
        // Typed in lower case on purpose: the void row is expected to hold the reason in capitals.
        driver.Type(form.txtReason, "it's bounced");
        RetypeVoidDate(form, "06/01/2019");
        driver.Tab();
        dialogs.ExpectMessage({"Receipt Voided", kTitle, vbOKOnly});
        driver.Press(form.cmdAccept);
        dialogs.Verify();

        EXPECT_EQ(PayFlag(), " ");
        // The receipt is stamped with today's date, while the void row further down keeps the date
        // typed on the form, 06/01/2019.
        EXPECT_EQ(Value("Select VDate from TCReceipt where Recnum = '201904150001'").toDate(), vb::Date::today());
        db::Recordset v = Query("Select * from TCVoidReceipt where Recnum = '201904150001'");
        ASSERT_FALSE(v.Eof());
        db::Recordset r = Query("Select * from TCReceipt where Recnum = '201904150001'");
        // Each amount and its void must cancel out, for example 500 with -500 and -0.40 with 0.40,
        // so sums over both tables come to zero.
        for (const char *column :
             {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty", "Overage", "Refund"})
            EXPECT_EQ(v[column].money() + r[column].money(), Currency()) << column;
        EXPECT_EQ(v["School"].money(), Money("-500"));
        EXPECT_EQ(v["S1Discount"].money(), Money("0.4"));
        // The receipt's own distribution number moves to RDisbNum, and the void's DisbNum starts
        // as six blanks.
        EXPECT_EQ(v["RDisbNum"].text(), "201903");
        EXPECT_EQ(v["DisbNum"].text(), "      ");
        EXPECT_EQ(v["PayFlag"].text(), "D");
        EXPECT_EQ(v["Reason"].text(), "IT'S BOUNCED");
        EXPECT_EQ(v["Name"].text(), "O'BRIEN");
        EXPECT_EQ(v["Map"].text(), "01-'A");
        EXPECT_EQ(v["Payor"].text(), "O'NEIL");
        EXPECT_EQ(v["Checknum"].text(), "CK'1");
        EXPECT_EQ(v["VDate"].toDate(), vb::Date::fromYMD(2019, 6, 1));
        // After a void the form is cleared and the focus is back in the receipt box, ready for the
        // next number.
        EXPECT_EQ(form.txtRecnum.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtRecnum");
    }
};

class InterimVoid2Test : public InterimVoidTest {
protected:
    InterimVoid2Test() : InterimVoidTest(Edition::SchoolInterim2) {}
};

TEST_F(InterimVoidTest, AVoidNegatesEveryAmountAndUnpaysTheBill) { ExpectVoidNegatesEveryAmount(); }

TEST_F(InterimVoid2Test, TheSecondInterimProgramVoidsTheSameWay) { ExpectVoidNegatesEveryAmount(); }

TEST_F(InterimVoidTest, AReasonIsRequiredAndNothingIsWrittenWithoutOne)
{
    Receipt("201904150001", "F", {500, 0, 0, 50, 0, 0, 0, 0});
    frmVoidReceipt &form = Open();
    LookUp(form, "201904150001");
    // Blanks alone count as no reason.
    driver.Type(form.txtReason, "   ");
    dialogs.ExpectMessage({"Reason must be specified", "Enter Reason", vbOKOnly | vbExclamation});
    driver.Press(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    EXPECT_EQ(PayFlag(), "F");
    EXPECT_EQ(Count("TCVoidReceipt"), 0);
    EXPECT_TRUE(Value("Select VDate from TCReceipt").isNull());
    // A refused Accept must also lower the busy flag.
    EXPECT_FALSE(form.mbBusy);
}

TEST_F(InterimVoidTest, RefundsNotYetDistributedGoWithTheReceiptWhatWasPaidOutIsNamed)
{
    struct Case {
        std::vector<long> refunds; // DisbNum of each refund row
        const char *message;
        // Refund rows expected to remain after the void: only those with a nonzero DisbNum
        // survive.
        long left;
        const char *said = "Receipt Voided";
    } cases[] = {
        {{0, 0}, "There are refunds with this receipt. Refunds will be removed.", 0},
        {{0, 1},
         "There are DISTRIBUTED REFUNDS with this receipt. $1.00 of its refunds was distributed in refund "
         "distribution #1 and is not removed; its refunds not yet distributed will be removed.",
         1, "Receipt Voided\r\n$1.00 of its refunds was distributed in refund distribution #1 and is not removed."},
        {{}, nullptr, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Eleven digits plus the case number make a twelve-character receipt number, which holds
        // for up to nine cases.
        const std::string recNum = "20190415000" + std::to_string(++n);
        SCOPED_TRACE(recNum);
        // Each case voids the same bill, so this also sets its PayFlag back to F. The Refund
        // amount is 2 even in the case without refund rows, which shows that the warning depends
        // on the rows and not on this amount.
        Receipt(recNum.c_str(), "F", {500, 0, 0, 50, 0, 0, 0, 2});
        for (std::size_t i = 0; i < c.refunds.size(); ++i)
            Refund(recNum.c_str(), int(i + 1), c.refunds[i]);
        frmVoidReceipt &form = Open();
        // Told at the twelfth character and again as the focus leaves the box.
        for (int told = 0; c.message && told < 2; ++told)
            dialogs.ExpectMessage({c.message, kTitle});
        Void(form, recNum, "WRONG BILL", c.said);
        EXPECT_EQ(Value("Select count(*) from TCRefund where RecNum = ?", {recNum}).toLong(), c.left);
        EXPECT_EQ(PayFlag(), " ");
    }
}

TEST_F(InterimVoidTest, AcceptWithoutAShownReceiptOrWithABadDateWritesNothing)
{
    Receipt("201904150001", "F", {500, 0, 0, 50, 0, 0, 0, 0});
    frmVoidReceipt &form = Open();
    LookUp(form, "201904150001");
    driver.Type(form.txtReason, "X");
    // Straight from the void-date box to Accept: the box's own check is silenced.
    RetypeVoidDate(form, "13/45/2019");
    dialogs.ExpectMessage({"Invalid Date Voided", kTitle, vbOKOnly | vbExclamation});
    driver.Press(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCVoidReceipt"), 0);
    EXPECT_EQ(PayFlag(), "F");

    // Voided once; a second Accept on the cleared form voids nothing more.
    RetypeVoidDate(form, "06/01/2019");
    driver.Tab();
    dialogs.ExpectMessage("Receipt Voided");
    driver.Press(form.cmdAccept);
    dialogs.Verify();
    // The first void blanked the flag. Setting it to F again makes a wrongly repeated void visible
    // in the last check.
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    // The button is enabled and a reason filled in by hand, so that neither of these can be what
    // stops the second Accept.
    form.cmdAccept.SetEnabled(true);
    form.txtReason.SetText("AGAIN");
    // The focus leaving the empty receipt box is the shared lookup's refusal.
    dialogs.ExpectMessage("Receipt Number Not On File");
    driver.Press(form.cmdAccept);
    // Still the single row from the first void.
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
    EXPECT_EQ(PayFlag(), "F");
}

TEST_F(InterimVoidTest, APaymentVoidedCanBeTakenAgain)
{
    // The receipt comes from the payment form here instead of being planted, so the void works on
    // a row as the program itself writes it.
    auto &pay = Instance<school_interim::frmReceivePayment>();
    pay.Show();
    driver.Type(pay.txtBillNo, "2");
    driver.Tab();
    driver.Type(pay.txtPayor, "O");
    driver.Tab();
    driver.Type(pay.txtChecknum, "1");
    driver.Tab();
    dialogs.ExpectMessage("Payment Received");
    driver.Press(pay.cmdAccept);
    // The number is not typed anywhere in this test, so it is read back from the table.
    const std::string recNum = Value("Select Recnum from TCReceipt").text();
    frmVoidReceipt &form = Open();
    Void(form, recNum);
    EXPECT_EQ(PayFlag(), " ");
    pay.Show();
    driver.Type(pay.txtBillNo, "2");
    driver.Tab();
    // Accept being enabled for the same bill shows that the void made it payable again.
    EXPECT_TRUE(pay.cmdAccept.Enabled());
}

} // namespace
