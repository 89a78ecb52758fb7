#include "Codec.h"

#include "../vb/Error.h"

#include <sqlite3.h>

#include <algorithm>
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

// The one rule of a stored date, which dateFromStorage reads and
// storedDateCheck writes as SQL: the text (a blob's bytes alike) without its
// trailing blanks, up to a first NUL (as SQLite's text functions read it), is
//   yyyy-mm-dd                      a day the calendar has, the year from 100
//   yyyy-mm-dd hh:mm                ' ' or 'T' between, hh 00-23, mm 00-59
//   yyyy-mm-dd hh:mm:ss[.f...][z]   ss 00-59, a fraction of one digit or more,
//                                   a zone of Z or +hh:mm / -hh:mm (not applied:
//                                   the day is the day written)
// Anything else, a number among them, is no date.
namespace {

std::string_view StoredText(std::string_view t)
{
    // In SQLite's order: rtrim() drops the blanks at the end of all the bytes,
    // and the functions after it read the text up to a NUL.
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t.substr(0, t.find('\0'));
}

bool Digits(std::string_view t, std::size_t at, std::size_t n, int &out)
{
    if (at + n > t.size())
        return false;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        v = v * 10 + (t[i] - '0');
    }
    out = v;
    return true;
}

// "hh:mm" at `at`, an hour of the day and a minute.
bool HourMinute(std::string_view t, std::size_t at, int &hh, int &mi)
{
    return Digits(t, at, 2, hh) && at + 2 < t.size() && t[at + 2] == ':' && Digits(t, at + 3, 2, mi) && hh < 24 &&
           mi < 60;
}

} // namespace

std::optional<vb::Date> dateFromStorage(std::string_view stored)
{
    const std::string_view t = StoredText(stored);
    int y, m, d;
    if (t.size() < 10 || !Digits(t, 0, 4, y) || t[4] != '-' || !Digits(t, 5, 2, m) || t[7] != '-' ||
        !Digits(t, 8, 2, d))
        return std::nullopt;
    // A day the calendar lacks (April 31) is no date: the date library would
    // roll it into the next month and a period would be priced a day late.
    if (y < 100 || m < 1 || m > 12 || d < 1 || d > daysIn(y, m))
        return std::nullopt;
    if (t.size() == 10)
        return vb::Date::fromYMD(y, m, d);
    int hh, mi, ss = 0;
    if ((t[10] != ' ' && t[10] != 'T') || !HourMinute(t, 11, hh, mi))
        return std::nullopt;
    if (t.size() > 16) {
        if (t[16] != ':' || !Digits(t, 17, 2, ss) || ss >= 60)
            return std::nullopt;
        std::string_view zone = t.substr(19);
        if (!zone.empty() && zone[0] == '.') {
            const std::size_t digits = std::min(zone.find_first_not_of("0123456789", 1), zone.size());
            if (digits == 1)
                return std::nullopt;
            zone = zone.substr(digits);
        }
        int zh, zm;
        const bool offset = zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && HourMinute(zone, 1, zh, zm);
        if (!zone.empty() && zone != "Z" && !offset)
            return std::nullopt;
    }
    return vb::Date::fromYMDHMS(y, m, d, hh, mi, ss);
}

std::string codeFromStorage(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    std::string code(text.substr(first, last - first + 1));
    for (char &c : code)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return code;
}

std::string storedCodeSql(std::string_view column)
{
    // trim() drops blanks only and upper() folds ASCII only: the C++ fold above.
    return "upper(trim(coalesce(" + std::string(column) + ", '')))";
}

std::string storedCodeCheck(std::string_view column, std::string_view letters)
{
    const std::string n(column);
    std::string written = "'', ' '", folded = "''";
    for (char letter : letters) {
        written += ", '" + std::string(1, letter) + "'";
        folded += ", '" + std::string(1, letter) + "'";
    }
    return n + " IS NULL OR " + n + " COLLATE BINARY IN (" + written + ") OR " + storedCodeSql(n) + " NOT IN (" +
           folded + ")";
}

std::string storedDateCheck(std::string_view column)
{
    const std::string n(column);
    const std::string u = "rtrim(CAST(" + n + " AS TEXT), ' ')";
    auto at = [&](int from, int count) {
        return "substr(" + u + ", " + std::to_string(from) + (count ? ", " + std::to_string(count) : "") + ")";
    };
    auto number = [&](int from, int count) { return "CAST(" + at(from, count) + " AS INTEGER)"; };
    const std::string year = number(1, 4), month = number(6, 2);
    const std::string leap = "((" + year + " % 4 = 0 AND " + year + " % 100 <> 0) OR " + year + " % 400 = 0)";
    const std::string day = u + " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND " + at(1, 4) +
                            " >= '0100' AND " + month + " BETWEEN 1 AND 12 AND " + number(9, 2) +
                            " BETWEEN 1 AND CASE " + month + " WHEN 2 THEN 28 + " + leap +
                            " WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END";
    auto hourMinute = [](const std::string &text, const std::string &before) {
        return "(" + text + " GLOB '" + before + "[01][0-9]:[0-5][0-9]' OR " + text + " GLOB '" + before +
               "2[0-3]:[0-5][0-9]')";
    };
    const std::string zone = "CASE WHEN " + at(20, 0) + " GLOB '.[0-9]*' THEN ltrim(" + at(21, 0) +
                             ", '0123456789') ELSE " + at(20, 0) + " END";
    const std::string seconds = at(17, 3) + " GLOB ':[0-5][0-9]' AND (" + zone + " IN ('', 'Z') OR " +
                                hourMinute(zone, "[+-]") + ")";
    const std::string time = "length(" + u + ") = 10 OR (" + at(11, 1) + " IN (' ', 'T') AND " +
                             hourMinute(at(12, 5), "") + " AND (length(" + u + ") = 16 OR (" + seconds + ")))";
    return n + " IS NULL OR (" + day + " AND (" + time + "))";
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
    // A text, a blob or a number: each read by its text, as the recordset and
    // the column's CHECK read it (a number's text is never a date).
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string_view view(text ? text : "", text ? std::size_t(sqlite3_value_bytes(argv[0])) : 0);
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
