// The school bill amounts without a form: levies, the exclusion and its caps,
// the installment split, and agreement with the sample generator.
#include "school/bills/SchoolAmounts.h"

#include "tools/SampleData.h"

#include <gtest/gtest.h>

namespace {

using school::Exclusion;
using school::PaidInstallments;
using school::SchoolRates;
using vb::Currency;

// Dereferences the parse result without a check, so pass it only literals that parse as an amount.
Currency M(const char *text) { return *Currency::parse(text); }

// What is left of the total after the paid installments is shared among the unpaid ones, and cents
// that don't divide go to the earliest unpaid. With 40 paid as the third of 100.01, 60.01 is left:
// 30.00 each and one cent more for the first, giving 30.01 and 30.
TEST(SchoolAmounts, TheTotalSplitsIntoThirdsWithTheMissingCentsFirst)
{
    struct Case {
        const char *total;
        PaidInstallments paid;
        const char *expected[3];
    } cases[] = {
        {"100.00", {}, {"33.34", "33.33", "33.33"}},
        {"100.01", {}, {"33.34", "33.34", "33.33"}},
        {"0.02", {}, {"0.01", "0.01", "0"}},
        {"0", {}, {"0", "0", "0"}},
        // Installment 1 paid keeps its amount; the cents go to 2 first.
        {"100.01", {{true, false, false}, {M("33.34"), M("0"), M("0")}}, {"33.34", "33.34", "33.33"}},
        // 1 and 2 paid: the third takes the rest, no cent added.
        {"90.00", {{true, true, false}, {M("33.34"), M("33.33"), M("0")}}, {"33.34", "33.33", "23.33"}},
        // Every paid installment keeps what it took, whichever are paid.
        {"100.00", {{true, true, true}, {M("50"), M("30"), M("20")}}, {"50", "30", "20"}},
        {"100.00", {{false, true, false}, {M("0"), M("50"), M("0")}}, {"25", "50", "25"}},
        {"100.01", {{false, false, true}, {M("0"), M("0"), M("40")}}, {"30.01", "30", "40"}},
        // A total below what was paid leaves the others at 0, never negative.
        {"4.00", {{true, false, false}, {M("33.34"), M("0"), M("0")}}, {"33.34", "0", "0"}},
        {"40.00", {{true, true, false}, {M("33.34"), M("33.33"), M("0")}}, {"33.34", "33.33", "0"}},
        {"33.34", {{true, false, false}, {M("33.34"), M("0"), M("0")}}, {"33.34", "0", "0"}},
    };
    for (const Case &c : cases) {
        std::array<Currency, 3> p = school::SplitInstallments(M(c.total), c.paid);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i], M(c.expected[i])) << c.total << " installment " << i + 1;
    }
}

// The penalty is a percentage added to each later installment and rounded to cents: 33.33 at 10
// percent is 36.663, so 36.66.
TEST(SchoolAmounts, PenaltyInstallmentsLeaveTheFirstAtZero)
{
    std::array<Currency, 3> pen = school::PenaltyInstallments({M("33.34"), M("33.33"), M("33.33")}, 10);
    EXPECT_TRUE(pen[0].isZero());
    EXPECT_EQ(pen[1], M("36.66")); // 36.663
    EXPECT_EQ(pen[2], M("36.66"));
}

// The assessment is 20000 + 80000 = 100000. At 20 mills School is 2000, less 200 for the 10000
// homestead exclusion, which leaves 1800. The 1.5 mill levy stays at its full 150. Discount and
// penalty follow the reduced amount: 1800 less 2 percent is 1764, plus 10 percent 1980. The three
// payments together cover both levies, 1950.
TEST(SchoolAmounts, TheExclusionReducesSchoolOnly)
{
    SchoolRates r{20, 1.5, 2, 10};
    school::SchoolBillAmounts b = school::AmountsFromAssessment(r, 20000, 80000, "R", false, true, 10000, 0);
    EXPECT_EQ(b.school, M("1800"));
    EXPECT_EQ(b.school1, M("150"));
    EXPECT_EQ(b.exclusion.excFace, M("200"));
    EXPECT_EQ(b.exclusion.hsReduction, M("200"));
    EXPECT_TRUE(b.exclusion.fsReduction.isZero());
    EXPECT_EQ(b.exclusion.dExcFace, M("196"));
    EXPECT_EQ(b.exclusion.pExcFace, M("220"));
    EXPECT_EQ(b.sDiscount, M("1764"));
    EXPECT_EQ(b.sPenalty, M("1980"));
    EXPECT_TRUE(b.installments);
    EXPECT_EQ(b.payment[0] + b.payment[1] + b.payment[2], M("1950"));
}

