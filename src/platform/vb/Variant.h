#pragma once
// What a database field or a variant holds: Empty, Null, text, whole number,
// double, currency, date or Boolean, with the runtime's conversions. Null is a
// value the code can test; converting it to a number or text raises
// InvalidUseOfNull unless the caller asks for the lenient form.
#include "Currency.h"
#include "Date.h"

#include <cstdint>
#include <string>
#include <variant>

namespace vb {

struct EmptyValue { bool operator==(const EmptyValue &) const = default; };
struct NullValue { bool operator==(const NullValue &) const = default; };
inline constexpr NullValue Null{};

enum class VarType { Empty, Null, String, Long, Double, Currency, Date, Boolean };

class Variant {
public:
    Variant() = default;
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char *s) : v_(std::string(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(int i) : v_(int64_t(i)) {}
    Variant(long i) : v_(int64_t(i)) {}
    Variant(long long i) : v_(int64_t(i)) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(Date d) : v_(d) {}
    Variant(bool b) : v_(b) {}

    VarType type() const { return static_cast<VarType>(v_.index()); }
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isNumber() const; // Long, Double, Currency or Boolean

    // Conversions as the runtime's CStr, CCur, CDbl, CLng, CDate, CBool:
    // TypeMismatch on a text that is no number/date, InvalidUseOfNull on Null,
    // Empty gives "" / 0.
    std::string toString() const;
    Currency toCurrency() const;
    double toDouble() const;
    int64_t toLong() const; // rounds half to even, Overflow outside 32 bits
    Date toDate() const;
    bool toBool() const;

    // Lenient reads for database fields: Null (and Empty) as "" or zero.
    std::string text() const;
    Currency money() const;
    int64_t whole() const; // as toLong(): a counter, a number of a version or a batch
    double number() const; // as toDouble(): a rate, a percentage

    // Raw access.
    const std::string *asString() const { return std::get_if<std::string>(&v_); }
    const int64_t *asLong() const { return std::get_if<int64_t>(&v_); }
    const double *asDouble() const { return std::get_if<double>(&v_); }
    const Currency *asCurrency() const { return std::get_if<Currency>(&v_); }
    const Date *asDate() const { return std::get_if<Date>(&v_); }
    const bool *asBool() const { return std::get_if<bool>(&v_); }

    bool operator==(const Variant &) const = default; // same type and value

private:
    std::variant<EmptyValue, NullValue, std::string, int64_t, double, Currency, Date, bool> v_;
};

// Joining texts: "+" gives Null when either part is Null; "&" treats Null as empty.
Variant concatPlus(const Variant &a, const Variant &b);
std::string concatAmp(const Variant &a, const Variant &b);

} // namespace vb
