/*
 * Checks how voiding a school receipt changes the bill, the receipt and the void record. One
 * table-driven test exercises the flag rule alone; the others drive the form against the test
 * database. Those set the bill's payment flags first, insert receipts that match them, open the
 * form, then look up and void. A message box is scripted before the action that raises it, and the
 * outcome is read back from the tables and the form's controls. The form, the database and a few
 * global switches are the state the steps share.
 */
#include "SchoolFixture.h"
#include "Receipts.h"
#include "Retype.h"
#include "VoidSteps.h"

#include "TestHandOffs.h"
#include "school/payments/frmVoidReceipt.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "ledger/Voids.h"
#include "vb/Runtime.h"

using core::gbFromQuery;
using core::gbQueryReceiptsOpen;
using core::gcnWritable;

using namespace forms;
using ledger::FlagsAfterVoiding;
using school::frmVoidReceipt;
using school::testing::kInstallmentBill;
using school::testing::Money;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Void Receipt";

// Works on strings alone, without form or database. The rule clears the installments the receipt
// paid, and PayFlag then follows from what is left: "I" while another installment is still paid,
// blank when none is, "X" regardless.
TEST(SchoolFlagsAfterVoid, TheBillReturnsToItsFlagsBeforeTheReceipt)
{
    // A blank stands for "not paid" and positions matter, so the spaces in the strings count. With
    // bill "IFPP" and receipt " PP", installments 2 and 3 are cleared, the F of the first remains,
    // and PayFlag therefore stays "I", giving "IF  ".
    struct Case {
        const char *bill;    // PayFlag and the three installment flags
        const char *receipt; // the receipt's three installment flags
        const char *after;
        // One digit per installment flag, 1 where the void has to write that flag. It follows the
        // receipt's non-blank positions, so a receipt without installment flags gives "000" even
        // if the bill has one set.
        const char *written;
    } cases[] = {
        {"DF  ", "   ", " F  ", "000"}, // paid in full: only PayFlag, installment flags untouched
        {"IFP ", " P ", "IF  ", "010"},  // the later installment: the bill stays "I"
        {"IF  ", "F  ", "    ", "100"},  // the last one: unpaid
        {"IFPP", " PP", "IF  ", "011"},  // one receipt for two installments
        {"XF  ", "F  ", "X   ", "100"},  // exonerated stays exonerated
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill);
        auto flag = [](const char *s, int i) { return std::string(1, s[i]); };
        const ledger::FlagsAfterVoid f =
            FlagsAfterVoiding(flag(c.bill, 0), {flag(c.bill, 1), flag(c.bill, 2), flag(c.bill, 3)},
                              {flag(c.receipt, 0), flag(c.receipt, 1), flag(c.receipt, 2)});
        EXPECT_EQ(f.PayFlag + f.PayNFlag[0] + f.PayNFlag[1] + f.PayNFlag[2], c.after);
        EXPECT_EQ(std::string() + (f.Written[0] ? '1' : '0') + (f.Written[1] ? '1' : '0') + (f.Written[2] ? '1' : '0'),
                  c.written);
    }
}

class SchoolVoidReceiptTest : public fixtures::VoidSteps<frmVoidReceipt, school::testing::SchoolPaymentTest> {
protected:
    // A receipt of bill 1; amounts: School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Payment1..3,
    // PenPayment1..3, Overage, Refund.
    void Receipt(const char *recNum, const char *payFlag, const char *flags, const db::Params &amounts,
                 const char *disbNum = "      ")
    {
        // Paired with the amounts by position, so the order here must match the number lists in
        // the tests; a swap would put money in the wrong column without any error.
        static const char *const columns[] = {"School",      "SDiscount",   "SPenalty",    "School1", "S1Discount",
                                              "S1Penalty",   "Payment1",    "Payment2",    "Payment3", "PenPayment1",
                                              "PenPayment2", "PenPayment3", "Overage",     "Refund"};
        // A fatal assertion leaves only this helper, not the calling test, which would go on
        // without its receipt and fail again further down.
        ASSERT_EQ(amounts.size(), std::size(columns));
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = kInstallmentBill;
        r.map = "01-001";
        r.checkNum = "55";
        // The apostrophe is deliberate test data: it would end a quoted SQL literal early, and the
        // full payment test checks that the name reaches the void record intact.
        r.payor = "O'NEIL";
        r.payFlag = payFlag;
        r.installmentFlags = flags;
        r.disbNum = disbNum;
        // Every receipt gets this received date, whatever its number suggests, so it is the
        // earliest void date the form can accept in these tests.
        r.rDate = vb::Date::fromYMD(2019, 5, 1);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            r.amounts[columns[i]] = amounts[i].money();
        fixtures::AddReceipt(gcnWritable, Edition::School, r);
    }
};

