/*
 * Converts a Variant by a switch on type(), which is the index into v_, so VarType and the
 * alternatives of v_ must keep the same order. The strict conversions raise InvalidUseOfNull on
 * Null and TypeMismatch on text they can't read. The lenient reads settle Null, Empty and, for
 * numbers, blank text first, then call the strict ones, whose other errors still reach the caller.
 * The two joining functions build on both sets.
 */
#include "Variant.h"

#include "Error.h"
#include "NumberText.h"
#include "Runtime.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

[[noreturn]] void invalidUseOfNull() { throw Error(ErrorNumber::InvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void typeMismatch() { throw Error(ErrorNumber::TypeMismatch, "Type mismatch"); }
[[noreturn]] void overflow() { throw Error(ErrorNumber::Overflow, "Overflow"); }

detail::Decimal numericText(const std::string &s)
{
    auto d = detail::parseNumericText(s);
    if (!d)
        typeMismatch();
    return *d;
}

} // namespace

bool Variant::isNumber() const
{
    switch (type()) {
    case VarType::Long: case VarType::Double: case VarType::Currency: case VarType::Boolean: return true;
    default: return false;
    }
}

std::string Variant::toString() const
{
    switch (type()) {
    case VarType::Empty: return {};
    case VarType::Null: invalidUseOfNull();
    case VarType::String: return *asString();
    case VarType::Long: return std::to_string(*asLong());
    case VarType::Double: return DoubleToString(*asDouble());
    case VarType::Currency: return asCurrency()->toString();
    case VarType::Date: return asDate()->toString();
    case VarType::Boolean: return *asBool() ? "True" : "False";
    }
    return {};
}

Currency Variant::toCurrency() const
{
    switch (type()) {
    case VarType::Empty: return Currency();
    case VarType::Null: invalidUseOfNull();
    case VarType::String: {
        auto raw = detail::decimalToCurrencyRaw(numericText(*asString()));
        if (!raw)
            overflow();
        return Currency::fromRaw(*raw);
    }
    case VarType::Long: {
        int64_t v = *asLong();
        // Tested before scaling, since Currency counts ten-thousandths in 64 bits: 922337203685477
        // still fits and 922337203685478 raises Overflow.
        if (v > std::numeric_limits<int64_t>::max() / Currency::Scale || v < std::numeric_limits<int64_t>::min() / Currency::Scale)
            overflow();
        return Currency(v);
    }
    case VarType::Double: return Currency::fromDouble(*asDouble());
    case VarType::Currency: return *asCurrency();
    case VarType::Date: return Currency::fromDouble(asDate()->serial());
    case VarType::Boolean: return Currency(*asBool() ? -1 : 0);
    }
    return Currency();
}

double Variant::toDouble() const
{
    switch (type()) {
    case VarType::Empty: return 0;
    case VarType::Null: invalidUseOfNull();
    case VarType::String: {
        double value = detail::decimalToDouble(numericText(*asString()));
        // A text too large for a double comes out infinite and ends as Overflow.
        if (!std::isfinite(value))
            overflow();
        return value;
    }
    case VarType::Long: return double(*asLong());
    case VarType::Double: return *asDouble();
    case VarType::Currency: return asCurrency()->toDouble();
    case VarType::Date: return asDate()->serial();
    case VarType::Boolean: return *asBool() ? -1 : 0;
    }
    return 0;
}

int64_t Variant::toLong() const
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    int64_t result = 0;
    switch (type()) {
    case VarType::Empty: return 0;
    case VarType::Null: invalidUseOfNull();
    case VarType::Long: result = *asLong(); break;
    case VarType::Boolean: return *asBool() ? -1 : 0;
    case VarType::Currency: {
        // Exact: ties of the ten-thousandths go to the even whole number.
        int64_t raw = asCurrency()->raw();
        int64_t q = raw / Currency::Scale, r = raw % Currency::Scale;
        // 25000 gives q 2 and a remainder of exactly half, so it stays 2; 35000 gives q 3, odd,
        // and becomes 4. The sign is taken from raw because q is 0 for -0.6, which must become -1.
        int64_t twice = (r < 0 ? -r : r) * 2;
        if (twice > Currency::Scale || (twice == Currency::Scale && (q & 1)))
            q += raw < 0 ? -1 : 1;
        result = q;
        break;
    }
    case VarType::String: {
        auto raw = detail::decimalToCurrencyRaw(numericText(*asString()));
        if (!raw)
            overflow();
        // One level of recursion into the Currency case, so text shares its tie rule and the
        // 32-bit check: "2.5" gives 2.
        return Variant(Currency::fromRaw(*raw)).toLong();
    }
    case VarType::Double:
    case VarType::Date: {
        double v = toDouble();
        // The bounds differ because ties go to even: 2147483647.5 would round to 2147483648, out
        // of range, while -2147483648.5 rounds to -2147483648, which fits. NaN and infinity must
        // stop here too, before the cast to an integer.
        if (!std::isfinite(v) || v >= 2147483647.5 || v < -2147483648.5)
            overflow();
        double rounded = std::nearbyint(v); // ties to even
        return int64_t(rounded);
    }
    }
    if (result < lo || result > hi)
        overflow();
    return result;
}

