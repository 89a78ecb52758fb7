/*
 * Reads and rounds numbers as decimal digits, so that binary fractions do not disturb the result.
 * Typed text, doubles, integers and raw currency are brought to one form, a Decimal worth its
 * digits times ten to its exponent, and normalize removes the zeros at both ends. From there a
 * value goes to a double, to raw currency or to a fixed number of decimals. The rounding code
 * relies on the normalized form, so a new source of Decimals must call normalize as well.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vb::detail {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps one form for each value: "001200" with exponent 0 becomes "12" with exponent 2. Zero
// becomes no digits, exponent 0 and no sign, so there is no negative zero.
void normalize(Decimal &d)
{
    std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        d.negative = false;
        return;
    }
    d.digits.erase(0, lead);
    std::size_t last = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
}

Decimal fromUnsigned(uint64_t magnitude, bool negative, int exponent)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.exponent = exponent;
    normalize(d);
    return d;
}

// "&H1F" and "&O17": 16- and 32-bit patterns wrap to negative as the runtime reads them.
std::optional<Decimal> parseRadix(std::string_view body, bool negative)
{
    // Asks for at least one digit after the prefix.
    if (body.size() < 3 || body[0] != '&')
        return std::nullopt;
    int base = 0;
    switch (body[1]) {
    case 'h': case 'H': base = 16; break;
    case 'o': case 'O': base = 8; break;
    default: return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : body.substr(2)) {
        int digit;
        if (isDigit(c)) digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so the accumulator cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    int64_t v = int64_t(value);
    // &HFFFF is 65535 - 65536 = -1, while &H10000 is past 16 bits and stays 65536. A minus in
    // front is applied after the wrap, so -&HFFFF is 1.
    if (value <= 0xFFFF && value > 0x7FFF) v -= 0x10000;
    else if (value > 0x7FFFFFFF) v -= int64_t(0x100000000);
    if (negative) v = -v;
    return decimalFromInteger(v);
}

} // namespace

bool FixedDigits::isZero() const
{
    // An empty `whole` stands for 0, as roundHalfAwayFromZero leaves it.
    return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

std::optional<Decimal> parseNumericText(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty())
        return std::nullopt;

    // The text is read in one pass from left to right: signs and marks, digits, exponent, closing
    // marks. The flags carry over between the stages, so a sign or "$" seen in front is not
    // accepted again at the end.
    bool negative = false, signSeen = false, parens = false, currency = false;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '(' && !parens && !signSeen) parens = true;
        else if ((c == '-' || c == '+') && !signSeen && !parens) { signSeen = true; negative = c == '-'; }
        else if (c == '$' && !currency) currency = true;
        else break;
    }
    if (i < s.size() && s[i] == '&') {
        if (parens || currency) return std::nullopt;
        return parseRadix(s.substr(i), negative);
    }

    std::string whole, fraction;
    bool point = false;
    // Commas are skipped once a whole digit has been read and until the point; their spacing is
    // not checked, so "1,23" reads as 123.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (isDigit(c)) (point ? fraction : whole) += c;
        else if (c == ',' && !point && !whole.empty()) continue;
        else if (c == '.' && !point) point = true;
        else break;
    }
    // "5." and ".5" pass; a lone point or a bare sign does not.
    if (whole.empty() && fraction.empty())
        return std::nullopt;

    long exp10 = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        std::size_t start = i;
        // Further digits are still consumed but no longer added once the exponent reaches 100000,
        // so it stays below a million and fits an int.
        for (; i < s.size() && isDigit(s[i]); ++i)
            if (exp10 < 100000) exp10 = exp10 * 10 + (s[i] - '0');
        if (i == start) return std::nullopt;
        if (expNegative) exp10 = -exp10;
    }

    // Takes a trailing sign, as in "5-", and the closing parenthesis that makes the amount
    // negative. Anything else left over refuses the whole text.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == ')' && parens) parens = false, negative = true;
        else if ((c == '-' || c == '+') && !signSeen && !parens) { signSeen = true; negative = c == '-'; }
        else if (c == '$' && !currency) currency = true;
        else return std::nullopt;
    }
    if (parens)
        return std::nullopt;

    Decimal d;
    d.negative = negative;
    d.digits = whole + fraction;
    // Each digit after the point lowers the exponent by one: "1.25e3" is 125 with exponent 3 - 2 =
    // 1, which is 1250.
    d.exponent = int(exp10 - long(fraction.size()));
    normalize(d);
    return d;
}

Decimal decimalFromDouble(double value)
{
    if (value == 0 || !std::isfinite(value))
        return Decimal{};
    char buf[64];
    // Fourteen digits after the point make 15 significant ones, which hides binary noise: 0.1 +
    // 0.2 comes out as 3 with exponent -1.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view text(buf, std::size_t(res.ptr - buf));
    Decimal d;
    std::size_t pos = 0;
    if (text[pos] == '-') { d.negative = true; ++pos; }
    std::size_t ePos = text.find('e');
    for (std::size_t k = pos; k < ePos; ++k)
        if (isDigit(text[k])) d.digits += text[k];
    int exp10 = 0;
    // std::from_chars does not accept a leading "+", so it is stepped over.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exp10);
    d.exponent = exp10 - int(d.digits.size() - 1);
    normalize(d);
    return d;
}

Decimal decimalFromInteger(int64_t value)
{
    bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return fromUnsigned(magnitude, negative, 0);
}

Decimal decimalFromCurrencyRaw(int64_t raw)
{
    bool negative = raw < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    return fromUnsigned(magnitude, negative, -4);
}

double decimalToDouble(const Decimal &d)
{
    if (d.isZero())
        return 0.0;
    // Parsing the text rounds once, where multiplying by powers of ten could round at several
    // steps.
    std::string text = d.digits + "e" + std::to_string(d.exponent);
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars leaves `value` unchanged when out of range, so the exponent decides between
    // infinity and zero.
    if (res.ec == std::errc::result_out_of_range)
        value = d.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d.negative ? -value : value;
}

std::optional<int64_t> decimalToCurrencyRaw(const Decimal &d)
{
    if (d.isZero())
        return 0;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const unsigned __int128 limit = d.negative ? (unsigned __int128)1 << 63 : ((unsigned __int128)1 << 63) - 1;
    // Raw currency counts ten-thousandths, hence the 4. A negative shift is the number of digits
    // to drop into `rest`: 12.34565 keeps 123456 and drops 5.
    long shift = long(d.exponent) + 4;
    std::string keep = d.digits, rest;
    if (shift < 0) {
        long cut = long(keep.size()) + shift;
        if (cut <= 0) {
            // The zeros keep the first dropped digit in its true place: 0.000005 gives "05", which
            // rounds down, not "5", which would be a tie.
            rest = std::string(std::size_t(-cut), '0') + keep;
            keep.clear();
        } else {
            rest = keep.substr(std::size_t(cut));
            keep.erase(std::size_t(cut));
        }
        shift = 0;
    }
    // 2^63 has 19 digits, so a longer number cannot fit. This also bounds the loops below and
    // keeps `magnitude` within 128 bits.
    if (keep.size() + std::size_t(shift) > 19)
        return std::nullopt;
    unsigned __int128 magnitude = 0;
    for (char c : keep) magnitude = magnitude * 10 + unsigned(c - '0');
    for (long k = 0; k < shift; ++k) magnitude *= 10;
    if (!rest.empty()) {
        // A normalized number ends in a non-zero digit, so anything after the 5 means more than
        // half. At an exact half an odd value goes up: 12.34565 stays 123456, 12.34575 becomes
        // 123458.
        bool up = rest[0] > '5' || (rest[0] == '5' && (rest.size() > 1 || (magnitude & 1)));
        if (up) ++magnitude;
    }
    // Tested after rounding, which may itself have passed the limit.
    if (magnitude > limit)
        return std::nullopt;
    return d.negative ? int64_t(-(__int128)magnitude) : int64_t(magnitude);
}

// Works on the magnitude and does not read d.negative, so the caller must handle the sign.
// `decimals` must not be negative.
FixedDigits roundHalfAwayFromZero(const Decimal &d, int decimals)
{
    FixedDigits out;
    if (d.isZero()) {
        out.fraction.assign(std::size_t(decimals), '0');
        return out;
    }
    std::string whole, fraction;
    if (d.exponent >= 0) {
        whole = d.digits + std::string(std::size_t(d.exponent), '0');
    } else {
        std::size_t n = std::size_t(-d.exponent);
        if (d.digits.size() > n) {
            whole = d.digits.substr(0, d.digits.size() - n);
            fraction = d.digits.substr(d.digits.size() - n);
        } else {
            fraction = std::string(n - d.digits.size(), '0') + d.digits;
        }
    }
    if (fraction.size() > std::size_t(decimals)) {
        // The first dropped digit settles it, since a half goes up whatever follows: 2.675 to two
        // decimals is 2.68.
        bool up = fraction[std::size_t(decimals)] >= '5';
        fraction.erase(std::size_t(decimals));
        if (up) {
            std::string all = whole + fraction;
            int k = int(all.size()) - 1;
            // Carries through the nines: 9.995 to two decimals turns "999" into "000", a 1 goes in
            // front, and the split by fraction length gives 10 and 00.
            for (; k >= 0 && all[std::size_t(k)] == '9'; --k) all[std::size_t(k)] = '0';
            if (k >= 0) ++all[std::size_t(k)];
            else all.insert(all.begin(), '1');
            whole = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(all.size() - fraction.size());
        }
    } else {
        fraction.append(std::size_t(decimals) - fraction.size(), '0');
    }
    std::size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? std::string() : whole.substr(lead);
    out.whole = whole;
    out.fraction = fraction;
    return out;
}

} // namespace vb::detail