TEST_F(SchoolVoidReceiptTest, AVoidDateBeforeTheReceiptOrAfterTodayIsRefused)
{
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kInstallmentBill});
    // Numbered on 4/15/2019, received 5/1/2019.
    Receipt("201904150001", "D", "   ", {1000, -20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Computed from the current day so that the "after today" case holds whenever the test runs.
    const vb::Date tomorrow = vb::Date::today().addDays(1);
    // The date is typed with leading zeros but quoted back without them. 4/30/2019 lies after the
    // date in the receipt number and before the date received, so a refusal proves that the latter
    // is compared.
    const std::pair<std::string, std::string> cases[] = {
        {"04/30/2019", "Void Date 4/30/2019 is before the receipt's date received 5/1/2019."},
        {vb::Format(vb::Variant(tomorrow), "mm/dd/yyyy"), "Void Date " + vb::Format(vb::Variant(tomorrow)) +
                                                               " is after today's date " +
                                                               vb::Format(vb::Variant(vb::Date::today())) + "."},
    };
    frmVoidReceipt &form = Open();
    LookUp(form, "201904150001");
    driver.Type(form.txtReason, "BOUNCED");
    for (const auto &[typed, refusal] : cases) {
        SCOPED_TRACE(typed);
        RetypeVoidDate(form, typed);
        dialogs.ExpectMessage({refusal, kTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        // A refusal puts the user back in the offending box and leaves the database alone: no void
        // record, and the bill keeps its "D".
        EXPECT_EQ(driver.FocusedName(), "txtVDate");
        EXPECT_EQ(Count("TCVoidReceipt"), 0);
        EXPECT_EQ(Flags(kInstallmentBill).substr(0, 1), "D");
    }
}

TEST_F(SchoolVoidReceiptTest, AFullPaymentVoidedNegatesEveryAmount)
{
    Execute("Update TCMaster set PayFlag = 'D', Pay1Flag = 'F' where BillNo = ?", {kInstallmentBill});
    Receipt("201904150001", "D", "   ", {1000, -20, 0, 100, -2, 0, 0, 0, 0, 0, 0, 0, 0.5, 0}, "000003");
    frmVoidReceipt &form = Open();
    LookUp(form, "201904150001");
    // The boxes show net figures: 1000 - 20 = 980 and 100 - 2 = 98, together 1,078. The overage of
    // 0.50 is left out of the total and added only to the amount tendered, 1,078.50.
    EXPECT_EQ(form.txtSchool.Text(), "$980.00");
    EXPECT_EQ(form.txtSchool1.Text(), "$98.00");
    EXPECT_EQ(form.txtTotal.Text(), "$1,078.00");
    EXPECT_EQ(form.txtAmount.Text(), "$1,078.50");
    EXPECT_EQ(form.lblTendered.Caption(), "***  Overpayment of .50 tendered  ***");
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    driver.Type(form.txtReason, "BOUNCED");
    RetypeVoidDate(form, "06/01/2019");
    driver.Tab();
    dialogs.ExpectMessage({"Receipt Voided", kTitle, vbOKOnly});
    driver.Press(form.cmdAccept);

    EXPECT_EQ(Flags(kInstallmentBill), " F  "); // installment flags untouched
    // Two dates are kept: the receipt is stamped with the day the void was entered, while the void
    // record holds the date typed by the user, 6/1/2019.
    EXPECT_EQ(Value("Select VDate from TCReceipt where Recnum = '201904150001'").toDate(), vb::Date::today());
    db::Recordset v = Query("Select * from TCVoidReceipt where Recnum = '201904150001'");
    ASSERT_FALSE(v.Eof());
    // Negating works on the sign, not the kind of amount, so discounts, stored as negatives, come
    // out positive: -20 becomes 20.
    struct Column {
        const char *name, *value;
    } columns[] = {{"School", "-1000"}, {"SDiscount", "20"}, {"School1", "-100"}, {"S1Discount", "2"},
                   {"Overage", "-0.5"}, {"Refund", "0"}};
    for (const Column &c : columns)
        EXPECT_EQ(v[c.name].money(), Money(c.value)) << c.name;
    // The receipt's own distribution number moves to RDisbNum, leaving DisbNum blank on the new
    // void record.
    EXPECT_EQ(v["RDisbNum"].text(), "000003");
    EXPECT_EQ(v["DisbNum"].text(), "      ");
    EXPECT_EQ(v["Reason"].text(), "BOUNCED");
    EXPECT_EQ(v["Payor"].text(), "O'NEIL");
    EXPECT_EQ(v["VDate"].toDate(), vb::Date::fromYMD(2019, 6, 1));
    // A successful void empties the form and disables Accept, so another receipt has to be looked
    // up before anything more can be voided.
    EXPECT_EQ(form.txtRecnum.Text(), "");
    EXPECT_FALSE(form.cmdAccept.Enabled());

    // A voided receipt is not voided twice.
    dialogs.ExpectMessage({"Receipt Has Already Been Voided on 6/1/2019", kTitle, vbOKOnly | vbExclamation});
    LookUp(form, "201904150001");
    dialogs.Verify();
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
}

TEST_F(SchoolVoidReceiptTest, InstallmentVoidsUnpayOnlyTheirInstallments)
{
    Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F', Pay2Flag = 'P', Pay3Flag = 'P' where BillNo = ?",
            {kInstallmentBill});
    Receipt("201905010001", "I", "F  ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0});
    // One receipt for two installments: payments 400 + 300 make the 700 of School and penalties 40
    // + 30 make the 70 of SPenalty, hence $770.00. The overage of -1 is shown as an underpayment.
    Receipt("201908010002", "I", " PP", {700, 0, 70, 0, 0, 0, 0, 400, 300, 0, 40, 30, -1, 0});
    frmVoidReceipt &form = Open();
    LookUp(form, "201908010002");
    EXPECT_EQ(form.txtSchool.Text(), "$770.00");
    EXPECT_EQ(form.lblTendered.Caption(), "***  Underpayment of 1.00 tendered  ***");
    driver.Click(form.cmdClearScreen);
    Void(form, "201908010002");
    // Installment 1 was paid by the other receipt, so the bill remains "I" until that one is
    // voided too.
    EXPECT_EQ(Flags(kInstallmentBill), "IF  ");
    db::Recordset v = Query("Select * from TCVoidReceipt where Recnum = '201908010002'");
    EXPECT_EQ(v["Payment2"].money(), Money("-400"));
    EXPECT_EQ(v["PenPayment3"].money(), Money("-30"));
    // The void record carries the receipt's installment flags, not those of the bill after the
    // void.
    EXPECT_EQ(v["Pay1Flag"].text() + v["Pay2Flag"].text() + v["Pay3Flag"].text(), " PP");
    Void(form, "201905010001");
    EXPECT_EQ(Flags(kInstallmentBill), "    ");
    EXPECT_EQ(Count("TCVoidReceipt"), 2);
}

TEST_F(SchoolVoidReceiptTest, RefundsNotYetDistributedGoWithTheReceiptWhatWasPaidOutIsNamed)
{
    struct Case {
        // Distribution number of the second refund; 0 means not yet distributed. The first refund
        // always has 0, so it is removed in both cases.
        long disbNum2;
        const char *warning;
        int icon;
        long left;
        const char *said;
    } cases[] = {
        {0, "There are refunds with this receipt. Refunds will be removed.", vbExclamation, 0, "Receipt Voided"},
        {2,
         "There are DISTRIBUTED REFUNDS with this receipt. $10.00 of its refunds was distributed in refund "
         "distribution #2 and is not removed; its refunds not yet distributed will be removed.",
         vbCritical, 1,
         "Receipt Voided\r\n$10.00 of its refunds was distributed in refund distribution #2 and is not removed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disbNum2);
        // Both passes reuse the same receipt number and bill, so the rows of the previous pass are
        // removed and the PayFlag its void blanked is set again.
        Execute("Delete from TCReceipt");
        Execute("Delete from TCVoidReceipt");
        Execute("Delete from TCRefund");
        Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kInstallmentBill});
        Receipt("201905150001", "F", "   ", {1000, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20});
        // Two refunds of 10 make up the receipt's Refund of 20. With disbNum2 = 2 only the second
        // survives, which is the $10.00 named in the messages and the one row left.
        for (int id : {1, 2})
            Execute("Insert into TCRefund (RecNum, RecNumID, BillNo, Refund, DisbNum) values (?, ?, ?, 10, ?)",
                    {"201905150001", id, kInstallmentBill, id == 2 ? c.disbNum2 : 0L});
        frmVoidReceipt &form = Open();
        // The warning is expected twice within one void, and both have to be queued before Void
        // starts driving the form.
        for (int i = 0; i < 2; ++i)
            dialogs.ExpectMessage({c.warning, kTitle, vbOKOnly | c.icon});
        Void(form, "201905150001", "WRONG BILL", c.said);
        EXPECT_EQ(Count("TCRefund"), c.left);
        EXPECT_EQ(Flags(kInstallmentBill), "    ");
        form.Unload();
    }
}

TEST_F(SchoolVoidReceiptTest, AcceptNeedsAReasonAndAValidVoidDate)
{
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kInstallmentBill});
    Receipt("201905150001", "F", "   ", {1000, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmVoidReceipt &form = Open();
    // Handed over by the receipt query: looked up at once; the focus moving on
    // to the reason looks it up once more, with the void date filled.
    gbFromQuery = true;
    form.cmdClearScreen_Click();
    form.txtRecnum.SetText("201905150001");
    form.txtReason.SetFocus();
    // Switched off again so that the later lookups in this test behave as typed by hand.
    gbFromQuery = false;
    EXPECT_EQ(form.txtControl.Text(), "100001");
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    // Fatal because the remaining steps all click Accept or build on the receipt being loaded.
    ASSERT_TRUE(form.cmdAccept.Enabled());

    dialogs.ExpectMessage({"Reason must be specified", "Enter Reason", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtReason");

    // A void date that is no date, Accept clicked straight from its box.
    driver.Type(form.txtReason, "WRONG");
    // Well formed but not in the calendar, so this tests the date itself rather than the input
    // mask; the reason is filled in first because its absence would be reported instead.
    RetypeVoidDate(form, "02/30/2019");
    dialogs.ExpectMessage({"Invalid Date Voided", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtVDate");
    EXPECT_EQ(Count("TCVoidReceipt"), 0);
    EXPECT_EQ(Flags(kInstallmentBill), "F   ");

    // Not on file, empty or short.
    driver.Click(form.cmdClearScreen);
    dialogs.ExpectMessage({"Receipt Number Not On File", kTitle, vbOKOnly | vbExclamation});
    LookUp(form, "209901010001");
    dialogs.Verify();
    dialogs.ExpectMessage({"Receipt Number Not On File", kTitle});
    driver.Type(form.txtRecnum, "2019");
    driver.Tab();
    dialogs.Verify();
}

TEST_F(SchoolVoidReceiptTest, AVoidRequeriesAnOpenReceiptQuery)
{
    // Declared before the hand-offs because the lambda holds a reference to it, and locals are
    // destroyed in reverse order.
    int requeries = 0;
    testsupport::TestHandOffs handOffs;
    handOffs.requeryReceiptQuery = [&] { ++requeries; };
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kInstallmentBill});
    Receipt("201905150001", "F", "   ", {1000, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A second receipt is needed because a receipt can be voided only once, and the test compares
    // a void with the query closed to one with it open.
    Receipt("201905150002", "F", "   ", {1000, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmVoidReceipt &form = Open();
    Void(form, "201905150001");
    EXPECT_EQ(requeries, 0);
    gbQueryReceiptsOpen = true;
    Void(form, "201905150002");
    EXPECT_EQ(requeries, 1);
}

} // namespace
