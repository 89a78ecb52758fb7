// The payment save on each answer to its tolerance questions, in the editions
// the other table leaves out; the refund rows entered after such a save; the
// county interim edition's payments and voids. A question answered No, or a
// payment beyond the tolerance, writes nothing and leaves the form ready for the
// corrected entry, which is then saved with every statement failing in turn.
#include "Harness.h"
#include "PaymentEntry.h"
#include "Receipts.h"

#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"
#include "payments/frmVoidReceipt.h"
#include "school/payments/frmReceivePayment.h"
#include "school_interim/frmReceivePayment.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <gtest/gtest.h>

using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

constexpr char kFullBill[] = "2";
constexpr char kInstallmentBill[] = "1";

// The bill on the edition's payment form, the payor and check number given and
// the amount typed; the press that writes is Accept.
template <class PaymentForm, const char *Bill = kFullBill>
void Enter(Session &run, const std::string &amount)
{
    EnterPayment<PaymentForm>(run, Bill, amount);
}

template <class PaymentForm>
void Retype(Session &run, const std::string &amount)
{
    PaymentForm &form = Instance<PaymentForm>();
    run.Retype(form.txtAmount, amount);
    run.driver.Tab();
}

struct AnswerCase {
    const char *name;
    Edition edition;
    void (*enter)(Session &, const std::string &);
    void (*retype)(Session &, const std::string &);
    const char *amount;
    // What the first Accept shows while nothing is written: the question
    // answered No ("Payment NOT applied." follows), or the refusal beyond the
    // tolerance, after which the amount is typed again as `corrected`.
    const char *declined;
    const char *corrected = nullptr;
    // The amount the refund form shows as left to distribute (a refund only).
    const char *refundLeft = nullptr;
    Count counted = Count::Writes;
};

class PaymentAnswerFaults : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PaymentAnswerFaults, DeclinedWritesNothingAndAcceptedIsWhole)
{
    const AnswerCase &c = GetParam();
    Action a;
    a.name = c.name;
    a.edition = c.edition;
    a.counted = c.counted;
    a.prepare = [&](Session &run) {
        OneBillDue(run);
        c.enter(run, c.amount);
        if (!c.declined)
            return;
        const Dump before = DumpDatabase(run.database.path());
        run.dialogs.answers = {{"Do you want to apply", vbNo}};
        {
            Tally tally;
            run.Press();
            EXPECT_EQ(tally.writes(), 0) << "a declined payment wrote to the database";
        }
        EXPECT_TRUE(run.dialogs.Saw(c.declined)) << run.dialogs.Said();
        EXPECT_FALSE(run.dialogs.Saw("Payment Received"));
        EXPECT_EQ(DumpDatabase(run.database.path()), before);
        // The bill and the entries stay for the corrected entry, answered Yes.
        run.dialogs.answers.clear();
        if (c.corrected)
            c.retype(run, c.corrected);
    };
    if (c.refundLeft) {
        // The receipt is saved before the refund form opens; the form is put
        // aside here: its rows, and the rest given to the owner when it is closed
        // with some left, are a unit of work of their own after the receipt's.
        a.modal = [&](Form &f, Session &) {
            EXPECT_EQ(static_cast<frmRefund &>(f).txtRefundLeft.Text(), c.refundLeft);
            f.Hide();
        };
    }
    a.success = "Payment Received";
    a.failure = "The payment was not saved.";
    RunAllFailurePoints(a);
}

constexpr auto County = Enter<frmReceivePayment>;
constexpr auto CountyAmount = Retype<frmReceivePayment>;
constexpr auto School = Enter<school::frmReceivePayment>;
constexpr auto SchoolAmount = Retype<school::frmReceivePayment>;
// The first installment ticked before the amount is typed.
void SchoolInstallment(Session &run, const std::string &amount)
{
    Enter<school::frmReceivePayment, kInstallmentBill>(run, amount);
    auto &form = Instance<school::frmReceivePayment>();
    run.driver.Tick(form.chkPay1);
    EXPECT_EQ(form.txtAmount.Text(), "$40.00");
    Retype<school::frmReceivePayment>(run, amount);
}
constexpr auto Interim = Enter<school_interim::frmReceivePayment>;
constexpr auto InterimAmount = Retype<school_interim::frmReceivePayment>;
constexpr const char *kNotApplied = "Payment NOT applied.";
constexpr const char *kBeyond = "Payment must be within $5.00 of total due.";