Date Variant::toDate() const
{
    switch (type()) {
    case VarType::Empty: return Date();
    case VarType::Null: invalidUseOfNull();
    case VarType::String: {
        // The date reading comes first, so a text that could be both is taken as a date; "12345"
        // isn't one and gives serial 12345.
        auto d = Date::parse(*asString());
        if (d)
            return *d;
        // A text that is a number stands for its serial, as with a number.
        if (auto n = detail::parseNumericText(*asString()))
            return Date::fromSerial(detail::decimalToDouble(*n));
        typeMismatch();
    }
    case VarType::Date: return *asDate();
    case VarType::Boolean:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency: return Date::fromSerial(toDouble());
    }
    return Date();
}

bool Variant::toBool() const
{
    switch (type()) {
    case VarType::Empty: return false;
    case VarType::Null: invalidUseOfNull();
    case VarType::String: {
        const std::string &s = *asString();
        std::string t = Trim(s);
        if (SameText(t, "True")) return true;
        if (SameText(t, "False")) return false;
        // Other text is read as a number, so "0.00" is false, "2" is true and "abc" raises
        // TypeMismatch.
        return !numericText(s).isZero();
    }
    case VarType::Long: return *asLong() != 0;
    case VarType::Double: return *asDouble() != 0;
    case VarType::Currency: return !asCurrency()->isZero();
    case VarType::Date: return asDate()->serial() != 0;
    case VarType::Boolean: return *asBool();
    }
    return false;
}

std::string Variant::text() const
{
    return isNull() ? std::string() : toString();
}

Currency Variant::money() const
{
    if (isNull() || isEmpty())
        return Currency();
    // A blank text in an amount column reads as zero, like a missing value.
    if (const std::string *s = asString(); s && s->find_first_not_of(" \t") == std::string::npos)
        return Currency();
    return toCurrency();
}

namespace {

// Null, Empty and a blank text stand for zero in a number column.
bool blankNumber(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return true;
    const std::string *s = v.asString();
    return s && s->find_first_not_of(" \t") == std::string::npos;
}

} // namespace

int64_t Variant::whole() const
{
    // Blank values must be caught first, because toLong() throws on Null; a text such as "abc"
    // still raises TypeMismatch.
    return blankNumber(*this) ? 0 : toLong();
}

double Variant::number() const
{
    return blankNumber(*this) ? 0.0 : toDouble();
}

Variant concatPlus(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Null;
    // Empty passes as text only while the other side is text or Empty; beside a number it counts
    // as 0, so Empty + 5 gives 5.
    bool aText = a.asString() || a.isEmpty();
    bool bText = b.asString() || b.isEmpty();
    if (aText && bText)
        return Variant(a.text() + b.text());
    // A number on either side makes "+" an addition, as in the runtime.
    if (a.asCurrency() || b.asCurrency())
        return Variant(a.toCurrency() + b.toCurrency());
    // Currency is tried before Date, so an amount plus a date gives Currency; without an amount
    // the serials are added, and a date + 1 is the next day.
    if (a.asDate() || b.asDate())
        return Variant(Date::fromSerial(a.toDouble() + b.toDouble()));
    if ((a.asLong() || a.asBool() || a.isEmpty()) && (b.asLong() || b.asBool() || b.isEmpty())) {
        // Each term has passed toLong()'s 32-bit range, so the 64-bit sum can't wrap.
        int64_t sum = a.toLong() + b.toLong();
        return Variant(static_cast<long long>(sum));
    }
    // Reached with a Double on either side, or with text beside a whole number or Boolean: "5" + 3
    // gives the double 8.
    return Variant(a.toDouble() + b.toDouble());
}

std::string concatAmp(const Variant &a, const Variant &b)
{
    return a.text() + b.text();
}

} // namespace vb
