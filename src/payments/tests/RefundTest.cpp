/*
 * Pays a bill by more than its total, works the refund form that opens in the middle of the
 * payment, and checks the receipt and refund rows that result. Expected dialogs are queued first,
 * since the payment call raises them while it runs; the checks on the form sit inside the modal
 * handler, the checks on the tables mostly after it. The payment itself records the whole refund
 * as one row numbered -1, the rest, and payees take their shares out of it as rows 1, 2 and so on.
 * So a receipt's rows must add up to its Refund at the end.
 */
#include "AmountCases.h"
#include "PaymentFixture.h"

#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

#include <optional>


using namespace forms;
using payments::testing::kBill;
using payments::testing::kOwner;
using vb::Currency;

namespace {

// The text must be a valid amount, because the parse result is dereferenced without a check. Meant
// for literals only.
Currency money(const char *text) { return *Currency::parse(text); }

// Holds the steps the tests share: paying with a refund, filling in a payee, applying a share and
// reading the rows back. Forms are driven through driver, and dialogs must be announced to dialogs
// before the action that raises them.
class RefundTest : public payments::testing::PaymentTest {
protected:
    // Pays the bill (total $160.00) with `amount` and answers Yes to the refund;
    // `act` works the refund form, which must close.
    void PayWithRefund(const std::string &amount, const std::string &question, std::function<void(frmRefund &)> act)
    {
        frmReceivePayment &form = OpenPayment();
        LookUp(form);
        // Queued before Pay is called, because the question and the refund form both come up
        // inside that call.
        dialogs.ExpectMessage({question, "Apply Refund", vbYesNo}, vbYes);
        // The handler runs while Pay is still under way, so what act checks is the state between
        // the committed receipt and the end of the save. It keeps its own copy of act.
        dialogs.ExpectModal("frmRefund", [this, act](Form &f) {
            auto &refund = static_cast<frmRefund &>(f);
            // The receipt is committed before the refund form opens.
            EXPECT_EQ(Count("TCReceipt"), 1);
            // A receipt number is the day's text followed by a four-digit sequence; the first
            // payment of a test gets 0017, the next 0018.
            EXPECT_EQ(refund.RecNum(), Today() + "0017");
            act(refund);
            // Announced only after act has run, so it stands behind the messages act itself
            // expects: the payment form reports success once the refund form is gone.
            dialogs.ExpectMessage("Payment Received");
        });
        Pay(form, amount);
    }
    // A payee to mail the cheque to: the name given, at a whole address; with no
    // name, whoever the boxes hold already, else the default payee.
    void Apply(frmRefund &f, const std::string &amount, const std::string &reason, const std::string &name = "")
    {
        Retype(f.txtRefund, amount);
        // Leaving the box runs its own check on the amount before the other boxes are filled in.
        driver.Tab();
        // An empty name leaves filled boxes alone. The split test relies on this: the owner's
        // address fetched by the button survives the Apply that follows. Blanks alone count as no
        // name.
        if (!name.empty() || vb::Trim(f.txtName.Text()).empty())
            Payee(f, name.empty() ? "DOE JANE" : name);
        Retype(f.txtDesc1, reason);
        driver.Click(f.cmdApplyRefund);
    }
    // Fills in what a refund needs to be accepted. The second address line and the ZIP extension
    // are not touched, so a test that sets them must see to them itself.
    void Payee(frmRefund &f, const std::string &name)
    {
        Retype(f.txtName, name);
        Retype(f.txtAddr1, "12 ELM ST");
        Retype(f.txtCity, "VALCREST");
        f.cboState.SetText("PA");
        Retype(f.txtZipCode, "17401");
    }
    // The order matters to the callers: within a receipt the rest row, numbered -1, comes first if
    // it still exists, then the payees in the order they were applied. The recordset stands on its
    // first row.
    db::Recordset Refunds() { return Query("Select * from TCRefund order by RecNum, RecNumID"); }
};

TEST_F(RefundTest, ARefundSplitBetweenTwoPayeesGivesRowsOneAndTwo)
{
    // The bill is $160.00, so paying 210 leaves 50 to refund.
    PayWithRefund("210", "Do you want to apply a refund of $50.00 ?", [this](frmRefund &f) {
        EXPECT_EQ(driver.FocusedName(), "txtRefund");
        EXPECT_EQ(f.txtRefundLeft.Text(), "$50.00");
        EXPECT_EQ(f.txtBillNo.Text(), kBill);
        EXPECT_EQ(f.txtAdjNo.Text(), "0");
        EXPECT_GT(f.cboState.ListCount(), 0);
        // The apostrophe must reach the table unharmed; the row's name is compared further down.
        Apply(f, "20", "OVERPAID ", "O'NEIL MARY");
        EXPECT_EQ(f.txtRefundLeft.Text(), "$30.00");
        // After a partial refund the form empties the payee and the reason for the next cheque but
        // keeps the bill, and puts the focus back on the amount.
        EXPECT_EQ(f.txtName.Text(), "");
        EXPECT_EQ(f.txtDesc1.Text(), "");
        EXPECT_EQ(f.txtBillNo.Text(), kBill);
        EXPECT_EQ(driver.FocusedName(), "txtRefund");
        // Expected now because the next Apply takes the last of it: 50 - 20 - 30 = 0.
        dialogs.ExpectMessage({"The total amount of the refund has been applied.", "Apply Refund", vbOKOnly});
        Retype(f.txtRefund, "30");
        driver.Tab();
        driver.Click(f.cmdDisplayOwnersAddress);
        EXPECT_EQ(f.txtName.Text(), kOwner);
        Apply(f, "30", "OVERPAID");
        // The form closes itself once nothing is left to refund.
        EXPECT_FALSE(f.IsLoaded());
    });
    dialogs.Verify();

    db::Recordset receipt = Query("Select * from TCReceipt");
    EXPECT_EQ(receipt["Refund"].money(), money("50"));
    // The 50 is booked as a refund, so none of it may count as overage as well.
    EXPECT_TRUE(receipt["Overage"].money().isZero());
    db::Recordset r = Refunds();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["RecNum"].text(), Today() + "0017");
    EXPECT_EQ(r["RecNumID"].toLong(), 1);
    EXPECT_EQ(r["Refund"].money(), money("20"));
    EXPECT_EQ(r["Name"].text(), "O'NEIL MARY");
    EXPECT_EQ(r["Desc1"].text(), "OVERPAID "); // the reason as typed, untrimmed
    EXPECT_EQ(r["AdjNo"].toLong(), 0);
    EXPECT_EQ(r["DisbNum"].toLong(), 0);
    EXPECT_EQ(r["RDate"].toDate(), vb::Date::today());
    r.MoveNext();
    EXPECT_EQ(r["RecNum"].text(), Today() + "0017");
    EXPECT_EQ(r["RecNumID"].toLong(), 2);
    EXPECT_EQ(r["Refund"].money(), money("30"));
    EXPECT_EQ(r["Name"].text(), kOwner);
    r.MoveNext();
    // Two rows and no more: the rest row is gone once the whole refund has been given to payees.
    EXPECT_TRUE(r.Eof());
}