INSTANTIATE_TEST_SUITE_P(
    Answers, PaymentAnswerFaults,
    ::testing::Values(
        AnswerCase{"county_refund", Edition::County, County, CountyAmount, "112.50", kNotApplied, nullptr, "$12.50"},
        AnswerCase{"county_interim_full", Edition::CountyInterim1, County, CountyAmount, "100.00", nullptr},
        AnswerCase{"county_interim_overage", Edition::CountyInterim1, County, CountyAmount, "105.00", kNotApplied},
        AnswerCase{"county_interim_underage", Edition::CountyInterim1, County, CountyAmount, "95.00", kNotApplied},
        AnswerCase{"county_interim_refund", Edition::CountyInterim1, County, CountyAmount, "105.01", kNotApplied, nullptr,
                   "$5.01"},
        AnswerCase{"county_interim_beyond_tolerance", Edition::CountyInterim1, County, CountyAmount, "94.99", kBeyond,
                   "100.00"},
        AnswerCase{"school_overage", Edition::School, School, SchoolAmount, "103.00", kNotApplied},
        AnswerCase{"school_underage", Edition::School, School, SchoolAmount, "95.00", kNotApplied},
        AnswerCase{"school_refund", Edition::School, School, SchoolAmount, "112.50", kNotApplied, nullptr, "$12.50"},
        // The first installment (40.00) ticked: the difference is against it alone.
        AnswerCase{"school_installment_underage", Edition::School, SchoolInstallment, SchoolAmount, "38.00",
                   kNotApplied},
        AnswerCase{"school_installment_refund", Edition::School, SchoolInstallment, SchoolAmount, "50.00", kNotApplied,
                   nullptr, "$10.00"},
        AnswerCase{"school_beyond_tolerance", Edition::School, School, SchoolAmount, "90.00", kBeyond, "97.00"},
        AnswerCase{"interim_overage", Edition::SchoolInterim1, Interim, InterimAmount, "105.00", kNotApplied},
        AnswerCase{"interim_underage", Edition::SchoolInterim1, Interim, InterimAmount, "99.99", kNotApplied},
        AnswerCase{"interim_refund", Edition::SchoolInterim1, Interim, InterimAmount, "112.50", kNotApplied, nullptr,
                   "$12.50"},
        AnswerCase{"interim_beyond_tolerance", Edition::SchoolInterim1, Interim, InterimAmount, "94.99", kBeyond,
                   "103.00"},
        AnswerCase{"interim2_full", Edition::SchoolInterim2, Interim, InterimAmount, "100.00", nullptr},
        // The reads of the save failing as well, not only its writes.
        AnswerCase{"county_interim_overage_every_statement", Edition::CountyInterim1, County, CountyAmount, "105.00",
                   kNotApplied, nullptr, nullptr, Count::Statements},
        AnswerCase{"interim_underage_every_statement", Edition::SchoolInterim1, Interim, InterimAmount, "99.99",
                   kNotApplied, nullptr, nullptr, Count::Statements}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefundCase {
    const char *name;
    Edition edition;
    void (*enter)(Session &, const std::string &);
};

class RefundEntryFaults : public ::testing::TestWithParam<RefundCase> {};

// Two payees: the first row is saved before the second is tried, so a fault in
// the second keeps the first, as the form's rows are saved one by one.
TEST_P(RefundEntryFaults, EachPayeeWholeOrNotAtAll)
{
    const RefundCase &c = GetParam();
    Action a;
    a.name = std::string("refund entry (") + c.name + ")";
    a.edition = c.edition;
    a.prepare = [&](Session &run) {
        OneBillDue(run);
        c.enter(run, "125.00");
    };
    a.armsItself = true;
    a.modal = [](Form &f, Session &run) {
        auto &refund = static_cast<frmRefund &>(f);
        auto apply = [&](const char *amount, const char *reason) {
            run.Retype(refund.txtRefund, amount);
            run.driver.Tab();
            run.driver.Click(refund.cmdDisplayOwnersAddress);
            run.Retype(refund.txtDesc1, reason);
            run.driver.Click(refund.cmdApplyRefund);
        };
        for (const auto &[amount, reason] : {std::pair{"20", "OVERPAID"}, std::pair{"5", "PAID TWICE"}}) {
            run.Arm();
            apply(amount, reason);
            if (run.Disarm())
                apply(amount, reason);
        }
    };
    a.success = "The total amount of the refund has been applied.";
    a.failure = "The refund was not saved.";
    RunAllFailurePoints(a);
}

INSTANTIATE_TEST_SUITE_P(Editions, RefundEntryFaults,
                         ::testing::Values(RefundCase{"county_interim", Edition::CountyInterim1, County},
                                           RefundCase{"school", Edition::School, School},
                                           RefundCase{"interim", Edition::SchoolInterim1, Interim}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PaymentAnswerFaults, VoidCountyInterim)
{
    // A receipt of bill "    2" paid at face, with an undistributed refund row
    // that the void removes.
    Action a;
    a.name = "void receipt (county interim)";
    a.edition = Edition::CountyInterim1;
    a.prepare = [](Session &run) {
        OneBillDue(run);
        run.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    2'");
        fixtures::Receipt r;
        r.recNum = "201905150003";
        r.billNo = "    2";
        r.control = "000002";
        r.name = "DOE JANE";
        r.map = "01-002";
        r.checkNum = "CASH";
        r.payor = "O";
        r.payFlag = "F";
        r.disbNum = "      ";
        r.amounts = {{"County", vb::Currency(60)}, {"Twp", vb::Currency(40)}, {"Refund", vb::Currency(10)}};
        fixtures::AddReceipt(gcnWritable, Edition::CountyInterim1, r);
        run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, "
                    "RDate) values ('000002', '    2', 0, '201905150003', 1, 'DOE JANE', 'OVERPAID', 10, 0, "
                    "'05/15/2019')");
        frmVoidReceipt &form = Instance<frmVoidReceipt>();
        form.Show();
        run.driver.Type(form.txtRecnum, "201905150003");
        run.driver.Keys("ENTERED TWICE");
        run.button = &form.cmdAccept;
    };
    a.success = "Receipt Voided";
    a.failure = "The receipt was not voided.";
    RunAllFailurePoints(a);
}

} // namespace
