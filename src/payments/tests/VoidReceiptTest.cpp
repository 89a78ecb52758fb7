#include "PaymentFixture.h"
#include "Receipts.h"
#include "Retype.h"

#include "payments/PaymentForms.h"
#include "payments/frmVoidReceipt.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using forms::testing::ExpectedMessage;
using payments::testing::kBill;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Void Receipt";
constexpr const char *kRecNum = "201904150017";

Currency money(const char *text) { return *Currency::parse(text); }

class VoidReceiptTest : public payments::testing::PaymentTest {
protected:
    VoidReceiptTest()
    {
        // Paid in the discount period, with a small overage, distributed once.
        Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
        fixtures::AddReceipt(gcnWritable, Edition::County, Receipt());
    }
    fixtures::Receipt Receipt() const
    {
        fixtures::Receipt r;
        r.recNum = kRecNum;
        r.billNo = kBill;
        r.map = "01-001";
        r.checkNum = "CASH";
        r.payor = "O'NEIL MARY";
        r.payFlag = "D";
        r.disbNum = "201901";
        r.amounts = {{"County", money("100")}, {"DCounty", money("-2")}, {"Twp", money("50")},
                     {"DTwp", money("-1")},    {"Overage", overage},     {"Refund", refund}};
        return r;
    }
    Currency overage = money("1.25");
    Currency refund = money("0");

    void SetReceipt(const char *column, const char *value)
    {
        Execute(std::string("Update TCReceipt set ") + column + " = ? where Recnum = ?", {value, kRecNum});
    }
    void AddRefund(int id, int disbNum)
    {
        Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, RDate) "
                "values ('100001', ?, 0, ?, ?, 'SMITH JOHN', 'OVERPAID', 12.5, ?, '04/16/2019')",
                {kBill, kRecNum, id, disbNum});
    }
    frmVoidReceipt &Open()
    {
        frmVoidReceipt &form = Instance<frmVoidReceipt>();
        form.Show();
        return form;
    }
    // Types the number; the twelfth character looks it up, and leaving the box
    // for the reason box looks it up once more.
    // The void-date box entered by Tab from the reason box, or its text selected
    // with Ctrl+A when it has the focus, and the new date typed over the old.
    void RetypeVoidDate(frmVoidReceipt &form, const std::string &date)
    {
        fixtures::TabIntoForRetype(driver, form.txtReason, form.txtVDate);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(form.txtVDate.SelText(), form.txtVDate.Text());
        driver.Keys(date);
    }
    void LookUpReceipt(frmVoidReceipt &form, const std::string &recNum = kRecNum)
    {
        driver.Type(form.txtRecnum, recNum);
    }
};