TEST_F(RefundTest, WrongEntriesAreRefusedAndInsertNothing)
{
    // All the refusals below work on one open form, so a refused entry must leave the full 50 in
    // place for the next one.
    PayWithRefund("210", "Do you want to apply a refund of $50.00 ?", [this](frmRefund &f) {
        struct Case {
            const char *amount, *reason, *message, *title, *focus;
        } cases[] = {
            {"60", "X", "Refund Amount Cannot Be Greater Than Amount Left To Refund", "Enter Refund Amount",
             "txtRefund"},
            {"0", "X", "Refund Amount Must Be Greater Than Zero", "Enter Refund Amount", "txtRefund"},
            {"-5", "X", "Refund Amount Must Be Greater Than Zero", "Enter Refund Amount", "txtRefund"},
            {"50", "   ", "Reason for refund must be specified", "Enter Reason For Refund", "txtDesc1"},
        };
        // The table pairs each fault with the box that gets the focus back: 60 is more than the 50
        // left, 0 and -5 are not above zero, and a reason of blanks counts as none although its
        // amount is good.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.message);
            dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
            Apply(f, c.amount, c.reason);
            EXPECT_EQ(driver.FocusedName(), c.focus);
            // The condition leaves out the rest row, which is there from the start; only payees'
            // rows are counted.
            EXPECT_EQ(Count("TCRefund where RecNumID > 0"), 0);
        }
        // Letters in the refund box are refused as soon as it is left.
        Retype(f.txtRefund, "ABC");
        dialogs.ExpectMessage({"Invalid Refund Amount", "Enter Refund Amount", vbOKOnly | vbExclamation});
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), "txtRefund");
        // So are numbers that are no plain amount, and Apply checks again.
        for (const char *typed : payments::testing::kNotPlainAmounts) {
            SCOPED_TRACE(typed);
            // A good amount is typed and the box left, then the bad text is put in with SetText
            // while the focus is elsewhere. The check on leaving the box does not see it, so the
            // refusal has to come from Apply.
            Retype(f.txtRefund, "10");
            Retype(f.txtDesc1, "X");
            f.txtRefund.SetText(typed);
            dialogs.ExpectMessage({"Invalid Refund Amount", "Enter Refund Amount", vbOKOnly | vbExclamation});
            driver.Click(f.cmdApplyRefund);
            // Verifying inside the loop ties a message that did not come to the text being tried.
            dialogs.Verify();
            EXPECT_EQ(driver.FocusedName(), "txtRefund");
            EXPECT_EQ(Count("TCRefund where RecNumID > 0"), 0);
            // The other way in: the same text typed into the box and refused when Tab leaves it.
            Retype(f.txtRefund, typed);
            dialogs.ExpectMessage({"Invalid Refund Amount", "Enter Refund Amount", vbOKOnly | vbExclamation});
            driver.Tab();
            dialogs.Verify();
            EXPECT_EQ(driver.FocusedName(), "txtRefund");
        }
        // The close box ends the form at any time; the refund left stays with the owner.
        dialogs.ExpectMessage({"$50.00 of the refund stays with the owner, SMITH JOHN, at the address of the bill.",
                               "Apply Refund", vbOKOnly | vbInformation});
        driver.Close(f);
    });
    dialogs.Verify();
    // The one row is the rest the payment recorded, still at the full 50 and in the owner's name,
    // since nothing was applied.
    EXPECT_EQ(Count("TCRefund"), 1);
    EXPECT_EQ(Refunds()["Refund"].money(), money("50"));
    EXPECT_EQ(Refunds()["RecNumID"].toLong(), ledger::kRestPayee);
    EXPECT_EQ(Refunds()["Name"].text(), kOwner);
    EXPECT_EQ(Query("Select Refund from TCReceipt")["Refund"].money(), money("50"));
}

