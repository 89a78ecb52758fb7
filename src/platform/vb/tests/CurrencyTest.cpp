/*
 * Checks Currency as a count of ten-thousandths in a signed 64-bit integer: reading text,
 * converting doubles, arithmetic and writing back. Cases compare raw counts where rounding
 * matters, so 12345000 stands for 1,234.50. Ties at the fourth decimal go to the even count in
 * parsing, conversion, products and quotients alike, and a result out of range must raise an
 * error.
 */
#include "vb/Currency.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <limits>

using vb::Currency;

namespace {

// A text that doesn't parse is recorded as a failure and gives 0, so the remaining cases of a
// table still run.
int64_t raw(std::string_view text)
{
    auto c = Currency::parse(text);
    EXPECT_TRUE(c.has_value()) << text;
    return c ? c->raw() : 0;
}

// Passes only when f throws vb::Error with the number Overflow; a plain return or another number
// is a failure.
void expectOverflow(auto &&f)
{
    try {
        f();
        ADD_FAILURE() << "no overflow";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
    }
}

} // namespace

TEST(Currency, ParsesTypedAmounts)
{
    struct Case { const char *text; int64_t raw; } cases[] = {
        {"$1,234.50", 12345000},
        {"  12.5  ", 125000},
        {"-3", -30000},
        {"+3", 30000},
        {"(7.25)", -72500},
        {"$(7.25)", -72500},
        {"-$5.00", -50000},
        {".5", 5000},
        {"5.", 50000},
        {"0.00005", 0},  // tie goes to the even ten-thousandth (0)
        {"0.00015", 2},  // tie goes to the even ten-thousandth (2)
        {"0.000151", 2},
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<int64_t>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(raw(c.text), c.raw) << c.text;
}

TEST(Currency, RefusesTextsThatAreNoAmount)
{
    for (const char *text : {"", "   ", "$", "-", "12a", "1.2.3", "(5", "5)", "--5", ",5", "abc"})
        EXPECT_FALSE(Currency::parse(text).has_value()) << '"' << text << '"';
}

TEST(Currency, OverflowIsAnErrorNeverAWrap)
{
    expectOverflow([] { Currency::parse("922337203685477.5808"); });
    // 1e15 times 10000 is 1e19, beyond the 9.22e18 a signed 64-bit count can hold.
    expectOverflow([] { Currency::fromDouble(1e15); });
    expectOverflow([] { Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); });
    Currency max = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    Currency min = Currency::fromRaw(std::numeric_limits<int64_t>::min());
    expectOverflow([&] { (void)(max + Currency::fromRaw(1)); });
    expectOverflow([&] { (void)(min - Currency::fromRaw(1)); });
    // The lowest count has no positive counterpart: its magnitude is one more than the highest.
    expectOverflow([&] { (void)(-min); });
    expectOverflow([&] { (void)(max * int64_t(2)); });
    expectOverflow([&] { (void)(max * Currency(2)); });
    // A cent is 100 ten-thousandths, so a tenth of the limit in cents is about ten times too
    // large.
    expectOverflow([] { Currency::fromCents(std::numeric_limits<int64_t>::max() / 10); });
}

TEST(Currency, FromDoubleRoundsHalfToEven)
{
    // 0.00005 and 0.00015 are not exact in binary; 2.5 ten-thousandths cases are
    // built from exact halves.
    struct Case { double value; int64_t raw; } cases[] = {
        {1.5, 15000},
        {0.00025, 2},    // 2.5 ten-thousandths in binary rounds to the even 2
        {0.00035, 4},    // 3.5 -> 4
        {-0.00025, -2},
        {12.34, 123400},
        {0.1 + 0.2, 3000},
    };
    // 0.1 + 0.2 is slightly above 0.3 in binary; rounding to ten-thousandths removes the excess.
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(Currency, ArithmeticIsExact)
{
    Currency a = *Currency::parse("0.10"), b = *Currency::parse("0.20");
    EXPECT_EQ(a + b, *Currency::parse("0.30"));
    EXPECT_EQ(Currency(10) - a, *Currency::parse("9.9"));
    EXPECT_EQ(Currency::fromCents(1234), *Currency::parse("12.34"));
    // Products and quotients: four decimals, ties to even.
    EXPECT_EQ((Currency::fromRaw(5) * *Currency::parse("0.5")).raw(), 2);   // 2.5 -> 2
    EXPECT_EQ((Currency::fromRaw(7) * *Currency::parse("0.5")).raw(), 4);   // 3.5 -> 4
    EXPECT_EQ((Currency(100) / int64_t(3)).raw(), 333333);
    // 20000 / 30000 is 0.66666..., which rounds to 6667 ten-thousandths; the -5 / 2 below is the
    // tie -2.5 and goes to the even -2.
    EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6667);
    EXPECT_EQ((Currency::fromRaw(-5) / int64_t(2)).raw(), -2);
    EXPECT_LT(Currency(-1), Currency());
    EXPECT_THROW(Currency(1) / Currency(), vb::Error);
    EXPECT_THROW(Currency(1) / int64_t(0), vb::Error);
}

TEST(Currency, DefaultTextIsAPlainNumber)
{
    struct Case { const char *text; const char *shown; } cases[] = {
        {"1234.50", "1234.5"}, {"-0.25", "-0.25"}, {"0", "0"}, {"$1,000.00", "1000"}, {"0.0001", "0.0001"},
        {"-922337203685477.5808", "-922337203685477.5808"},
    };
    // The lowest value is the edge case, as its magnitude doesn't fit in the signed count.
    for (const auto &c : cases)
        EXPECT_EQ(Currency::parse(c.text)->toString(), c.shown) << c.text;
}
