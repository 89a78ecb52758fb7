/*
 * Checks the rules behind a payment with plain values, needing neither a form nor a database. The
 * date received gives a period, the period picks the column of amounts due, and the difference
 * between payment and total is then judged against the tolerance. The expected texts are compared
 * letter by letter, so a change of wording or money format in the ledger code shows up here.
 */
#include "ledger/AmountsDue.h"
#include "payments/PaymentForms.h"

#include <gtest/gtest.h>

using namespace ledger;
using vb::Currency;
using vb::Date;

namespace {

// The result of parse is dereferenced untested, so pass only literals that parse. Going through
// text keeps cents exact where a double might not.
Currency money(const char *text) { return *Currency::parse(text); }

TEST(PaymentPeriod, BoundariesFallOnTheSideTheRuleSays)
{
    const Date disc = Date::fromYMD(2019, 4, 30), pen = Date::fromYMD(2019, 7, 1);
    struct Case {
        Date received;
        char period;
    } cases[] = {
        {Date::fromYMD(2019, 4, 29), kDiscount},
        {Date::fromYMD(2019, 4, 30), kDiscount}, // on the discount date
        {Date::fromYMD(2019, 5, 1), kFace},      // the day after
        {Date::fromYMD(2019, 6, 30), kFace},     // the day before the penalty date
        {Date::fromYMD(2019, 7, 1), kPenalty},   // on the penalty date
        {Date::fromYMD(2020, 1, 2), kPenalty},
        {Date::fromYMDHMS(2019, 4, 30, 16, 30, 0), kDiscount}, // a time of day does not push it past the date
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.received.toString());
        EXPECT_EQ(PeriodOf(c.received, disc, pen), c.period);
    }
    // The discount test comes first, even where the penalty date lies before it.
    EXPECT_EQ(PeriodOf(Date::fromYMD(2019, 4, 1), disc, Date::fromYMD(2019, 3, 1)), kDiscount);
}

TEST(AmountsDue, PeriodChoosesTheColumnsAndKeepsTheDifferences)
{
    BillAmounts bill;
    // Seven entries in the order of the bodies: the first three make up the county total, the last
    // four the township total. The one-cent entry shows that a tiny levy is not lost.
    bill.face = {money("100"), money("0"), money("5"), money("50"), money("10"), money("0"), money("0.01")};
    bill.discount = {money("98"), money("0"), money("4.90"), money("49"), money("9.80"), money("0"), money("0.01")};
    bill.penalty = {money("110"), money("0"), money("5.50"), money("55"), money("11"), money("0"), money("0.01")};

    const AmountsDue d = ComputeAmountsDue(bill, kDiscount);
    // County is 98 + 0 + 4.90 = 102.90, township 49 + 9.80 + 0 + 0.01 = 58.81.
    EXPECT_EQ(d.countyTotal, money("102.90"));
    EXPECT_EQ(d.townshipTotal, money("58.81"));
    EXPECT_EQ(d.total, money("161.71"));
    // A difference is the period's amount less face: 98 - 100 = -2. The differences of the other
    // period stay zero.
    EXPECT_EQ(d.discountDifference[0], money("-2"));
    EXPECT_EQ(d.discountDifference[2], money("-0.10"));
    EXPECT_EQ(d.penaltyDifference[0], Currency());

    const AmountsDue p = ComputeAmountsDue(bill, kPenalty);
    // County 110 + 5.50 and township 55 + 11 + 0.01 give 115.50 + 66.01 = 181.51.
    EXPECT_EQ(p.total, money("181.51"));
    EXPECT_EQ(p.penaltyDifference[3], money("5"));
    EXPECT_EQ(p.discountDifference[3], Currency());

    const AmountsDue f = ComputeAmountsDue(bill, kFace);
    EXPECT_EQ(f.total, money("165.01"));
    for (int i = 0; i < kBodies; ++i) {
        EXPECT_TRUE(f.discountDifference[i].isZero() && f.penaltyDifference[i].isZero());
        // Face plus both differences is what each period shows.
        EXPECT_EQ(bill.face[i] + d.discountDifference[i] + d.penaltyDifference[i], d.due[i]);
        EXPECT_EQ(bill.face[i] + p.discountDifference[i] + p.penaltyDifference[i], p.due[i]);
    }
}

TEST(Tolerance, TheTableAtItsEdges)
{
    // The tolerance counts as within on both sides. One cent beyond it, too much money becomes a
    // refund while too little is refused, so a tolerance of 0 still allows a refund.
    struct Case {
        const char *difference, *tolerance;
        ToleranceOutcome outcome;
        const char *question;
    } cases[] = {
        {"0", "5", ToleranceOutcome::Exact, ""},
        {"5", "5", ToleranceOutcome::Overage, "Do you want to apply an overage of  $5.00 ?"},
        {"5.01", "5", ToleranceOutcome::Refund, "Do you want to apply a refund of $5.01 ?"},
        {"-5", "5", ToleranceOutcome::Underage, "Do you want to apply an underage of  -$5.00 ?"},
        {"-5.01", "5", ToleranceOutcome::OutOfRange, ""},
        {"0.01", "0", ToleranceOutcome::Refund, "Do you want to apply a refund of $0.01 ?"},
        {"-0.01", "0", ToleranceOutcome::OutOfRange, ""},
        {"1234.5", "1", ToleranceOutcome::Refund, "Do you want to apply a refund of $1,234.50 ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.difference) + " within " + c.tolerance);
        EXPECT_EQ(DecideTolerance(money(c.difference), money(c.tolerance)), c.outcome);
        // Exact and OutOfRange ask nothing, hence the empty question.
        EXPECT_EQ(ToleranceQuestion(c.outcome, money(c.difference)), c.question);
    }
    EXPECT_EQ(ToleranceTitle(ToleranceOutcome::Refund), "Apply Refund");
    // Overage and underage share one title.
    EXPECT_EQ(ToleranceTitle(ToleranceOutcome::Underage), "Apply Overage");
    EXPECT_EQ(OutOfToleranceMessage(money("5")), "Payment must be within $5.00 of total due.");
    // This message drops the zero before the point, while the questions above write $0.01.
    EXPECT_EQ(OutOfToleranceMessage(money("0.5")), "Payment must be within $.50 of total due.");
    EXPECT_EQ(OutOfToleranceMessage(money("0")), "Payment must be within $.00 of total due.");
}

TEST(Tolerance, StoredIsTheCentItsBoxShows)
{
    // Half a cent rounds away from zero, so -0.005 becomes -0.01, and 0.0049 falls to 0.
    for (const auto &[stored, shown] : {std::pair{"0.005", "0.01"}, {"0.0049", "0"}, {"0.0051", "0.01"},
                                        {"4.995", "5"}, {"5", "5"}, {"0", "0"}, {"-0.005", "-0.01"}}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(ToleranceAsShown(money(stored)), money(shown));
    }
}

} // namespace