TEST_F(RefundTest, ThePayeesStateAndZipCodeAreCheckedAsABillsAddressIs)
{
    PayWithRefund("210", "Do you want to apply a refund of $50.00 ?", [this](frmRefund &f) {
        struct Case {
            const char *state, *zip, *zip2;
            // A null message marks a case that must go through; title and focus are then unused.
            const char *message, *title, *focus; // nullptr: applied
        } cases[] = {
            {"9'", "17401", "", "Invalid State", "Enter State", "cboState"},
            {"X'Y", "17401", "", "Invalid State", "Enter State", "cboState"},
            {"pa", "17401", "", "Invalid State", "Enter State", "cboState"},
            {"PA", "1A-B ", "", "Zip Code Must Be Numeric", "Enter Zip Code", "txtZipCode"},
            {"PA", "1740", "", "Invalid Zip Code", "Enter Zip Code", "txtZipCode"},
            {"PA", "17401", "12A4", "Zip Code Extension Must Be Numeric", "Enter Zip Code Extension", "txtZipCode2"},
            {"PA", "17401", "123", "Invalid Zip Code Extension", "Enter Zip Code Extension", "txtZipCode2"},
            {"PA", "17401", "1234", nullptr, nullptr, nullptr},
            {"PA", "17401", "", nullptr, nullptr, nullptr},
        };
        // Counts the cases that went through, which is also the number of payees' rows expected
        // after each step.
        int applied = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.state) + "/" + c.zip + "-" + c.zip2);
            Retype(f.txtRefund, "10");
            Payee(f, "DOE JANE");
            // Payee has just filled in a good address; these three lines overwrite only the state
            // and ZIP parts, so a refusal can come from them alone. Note that "pa" is refused
            // where "PA" passes.
            f.cboState.SetText(c.state);
            f.txtZipCode.SetText(c.zip);
            f.txtZipCode2.SetText(c.zip2);
            Retype(f.txtDesc1, "OVERPAID");
            if (c.message)
                dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
            driver.Click(f.cmdApplyRefund);
            dialogs.Verify();
            if (c.message)
                EXPECT_EQ(driver.FocusedName(), c.focus);
            else
                ++applied;
            // A refused case must leave the count as it was, an accepted one must raise it by one.
            EXPECT_EQ(Count("TCRefund where RecNumID > 0"), applied);
        }
        // Two cases of 10 went through, so 50 - 20 = 30 is left; applying it ends the form without
        // the message about a rest.
        Retype(f.txtRefund, "30");
        Payee(f, "DOE JANE");
        Retype(f.txtDesc1, "OVERPAID");
        dialogs.ExpectMessage("The total amount of the refund has been applied.");
        driver.Click(f.cmdApplyRefund);
    });
    dialogs.Verify();
    // Row 1 is the first accepted case, the one with extension 1234. The seven refusals before it
    // used up no number.
    db::Recordset r = Query("Select State, ZipCode, ZipCode2 from TCRefund where RecNumID = 1");
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["State"].text(), "PA");
    EXPECT_EQ(r["ZipCode"].text(), "17401");
    EXPECT_EQ(r["ZipCode2"].text(), "1234");
}