TEST_F(VoidReceiptTest, TheVoidNegatesEveryAmountAndMakesTheBillUnpaid)
{
    frmVoidReceipt &form = Open();
    EXPECT_FALSE(form.cmdAccept.Enabled());
    LookUpReceipt(form);
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    EXPECT_TRUE(form.cmdAccept.Enabled());
    EXPECT_EQ(form.txtVDate.Text(), payments::TodayText());
    EXPECT_EQ(form.txtCounty.Text(), "$98.00");
    EXPECT_EQ(form.txtTwp.Text(), "$49.00");
    EXPECT_EQ(form.txtAmount.Text(), "$148.25");
    EXPECT_EQ(form.txtTotal.Text(), "147");
    EXPECT_EQ(form.txtDate.Text(), "4/15/2019");
    EXPECT_EQ(form.txtDisbnum.Text(), "201901");
    EXPECT_EQ(form.lblTendered.Caption(), "***  Overpayment of 1.25 tendered  ***");

    driver.Keys("KEYED TWICE; O'BRIEN");
    RetypeVoidDate(form, "12/31/2019");
    dialogs.ExpectMessage({"Receipt Voided", kTitle, vbOKOnly});
    driver.Press(form.cmdAccept);
    dialogs.Verify();

    db::Recordset v = Query("Select * from TCVoidReceipt where Recnum = ?", {kRecNum});
    ASSERT_FALSE(v.Eof());
    db::Recordset r = Query("Select * from TCReceipt where Recnum = ?", {kRecNum});
    for (const std::string &column : fixtures::ReceiptAmountColumns(Edition::County)) {
        SCOPED_TRACE(column);
        EXPECT_EQ(v[column].money(), -r[column].money());
    }
    EXPECT_EQ(v["County"].money(), money("-100"));
    EXPECT_EQ(v["DCounty"].money(), money("2"));
    EXPECT_EQ(v["Overage"].money(), money("-1.25"));
    for (const char *column : {"Control", "BillNo", "AdjNo", "Name", "Map", "RDate", "Payor", "Checknum", "PayFlag"})
        EXPECT_EQ(v[column], r[column]) << column;
    EXPECT_EQ(v["Payor"].text(), "O'NEIL MARY");
    EXPECT_EQ(v["RDisbNum"].text(), "201901");
    EXPECT_EQ(v["DisbNum"].text(), "      ");
    EXPECT_EQ(v["VDate"].toDate(), vb::Date::fromYMD(2019, 12, 31));
    EXPECT_EQ(v["Reason"].text(), "KEYED TWICE; O'BRIEN");
    // The receipt keeps its amounts and is stamped with the day the void was recorded.
    EXPECT_EQ(r["VDate"].toDate(), vb::Date::today());
    EXPECT_EQ(r["County"].money(), money("100"));
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");

    // Cleared; the same receipt again is refused with the void's own date.
    EXPECT_EQ(form.txtRecnum.Text(), "");
    EXPECT_FALSE(form.cmdAccept.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtRecnum");
    dialogs.ExpectMessage({"Receipt Has Already Been Voided on 12/31/2019", kTitle, vbOKOnly | vbExclamation});
    LookUpReceipt(form);
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
}

TEST_F(VoidReceiptTest, TheTenderedLabelFollowsTheOverage)
{
    struct Case {
        const char *overage, *label, *amount;
    } cases[] = {
        {"0.25", "***  Overpayment of .25 tendered  ***", "$147.25"},
        {"-3", "***  Underpayment of 3.00 tendered  ***", "$144.00"},
        {"0", "", "$147.00"},
    };
    frmVoidReceipt &form = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.overage);
        SetReceipt("Overage", c.overage);
        driver.Click(form.cmdClearScreen);
        LookUpReceipt(form);
        EXPECT_EQ(form.lblTendered.Caption(), c.label);
        EXPECT_EQ(form.txtAmount.Text(), c.amount);
    }
}

// A version number stored as Null is version 0, shown as the programs write it.
TEST_F(VoidReceiptTest, AVersionNumberStoredAsNullShowsAsZero)
{
    frmVoidReceipt &form = Open();
    for (const char *adjNo : {"Null", "0"}) {
        SCOPED_TRACE(adjNo);
        Execute(std::string("Update TCReceipt set AdjNo = ") + adjNo);
        driver.Click(form.cmdClearScreen);
        LookUpReceipt(form);
        EXPECT_EQ(form.txtAdjNo.Text(), "0");
    }
}

