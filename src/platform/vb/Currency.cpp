/*
 * Carries out money arithmetic on raw ten-thousandths. Results are formed in 128 bits, rounded
 * where a division leaves a remainder, and passed through checked, which throws Overflow rather
 * than let them wrap. Text is read by the decimal helpers of NumberText, so no double comes
 * between the typed digits and the amount.
 */
#include "Currency.h"

#include "Error.h"
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

[[noreturn]] void overflow() { throw Error(ErrorNumber::Overflow, "Overflow"); }

int64_t checked(__int128 value)
{
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        overflow();
    return int64_t(value);
}

// Quotient rounded half to even, the runtime's rule for currency results.
__int128 divideHalfEven(__int128 numerator, __int128 denominator)
{
    // Division truncates toward zero, so a step away from zero is due past the half, or at the
    // half when q is odd: 5 / 2 stays 2, 7 / 2 becomes 4. The sign comes from the operands because
    // q may be 0.
    __int128 q = numerator / denominator;
    __int128 r = numerator % denominator;
    if (r == 0)
        return q;
    __int128 twice = (r < 0 ? -r : r) * 2;
    __int128 absDen = denominator < 0 ? -denominator : denominator;
    bool negative = (numerator < 0) != (denominator < 0);
    if (twice > absDen || (twice == absDen && (q & 1)))
        q += negative ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    double scaled = value * double(Scale);
    // 2^63 is exactly representable; anything at or beyond it cannot be held.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        overflow();
    double rounded = std::nearbyint(scaled); // the default rounding mode: ties to even
    if (rounded >= 9223372036854775808.0)
        overflow();
    return fromRaw(int64_t(rounded));
}

Currency Currency::toCents() const
{
    constexpr int64_t perCent = Scale / 100;
    int64_t cents = raw_ / perCent;
    // The remainder has the sign of raw_: 12350 gives 123 and 50, so 1.24; -12350 gives -123 and
    // -50, so -1.24.
    const int64_t rest = raw_ % perCent;
    if (rest >= perCent / 2)
        ++cents;
    else if (rest <= -perCent / 2)
        --cents;
    return fromCents(cents);
}

Currency Currency::fromCents(int64_t cents)
{
    return fromRaw(checked(__int128(cents) * 100));
}

std::optional<Currency> Currency::parse(std::string_view text)
{
    auto d = detail::parseNumericText(text);
    if (!d)
        return std::nullopt;
    auto raw = detail::decimalToCurrencyRaw(*d);
    if (!raw)
        overflow();
    return fromRaw(*raw);
}

double Currency::toDouble() const
{
    return double(raw_) / double(Scale);
}

std::string Currency::toString() const
{
    bool negative = raw_ < 0;
    // Negating as unsigned also works for the lowest int64_t, whose positive counterpart does not
    // fit.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(raw_) : uint64_t(raw_);
    std::string text = std::to_string(magnitude / Scale);
    uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Raw 10250 leaves 250, padded to 0250 and trimmed to 025, for "1.025".
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

Currency Currency::operator-() const { return fromRaw(checked(-__int128(raw_))); }
Currency Currency::operator+(Currency other) const { return fromRaw(checked(__int128(raw_) + other.raw_)); }
Currency Currency::operator-(Currency other) const { return fromRaw(checked(__int128(raw_) - other.raw_)); }

Currency Currency::operator*(Currency other) const
{
    // The product carries Scale twice, so one is divided out: 15000 * 25000 / 10000 is 37500, or
    // 3.75.
    return fromRaw(checked(divideHalfEven(__int128(raw_) * other.raw_, Scale)));
}

Currency Currency::operator*(int64_t factor) const
{
    return fromRaw(checked(__int128(raw_) * factor));
}

Currency Currency::operator/(Currency other) const
{
    if (other.raw_ == 0)
        throw Error(ErrorNumber::DivisionByZero, "Division by zero");
    // Scaling first keeps the four decimals: 1 / 3 is 100000000 / 30000, rounded to 3333.
    return fromRaw(checked(divideHalfEven(__int128(raw_) * Scale, other.raw_)));
}

Currency Currency::operator/(int64_t divisor) const
{
    if (divisor == 0)
        throw Error(ErrorNumber::DivisionByZero, "Division by zero");
    // The range check still matters here: the lowest raw value divided by -1 does not fit.
    return fromRaw(checked(divideHalfEven(raw_, divisor)));
}

} // namespace vb