// A refund is a cheque in the mail: no row without a payee's name and a whole
// address, each box blank in every way refused with what is missing; the owner's
// address shown on the payment form passes as it stands.
TEST_F(RefundTest, NoRefundWithoutAPayeeToMailItTo)
{
    PayWithRefund("210", "Do you want to apply a refund of $50.00 ?", [this](frmRefund &f) {
        struct Case {
            // The state is a combo box and not a TextBox, so its case holds nullptr and is blanked
            // through cboState in the loop.
            TextBox *blanked; // the box left out; the street needs both lines blank
            const char *message, *title, *focus;
        } cases[] = {
            {&f.txtName, "Name Must Be Specified", "Enter Name", "txtName"},
            {&f.txtAddr1, "Address Must Be Specified", "Enter Address Line 1", "txtAddr1"},
            {&f.txtCity, "City Must Be Specified", "Enter City", "txtCity"},
            {nullptr, "State Must Be Specified", "Enter State", "cboState"},
            {&f.txtZipCode, "Zip Code Must Be Specified", "Enter Zip Code", "txtZipCode"},
        };
        // Five parts, each left out as empty, one blank and four blanks: fifteen refusals, none of
        // which may insert a row.
        for (const Case &c : cases)
            for (const char *blank : {"", " ", "    "}) {
                SCOPED_TRACE(std::string(c.message) + " [" + blank + "]");
                Retype(f.txtRefund, "10");
                driver.Tab();
                // The whole address is filled in again before one part is blanked, so the message
                // can only be about that part.
                Payee(f, "DOE JANE");
                if (c.blanked)
                    c.blanked->SetText(blank);
                else
                    f.cboState.SetText(blank);
                Retype(f.txtDesc1, "OVERPAID");
                dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
                driver.Click(f.cmdApplyRefund);
                dialogs.Verify();
                EXPECT_EQ(driver.FocusedName(), c.focus);
                EXPECT_EQ(Count("TCRefund where RecNumID > 0"), 0);
            }
        // The street or box may stand on the second line alone.
        Retype(f.txtRefund, "10");
        driver.Tab();
        Payee(f, "DOE JANE");
        f.txtAddr1.SetText("");
        Retype(f.txtAddr2, "PO BOX 7");
        Retype(f.txtDesc1, "OVERPAID");
        driver.Click(f.cmdApplyRefund);
        EXPECT_EQ(Count("TCRefund where RecNumID > 0"), 1);
        // The owner's address as the bill has it, taken whole.
        Retype(f.txtRefund, "40");
        driver.Tab();
        driver.Click(f.cmdDisplayOwnersAddress);
        Retype(f.txtDesc1, "OVERPAID");
        dialogs.ExpectMessage("The total amount of the refund has been applied.");
        driver.Click(f.cmdApplyRefund);
        EXPECT_FALSE(f.IsLoaded());
    });
    dialogs.Verify();
    db::Recordset r = Refunds();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Addr2"].text(), "PO BOX 7");
    r.MoveNext();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Name"].text(), kOwner);
    // The second address line is not in the list, because one street line is enough.
    for (const char *column : {"Addr1", "City", "State", "ZipCode"})
        EXPECT_FALSE(vb::Trim(r[column].text()).empty()) << column;
}

