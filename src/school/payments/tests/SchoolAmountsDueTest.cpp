/*
 * Checks the school's arithmetic for amounts due without a form or a database. DueForPeriod prices
 * the whole bill, PanelFor prices the three installments for a date, and ReceiptFor turns that
 * panel and the ticks into the money of a receipt. InstallmentsAllowed decides whether a bill may
 * still be paid in parts. The tests share one sample bill and one set of due dates, so their
 * expected numbers can be compared with each other.
 */
#include "ledger/SchoolAmountsDue.h"

#include <gtest/gtest.h>

using namespace ledger::due;
using vb::Currency;
using vb::Date;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid amount.
Currency money(const char *text) { return *Currency::parse(text); }

// The discount and penalty fields hold the full amount payable in that period, not the difference:
// 980 is 1000 less 20. The face installments 400 + 400 + 300 add up to 1100, which is School plus
// School1.
SchoolBillAmounts sampleBill()
{
    SchoolBillAmounts b;
    b.School = money("1000");
    b.SDiscount = money("980");
    b.SPenalty = money("1100");
    b.School1 = money("100");
    b.S1Discount = money("98");
    b.S1Penalty = money("110");
    b.Payment = {money("400"), money("400"), money("300")};
    // The first installment carries no penalty amount.
    b.PenPayment = {money("0"), money("440"), money("330")};
    return b;
}

InstallmentDates dueDates()
{
    return {Date::fromYMD(2019, 5, 31), Date::fromYMD(2019, 7, 31), Date::fromYMD(2019, 9, 30)};
}

