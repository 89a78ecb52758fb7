#include "Codec.h"

#include "../vb/Error.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>

namespace db {

ColumnType columnTypeFromDeclared(std::string_view declared)
{
    std::string up;
    for (char c : declared) up += char(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char *word) { return up.find(word) != std::string::npos; };
    // Order matters: "DATETIME" holds no INT, "POINT" is not a type we declare.
    if (has("CURRENCY") || has("MONEY")) return ColumnType::Currency;
    if (has("DATE") || has("TIME")) return ColumnType::Date;
    if (has("YESNO") || has("BIT") || has("BOOL")) return ColumnType::YesNo;
    if (has("DOUB") || has("REAL") || has("FLOA") || has("NUMERIC") || has("DECIMAL")) return ColumnType::Double;
    if (has("INT") || has("LONG")) return ColumnType::Long;
    if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO")) return ColumnType::Text;
    return ColumnType::Unknown;
}

void raiseDatabase(const std::string &message)
{
    throw vb::Error(vb::ErrorNumber::Database, message);
}

void raiseTypeMismatch()
{
    raiseDatabase("Data type mismatch in criteria expression.");
}

std::string dateToStorage(const vb::Date &d)
{
    char buf[32];
    if (d.hasTime())
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), d.hour(),
                      d.minute(), d.second());
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

} // namespace

std::optional<vb::Date> dateFromStorage(std::string_view t)
{
    auto digits = [&](std::size_t at, std::size_t n, int &out) {
        if (at + n > t.size()) return false;
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        out = v;
        return true;
    };
    int y, m, d;
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d)) {
        // A day the calendar lacks (April 31) is no date: the date library would
        // roll it into the next month and a period would be priced a day late.
        if (y < 100 || m < 1 || m > 12 || d < 1 || d > daysIn(y, m)) return std::nullopt;
        if (t.size() == 10) return vb::Date::fromYMD(y, m, d);
        // Another tool's time of day, "hh:mm:ss" with a fraction or zone after it
        // perhaps; anything else after the day makes the text no date.
        int hh = 0, mi = 0, ss = 0;
        if (t.size() >= 19 && (t[10] == ' ' || t[10] == 'T') && digits(11, 2, hh) && t[13] == ':' &&
            digits(14, 2, mi) && t[16] == ':' && digits(17, 2, ss) && hh < 24 && mi < 60 && ss < 60) {
            const std::string_view rest = t.substr(19);
            const bool tail = rest.empty() || rest.find_first_not_of("0123456789.Z+-: ") == std::string_view::npos;
            if (tail) return vb::Date::fromYMDHMS(y, m, d, hh, mi, ss);
        }
        return std::nullopt;
    }
    // Anything else stored by another tool: read it the way a typed date is read.
    return vb::Date::parse(t);
}

std::optional<std::string> storedDay(std::string_view text)
{
    std::optional<vb::Date> d = dateFromStorage(text);
    if (!d) return std::nullopt;
    return dateToStorage(d->dateOnly());
}

namespace {

void storedDayFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Only a text is a stored date: the codec writes no other kind into a date column.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string_view view(text, std::size_t(sqlite3_value_bytes(argv[0])));
    if (std::optional<std::string> day = storedDay(view))
        sqlite3_result_text(context, day->c_str(), int(day->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

} // namespace

bool registerStoredDay(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, kStoredDayFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, storedDayFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

StoredValue integer(int64_t v) { StoredValue s; s.kind = StoredValue::Integer; s.i = v; return s; }
StoredValue real(double v) { StoredValue s; s.kind = StoredValue::Real; s.d = v; return s; }
StoredValue text(std::string v) { StoredValue s; s.kind = StoredValue::Text; s.s = std::move(v); return s; }

// The runtime's conversions raise TypeMismatch; a column refuses the value the
// way the database engine does.
template <class F> auto converted(F f)
{
    try {
        return f();
    } catch (const vb::Error &e) {
        if (e.number() == vb::ErrorNumber::TypeMismatch || e.number() == vb::ErrorNumber::InvalidUseOfNull)
            raiseTypeMismatch();
        throw;
    }
}

StoredValue natural(const vb::Variant &v)
{
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null: return {};
    case vb::VarType::String: return text(*v.asString());
    case vb::VarType::Long: return integer(*v.asLong());
    case vb::VarType::Double: return real(*v.asDouble());
    case vb::VarType::Currency: return real(v.asCurrency()->toDouble());
    case vb::VarType::Date: return text(dateToStorage(*v.asDate()));
    case vb::VarType::Boolean: return integer(*v.asBool() ? 1 : 0);
    }
    return {};
}

} // namespace

StoredValue toStorage(const vb::Variant &v, ColumnType target)
{
    if (v.isNull()) return {};
    switch (target) {
    case ColumnType::Unknown: return natural(v);
    case ColumnType::Text:
        if (v.isEmpty()) return text("");
        return text(v.toString());
    case ColumnType::Long:
        if (v.isEmpty()) return {};
        return integer(converted([&] { return v.toLong(); }));
    case ColumnType::Double:
        if (v.isEmpty()) return {};
        return real(converted([&] { return v.toDouble(); }));
    case ColumnType::Currency:
        if (v.isEmpty()) return {};
        return integer(converted([&] { return v.toCurrency(); }).raw());
    case ColumnType::YesNo:
        if (v.isEmpty()) return {};
        return integer(converted([&] { return v.toBool(); }) ? 1 : 0);
    case ColumnType::Date: {
        if (v.isEmpty()) return {};
        if (const vb::Date *d = v.asDate()) return text(dateToStorage(*d));
        if (const std::string *s = v.asString()) {
            auto parsed = vb::Date::parse(*s);
            if (!parsed) raiseTypeMismatch();
            return text(dateToStorage(*parsed));
        }
        if (v.isNumber()) return text(dateToStorage(vb::Date::fromSerial(v.toDouble())));
        raiseTypeMismatch();
    }
    }
    return natural(v);
}

std::string quoteText(std::string_view s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string storedLiteral(const StoredValue &v)
{
    switch (v.kind) {
    case StoredValue::Null: return "NULL";
    case StoredValue::Integer: return std::to_string(v.i);
    case StoredValue::Real: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.d);
        std::string s = buf;
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
        return s;
    }
    case StoredValue::Text: return quoteText(v.s);
    }
    return "NULL";
}

} // namespace db
