/*
 * Turns text typed into a box into an amount, rate, whole number or date, or into nothing when the
 * text breaks a rule of its kind. The number readers start from PlainNumber, which checks the
 * characters and splits them at the point, and each then applies its own limits on length and
 * range before converting. An amount has a second way in through ShownAmount, and a date is taken
 * apart at its separators. ReadEntry picks the reader by kind and wraps its result. Nothing is
 * kept between calls.
 */
#include "TypedEntry.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <charconv>
#include <limits>
#include <string>

namespace core {

namespace {

// A longer fraction is refused by EntryRate, not rounded.
constexpr std::size_t kRateDecimals = 10;

// A plain number split at its point: digits before, digits after, and the sign.
struct Plain {
    bool negative = false;
    std::string whole, fraction;
    // Kept apart from the fraction because "5." has a point but no decimals, and Whole must still
    // refuse it.
    bool point = false;
};

// Blanks are trimmed only at the ends, so "- 5" and "1 000" give nothing. ".5" and "5." both pass,
// with one part left empty.
std::optional<Plain> PlainNumber(std::string_view text, bool negativeAllowed)
{
    std::string t = vb::Trim(text);
    Plain p;
    if (negativeAllowed && !t.empty() && t[0] == '-') {
        p.negative = true;
        t.erase(0, 1);
    }
    for (char c : t) {
        if (c == '.') {
            if (p.point)
                return std::nullopt;
            p.point = true;
        } else if (c >= '0' && c <= '9') {
            (p.point ? p.fraction : p.whole) += c;
        } else {
            return std::nullopt;
        }
    }
    // A lone "-", a lone "." and an empty text reach this point with no digit at all.
    if (p.whole.empty() && p.fraction.empty())
        return std::nullopt;
    return p;
}

std::optional<int32_t> Whole(std::string_view text, bool negativeAllowed)
{
    const std::optional<Plain> p = PlainNumber(text, negativeAllowed);
    // Ten digits are enough for any 32-bit value and keep stoll far from overflow. Leading zeros
    // count too, so "00000000005" is refused. Without a point the whole part has at least one
    // digit, so stoll has something to read.
    if (!p || p->point || p->whole.size() > 10)
        return std::nullopt;
    const int64_t value = std::stoll(p->whole) * (p->negative ? -1 : 1);
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return int32_t(value);
}

// The value of `count` digits from `from`, or -1 at the first other character. The caller makes
// sure the range lies inside `s`; at most four digits are asked for here, so the sum cannot
// overflow.
int Digits(std::string_view s, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// "-$1,234.50", "$.00", "1,234.50": an optional minus, an optional "$", the whole
// part grouped by threes, and exactly two decimals.
bool ShownAmount(std::string_view t, bool negativeAllowed)
{
    if (negativeAllowed && t.starts_with('-'))
        t.remove_prefix(1);
    if (t.starts_with('$'))
        t.remove_prefix(1);
    const std::size_t point = t.find('.');
    if (point == std::string_view::npos || t.size() - point - 1 != 2 || Digits(t, point + 1, 2) < 0)
        return false;
    const std::string_view whole = t.substr(0, point);
    std::size_t group = 0;
    // Counted from the right, where the groups are full. In "1,234" the digits 4, 3, 2 fill a
    // group, the comma starts a new one and 1 leaves it at one digit. In "1234" the fourth digit
    // finds the group full and is refused, and so is a comma after fewer than three digits or at
    // the very front.
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (whole[i] == ',') {
            if (group != 3 || i == 0)
                return false;
            group = 0;
        } else if (whole[i] >= '0' && whole[i] <= '9' && group < 3) {
            ++group;
        } else {
            return false;
        }
    }
    return whole.empty() || group > 0;
}

} // namespace

std::optional<vb::Currency> EntryAmount(std::string_view text, bool negativeAllowed)
{
    const std::string t = vb::Trim(text);
    // Text that is a plain number is settled in this branch: when it is too long it is refused
    // here and never tried as a masked amount.
    if (const std::optional<Plain> p = PlainNumber(t, negativeAllowed)) {
        // More decimals than a money column keeps would be rounded away.
        if (p->fraction.size() > 4 || p->whole.size() > 15)
            return std::nullopt;
        // Fifteen whole digits can still be more than a currency holds, so a throw from parse
        // counts as no amount.
        try {
            return vb::Currency::parse(t);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    // What the box shows once its amount was taken: a money mask's text, with its
    // sign of money, thousands commas in their places and two decimals.
    if (!ShownAmount(t, negativeAllowed))
        return std::nullopt;
    try {
        return vb::Currency::parse(t);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<vb::Currency> EntryCents(std::string_view text, bool negativeAllowed)
{
    const std::optional<vb::Currency> amount = EntryAmount(text, negativeAllowed);
    if (!amount)
        return std::nullopt;
    // EntryAmount's limits come before the rounding: "12.34567" is refused for its five decimals,
    // not rounded to 12.35.
    return amount->toCents();
}

std::optional<double> EntryRate(std::string_view text, bool negativeAllowed)
{
    const std::optional<Plain> p = PlainNumber(text, negativeAllowed);
    if (!p || p->fraction.size() > kRateDecimals || p->whole.size() > 5)
        return std::nullopt;
    // Read without the locale: the point is the decimal point whatever the desktop's language.
    const std::string digits = (p->whole.empty() ? "0" : p->whole) + "." + (p->fraction.empty() ? "0" : p->fraction);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value >= kRateLimit)
        return std::nullopt;
    return p->negative ? -value : value;
}

std::optional<int32_t> EntryWholeNumber(std::string_view text, bool negativeAllowed)
{
    return Whole(text, negativeAllowed);
}

std::optional<int32_t> EntryAssessment(std::string_view text) { return Whole(text, false); }

std::optional<vb::Date> EntryDate(std::string_view text)
{
    const std::string t = vb::Trim(text);
    // m/d/yyyy with one or two digits for month and day, one separator kind.
    const std::size_t first = t.find_first_of("/-");
    if (first == std::string::npos || first < 1 || first > 2)
        return std::nullopt;
    const char separator = t[first];
    // Looks for the same separator again, so "5/15-2019" finds no second one and is refused.
    const std::size_t second = t.find(separator, first + 1);
    if (second == std::string::npos || second - first - 1 < 1 || second - first - 1 > 2 || t.size() - second - 1 != 4)
        return std::nullopt;
    const int month = Digits(t, 0, first);
    const int day = Digits(t, first + 1, second - first - 1);
    const int year = Digits(t, second + 1, 4);
    // Digits gives -1 for anything but digits, which the lower bounds refuse as well. The day has
    // no upper bound here: the comparison after fromYMD settles it.
    if (month < 1 || month > 12 || day < 1 || year < 1000)
        return std::nullopt;
    const vb::Date date = vb::Date::fromYMD(year, month, day);
    // A day past the month's end rolls into the next month: no calendar date.
    if (date.month() != month || date.day() != day)
        return std::nullopt;
    return date;
}

vb::Date EntryDateOf(std::string_view text)
{
    const std::optional<vb::Date> date = EntryDate(text);
    if (!date)
        throw vb::Error(vb::ErrorNumber::TypeMismatch, "\"" + std::string(text) + "\" is not a date");
    return *date;
}

// `negativeAllowed` has no effect on an assessment or a date, whose readers take no such flag.
std::optional<vb::Variant> ReadEntry(EntryKind kind, std::string_view text, bool negativeAllowed)
{
    auto wrap = [](const auto &value) { return value ? std::optional<vb::Variant>(vb::Variant(*value)) : std::nullopt; };
    switch (kind) {
    case EntryKind::Amount:
        return wrap(EntryAmount(text, negativeAllowed));
    case EntryKind::Rate:
        return wrap(EntryRate(text, negativeAllowed));
    case EntryKind::WholeNumber: {
        const std::optional<int32_t> v = EntryWholeNumber(text, negativeAllowed);
        return v ? std::optional<vb::Variant>(vb::Variant(long(*v))) : std::nullopt;
    }
    case EntryKind::Assessment: {
        const std::optional<int32_t> v = EntryAssessment(text);
        return v ? std::optional<vb::Variant>(vb::Variant(long(*v))) : std::nullopt;
    }
    case EntryKind::Date: {
        const std::optional<vb::Date> v = EntryDate(text);
        return v ? std::optional<vb::Variant>(vb::Variant(*v)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// Counts the bytes that do not continue a UTF-8 character (those not of the form 10xxxxxx): "é" is
// two bytes, 0xC3 0xA9, and counts once.
bool FitsColumn(std::string_view text, std::size_t width)
{
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return characters <= width;
}

} // namespace core
