/*
 * Checks the interim arithmetic without form or database: rates and two faces go in, period
 * amounts for each levy and a total come out.
 */
#include "school_interim/adjust/InterimAmounts.h"

#include <gtest/gtest.h>

using school_interim::ComputeInterimAmounts;
using school_interim::InterimRates;
using vb::Currency;

namespace {

// The parse result is used unchecked, so the text must be a readable amount.
Currency M(const char *text) { return *Currency::parse(text); }

TEST(InterimAmounts, DiscountAndPenaltyRoundToTheCent)
{
    struct Case {
        const char *face, *discount, *penalty;
    } cases[] = {{"1000.00", "980.00", "1100.00"},
                 {"1234.56", "1209.87", "1358.02"},
                 {"333.33", "326.66", "366.66"},
                 {"0", "0", "0"}};
    for (const Case &c : cases) {
        // Both levies get the same face, so they must round alike: 333.33 less two percent is
        // 326.6634, so 326.66.
        auto a = ComputeInterimAmounts({2, 10, 1.5}, M(c.face), M(c.face));
        EXPECT_EQ(a.sDiscount, M(c.discount)) << c.face;
        EXPECT_EQ(a.sPenalty, M(c.penalty)) << c.face;
        EXPECT_EQ(a.s1Discount, M(c.discount)) << c.face;
        EXPECT_EQ(a.s1Penalty, M(c.penalty)) << c.face;
    }
}

TEST(InterimAmounts, ADebtFaceWithoutADebtMillageKeepsItsPeriodAmounts)
{
    auto a = ComputeInterimAmounts(InterimRates{2, 10, 0}, M("100.00"), M("50.00"));
    EXPECT_EQ(a.s1Discount, M("49.00"));
    EXPECT_EQ(a.s1Penalty, M("55.00"));
    EXPECT_EQ(a.sDiscount, M("98.00"));
    EXPECT_EQ(a.total, M("150.00"));
}

} // namespace