TEST(SchoolAmounts, ExclusionCapsAndCents)
{
    // Never more than the assessed total, the homestead part first.
    Exclusion capped = school::ApplyExclusion({20, 0, 2, 10}, 10000, 12000, 500);
    // The homestead part of 12000 is cut to the total of 10000, which leaves no room for the
    // farmstead part.
    EXPECT_EQ(capped.hs, 10000);
    EXPECT_EQ(capped.fs, 0);
    EXPECT_EQ(capped.excFace, school::Levy(20, 10000));
    Exclusion split = school::ApplyExclusion({20, 0, 2, 10}, 10000, 8000, 5000);
    // Here the homestead part fits whole and the farmstead part gets what remains: 10000 - 8000 =
    // 2000 of the 5000 asked for.
    EXPECT_EQ(split.hs, 8000);
    EXPECT_EQ(split.fs, 2000);
    // The cents of the exclusion count in its discount amount.
    Exclusion cents = school::ApplyExclusion({12.345, 0, 2, 10}, 50000, 10000, 0);
    // 10000 at 12.345 mills is 123.45, and 98 percent of that is 120.981, so 120.98. Starting from
    // whole dollars, 123, would give 120.54.
    EXPECT_EQ(cents.excFace, M("123.45"));
    EXPECT_EQ(cents.dExcFace, M("120.98"));
    // Without a millage nothing is excluded.
    Exclusion none = school::ApplyExclusion({0, 0, 2, 10}, 50000, 10000, 0);
    EXPECT_TRUE(none.excFace.isZero() && none.dExcFace.isZero() && none.hsReduction.isZero());
}

// The district or the homestead/farmstead flag is enough by itself, whatever the land use.
// Otherwise the land use must begin with a capital C or I, as "I2" does, and the improvements must
// be above zero.
TEST(SchoolAmounts, InstallmentBills)
{
    struct Case {
        bool district, hf;
        const char *landUse;
        int64_t impr;
        bool expected;
    } cases[] = {
        {true, false, "R", 0, true},   {false, true, "R", 0, true},   {false, false, "C", 1, true},
        {false, false, "I2", 500, true}, {false, false, "C", 0, false}, {false, false, "R", 500, false},
        {false, false, "c", 500, false}, {false, false, "", 500, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(school::IsInstallmentBill(c.district, c.hf, c.landUse, c.impr), c.expected)
            << c.landUse << " " << c.impr;
}

TEST(SchoolAmounts, AgreesWithTheSampleGenerator)
{
    // The fixed seed gives the same bills on each run. Adding, removing or reordering a draw below
    // changes the bills that follow it.
    setup::Random rnd(7);
    for (int n = 0; n < 3000; ++n) {
        // Tenths of a mill: 15.0 to 25.0 for School, and 0.5 to 2.0 or none for the second levy.
        SchoolRates r{double(rnd.between(150, 250)) / 10.0, rnd.chance(50) ? double(rnd.between(5, 20)) / 10.0 : 0,
                      double(rnd.between(0, 4)), double(rnd.between(5, 10))};
        // The generator takes the same rates in its own structure. The district flag is part of
        // that structure, but a separate argument to the function under test.
        setup::SchoolRates sr;
        sr.mill = r.smr;
        sr.s1Mill = r.s1mr;
        sr.discount = r.sd;
        sr.penalty = r.sp;
        sr.installmentDistrict = rnd.chance(10);
        const char *uses[] = {"R", "F", "C", "I", "V"};
        std::string landUse = uses[rnd.below(5)];
        int64_t land = 10 * rnd.between(0, 5000), impr = rnd.chance(20) ? 0 : 10 * rnd.between(1, 15000);
        bool hf = rnd.chance(40);
        // Up to 20000 and 10000, while land and improvements can both be zero, so some bills reach
        // the caps.
        int64_t hs = 500 * rnd.between(0, 40), fs = 500 * rnd.between(0, 20);

        setup::SchoolBill s = setup::schoolAmounts(sr, land, impr, landUse, hf, hs, fs);
        school::SchoolBillAmounts b =
            school::AmountsFromAssessment(r, land, impr, landUse, sr.installmentDistrict, hf, hs, fs);
        // Adds the bill's number to failures below, which is needed to find it among 3000.
        SCOPED_TRACE("bill " + std::to_string(n));
        EXPECT_EQ(b.installments, s.installments);
        EXPECT_EQ(b.school, s.school);
        EXPECT_EQ(b.sDiscount, s.sDiscount);
        EXPECT_EQ(b.sPenalty, s.sPenalty);
        EXPECT_EQ(b.school1, s.school1);
        EXPECT_EQ(b.s1Discount, s.s1Discount);
        EXPECT_EQ(b.s1Penalty, s.s1Penalty);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b.payment[i], s.payment[i]);
            EXPECT_EQ(b.penPayment[i], s.penPayment[i]);
        }
        // These are the exclusions after capping, so they can be lower than the `hs` and `fs`
        // passed in.
        EXPECT_EQ(b.exclusion.hs, s.hsExclusion);
        EXPECT_EQ(b.exclusion.fs, s.fsExclusion);
        EXPECT_EQ(b.exclusion.excFace, s.excFace);
        EXPECT_EQ(b.exclusion.dExcFace, s.dExcFace);
        EXPECT_EQ(b.exclusion.pExcFace, s.pExcFace);
        EXPECT_EQ(b.exclusion.hsReduction, s.hsReduction);
        EXPECT_EQ(b.exclusion.fsReduction, s.fsReduction);
        // Stops after the first bill that differs, once its fields have all been compared, so one
        // differing rule doesn't repeat its failures for thousands of bills.
        if (HasFailure())
            break;
    }
}

} // namespace