// A payment or a refund typed with a half cent counts as its box shows it: the
// receipt's refund and the payees' rows add up to the cent, however the refund
// box was left.
TEST_F(RefundTest, HalfCentAmountsCountAsTheirBoxesShowThem)
{
    // 210.005 counts as 210.01, and less 160.00 that gives 50.01. The half cent goes up; rounding
    // to the even cent would give 210.00 and a refund of 50.00.
    PayWithRefund("210.005", "Do you want to apply a refund of $50.01 ?", [this](frmRefund &f) {
        EXPECT_EQ(f.txtRefundLeft.Text(), "$50.01");
        // 20.004 counts as 20.00, so 50.01 - 20.00 = 30.01 is left.
        Apply(f, "20.004", "OVERPAID");
        EXPECT_EQ(f.txtRefundLeft.Text(), "$30.01");
        // Typed again and Apply clicked with the refund box not left since.
        Retype(f.txtRefund, "30");
        Payee(f, "DOE JANE");
        Retype(f.txtDesc1, "OVERPAID");
        // Set while the focus is elsewhere, so Apply must round by itself: 30.005 becomes 30.01,
        // exactly what is left. Taken as typed it would leave half a cent and the form would stay
        // open.
        f.txtRefund.SetText("30.005");
        dialogs.ExpectMessage("The total amount of the refund has been applied.");
        driver.Click(f.cmdApplyRefund);
        EXPECT_FALSE(f.IsLoaded());
    });
    dialogs.Verify();
    EXPECT_EQ(Query("Select Refund from TCReceipt")["Refund"].money(), money("50.01"));
    db::Recordset r = Refunds();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Refund"].money(), money("20"));
    r.MoveNext();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Refund"].money(), money("30.01"));
}

