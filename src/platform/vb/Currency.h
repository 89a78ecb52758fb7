#pragma once
// Exact money: a signed 64-bit count of ten-thousandths. Never a binary float.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole units: Currency(5) is 5.0000.
    constexpr explicit Currency(int64_t units) : raw_(units * Scale) {}

    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    // Rounded to four decimals half to even, as the runtime converts; Overflow error out of range.
    static Currency fromDouble(double value);
    // Cents: fromCents(1234) is 12.34.
    static Currency fromCents(int64_t cents);
    // Accepts blanks around, a leading "-" or "+", parentheses for negative, "$",
    // thousands commas, a decimal point; more than four decimals round half to even.
    // Nullopt when the text is not such a number; Overflow error when out of range.
    static std::optional<Currency> parse(std::string_view text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const;
    // The default text form: a plain number, no sign of money, no grouping, no trailing zeros ("1234.5", "-0.25", "0").
    std::string toString() const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    // Products and quotients are rounded to four decimals half to even.
    Currency operator*(Currency other) const;
    Currency operator*(int64_t factor) const;
    Currency operator/(Currency other) const; // DivisionByZero error on zero
    Currency operator/(int64_t divisor) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

    bool isZero() const { return raw_ == 0; }
    // To the cent, the half away from zero: exact, no float between.
    Currency toCents() const;

private:
    int64_t raw_ = 0;
};

} // namespace vb
