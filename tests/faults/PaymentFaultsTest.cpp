// Receiving, voiding and refunding, every statement of each failing in turn.
#include "Actions.h"
#include "Harness.h"
#include "Receipts.h"

#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"
#include "payments/frmVoidReceipt.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {
// The parsed value is dereferenced at once, so the text must be a valid amount, such as "-2" or
// "1.25".
vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }
} // namespace

namespace {

// The bills due 150.00 at face on 05/15/2019, nothing else on them; every
// other bill owes nothing.
void CountyBills(Session &run, const std::vector<std::string> &bills)
{
    // 05/15/2019 falls after the discount date and before the penalty date, which makes the face
    // amount due. The tolerance of 5 covers the 153.00 and 147.00 cases, each 3.00 away from
    // 150.00.
    run.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    std::string amounts;
    for (const char *column : {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                               "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face", "DS2Face",
                               "PS2Face", "S3Face", "DS3Face", "PS3Face"})
        amounts += std::string(amounts.empty() ? "" : ", ") + column + " = 0";
    // With no where clause this clears every bill, so it has to come before the loop that fills in
    // the chosen ones.
    run.Execute("Update TCMaster set " + amounts);
    // The two levies give 147.00 in the discount period, 150.00 at face and 165.00 with penalty.
    // Bill numbers are matched as stored, padded on the left to five characters.
    for (const std::string &bill : bills)
        run.Execute("Update TCMaster set County = 100, DCounty = 98, PCounty = 110, Twp = 50, DTwp = 49, PTwp = 55, "
                    "AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ' where BillNo = ?",
                    {bill});
}

void CountyBill(Session &run) { CountyBills(run, {"    1"}); }

// Bills "    1" in installments (400, 400, 300 at face, due 05/31, 07/31 and
// 09/30/2019) and "    2" in full only (550.00 at face).
void SchoolBills(Session &run)
{
    run.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Payment1Date = '05/31/2019', "
                "Payment2Date = '07/31/2019', Payment3Date = '09/30/2019', Tolerance = 5");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ', Pay1Flag = ' ', Pay2Flag = ' ', "
                "Pay3Flag = ' '");
    // The installments add up to the face of both levies, 400 + 400 + 300 = 1000 + 100. The later
    // two have penalties of 10 percent, 440 and 330. Amounts on bills other than 1 and 2 are not
    // cleared here, unlike in CountyBills.
    run.Execute("Update TCMaster set School = 1000, SDiscount = 980, SPenalty = 1100, School1 = 100, "
                "S1Discount = 98, S1Penalty = 110, Payment1 = 400, Payment2 = 400, Payment3 = 300, PenPayment1 = 0, "
                "PenPayment2 = 440, PenPayment3 = 330 where BillNo = '    1'");
    run.Execute("Update TCMaster set School = 500, SDiscount = 490, SPenalty = 550, School1 = 50, "
                "S1Discount = 49, S1Penalty = 55, Payment1 = 0, Payment2 = 0, Payment3 = 0, PenPayment1 = 0, "
                "PenPayment2 = 0, PenPayment3 = 0 where BillNo = '    2'");
}

// Bill "    2" of an interim school database: 550.00 at face.
void InterimBill(Session &run)
{
    run.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' '");
    run.Execute("Update TCMaster set School = 500, SDiscount = 490, SPenalty = 550, School1 = 50, "
                "S1Discount = 49, S1Penalty = 55 where BillNo = '    2'");
}

// Types the date before the bill number, then leaves the form and its Accept button in the run so
// that the harness can press it. Nothing is saved here.
template <class PaymentForm>
PaymentForm &OpenPayment(Session &run, const std::string &bill)
{
    PaymentForm &form = Instance<PaymentForm>();
    form.Show();
    run.Retype(form.txtDate, "05/15/2019");
    run.driver.Tab();
    run.driver.Type(form.txtBillNo, bill);
    run.driver.Tab();
    run.form = &form;
    run.button = &form.cmdAccept;
    return form;
}

// Payor, check number and amount; an empty amount takes the one the form proposes.
template <class PaymentForm>
void Pay(Session &run, const std::string &bill, std::string amount)
{
    // The lookup in OpenPayment has to come first, because an empty amount is replaced by what the
    // form shows after it. That text is then typed back, so both kinds of case go through the same
    // keystrokes.
    PaymentForm &form = OpenPayment<PaymentForm>(run, bill);
    if (amount.empty())
        amount = form.txtAmount.Text();
    run.Retype(form.txtPayor, "O");
    run.driver.Tab();
    run.Retype(form.txtChecknum, "1234");
    run.driver.Tab();
    run.Retype(form.txtAmount, amount);
    run.driver.Tab();
}