// The close leaves the rest with the owner, where the payment recorded it;
// where a cheque could not be mailed to the owner's address, by the same check
// as Apply, the close says what the address lacks and that the refund
// distribution holds the rest back. Each part of the address wanting, blank in
// every way.
TEST_F(RefundTest, ClosingWithTheRestLeftSaysWhatTheOwnersAddressLacks)
{
    // One fault in the owner's address per case: the column spoiled, the value put there, and the
    // words the closing message must use for it.
    struct Case {
        const char *column;
        std::optional<std::string> value; // nullopt: Null
        const char *lacks;
    } cases[] = {
        {"Name", "", "a name"},
        {"Name", "   ", "a name"},
        {"Addr1", std::nullopt, "a street or post-office box"}, // Addr2 is blank as billed
        {"City", std::nullopt, "a city"},
        {"City", " ", "a city"},
        {"State", "", "a state"},
        {"State", "ZZ", "a state of the list"},
        {"ZipCode", std::nullopt, "a ZIP code"},
        {"ZipCode", "17A01", "a ZIP code of digits"},
        {"ZipCode", "1740", "a five-digit ZIP code"},
        {"ZipCode2", "12", "a four-digit ZIP code extension"},
    };
    // The cases rest on the bill as it stands: with Addr2 blank, a Null in Addr1 alone leaves no
    // street. Street and city are kept to restore them before each case.
    db::Recordset billed = Query("Select * from TCMaster where BillNo = ?", {kBill});
    ASSERT_TRUE(vb::Trim(billed["Addr2"].text()).empty());
    const std::string street = billed["Addr1"].text(), city = billed["City"].text();
    billed.Close();
    ASSERT_FALSE(vb::Trim(street).empty());
    ASSERT_FALSE(vb::Trim(city).empty());
    int receipts = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " [" + c.value.value_or("Null") + "]");
        // Makes the bill payable again and the address whole, undoing the last case, so that only
        // the fault set next is present.
        Execute("Update TCMaster set PayFlag = ' ', Name = ?, Addr1 = ?, City = ?, State = ?, ZipCode = ?, "
                "ZipCode2 = ? where BillNo = ?",
                {kOwner, street, city, "PA", "17401", "", kBill});
        // The column name is joined into the text because a placeholder can stand only for a
        // value; it comes from the table above. The value itself is bound, Null included.
        Execute(std::string("Update TCMaster set ") + c.column + " = ? where BillNo = ?",
                {c.value ? vb::Variant(*c.value) : vb::Variant(vb::Null), kBill});
        // The payment form stays open, cleared, after each save.
        frmReceivePayment &form = receipts == 0 ? OpenPayment() : Instance<frmReceivePayment>();
        // Counts on from 0017: the first case gets 0017, the second 0018. The increment must come
        // after the line above, which opens the form only while receipts is still 0.
        const std::string recNum = Today() + vb::Format(vb::Variant(17L + receipts++), "0000");
        LookUp(form);
        dialogs.ExpectMessage({"Do you want to apply a refund of $50.00 ?", "Apply Refund", vbYesNo}, vbYes);
        // Captures by reference, which holds because the handler runs inside the Pay call below,
        // within the same pass of the loop.
        dialogs.ExpectModal("frmRefund", [&](Form &f) {
            auto &refund = static_cast<frmRefund &>(f);
            Apply(refund, "20", "OVERPAID", "DOE JANE");
            // With the name blank the message has no one to name and says "the owner"; in the
            // other cases the name is good and appears as billed.
            const std::string owner =
                vb::Trim(c.column == std::string("Name") ? std::string() : std::string(kOwner)).empty()
                    ? std::string("the owner")
                    : std::string(kOwner);
            // 50 less the 20 applied leaves 30. The warning does not stop the close, and the
            // payment still completes afterwards.
            dialogs.ExpectMessage({"$30.00 of the refund stays with the owner, " + owner +
                                       ", but the owner's address lacks " + c.lacks +
                                       ": Distribute Refunds holds it back until a payee is applied to it there.",
                                   "Apply Refund", vbOKOnly | vbExclamation});
            driver.Close(refund);
            dialogs.Verify();
            EXPECT_FALSE(refund.IsLoaded());
            dialogs.ExpectMessage("Payment Received");
        });
        Pay(form, "210", "FIRST BANK"); // "O" would stand for the owner's name
        dialogs.Verify();
        db::Recordset rows = Query("Select * from TCRefund where RecNum = ? order by RecNumID", {recNum});
        Currency sum;
        for (int n = 0; !rows.Eof(); rows.MoveNext(), ++n) {
            sum += rows["Refund"].money();
            // The rest row is numbered below 1, so it sorts ahead of the payee.
            EXPECT_EQ(rows["RecNumID"].toLong(), n == 0 ? ledger::kRestPayee : 1); // the rest, then the payee
            EXPECT_EQ(rows["Name"].text() == "DOE JANE", n == 1);
        }
        // 30 for the rest and 20 for the payee must make up the receipt's 50.
        EXPECT_EQ(sum, Value("Select Refund from TCReceipt where RecNum = ?", {recNum}).money());
    }
}

