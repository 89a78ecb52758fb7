/*
 * Carries the conversions, Format and the string functions that VB code calls, working on Variant
 * values and plain strings. Format takes a mask through compiled(), which parses it once per
 * thread into a CompiledMask and then serves it from a cache. Numeric masks turn the value into a
 * decimal digit string and lay those digits into the chosen section; date masks walk a list of
 * date tokens. Failures are raised as Error exceptions through three small helpers. The string
 * functions that cut, pad or search count letters rather than bytes, and share ByteOfLetter and
 * LettersBefore for it.
 */
#include "Runtime.h"

#include "CodePage.h"
#include "Error.h"
#include "NumberText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace vb {

namespace {

// The three helpers are marked noreturn, so a caller may end a branch with one and need no return
// value after it, as CDate does.
[[noreturn]] void invalidCall() { throw Error(ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument"); }
[[noreturn]] void overflow() { throw Error(ErrorNumber::Overflow, "Overflow"); }
[[noreturn]] void typeMismatch() { throw Error(ErrorNumber::TypeMismatch, "Type mismatch"); }

// The cast matters: tolower is undefined for a negative char, which bytes above 127 become where
// char is signed.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// `at` must not lie past the end of s: the size subtraction is unsigned and would wrap. Callers
// pass 0 or an index inside the text.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix)
{
    if (s.size() - at < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (lower(s[at + k]) != lower(prefix[k]))
            return false;
    return true;
}

// ---- numeric masks ---------------------------------------------------------

enum class NumTok { Zero, Hash, Point, Comma, Percent, Literal };

// Owns its literal text instead of viewing the mask, so a cached plan outlives the string the
// caller passed in.
struct NumToken {
    NumTok kind;
    std::string text; // for literals
};

// Splits one section of a numeric mask into tokens. Quoted text and a character after a backslash
// become literals, so a '0' or '%' in them neither takes a digit nor scales the value.
std::vector<NumToken> tokenizeNumeric(std::string_view mask)
{
    std::vector<NumToken> tokens;
    bool point = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        switch (c) {
        case '0': tokens.push_back({NumTok::Zero, {}}); break;
        case '#': tokens.push_back({NumTok::Hash, {}}); break;
        case ',': tokens.push_back({NumTok::Comma, {}}); break;
        case '%': tokens.push_back({NumTok::Percent, {}}); break;
        case '.':
            // Only the first point is the decimal point; later ones are printed as they stand,
            // which keeps one clear border between whole and fraction places.
            tokens.push_back({point ? NumTok::Literal : NumTok::Point, point ? "." : ""});
            point = true;
            break;
        case '"': {
            std::size_t end = mask.find('"', i + 1);
            // An unclosed quote runs to the end of the section.
            if (end == std::string_view::npos) end = mask.size();
            tokens.push_back({NumTok::Literal, std::string(mask.substr(i + 1, end - i - 1))});
            i = end;
            break;
        }
        case '\\':
            if (i + 1 < mask.size()) tokens.push_back({NumTok::Literal, std::string(1, mask[++i])});
            break;
        default: tokens.push_back({NumTok::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

bool isDigitToken(NumTok k) { return k == NumTok::Zero || k == NumTok::Hash; }

// Puts a comma before each digit that has a multiple of three digits from itself to the end: in
// "1234567" that is at index 1 (6 left) and index 4 (3 left), giving "1,234,567".
std::string group(const std::string &digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// What a numeric section asks for, worked out once per section.
struct NumericSection {
    std::vector<NumToken> tokens;
    // Index of the decimal point in tokens, or tokens.size() when there is none, so every digit
    // place then counts as whole.
    std::size_t pointAt = 0;
    std::vector<NumTok> wholeSlots, fractionSlots;
    bool grouping = false;
    // Counts, not flags: each percent sign multiplies by 100 and each scaling comma divides by
    // 1000.
    int scaleDown = 0, percents = 0;
    // The fewest whole digits to print; shorter numbers are padded with zeros on the left.
    std::size_t minWhole = 0;
};

// Turns a section into the plan formatNumber follows. The point has to be found before the main
// loop, since what a digit place or a comma means depends on which side of it it stands.
NumericSection compileNumeric(std::string_view section)
{
    NumericSection n;
    n.tokens = tokenizeNumeric(section);
    const std::vector<NumToken> &tokens = n.tokens;
    std::size_t pointAt = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumTok::Point) { pointAt = i; break; }
    n.pointAt = pointAt;

    std::vector<NumTok> &wholeSlots = n.wholeSlots, &fractionSlots = n.fractionSlots;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        NumTok k = tokens[i].kind;
        if (isDigitToken(k)) (i < pointAt ? wholeSlots : fractionSlots).push_back(k);
        if (k == NumTok::Percent) ++n.percents;
        // A comma ahead of the first digit place, or after the point, has no effect. In "#,##0,,"
        // the first comma groups and the last two each scale, so 1234567890 prints as "1,235".
        if (k == NumTok::Comma && i < pointAt && !wholeSlots.empty()) {
            bool digitFollows = false;
            for (std::size_t j = i + 1; j < pointAt && !digitFollows; ++j)
                digitFollows = isDigitToken(tokens[j].kind);
            // A comma between digit places groups by thousands; one right after the
            // last whole digit place divides by a thousand.
            if (digitFollows) n.grouping = true;
            else ++n.scaleDown;
        }
    }
    // Everything from the first '0' rightward is obligatory, even a '#': "#,##0" gives 1, "#0##"
    // gives 3, and "#.##" gives 0, so that 0.5 prints as ".5".
    for (std::size_t i = 0; i < wholeSlots.size(); ++i)
        if (wholeSlots[i] == NumTok::Zero) { n.minWhole = wholeSlots.size() - i; break; }
    return n;
}

// Lays the digits of d into the section's tokens. d is taken by value because its exponent is
// shifted here. showSign is false when the section was picked for the sign or for zero and so
// speaks for itself.
std::string formatNumber(detail::Decimal d, const NumericSection &n, bool showSign)
{
    const std::vector<NumToken> &tokens = n.tokens;
    const std::size_t pointAt = n.pointAt;
    const std::vector<NumTok> &fractionSlots = n.fractionSlots;
    const bool grouping = n.grouping;
    const std::size_t minWhole = n.minWhole;
    // Scaling moves the exponent only, so it is exact: 0.1234 under "0.00%" becomes 12.34 before
    // rounding. It has to come before rounding, or the decimals would be cut at the wrong place.
    if (!d.isZero())
        d.exponent += 2 * n.percents - 3 * n.scaleDown;

    int decimals = int(fractionSlots.size());
    detail::FixedDigits fixed = detail::roundHalfAwayFromZero(d, decimals);

    std::string whole = fixed.whole;
    // Padding comes before grouping so that the added zeros get commas too: 12 under "0,000"
    // becomes "0012", then "0,012".
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    if (grouping) whole = group(whole);

    // Drops trailing zeros that sit on '#' places and stops at the first '0' place or nonzero
    // digit: 1.5 under "0.0##" has the fraction "500" and shows only "5". The fraction has one
    // digit per slot, so both are indexed alike.
    std::size_t fractionShown = fixed.fraction.size();
    while (fractionShown > 0 && fractionSlots[fractionShown - 1] == NumTok::Hash && fixed.fraction[fractionShown - 1] == '0')
        --fractionShown;

    std::string out;
    bool wholeDone = false;
    std::size_t fractionIndex = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const NumToken &t = tokens[i];
        switch (t.kind) {
        case NumTok::Zero:
        case NumTok::Hash:
            if (i < pointAt) {
                // The whole number goes out in one piece at the first whole digit place; further
                // whole places add nothing.
                if (!wholeDone) out += whole;
                wholeDone = true;
            } else {
                if (fractionIndex < fractionShown) out += fixed.fraction[fractionIndex];
                // Advances even when nothing is printed, so that each fraction place keeps its own
                // digit.
                ++fractionIndex;
            }
            break;
        case NumTok::Point:
            // A mask such as ".00" has no whole place, so the whole digits are written here
            // instead of being lost: 12.5 gives "12.50".
            if (!wholeDone) out += whole;
            wholeDone = true;
            out += '.';
            break;
        case NumTok::Comma: break;
        case NumTok::Percent: out += '%'; break;
        case NumTok::Literal: out += t.text; break;
        }
    }
    // The sign goes before everything, leading literals included ("-$5.00"); a value
    // that rounds to zero shows no sign.
    if (showSign && d.negative && !fixed.isZero())
        out.insert(0, "-");
    return out;
}

// ---- date masks ------------------------------------------------------------

enum class DateTok { Literal, Day, Month, MonthName, MonthOrMinute, Year, Hour, Minute, Second, AmPm, Weekday, Quarter, DayOfYear, General, LongTime, ShortDate, LongDate };

// For most kinds count is the length of the letter run and picks the short or the padded form;
// Weekday from "w" has 0, and Year is brought down to 2 or 4.
struct DateToken {
    DateTok kind;
    int count = 0;
    std::string text; // literals; the AM/PM pair for AmPm
};

constexpr std::array<const char *, 12> kMonths{"January", "February", "March", "April", "May", "June", "July",
                                               "August", "September", "October", "November", "December"};
constexpr std::array<const char *, 7> kDays{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Reads a date mask into tokens. Letters match in either case and a run of one letter is one
// token, so its length selects the form. No MonthOrMinute token is left in the result: the closing
// loop settles each one.
std::vector<DateToken> tokenizeDate(std::string_view mask)
{
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < mask.size();) {
        char c = mask[i];
        // The AM/PM forms are tried before the letter runs; otherwise their "m" would be read as a
        // month or a minute. The case of the first letter decides the case of the output.
        if (startsWithNoCase(mask, i, "AM/PM")) {
            bool upper = mask[i] == 'A';
            tokens.push_back({DateTok::AmPm, 0, upper ? "AM|PM" : "am|pm"});
            i += 5;
            continue;
        }
        if (startsWithNoCase(mask, i, "AMPM")) {
            tokens.push_back({DateTok::AmPm, 0, "AM|PM"});
            i += 4;
            continue;
        }
        if (startsWithNoCase(mask, i, "A/P")) {
            tokens.push_back({DateTok::AmPm, 0, mask[i] == 'A' ? "A|P" : "a|p"});
            i += 3;
            continue;
        }
        if (c == '"') {
            std::size_t end = mask.find('"', i + 1);
            if (end == std::string_view::npos) end = mask.size();
            tokens.push_back({DateTok::Literal, 0, std::string(mask.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < mask.size()) tokens.push_back({DateTok::Literal, 0, std::string(1, mask[i + 1])});
            i += 2;
            continue;
        }
        char l = lower(c);
        std::size_t run = 1;
        while (i + run < mask.size() && lower(mask[i + run]) == l) ++run;
        int n = int(run);
        switch (l) {
        case 'd':
            // One or two letters give the day number, three or four the weekday name, five the
            // short date and six or more the long date.
            tokens.push_back({n <= 2 ? DateTok::Day : n <= 4 ? DateTok::Weekday : n == 5 ? DateTok::ShortDate : DateTok::LongDate, n, {}});
            break;
        case 'm': tokens.push_back({n <= 2 ? DateTok::MonthOrMinute : DateTok::MonthName, n, {}}); break;
        case 'y':
            if (n == 1) tokens.push_back({DateTok::DayOfYear, 1, {}});
            else if (n == 3) { tokens.push_back({DateTok::Year, 2, {}}); tokens.push_back({DateTok::DayOfYear, 1, {}}); }
            else tokens.push_back({DateTok::Year, n >= 4 ? 4 : 2, {}});
            break;
        case 'h': tokens.push_back({DateTok::Hour, n, {}}); break;
        case 'n': tokens.push_back({DateTok::Minute, n, {}}); break;
        case 's': tokens.push_back({DateTok::Second, n, {}}); break;
        case 'w': tokens.push_back({DateTok::Weekday, 0, {}}); break;
        case 'q': tokens.push_back({DateTok::Quarter, n, {}}); break;
        case 'c': tokens.push_back({DateTok::General, n, {}}); break;
        case 't':
            // Fewer than five t's mean nothing as a time code and fall through to be printed as
            // text.
            if (n >= 5) { tokens.push_back({DateTok::LongTime, n, {}}); break; }
            [[fallthrough]];
        default: tokens.push_back({DateTok::Literal, 0, std::string(mask.substr(i, run))});
        }
        i += run;
    }
    // "m" right after an hour, or right before a second, is the minute.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Literals between tokens are skipped when looking for neighbours. In "yyyy-mm-dd hh:mm"
        // the first "mm" stands between a year and a day and is the month; the second follows the
        // hour and is the minute.
        if (tokens[i].kind != DateTok::MonthOrMinute) continue;
        DateTok before = DateTok::Literal, after = DateTok::Literal;
        for (std::size_t j = i; j-- > 0;)
            if (tokens[j].kind != DateTok::Literal) { before = tokens[j].kind; break; }
        for (std::size_t j = i + 1; j < tokens.size(); ++j)
            if (tokens[j].kind != DateTok::Literal) { after = tokens[j].kind; break; }
        tokens[i].kind = before == DateTok::Hour || after == DateTok::Second ? DateTok::Minute : DateTok::Month;
    }
    return tokens;
}

// Decides between the date and the numeric path. Any '0' or '#' outside quotes and not escaped
// makes the mask numeric, even when date letters occur: "0 days" is a number mask. Without such
// places one date letter is enough.
bool isDateMask(std::string_view mask)
{
    bool dateLetter = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"') {
            std::size_t end = mask.find('"', i + 1);
            i = end == std::string_view::npos ? mask.size() : end;
            continue;
        }
        if (c == '\\') { ++i; continue; }
        if (c == '0' || c == '#') return false;
        switch (lower(c)) {
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c': case 't':
            dateLetter = true;
            break;
        default: break;
        }
    }
    return dateLetter;
}

std::string two(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Declared ahead because the token version calls the mask version for the composite codes.
std::string formatDate(const Date &d, std::string_view mask);

std::string formatDate(const Date &d, const std::vector<DateToken> &tokens)
{
    // Found before anything is written, since the AM/PM mark usually stands after the hour whose
    // form it changes.
    bool twelveHour = false;
    for (const auto &t : tokens) twelveHour = twelveHour || t.kind == DateTok::AmPm;

    std::string out;
    for (const auto &t : tokens) {
        switch (t.kind) {
        case DateTok::Literal: out += t.text; break;
        case DateTok::Day: out += t.count == 1 ? std::to_string(d.day()) : two(d.day()); break;
        case DateTok::Month: out += t.count == 1 ? std::to_string(d.month()) : two(d.month()); break;
        case DateTok::MonthName: {
            std::string name = kMonths[std::size_t(d.month() - 1)];
            out += t.count == 3 ? name.substr(0, 3) : name;
            break;
        }
        case DateTok::Year: out += t.count == 2 ? two(d.year() % 100) : std::to_string(d.year()); break;
        case DateTok::DayOfYear:
            // Whole-day distance from 1 January plus one, so 1 February gives 31 + 1 = 32. The
            // time of day is removed first so it cannot add a fraction.
            out += std::to_string(int(d.dateOnly().serial() - Date::fromYMD(d.year(), 1, 1).serial()) + 1);
            break;
        case DateTok::Hour: {
            int h = d.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += t.count == 1 ? std::to_string(h) : two(h);
            break;
        }
        case DateTok::Minute: out += t.count == 1 ? std::to_string(d.minute()) : two(d.minute()); break;
        case DateTok::Second: out += t.count == 1 ? std::to_string(d.second()) : two(d.second()); break;
        case DateTok::AmPm: {
            std::size_t bar = t.text.find('|');
            out += d.hour() < 12 ? t.text.substr(0, bar) : t.text.substr(bar + 1);
            break;
        }
        case DateTok::Weekday:
            // Three and four come from "ddd" and "dddd"; the 0 of a "w" takes the last branch and
            // prints the number, where 1 is Sunday.
            if (t.count == 3) out += std::string(kDays[std::size_t(d.weekday() - 1)]).substr(0, 3);
            else if (t.count == 4) out += kDays[std::size_t(d.weekday() - 1)];
            else out += std::to_string(d.weekday());
            break;
        // Integer division puts months 1 to 3 in quarter 1 and 4 to 6 in 2: May gives 4 / 3 + 1 =
        // 2.
        case DateTok::Quarter: out += std::to_string((d.month() - 1) / 3 + 1); break;
        case DateTok::General: out += d.toString(); break;
        // The masks used for these three codes hold no composite code themselves, so the recursion
        // goes one level deep. A change to them must keep that so.
        case DateTok::LongTime: out += formatDate(d, "h:nn:ss AMPM"); break;
        case DateTok::ShortDate: out += formatDate(d, "m/d/yyyy"); break;
        case DateTok::LongDate: out += formatDate(d, "dddd, mmmm dd, yyyy"); break;
        // Listed to complete the switch; tokenizeDate has already turned these into Month or
        // Minute.
        case DateTok::MonthOrMinute: break;
        }
    }
    return out;
}

std::string formatDate(const Date &d, std::string_view mask) { return formatDate(d, tokenizeDate(mask)); }

// Masks known by name, as the runtime names them.
struct NamedMask { std::string_view name; std::string_view mask; };
// An entry with text is replaced by that text and then handled like a mask the caller wrote. An
// entry with empty text has no mask equivalent, and Format answers it by name; one added here
// needs its own branch there, or it falls to "On/Off".
constexpr std::array<NamedMask, 14> kNamedMasks{{
    {"General Number", ""},
    {"Currency", "$#,##0.00;($#,##0.00)"},
    {"Fixed", "0.00"},
    {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},
    {"Yes/No", ""},
    {"True/False", ""},
    {"On/Off", ""},
    {"General Date", "c"},
    {"Long Date", "dddddd"},
    {"Medium Date", "dd-mmm-yy"},
    {"Short Date", "m/d/yyyy"},
    {"Long Time", "h:nn:ss AMPM"},
    {"Short Time", "hh:nn"},
}};

// Cuts the mask at semicolons that are neither quoted nor escaped. The result has at least one
// element, which compileMask relies on when it reads the first; a trailing semicolon gives an
// empty last section.
std::vector<std::string_view> sections(std::string_view mask)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '"') quoted = !quoted;
        else if (mask[i] == '\\') ++i;
        else if (mask[i] == ';' && !quoted) {
            out.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(mask.substr(start));
    return out;
}

// Brings a value to decimal digits for the numeric masks. Dates count as their serial number and
// True as -1; nullopt means the value has no numeric reading, and Format then returns its plain
// text.
std::optional<detail::Decimal> decimalOf(const Variant &value)
{
    switch (value.type()) {
    case VarType::String: return detail::parseNumericText(*value.asString());
    case VarType::Long: return detail::decimalFromInteger(*value.asLong());
    case VarType::Double: return detail::decimalFromDouble(*value.asDouble());
    case VarType::Currency: return detail::decimalFromCurrencyRaw(value.asCurrency()->raw());
    case VarType::Date: return detail::decimalFromDouble(value.asDate()->serial());
    case VarType::Boolean: return detail::decimalFromInteger(*value.asBool() ? -1 : 0);
    default: return std::nullopt;
    }
}

std::optional<Date> dateOf(const Variant &value)
{
    if (const Date *d = value.asDate()) return *d;
    // Text is read as a date first and only then as a number taken for a date serial, so text
    // valid both ways counts as a date.
    if (const std::string *s = value.asString()) {
        if (auto d = Date::parse(*s)) return d;
        if (auto n = detail::parseNumericText(*s)) return Date::fromSerial(detail::decimalToDouble(*n));
        return std::nullopt;
    }
    if (value.isNumber()) return Date::fromSerial(value.toDouble());
    return std::nullopt;
}

// A mask read once: what it names, its sections, and each section's plan. A
// file or a report formats the same few masks for every value it writes.
struct CompiledMask {
    // Empty is the default, so compileMask can return a fresh object for an empty mask. The kind
    // tells which of the fields below are filled.
    enum class Kind { Named, Empty, Date, Number } kind = Kind::Empty;
    // Views the name in kNamedMasks, which lasts as long as the program, and not the caller's
    // mask.
    std::string_view name;            // Named: the mask known by name that has no text of its own
    std::vector<DateToken> date;      // Date: the first section's tokens
    std::vector<NumericSection> part; // Number: one per section
    // Runs parallel to part. Format needs it because an empty negative or zero section hands the
    // value back to the first section.
    std::vector<bool> blank;          // Number: whether each section is empty
};

// Settles the kind of a mask in order: a known name, then empty, then date, then number.
CompiledMask compileMask(std::string_view mask)
{
    CompiledMask m;
    for (const auto &named : kNamedMasks) {
        // Equal lengths plus a prefix match make a whole-name comparison without regard to case:
        // "FIXED" matches, "Fixed2" does not.
        if (named.name.size() == mask.size() && startsWithNoCase(mask, 0, named.name)) {
            if (named.mask.empty()) {
                m.kind = CompiledMask::Kind::Named;
                m.name = named.name;
                return m;
            }
            mask = named.mask;
            break;
        }
    }
    if (mask.empty())
        return m;
    std::vector<std::string_view> parts = sections(mask);
    // The first section alone decides between date and number; a date mask ignores any sections
    // after it.
    if (isDateMask(parts[0])) {
        m.kind = CompiledMask::Kind::Date;
        m.date = tokenizeDate(parts[0]);
        return m;
    }
    m.kind = CompiledMask::Kind::Number;
    for (std::string_view part : parts) {
        m.part.push_back(compileNumeric(part));
        m.blank.push_back(part.empty());
    }
    return m;
}

// Returns the cached plan for a mask, compiling it on first use. The reference stays good while
// entries are added, as unordered_map does not move its elements, but a later call on the same
// thread that clears the cache ends it, so it must not be kept across calls.
const CompiledMask &compiled(std::string_view mask)
{
    // Bounded: a caller that builds masks from data cannot grow it without end.
    constexpr std::size_t kMasksKept = 256;
    // One cache per thread, so lookups need no lock and no other thread can clear an entry in use.
    thread_local std::unordered_map<std::string, CompiledMask> masks;
    std::string key(mask);
    auto it = masks.find(key);
    if (it != masks.end())
        return it->second;
    // The whole cache is dropped at the limit instead of tracking which masks are old; masks still
    // in use are compiled again when next asked for.
    if (masks.size() >= kMasksKept)
        masks.clear();
    return masks.emplace(std::move(key), compileMask(mask)).first->second;
}

} // namespace

// ---- numbers and conversions -----------------------------------------------

bool IsNumeric(const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty: return true; // the runtime counts an uninitialised value as 0
    case VarType::Null: return false;
    case VarType::Date: return false;
    case VarType::String: return detail::parseNumericText(*value.asString()).has_value();
    default: return true;
    }
}

bool IsDate(const Variant &value)
{
    if (value.asDate()) return true;
    if (const std::string *s = value.asString()) return Date::parse(*s).has_value();
    return false;
}

// Text must parse as a date or a type mismatch is raised. Numeric text is not tried as a serial
// here, unlike in dateOf, which Format uses.
Date CDate(const Variant &value)
{
    if (const std::string *s = value.asString()) {
        if (auto d = Date::parse(*s)) return *d;
        typeMismatch();
    }
    return value.toDate();
}

Currency CCur(const Variant &value) { return value.toCurrency(); }

double CDbl(const Variant &value) { return value.toDouble(); }

// Holds the result to the 16-bit range although it returns 32 bits: 32767 passes and 32768 raises
// Overflow. The check is made on the 64-bit value, before narrowing.
int32_t CInt(const Variant &value)
{
    int64_t v = value.toLong();
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        overflow();
    return int32_t(v);
}

int32_t CLng(const Variant &value) { return int32_t(value.toLong()); }

// Reads the number at the start of the text and gives 0 when there is none, instead of raising a
// type mismatch. Since blanks are dropped first, "1 2 3" reads as 123.
double Val(std::string_view text)
{
    // Blanks, tabs and line feeds are skipped anywhere; the first other character
    // that cannot continue the number ends it.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    std::size_t i = 0;
    if (startsWithNoCase(s, 0, "&H") || startsWithNoCase(s, 0, "&O")) {
        int base = lower(s[1]) == 'h' ? 16 : 8;
        std::size_t j = 2;
        int64_t v = 0;
        for (; j < s.size(); ++j) {
            char c = lower(s[j]);
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (digit < 0 || digit >= base) break;
            v = v * base + digit;
            // Stops as soon as the value passes 32 bits, which also keeps v far from overflowing
            // its own 64.
            if (v > 0xFFFFFFFFll) break;
        }
        // Hex and octal values wrap to signed 16 or 32 bits by size: &H7FFF is 32767, &HFFFF is
        // 65535 - 65536 = -1, &H10000 stays 65536, and &HFFFFFFFF is -1.
        if (v <= 0xFFFF && v > 0x7FFF) v -= 0x10000;
        else if (v > 0x7FFFFFFF) v -= 0x100000000ll;
        return double(v);
    }
    std::string number;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) number += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) { number += c; digits = true; }
        else if (c == '.' && !point) { number += c; point = true; }
        else break;
    }
    // A lone sign or point is no number. Past this check the string holds a digit, so the first
    // and last characters read below exist.
    if (!digits)
        return 0;
    // "D" is rewritten as "e", the only exponent letter from_chars knows. The exponent is added
    // only if digits follow it, so "1.5d3" gives 1500 and "2e" gives 2.
    if (i < s.size() && (lower(s[i]) == 'e' || lower(s[i]) == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
        std::size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exponent += s[j++];
        if (j > start) number += exponent;
    }
    // from_chars does not accept a leading plus sign. It also ignores the locale, so the decimal
    // separator stays a point.
    if (number[0] == '+') number.erase(0, 1);
    if (number.back() == '.') number.pop_back();
    double value = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) overflow();
    return value;
}