// One row of the payment table: bills sets up the database, then pay fills in the form for the
// given bill and amount. In the parameterized suite the name also becomes the test name, where
// GoogleTest accepts only letters, digits and underscores.
struct PaymentCase {
    const char *name;
    Edition edition;
    void (*bills)(Session &);
    void (*pay)(Session &, const std::string &bill, std::string amount);
    const char *bill, *amount;
    Count counted = Count::Writes;
};

Action PaymentAction(const PaymentCase &c)
{
    Action a;
    a.name = c.name;
    a.edition = c.edition;
    a.counted = c.counted;
    // The case is captured by value because the lambda outlives this call, and the functions at
    // the end of the file pass a temporary.
    a.prepare = [c](Session &run) {
        c.bills(run);
        c.pay(run, c.bill, c.amount);
    };
    a.success = "Payment Received";
    a.failure = "The payment was not saved.";
    return a;
}

class PaymentFaults : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentFaults, EveryStatementOfTheSave) { RunAllFailurePoints(PaymentAction(GetParam())); }

// The overage and underage questions are answered Yes (the default answer).
INSTANTIATE_TEST_SUITE_P(
    Editions, PaymentFaults,
    ::testing::Values(PaymentCase{"county_full", Edition::County, CountyBill, Pay<frmReceivePayment>, "1", "150.00"},
                      // The reads of the save failing as well, not only its writes.
                      PaymentCase{"county_full_every_statement", Edition::County, CountyBill,
                                  Pay<frmReceivePayment>, "1", "150.00", Count::Statements},
                      PaymentCase{"school_installment_every_statement", Edition::School, SchoolBills,
                                  Pay<school::frmReceivePayment>, "1", "", Count::Statements},
                      PaymentCase{"county_overage", Edition::County, CountyBill, Pay<frmReceivePayment>, "1", "153.00"},
                      PaymentCase{"county_underage", Edition::County, CountyBill, Pay<frmReceivePayment>, "1",
                                  "147.00"},
                      PaymentCase{"school_full", Edition::School, SchoolBills, Pay<school::frmReceivePayment>, "2", ""},
                      PaymentCase{"school_installment", Edition::School, SchoolBills, Pay<school::frmReceivePayment>,
                                  "1", ""},
                      PaymentCase{"interim_full", Edition::SchoolInterim1, InterimBill,
                                  Pay<school_interim::frmReceivePayment>, "2", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Another program reads for six seconds, three times the wait for a lock. The
// first payment taken meanwhile cannot commit; it is not saved and says so,
// and nothing of it stays open for the next payments to join: each of those is
// saved or says it was not. Once the reader is gone every payment not saved
// goes through, and all of them are there after the database is closed.
TEST(PaymentLocks, AReaderHoldingOnLosesNoPaymentSaidReceived)
{
    const std::vector<std::string> bills{"   31", "   32", "   33"};
    fixtures::TempDatabase database(Edition::County, 36); // bills 1 to 33, two added, one exempt
    // The session is put together by hand here because the fault is a lock held by another reader,
    // not a statement made to fail by RunAllFailurePoints.
    StartAfresh(Edition::County);
    MdiForm main("frmMain");
    main.EndDesign();
    main.Show();
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    Session run{database, dialogs, driver, database.folder()};
    gcnWritable.Open(database.connectionString());
    CountyBills(run, bills);
    // Pays one bill in full and returns whether the form said it was received. It serves both
    // rounds, so it has to cope with a fresh form, one that follows a saved payment and one that
    // still shows an unsaved payment.
    auto pay = [&](const std::string &bill) {
        // Old messages are dropped so that one from an earlier payment cannot pass for this one's
        // answer.
        dialogs.prompts.clear();
        // After the first payment the form keeps its date; after one not saved
        // it keeps that payment on the screen, and the collector clears it.
        frmReceivePayment &form = Instance<frmReceivePayment>();
        form.Show();
        if (!form.txtDate.IsUsable())
            run.driver.Click(form.cmdClearScreen);
        // The box is tested again because the click above may have changed its state. If it still
        // cannot be used, the date typed earlier stands.
        if (form.txtDate.IsUsable()) {
            run.Retype(form.txtDate, "05/15/2019");
            run.driver.Tab();
        }
        // The form gets "31" while the queries use the stored "   31".
        run.Retype(form.txtBillNo, vb::Trim(bill));
        run.driver.Tab();
        for (auto [box, text] : {std::pair{&form.txtPayor, "O"}, std::pair{&form.txtChecknum, "1234"},
                                 std::pair{&form.txtAmount, "150.00"}}) {
            run.Retype(*box, text);
            run.driver.Tab();
        }
        run.button = &form.cmdAccept;
        run.Press();
        const bool received = dialogs.Saw("Payment Received");
        // The two flags must differ, so exactly one of the messages has to appear. Saying both or
        // neither fails the test.
        EXPECT_NE(received, dialogs.Saw("The payment was not saved.")) << bill << ": said " << dialogs.Said();
        return received;
    };
    std::map<std::string, bool> received;
    {
        // The reader lives only inside this block, so the retries below start after it is gone.
        LockHolder reader(database.path(), Lock::Shared, 6000);
        for (const std::string &bill : bills)
            received[bill] = pay(bill);
    }
    // Only the first payment has a fixed outcome: its wait for the lock, about two seconds, runs
    // out well within the six. Later ones may end on either side of the release, so they are only
    // recorded.
    EXPECT_FALSE(received[bills[0]]) << "the reader let the first payment through";
    // Only payments that were refused are entered again; repeating a received one could break the
    // count of one receipt per bill below.
    for (const std::string &bill : bills)
        if (!received[bill]) {
            EXPECT_TRUE(pay(bill)) << bill << " after the reader: said " << dialogs.Said();
        }
    // The connection is closed and opened again so that the checks read what was committed to the
    // database, not what the old connection had pending.
    App().Reset();
    gcnWritable.Close();

    gcnWritable.Open(database.connectionString());
    for (const std::string &bill : bills) {
        SCOPED_TRACE(bill);
        db::Recordset paid = gcnWritable.Execute("Select PayFlag from TCMaster where BillNo = ?", {bill});
        EXPECT_EQ(paid.Fields(0).text(), "F");
        db::Recordset receipts = gcnWritable.Execute("Select count(*) from TCReceipt where BillNo = ?", {bill});
        EXPECT_EQ(receipts.Fields(0).toLong(), 1);
    }
    // Three distinct numbers mean that no two payments share one and that a refused attempt left
    // no extra receipt behind.
    db::Recordset numbers = gcnWritable.Execute("Select count(distinct RecNum) from TCReceipt");
    EXPECT_EQ(numbers.Fields(0).toLong(), 3);
    gcnWritable.Close();
}

TEST(PaymentFaults, RefundEntry)
{
    // The receipt is saved before the refund form opens; the refund row is the action.
    Action a;
    a.name = "refund entry";
    a.edition = Edition::County;
    a.prepare = [](Session &run) {
        CountyBill(run);
        // 170.00 against 150.00 due leaves 20.00 over, well beyond the tolerance, and that is the
        // amount the refund row below gives back.
        Pay<frmReceivePayment>(run, "1", "170.00");
    };
    // Failures are armed inside the modal handler, so the statements that save the receipt
    // beforehand are not among those made to fail.
    a.armsItself = true;
    a.modal = [](Form &f, Session &run) {
        auto &refund = static_cast<frmRefund &>(f);
        auto apply = [&] {
            run.Retype(refund.txtRefund, "20");
            run.driver.Tab();
            run.driver.Click(refund.cmdDisplayOwnersAddress);
            run.Retype(refund.txtDesc1, "OVERPAID");
            run.driver.Click(refund.cmdApplyRefund);
        };
        run.Arm();
        apply();
        // When Disarm returns true the same row is entered again, so a run that was hit by a fault
        // also gets to the success message.
        if (run.Disarm())
            apply();
    };
    a.success = "The total amount of the refund has been applied.";
    a.failure = "The refund was not saved.";
    RunAllFailurePoints(a);
}

// Receipt 201904150017 of bill "    1", paid in the discount period with an
// overage, and a refund row that the void removes.
void CountyReceipt(Session &run)
{
    CountyBill(run);
    // This follows CountyBill, which resets PayFlag to a blank. The flag has to agree with the
    // payFlag of the receipt added below.
    run.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '    1'");
    fixtures::Receipt r;
    r.recNum = "201904150017";
    r.billNo = "    1";
    r.map = "01-001";
    r.checkNum = "CASH";
    r.payor = "O";
    r.payFlag = "D";
    r.disbNum = "201901";
    // Discounts are stored as negative amounts: 100 - 2 + 50 - 1 gives the 147.00 due in the
    // discount period, and the overage brings the receipt to 148.25.
    r.amounts = {{"County", Money("100")}, {"DCounty", Money("-2")}, {"Twp", Money("50")},
                 {"DTwp", Money("-1")},    {"Overage", Money("1.25")}};
    fixtures::AddReceipt(gcnWritable, Edition::County, r);
    // The refund row is tied to the receipt by its RecNum, so the two numbers must stay the same.
    run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, RDate) "
                "values ('100001', '    1', 0, '201904150017', 1, 'SMITH JOHN', 'OVERPAID', 12.5, 0, '04/16/2019')");
}

// Fills in the receipt number and the reason and leaves Accept as the button to press. The receipt
// must already be in the database. It needs a form with a txtReason box, and the school and
// interim voids use it.
template <class VoidForm>
void PrepareVoid(Session &run, const char *recNum)
{
    VoidForm &form = Instance<VoidForm>();
    form.Show();
    run.driver.Type(form.txtRecnum, recNum);
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.driver.Tab();
    run.button = &form.cmdAccept;
}

TEST(PaymentFaults, VoidCounty) { RunAllFailurePoints(CountyVoidAction()); }

TEST(PaymentFaults, VoidSchool) { RunAllFailurePoints(SchoolVoidAction()); }

TEST(PaymentFaults, VoidInterim)
{
    Action a;
    a.name = "void receipt (interim)";
    a.edition = Edition::SchoolInterim2;
    a.prepare = [](Session &run) {
        InterimBill(run);
        // InterimBill blanks PayFlag on every bill, so the bill can be marked paid only after it
        // has run.
        run.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '    2'");
        fixtures::Receipt r;
        r.recNum = "201904150001";
        r.billNo = "    2";
        r.control = "000002";
        r.name = "DOE JANE";
        r.map = "01-002";
        r.checkNum = "1";
        r.payor = "O";
        r.payFlag = "D";
        r.disbNum = "201903";
        // 500 - 10 + 50 - 1 is 539.00, the same as the bill's discount amounts, 490 + 49.
        r.amounts = {{"School", Money("500")}, {"SDiscount", Money("-10")}, {"School1", Money("50")},
                     {"S1Discount", Money("-1")}};
        fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim2, r);
        run.Execute("Insert into TCRefund (BillNo, RecNum, RecNumID, Refund, DisbNum) "
                    "values ('    2', '201904150001', 1, 1, 0)");
        PrepareVoid<school_interim::frmVoidReceipt>(run, "201904150001");
    };
    a.success = "Receipt Voided";
    a.failure = "The receipt was not voided.";
    RunAllFailurePoints(a);
}

} // namespace