// A bounced payment's refund is never paid: the refunds not yet distributed go
// with the void even when another was distributed; what was paid out stays and
// is named, also when it was distributed between the lookup and Accept.
TEST_F(VoidReceiptTest, RefundsNotYetDistributedGoWithTheVoidWhatWasPaidOutIsNamed)
{
    struct Case {
        int disb1, disb2;
        int distributedAfterLookup; // a refund distribution run between lookup and Accept
        long refundsLeft;
        const char *said;
    } cases[] = {
        {0, 0, 0, 0, "Receipt Voided"},
        {0, 2, 0, 1, "Receipt Voided\r\n$12.50 of its refunds was distributed in refund distribution #2 and is not "
                     "removed."},
        {0, 0, 3, 1,
         "Receipt Voided\r\nA refund of this receipt was distributed since it was looked up.\r\n$12.50 of its "
         "refunds was distributed in refund distribution #3 and is not removed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.disb1 << "," << c.disb2 << " then " << c.distributedAfterLookup);
        Execute("Delete from TCVoidReceipt");
        Execute("Delete from TCRefund");
        AddRefund(1, c.disb1);
        AddRefund(2, c.disb2);
        frmVoidReceipt &form = Open();
        const bool distributed = c.disb1 || c.disb2;
        // The twelfth character looks it up, leaving the box once more: the warning comes twice.
        for (int i = 0; i < 2; ++i)
            dialogs.ExpectMessage(
                distributed ? ExpectedMessage("There are DISTRIBUTED REFUNDS with this receipt. $12.50 of its refunds "
                                              "was distributed in refund distribution #2 and is not removed; its "
                                              "refunds not yet distributed will be removed.",
                                              kTitle, vbOKOnly | vbCritical)
                            : ExpectedMessage("There are refunds with this receipt. Refunds will be removed.", kTitle,
                                              vbOKOnly | vbExclamation));
        LookUpReceipt(form);
        EXPECT_EQ(form.RefundsDistributed(), distributed);
        if (c.distributedAfterLookup)
            Execute("Update TCRefund set DisbNum = ? where RecNumID = 2", {c.distributedAfterLookup});
        dialogs.ExpectMessage(c.said);
        driver.Press(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(Count("TCRefund"), c.refundsLeft);
        EXPECT_EQ(Count("TCRefund where DisbNum = 0"), 0);
        form.Unload();
    }
}

TEST_F(VoidReceiptTest, AcceptChecksTheReceiptAndTheDateBeforeWriting)
{
    frmVoidReceipt &form = Open();
    // Leaving an empty box with Tab: not on file, and the focus comes back.
    dialogs.ExpectMessage({"Receipt Number Not On File", kTitle, vbOKOnly | vbExclamation});
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtRecnum");
    dialogs.Verify();

    // A void date that is no date, Accept clicked straight from the box.
    LookUpReceipt(form);
    RetypeVoidDate(form, "02/30/2019");
    dialogs.ExpectMessage({"Invalid Date Voided", kTitle, vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtVDate");
    EXPECT_EQ(Count("TCVoidReceipt"), 0);

    // Voided meanwhile (another run of the form): refused, nothing written twice.
    RetypeVoidDate(form, "12/31/2019");
    fixtures::AddVoid(gcnWritable, Edition::County, Receipt(), vb::Date::fromYMD(2019, 12, 30));
    dialogs.ExpectMessage({"Receipt Has Already Been Voided on 12/30/2019", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");
    EXPECT_EQ(form.txtRecnum.Text(), "");
}

TEST_F(VoidReceiptTest, AVoidIsNeverDatedInTheFutureOrBeforeItsReceipt)
{
    // The receipt was numbered on 4/15/2019; an old file may hold a later date received.
    const vb::Date today = vb::Date::today();
    const std::string todayText = vb::Format(vb::Variant(today));
    const vb::Date tomorrow = today.addDays(1);
    struct Case {
        const char *rDate; // the receipt's date received
        std::string typed;
        std::string refusal; // "" when the void is recorded
    } cases[] = {
        {"04/15/2019", vb::Format(vb::Variant(tomorrow), "mm/dd/yyyy"),
         "Void Date " + vb::Format(vb::Variant(tomorrow)) + " is after today's date " + todayText + "."},
        {"04/15/2019", "12/31/9999", "Void Date 12/31/9999 is after today's date " + todayText + "."},
        // The message names the date it compares: the recording day, or a later date received.
        {"04/15/2019", "04/14/2019", "Void Date 4/14/2019 is before the receipt was recorded on 4/15/2019."},
        {"04/10/2019", "04/14/2019", "Void Date 4/14/2019 is before the receipt was recorded on 4/15/2019."},
        {"04/20/2019", "04/19/2019", "Void Date 4/19/2019 is before the receipt's date received 4/20/2019."},
        {"04/20/2019", "04/20/2019", ""},
        {"04/15/2019", "04/15/2019", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rDate + std::string(" voided ") + c.typed);
        Execute("Delete from TCVoidReceipt");
        Execute("Update TCReceipt set RDate = ?, VDate = Null where Recnum = ?", {c.rDate, kRecNum});
        Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
        frmVoidReceipt &form = Open();
        LookUpReceipt(form);
        driver.Type(form.txtReason, "BOUNCED");
        RetypeVoidDate(form, c.typed);
        if (!c.refusal.empty()) {
            // Said as the box is left, and again by Accept clicked straight from it.
            dialogs.ExpectMessage({c.refusal, kTitle, vbOKOnly | vbExclamation});
            driver.Tab();
            dialogs.Verify();
            EXPECT_EQ(driver.FocusedName(), "txtVDate");
            dialogs.ExpectMessage({c.refusal, kTitle, vbOKOnly | vbExclamation});
            driver.Click(form.cmdAccept);
            dialogs.Verify();
            EXPECT_EQ(Count("TCVoidReceipt"), 0);
            EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");
        } else {
            driver.Tab();
            dialogs.ExpectMessage({"Receipt Voided", kTitle, vbOKOnly});
            driver.Press(form.cmdAccept);
            dialogs.Verify();
            EXPECT_EQ(Count("TCVoidReceipt"), 1);
        }
        form.Unload();
    }
}

TEST_F(VoidReceiptTest, AFullVoidDateSendsTheNextKeyOnToAccept)
{
    frmVoidReceipt &form = Open();
    LookUpReceipt(form);
    // Typed over today's date offered: each key replaces what is selected, and
    // the date typed stays whole.
    RetypeVoidDate(form, "12/31/2021");
    EXPECT_EQ(driver.FocusedName(), "txtVDate"); // the tenth character does not move it
    EXPECT_EQ(form.txtVDate.Text(), "12/31/2021");
    // Backspace in the full box corrects it, and the box is full again after.
    driver.Backspace();
    EXPECT_EQ(driver.FocusedName(), "txtVDate");
    driver.Keys("0");
    EXPECT_EQ(form.txtVDate.Text(), "12/31/2020");
    // The next key goes on to Accept and is not taken by the box.
    driver.Keys("X");
    EXPECT_EQ(driver.FocusedName(), "cmdAccept");
    EXPECT_EQ(form.txtVDate.Text(), "12/31/2020");
    // Part of the date selected: the key replaces that part.
    driver.Focus(form.txtVDate);
    form.txtVDate.SetSelStart(6);
    form.txtVDate.SetSelLength(4);
    driver.Keys("2019");
    EXPECT_EQ(driver.FocusedName(), "txtVDate");
    EXPECT_EQ(form.txtVDate.Text(), "12/31/2019");

    dialogs.ExpectMessage({"Receipt Voided", kTitle, vbOKOnly});
    driver.Press(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Value("Select VDate from TCVoidReceipt where Recnum = ?", {kRecNum}).toDate(),
              vb::Date::fromYMD(2019, 12, 31));
}

TEST_F(VoidReceiptTest, AFailureInTheMiddleOfTheVoidLeavesNoTrace)
{
    AddRefund(1, 0);
    gcnWritable.ExecuteNative("CREATE TRIGGER fail_void BEFORE INSERT ON TCVoidReceipt "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmVoidReceipt &form = Open();
    for (int i = 0; i < 2; ++i)
        dialogs.ExpectMessage("There are refunds with this receipt. Refunds will be removed.");
    LookUpReceipt(form);
    dialogs.ExpectMessage({"The receipt was not voided.\r\ndisk full", kTitle, vbOKOnly | vbCritical});
    driver.Press(form.cmdAccept);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");
    EXPECT_TRUE(Value("Select VDate from TCReceipt where Recnum = ?", {kRecNum}).isNull());
    EXPECT_EQ(Count("TCRefund"), 1);
    EXPECT_EQ(form.txtRecnum.Text(), kRecNum);
}

} // namespace