// Keeps a leading blank where the minus sign would stand: 5 gives " 5" and -5 gives "-5".
std::string Str(double value)
{
    std::string text = DoubleToString(value);
    return text[0] == '-' ? text : " " + text;
}

std::string DoubleToString(double value)
{
    // Also catches negative zero, and has to come first because the code below needs at least one
    // digit.
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    detail::Decimal d = detail::decimalFromDouble(value);
    // Position of the first digit: value = 0.d1d2... * 10^point.
    int point = int(d.digits.size()) + d.exponent;
    int exp10 = point - 1;
    std::string sign = d.negative ? "-" : "";
    // Plain notation covers first-digit powers from -4 to 14; outside that range the exponent form
    // is used, with its sign and at least two exponent digits.
    if (exp10 < -4 || exp10 >= 15) {
        std::string mantissa = d.digits.substr(0, 1);
        if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
        std::string e = std::to_string(exp10 < 0 ? -exp10 : exp10);
        if (e.size() < 2) e.insert(0, "0");
        return sign + mantissa + "E" + (exp10 < 0 ? "-" : "+") + e;
    }
    std::string out;
    // Three cases by where the point falls: before the digits (zeros follow "0."), at or after
    // their end (zeros are appended), or among them.
    if (point <= 0) out = "0." + std::string(std::size_t(-point), '0') + d.digits;
    else if (point >= int(d.digits.size())) out = d.digits + std::string(std::size_t(point - int(d.digits.size())), '0');
    else out = d.digits.substr(0, std::size_t(point)) + "." + d.digits.substr(std::size_t(point));
    return sign + out;
}

