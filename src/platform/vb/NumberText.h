#pragma once
// Numbers as decimal digit strings: the one road by which texts become numbers
// (IsNumeric, CCur, CDbl) and numbers become the digits that Format lays out, so
// that no binary rounding creeps in between the text and the result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb::detail {

// value = (negative ? -1 : 1) * digits * 10^exponent; digits holds no leading zeros
// ("" is zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// The forms the runtime's numeric conversion accepts: blanks around, a leading or
// trailing sign, parentheses, "$" before or after, thousands commas in the whole
// part, a decimal point, an exponent ("E" or "D"), "&H" and "&O" numbers.
std::optional<Decimal> parseNumericText(std::string_view text);

// The double written with 15 significant digits, as the runtime writes it.
Decimal decimalFromDouble(double value);
Decimal decimalFromInteger(int64_t value);
Decimal decimalFromCurrencyRaw(int64_t raw);

double decimalToDouble(const Decimal &d);
// Rounded half to even to four decimals; nullopt when it does not fit 64 bits.
std::optional<int64_t> decimalToCurrencyRaw(const Decimal &d);

// Whole and fraction digits of |d| with exactly `decimals` fraction digits,
// rounded half away from zero. The whole part has no leading zeros ("" for zero).
struct FixedDigits {
    std::string whole;
    std::string fraction;
    bool isZero() const;
};
FixedDigits roundHalfAwayFromZero(const Decimal &d, int decimals);

} // namespace vb::detail