Action faults::CountyPaymentAction()
{
    return PaymentAction({"county payment", Edition::County, CountyBill, Pay<frmReceivePayment>, "1", "150.00"});
}

Action faults::SchoolPaymentAction()
{
    return PaymentAction(
        {"school installment", Edition::School, SchoolBills, Pay<school::frmReceivePayment>, "1", ""});
}

// Gives a plain full payment for any edition. The school edition uses bill 2, which has no
// installments, where SchoolPaymentAction pays bill 1 by installment.
Action faults::PaymentActionFor(Edition edition)
{
    switch (edition) {
    case Edition::County:
    case Edition::CountyInterim1:
        return PaymentAction({"county payment", edition, CountyBill, Pay<frmReceivePayment>, "1", "150.00"});
    case Edition::School:
        return PaymentAction({"school payment", edition, SchoolBills, Pay<school::frmReceivePayment>, "2", ""});
    case Edition::SchoolInterim1:
    // Both interim editions leave the switch for the return below, which passes the edition
    // through, so one case serves the two of them.
    case Edition::SchoolInterim2:
        break;
    }
    return PaymentAction({"interim payment", edition, InterimBill, Pay<school_interim::frmReceivePayment>, "2", ""});
}

Action faults::CountyVoidAction()
{
    Action a;
    a.name = "void receipt (county)";
    a.edition = Edition::County;
    a.prepare = [](Session &run) {
        CountyReceipt(run);
        frmVoidReceipt &form = Instance<frmVoidReceipt>();
        form.Show();
        run.driver.Type(form.txtRecnum, "201904150017");
        // No box is named here: the reason goes to whichever control has the focus once the
        // receipt number is typed.
        run.driver.Keys("KEYED TWICE");
        run.button = &form.cmdAccept;
    };
    a.success = "Receipt Voided";
    a.failure = "The receipt was not voided.";
    return a;
}

Action faults::SchoolVoidAction()
{
    Action a;
    a.name = "void receipt (school installment)";
    a.edition = Edition::School;
    a.prepare = [](Session &run) {
        SchoolBills(run);
        // The bill and the receipt must tell the same story: PayFlag 'I' matches payFlag "I", and
        // Pay1Flag 'F' matches the first of the three characters in installmentFlags, one for each
        // installment.
        run.Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '    1'");
        fixtures::Receipt r;
        r.recNum = "201905150001";
        r.billNo = "    1";
        r.map = "01-001";
        r.checkNum = "55";
        r.payor = "O";
        r.payFlag = "I";
        r.installmentFlags = "F  ";
        r.disbNum = "      ";
        // The 400.00 is one payment entered twice, once under its levy and once under the
        // installment it settles, which is the first one set by SchoolBills.
        r.amounts = {{"School", Money("400")}, {"Payment1", Money("400")}};
        fixtures::AddReceipt(gcnWritable, Edition::School, r);
        PrepareVoid<school::frmVoidReceipt>(run, "201905150001");
    };
    a.success = "Receipt Voided";
    a.failure = "The receipt was not voided.";
    return a;
}