// Formats by mask. Null and Empty give an empty string whatever the mask, and a value the mask
// cannot apply to comes back as its plain text instead of raising an error.
std::string Format(const Variant &value, std::string_view mask)
{
    if (value.isNull() || value.isEmpty())
        return {};
    const CompiledMask &m = compiled(mask);
    switch (m.kind) {
    case CompiledMask::Kind::Named: {
        if (m.name == "General Number") {
            auto d = decimalOf(value);
            return d ? DoubleToString(detail::decimalToDouble(*d)) : value.toString();
        }
        bool on = value.toBool();
        if (m.name == "Yes/No") return on ? "Yes" : "No";
        if (m.name == "True/False") return on ? "True" : "False";
        return on ? "On" : "Off";
    }
    case CompiledMask::Kind::Empty: return Format(value);
    case CompiledMask::Kind::Date: {
        auto d = dateOf(value);
        return d ? formatDate(*d, m.date) : value.toString();
    }
    case CompiledMask::Kind::Number: break;
    }
    auto d = decimalOf(value);
    if (!d)
        return value.toString();
    // The zero section is chosen on the value itself, before rounding: 0.001 under a two-decimal
    // mask still uses the first section.
    if (d->isZero() && m.part.size() >= 3 && !m.blank[2])
        return formatNumber(*d, m.part[2], false);
    // The negative section gets the magnitude, as its own text shows the sign: -5 under
    // "$#,##0.00;($#,##0.00)" gives "($5.00)". Without such a section the first one is used and
    // formatNumber adds the minus.
    if (d->negative && m.part.size() >= 2 && !m.blank[1]) {
        detail::Decimal magnitude = *d;
        magnitude.negative = false;
        return formatNumber(magnitude, m.part[1], false);
    }
    return formatNumber(*d, m.part[0], true);
}