TEST_F(RefundTest, ClosingWithPartLeftGivesTheRestToTheOwnerAndTheSaveGoesOn)
{
    // 185.25 - 160.00 = 25.25 to refund; after 10.25 is applied, 15.00 is left for the owner.
    PayWithRefund("185.25", "Do you want to apply a refund of $25.25 ?", [this](frmRefund &f) {
        Apply(f, "10.25", "OVERPAID", "FIRST BANK");
        EXPECT_EQ(f.txtRefundLeft.Text(), "$15.00");
        dialogs.ExpectMessage({"$15.00 of the refund stays with the owner, SMITH JOHN, at the address of the bill.",
                               "Apply Refund", vbOKOnly | vbInformation});
        driver.Close(f);
    });
    dialogs.Verify();
    // The receipt's Refund is the sum of its rows.
    db::Recordset rows = Refunds();
    Currency sum;
    for (; !rows.Eof(); rows.MoveNext())
        sum += rows["Refund"].money();
    EXPECT_EQ(sum, Query("Select Refund from TCReceipt")["Refund"].money());
    db::Recordset owner = Query("Select * from TCRefund where RecNumID = -1");
    ASSERT_FALSE(owner.Eof());
    EXPECT_EQ(owner["Name"].text(), kOwner);
    EXPECT_EQ(owner["Refund"].money(), money("15"));
    // The rest row carries a reason set by the program, not the one typed for the payee.
    EXPECT_EQ(owner["Desc1"].text(), "OVERPAYMENT");
    EXPECT_EQ(owner["RecNum"].text(), Today() + "0017");
    // A new refund form numbers its payees from 1 again.
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?", {kBill});
    // The payment form is still open after the first save, so the running instance is used again.
    frmReceivePayment &form = Instance<frmReceivePayment>();
    LookUp(form);
    // 200 - 160 = 40, for the second receipt of the day.
    dialogs.ExpectMessage({"Do you want to apply a refund of $40.00 ?", "Apply Refund"}, vbYes);
    dialogs.ExpectModal("frmRefund", [this](Form &f) {
        auto &refund = static_cast<frmRefund &>(f);
        EXPECT_EQ(refund.txtRefundLeft.Text(), "$40.00");
        dialogs.ExpectMessage("The total amount of the refund has been applied.");
        Apply(refund, "40", "DOUBLE PAYMENT");
        dialogs.ExpectMessage("Payment Received");
    });
    Pay(form, "200");
    db::Recordset r = Query("Select RecNum, RecNumID from TCRefund where RecNum = ?", {Today() + "0018"});
    ASSERT_FALSE(r.Eof());
    // Numbering starts over with the receipt: 1 here, although receipt 0017 already has a payee
    // numbered 1.
    EXPECT_EQ(r["RecNumID"].toLong(), 1);
}

// A rest given out meanwhile (another program's window on the same receipt) is
// not given out again: Apply says what is left now and records nothing; what is
// left then goes, numbered after the row there is.
TEST_F(RefundTest, ARestGivenOutMeanwhileIsNotGivenOutAgain)
{
    PayWithRefund("210", "Do you want to apply a refund of $50.00 ?", [this](frmRefund &f) {
        // Plays the other window: 30 goes to a payee as row 1 and the rest drops to 20, so the
        // rows still add up to 50 while the open form goes on showing 50.
        Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Refund, DisbNum) "
                "values (?, ?, 0, ?, 1, 'FIRST BANK', 30, 0)",
                {f.txtControl.Text(), f.txtBillNo.Text(), f.RecNum()});
        Execute("Update TCRefund set Refund = 20 where RecNumID = -1");
        dialogs.ExpectMessage({"Part of the refund of receipt " + Today() +
                                   "0017 has been given out meanwhile; $20.00 is left to apply. The refund was NOT "
                                   "applied.",
                               "Apply Refund", vbOKOnly | vbExclamation});
        // 50 passes as far as the form knows, so the refusal has to come from the rest as the
        // table now holds it.
        Apply(f, "50", "OVERPAID");
        dialogs.Verify();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.txtRefundLeft.Text(), "$20.00");
        // The inserted payee and the rest row; the refused Apply added nothing.
        EXPECT_EQ(Count("TCRefund"), 2);
        dialogs.ExpectMessage("The total amount of the refund has been applied.");
        Apply(f, "20", "OVERPAID");
        EXPECT_FALSE(f.IsLoaded());
    });
    dialogs.Verify();
    db::Recordset r = Refunds();
    ASSERT_FALSE(r.Eof());
    // The first row is already a payee, which shows that the rest row went with the last 20; it
    // would have sorted ahead.
    EXPECT_EQ(r["Name"].text(), "FIRST BANK");
    r.MoveNext();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["RecNumID"].toLong(), 2);
    EXPECT_EQ(r["Refund"].money(), money("20"));
    r.MoveNext();
    EXPECT_TRUE(r.Eof());
}

} // namespace