// The amounts come back together with signed differences from face: 980 - 1000 gives SDiscount -20
// and 1100 - 1000 gives SPenalty 100. A period other than D, F or P yields zeros instead of
// falling back to face.
TEST(SchoolAmounts, TheWholeBillByPeriod)
{
    struct Case {
        char period;
        const char *school, *debt, *total, *sDiscount, *sPenalty, *s1Discount, *s1Penalty;
    } cases[] = {
        {'D', "980", "98", "1078", "-20", "0", "-2", "0"},
        {'F', "1000", "100", "1100", "0", "0", "0", "0"},
        {'P', "1100", "110", "1210", "0", "100", "0", "10"},
        {'?', "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        const WholeBillDue d = DueForPeriod(sampleBill(), c.period);
        EXPECT_EQ(d.School, money(c.school));
        EXPECT_EQ(d.School1, money(c.debt));
        EXPECT_EQ(d.Total, money(c.total));
        EXPECT_EQ(d.SDiscount, money(c.sDiscount));
        EXPECT_EQ(d.SPenalty, money(c.sPenalty));
        EXPECT_EQ(d.S1Discount, money(c.s1Discount));
        EXPECT_EQ(d.S1Penalty, money(c.s1Penalty));
    }
}

// Next is the zero-based row of the first unpaid installment, or -1 when none is left, and Caption
// describes that row. On 8/1/2019 with the first paid at face, row 1 is past 7/31 and costs 440
// with 'P', row 2 is still 300 with 'F', and Next is 1.
TEST(SchoolAmounts, EachInstallmentIsAtFaceUpToItsOwnDueDate)
{
    struct Case {
        Date received;
        std::array<std::string, 3> flags;
        const char *amounts[3];
        const char *dfp;
        int next;
        const char *caption;
    } cases[] = {
        // On the first due date: face; the day after: penalty for the first only,
        // which stays at its face amount.
        {Date::fromYMD(2019, 5, 31), {" ", " ", " "}, {"400", "400", "300"}, "FFF", 0, "FACE"},
        {Date::fromYMD(2019, 6, 1), {" ", " ", " "}, {"400", "400", "300"}, "PFF", 0, "PENALTY"},
        // A paid installment shows the amount its flag says, whatever the date.
        {Date::fromYMD(2019, 5, 1), {"P", " ", " "}, {"400", "400", "300"}, "PFF", 1, "FACE"},
        {Date::fromYMD(2019, 8, 1), {"F", " ", " "}, {"400", "440", "300"}, "FPF", 1, "PENALTY"},
        {Date::fromYMD(2019, 12, 1), {"F", "P", "F"}, {"400", "440", "300"}, "FPF", -1, "PAID IN FULL"},
        // A paid later installment does not hide an unpaid earlier one.
        {Date::fromYMD(2019, 5, 1), {" ", "F", " "}, {"400", "400", "300"}, "FFF", 0, "FACE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.received.toString() + " " + c.dfp);
        const InstallmentPanel p = PanelFor(sampleBill(), c.flags, dueDates(), c.received);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(p.Rows[n].Amount, money(c.amounts[n])) << n;
            EXPECT_EQ(p.Rows[n].Dfp, c.dfp[n]) << n;
        }
        EXPECT_EQ(p.Next, c.next);
        EXPECT_EQ(p.Caption, c.caption);
    }
    // A due date the installation never set is never passed.
    InstallmentDates none{};
    // Value-initialised dates stand for due dates that were not set; even a date in 2030 leaves
    // the installments at face.
    EXPECT_EQ(PanelFor(sampleBill(), {" ", " ", " "}, none, Date::fromYMD(2030, 1, 1)).Caption, "FACE");
}

// An installment receipt splits its amount into the face part in School and Payment, and the
// penalty part in SPenalty and PenPayment. With the first two ticked that is 400 + 400 = 800 and 0
// + 40 = 40, together the 840 due. The first adds no penalty because its PenPayment is zero, where
// a plain subtraction would give -400.
TEST(SchoolAmounts, TheReceiptOfAPaymentAddsUpToWhatWasDue)
{
    const SchoolBillAmounts bill = sampleBill();
    // Late for installment 1 and 2, at face for 3.
    const InstallmentPanel panel = PanelFor(bill, {" ", " ", " "}, dueDates(), Date::fromYMD(2019, 8, 15));

    struct Case {
        Ticks ticked;
        const char *due, *school, *sPenalty;
        const char *pen[3];
        const char *flags;
    } cases[] = {
        // A late first installment adds no penalty part, never a negative one.
        {{true, false, false}, "400", "400", "0", {"0", "0", "0"}, "PFF"},
        {{true, true, false}, "840", "800", "40", {"0", "40", "0"}, "PPF"},
        {{true, true, true}, "1140", "1100", "40", {"0", "40", "0"}, "PPF"},
        {{false, false, true}, "300", "300", "0", {"0", "0", "0"}, "FFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.due);
        const ReceiptMoney r = ReceiptFor(bill, 'P', panel, c.ticked);
        // A tick makes the receipt an "I" receipt even though the whole bill's period passed in is
        // 'P'.
        EXPECT_EQ(r.PayFlag, "I");
        EXPECT_EQ(r.AmountDue, money(c.due));
        EXPECT_EQ(r.School, money(c.school));
        EXPECT_EQ(r.SPenalty, money(c.sPenalty));
        EXPECT_TRUE(r.SDiscount.isZero() && r.School1.isZero() && r.S1Discount.isZero() && r.S1Penalty.isZero());
        EXPECT_EQ(r.School + r.SPenalty, r.AmountDue);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(r.Payment[n], c.ticked[n] ? bill.Payment[n] : Currency()) << n;
            EXPECT_EQ(r.PenPayment[n], money(c.pen[n])) << n;
            // An unticked installment gets 'F' here whatever the panel says: with the first alone
            // ticked the flags are "PFF", although the panel has the second at 'P'.
            EXPECT_EQ(r.InstPeriod[n], c.flags[n]) << n;
        }
    }

    // Nothing ticked: the whole bill of the period, face amounts and differences.
    const ReceiptMoney full = ReceiptFor(bill, 'D', panel, {false, false, false});
    EXPECT_EQ(full.PayFlag, "D");
    EXPECT_EQ(full.AmountDue, money("1078"));
    EXPECT_EQ(full.School, money("1000"));
    EXPECT_EQ(full.School1, money("100"));
    EXPECT_EQ(full.SDiscount, money("-20"));
    EXPECT_EQ(full.S1Discount, money("-2"));
    // The stored parts must add up to the amount due with the discounts negative: 1000 - 20 + 0 +
    // 100 - 2 + 0 = 1078.
    EXPECT_EQ(full.School + full.SDiscount + full.SPenalty + full.School1 + full.S1Discount + full.S1Penalty,
              full.AmountDue);
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(full.Payment[n].isZero() && full.PenPayment[n].isZero());
        // A payment of the whole bill leaves the installment periods blank, unlike the 'F' an
        // unticked row gets in an installment receipt.
        EXPECT_EQ(full.InstPeriod[n], ' ');
    }
}

// Only the first due date limits a bill that is not yet paid by installments, and that day itself
// still counts as in time. PayFlag "I" lifts the limit, so a bill begun in installments can be
// finished that way.
TEST(SchoolAmounts, InstallmentsStopAfterTheFirstDueDateOnABillNotPaidByThem)
{
    struct Case {
        const char *payFlag;
        Date received;
        bool dated, allowed;
    } cases[] = {
        {" ", Date::fromYMD(2019, 5, 31), true, true},  // on the first due date
        {" ", Date::fromYMD(2019, 6, 1), true, false},  // the day after
        {"", Date::fromYMD(2019, 6, 1), true, false},   // empty as blank
        {"I", Date::fromYMD(2019, 8, 1), true, true},   // already paid by installments
        {" ", Date::fromYMD(2030, 1, 1), false, true},  // no first due date: no limit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.payFlag + "' " + c.received.toString());
        const InstallmentDates due = c.dated ? dueDates() : InstallmentDates{};
        EXPECT_EQ(InstallmentsAllowed(c.payFlag, due, c.received), c.allowed);
    }
}

} // namespace