std::string Format(const Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return {};
    return value.toString();
}

// ---- strings ---------------------------------------------------------------

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// Removes blanks only, not tabs or line ends, as does RTrim; text made up of blanks gives an empty
// string.
std::string LTrim(std::string_view s)
{
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s)
{
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// ASCII letters only: the data is plain text, and bytes above 127 may belong to
// multi-byte characters that a case change would break.
std::string UCase(std::string_view s)
{
    std::string out(s);
    for (auto &c : out) if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string LCase(std::string_view s)
{
    std::string out(s);
    for (auto &c : out) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Compares byte by byte after folding case, so texts of different byte length cannot match and are
// turned away at once.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Positions and lengths count letters, as the runtime counts characters: a letter
// of two or three bytes counts once, and no cut, pad or position parts one.
namespace {

// The byte where the text's letter number `letters` (0-based) begins, or the
// text's end; `counted` gets how many letters lie before it.
std::size_t ByteOfLetter(std::string_view s, std::size_t letters, std::size_t &counted)
{
    std::size_t at = 0;
    for (counted = 0; at < s.size() && counted < letters; ++counted)
        at += LetterBytes(s, at);
    return at;
}

std::size_t ByteOfLetter(std::string_view s, std::size_t letters)
{
    std::size_t counted;
    return ByteOfLetter(s, letters, counted);
}

// A letter that begins before `byte` is counted even if it reaches past it. InStr relies on this
// to tell whether a byte offset is the start of a letter.
std::size_t LettersBefore(std::string_view s, std::size_t byte)
{
    std::size_t letters = 0;
    for (std::size_t at = 0; at < byte && at < s.size(); ++letters)
        at += LetterBytes(s, at);
    return letters;
}

} // namespace

// A count beyond the text's length gives the whole text; a negative one raises an invalid call,
// and must be stopped before the unsigned conversion.
std::string Left(std::string_view s, long n)
{
    if (n < 0) invalidCall();
    return std::string(s.substr(0, ByteOfLetter(s, std::size_t(n))));
}

std::string Right(std::string_view s, long n)
{
    if (n < 0) invalidCall();
    const std::size_t length = std::size_t(Len(s));
    // The count is capped at the length so the unsigned subtraction cannot wrap: 5 letters of
    // "abc" start at 3 - 3 = 0 and give all of it.
    return std::string(s.substr(ByteOfLetter(s, length - std::min(std::size_t(n), length))));
}

// Positions begin at 1. A start past the end gives an empty string, because ByteOfLetter stops at
// the end of the text.
std::string Mid(std::string_view s, long start)
{
    if (start < 1) invalidCall();
    return std::string(s.substr(ByteOfLetter(s, std::size_t(start - 1))));
}

std::string Mid(std::string_view s, long start, long length)
{
    if (start < 1 || length < 0) invalidCall();
    // The length is counted from the start position, so the second walk runs over the rest and not
    // the whole text.
    const std::string_view rest = s.substr(ByteOfLetter(s, std::size_t(start - 1)));
    return std::string(rest.substr(0, ByteOfLetter(rest, std::size_t(length))));
}

long Len(std::string_view s) { return long(LettersBefore(s, s.size())); }

long InStr(std::string_view haystack, std::string_view needle) { return InStr(1, haystack, needle); }

long InStr(long start, std::string_view haystack, std::string_view needle)
{
    if (start < 1) invalidCall();
    std::size_t counted;
    const std::size_t from = ByteOfLetter(haystack, std::size_t(start - 1), counted);
    // Comes before the empty-needle test, so an empty haystack or a start past its end gives 0
    // even when the needle is empty.
    if (haystack.empty() || from == haystack.size()) return 0;
    if (needle.empty()) return start;
    // A match found at a byte inside a letter (a needle that is itself a part
    // of a letter) is no match of letters: look on past it.
    for (std::size_t at = haystack.find(needle, from); at != std::string_view::npos;
         at = haystack.find(needle, at + 1)) {
        const std::size_t letters = LettersBefore(haystack, at);
        // For a three-byte letter at offset 0 and a match at byte 1, LettersBefore gives 1 and
        // ByteOfLetter(1) gives 3, not 1, so the match is passed over. The result counts from the
        // start of the haystack, not from `start`.
        if (ByteOfLetter(haystack, letters) == at)
            return long(letters) + 1;
    }
    return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with)
{
    // An empty search text would match at the same place without end.
    if (find.empty()) return std::string(s);
    std::string out;
    std::size_t pos = 0;
    // Goes on after the matched text and does not look into what was put in: "aaa" with "aa"
    // replaced by "b" gives "ba".
    for (std::size_t at; (at = s.find(find, pos)) != std::string_view::npos; pos = at + find.size())
        out.append(s.substr(pos, at - pos)).append(with);
    out.append(s.substr(pos));
    return out;
}

// Empty text gives no parts at all, not one empty part. Otherwise empty pieces are kept: "a,,b"
// gives three parts, and "a," ends with an empty one.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter)
{
    if (s.empty()) return {};
    if (delimiter.empty()) return {std::string(s)};
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (std::size_t at; (at = s.find(delimiter, pos)) != std::string_view::npos; pos = at + delimiter.size())
        parts.emplace_back(s.substr(pos, at - pos));
    parts.emplace_back(s.substr(pos));
    return parts;
}

std::string Space(long n)
{
    if (n < 0) invalidCall();
    return std::string(std::size_t(n), ' ');
}

std::string String(long n, char c)
{
    if (n < 0) invalidCall();
    return std::string(std::size_t(n), c);
}

// Cuts or pads to exactly n letters, so the byte length may exceed n when some letters take
// several bytes.
std::string FixedLength(std::string_view s, std::size_t n)
{
    std::size_t letters;
    std::string out(s.substr(0, ByteOfLetter(s, n, letters)));
    // ByteOfLetter counts no more than n letters, so the subtraction cannot wrap.
    out.append(n - letters, ' ');
    return out;
}

} // namespace vb
