/*
 * Turns calendar dates, clock times and typed text into a serial day number and back. Calendar
 * work goes through day counts since 1970, shifted by kEpoch to the serial's own day 0. The
 * accessors first call split, which rounds the serial to a day count and whole seconds, and
 * results with a time are put together again by join. Those two share the rule for negative
 * serials, so code that changes the day or the time must go through both rather than add to the
 * serial directly.
 */
#include "Date.h"

#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

namespace vb {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr int64_t daysFromCivil(int64_t y, int m, int d)
{
    // The year is counted from March, so that a leap day falls at its end and the month lengths
    // follow one formula. January and February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates, so the 399 makes negative years round down; `yoe` then stays within 0 to
    // 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 =
    // 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. 719468 is the count from 1 March of year 0 to 1 January 1970,
    // which makes the latter day 0.
    return era * 146097 + doe - 719468;
}

struct Civil { int64_t y; int m; int d; };

Civil civilFromDays(int64_t z)
{
    // Undoes daysFromCivil step by step: back to a count from 1 March of year 0, then the 400-year
    // era, the year in it, the day of the year, and the month.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365; otherwise the last days of a long run of
    // years would be counted in the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 were counted with the March-based year before, so the calendar year is one
    // more.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// constexpr so that dates built during another file's static initialisation
// never see the epoch before it is set.
constexpr int64_t kEpoch = daysFromCivil(1899, 12, 30);
static_assert(kEpoch == -25569);

int daysInMonth(int64_t y, int m)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // `m` must be 1 to 12, as it indexes the table unchecked.
    return m == 2 && leap ? 29 : days[std::size_t(m - 1)];
}

// The serial's whole days and its time of day in seconds. Before the epoch the
// runtime keeps the time as a positive fraction after a negative day count.
struct Parts { int64_t days; int seconds; };

Parts split(double serial)
{
    double whole = std::trunc(serial);
    int64_t days = int64_t(whole);
    // The time is the distance from the whole day, whatever the sign: -1.25 is day -1 at 21600
    // seconds, 6:00 in the morning.
    long seconds = std::lround(std::fabs(serial - whole) * 86400.0);
    // Rounding to the second can reach a full day, which is no time of day: 1.999999 comes out as
    // 86400 seconds and becomes day 2 at midnight.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    return {days, int(seconds)};
}

double join(int64_t days, int seconds)
{
    double fraction = seconds / 86400.0;
    // The counterpart of split: day -1 with 21600 seconds gives -1.25, not -0.75.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

std::string timeText(int seconds)
{
    int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    // Hours 0 and 12 both show as 12, so 45000 seconds reads "12:30:00 PM".
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, m, s, h < 12 ? "AM" : "PM");
    return buf;
}

struct Token {
    std::string text;
    bool number;
};

// Cuts the text into runs of digits and runs of letters. Separators are dropped without regard to
// which or how many, and a change from digit to letter also ends a run, so "5Jan19" gives three
// tokens. Any other character clears `ok`.
std::vector<Token> tokenize(std::string_view s, bool &ok)
{
    std::vector<Token> tokens;
    ok = true;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isdigit(c) || std::isalpha(c)) {
            bool number = std::isdigit(c);
            std::size_t j = i;
            while (j < s.size() && (number ? std::isdigit(static_cast<unsigned char>(s[j]))
                                           : std::isalpha(static_cast<unsigned char>(s[j]))))
                ++j;
            tokens.push_back({std::string(s.substr(i, j - i)), number});
            i = j;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ') {
            ++i;
        } else {
            ok = false;
            return tokens;
        }
    }
    return tokens;
}

int monthFromName(std::string name)
{
    static constexpr std::array<const char *, 12> names{
        "january", "february", "march", "april", "may", "june",
        "july", "august", "september", "october", "november", "december"};
    for (auto &ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // At least three letters are asked for, and any longer beginning of the name will do: "sep",
    // "sept" and "september" are all 9. The 0 for no match is turned away by the range check in
    // parseDatePart.
    if (name.size() < 3)
        return 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string_view full = names[k];
        if (name.size() <= full.size() && full.substr(0, name.size()) == name)
            return int(k) + 1;
    }
    return 0;
}

// A typed year: one or two digits fall in 1930-2029, longer ones stand as written.
std::optional<int> yearOf(const Token &t)
{
    // The limit of four digits also keeps std::stoi within range.
    if (!t.number || t.text.size() > 4)
        return std::nullopt;
    int value = std::stoi(t.text);
    if (t.text.size() <= 2)
        return value < 30 ? 2000 + value : 1900 + value;
    // Reached with three or four digits, so this turns away zero-padded text such as "019" or
    // "0019", which names no clear century.
    if (value < 100)
        return std::nullopt;
    return value;
}

std::optional<int> smallNumber(const Token &t)
{
    if (!t.number || t.text.size() > 2)
        return std::nullopt;
    return std::stoi(t.text);
}

std::optional<int64_t> parseDatePart(std::string_view s)
{
    bool ok = false;
    std::vector<Token> t = tokenize(s, ok);
    if (!ok || t.size() != 3)
        return std::nullopt;
    std::optional<int> y, m, d;
    if (t[0].number && t[1].number && t[2].number) {
        // Four digits in front decide for year, month, day; otherwise the month comes first.
        if (t[0].text.size() == 4) { // year first, as in 2019-01-05
            y = std::stoi(t[0].text);
            m = smallNumber(t[1]);
            d = smallNumber(t[2]);
        } else {
            m = smallNumber(t[0]);
            d = smallNumber(t[1]);
            y = yearOf(t[2]);
        }
    } else if (!t[0].number && t[1].number && t[2].number) { // Jan 5, 2019
        m = monthFromName(t[0].text);
        d = smallNumber(t[1]);
        y = yearOf(t[2]);
    } else if (t[0].number && !t[1].number && t[2].number) { // 5-Jan-19
        d = smallNumber(t[0]);
        m = monthFromName(t[1].text);
        y = yearOf(t[2]);
    } else {
        return std::nullopt;
    }
    // The order counts: the values must be present before they are read, and the month must be in
    // range before daysInMonth uses it as an index.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m) || *y < 100 || *y > 9999)
        return std::nullopt;
    // Gives the serial day: 1 January 1900 is 2, 5 January 2019 is 43470.
    return daysFromCivil(*y, *m, *d) - kEpoch;
}

// "h:mm", "h:mm:ss", either followed by AM/PM (or A/P).
std::optional<int> parseTimePart(std::string_view s)
{
    std::string text(s);
    std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    int meridiem = 0; // 1 AM, 2 PM
    auto endsWith = [&](std::string_view suffix) {
        if (text.size() < suffix.size()) return false;
        for (std::size_t k = 0; k < suffix.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(text[text.size() - suffix.size() + k])) != suffix[k])
                return false;
        return true;
    };
    for (auto [suffix, value] : {std::pair{"AM", 1}, std::pair{"PM", 2}, std::pair{"A", 1}, std::pair{"P", 2}}) {
        if (endsWith(suffix)) {
            meridiem = value;
            text.erase(text.size() - std::string_view(suffix).size());
            break;
        }
    }
    // Removes the blanks that stood between the digits and the AM or PM, as in "3:15 PM".
    end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);

    std::array<int, 3> fields{0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    // The bound includes text.size() so that "10:" comes round once more, finds no digit and is
    // refused.
    while (i <= text.size() && count < 3) {
        std::size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j == i || j - i > 2) return std::nullopt;
        fields[std::size_t(count++)] = std::stoi(text.substr(i, j - i));
        if (j == text.size()) { i = j; break; }
        if (text[j] != ':') return std::nullopt;
        i = j + 1;
    }
    // A lone hour has too few fields, and "1:2:3:4" stops after three with text left over.
    if (i != text.size() || count < 2)
        return std::nullopt;
    int h = fields[0], m = fields[1], sec = fields[2];
    if (m > 59 || sec > 59) return std::nullopt;
    if (meridiem) {
        if (h < 1 || h > 12) return std::nullopt;
        // 12 counts as 0 before the afternoon's 12 is added: 12 AM is hour 0, 12 PM is 12 and 1 PM
        // is 13.
        h = h % 12 + (meridiem == 2 ? 12 : 0);
    } else if (h > 23) {
        return std::nullopt;
    }
    return h * 3600 + m * 60 + sec;
}

} // namespace

Date Date::fromYMD(int year, int month, int day)
{
    // Months and days out of range roll over into the next ones, as the runtime's
    // DateSerial does (month 13 of 2019 is January 2020).
    int64_t y = year + (month >= 1 ? (month - 1) / 12 : -((12 - month) / 12));
    // Brings the month into 1 to 12 for zero and negative values too: month 0 of 2019 gives
    // December, with the year already moved to 2018.
    int m = ((month - 1) % 12 + 12) % 12 + 1;
    // The day is added to the first of the month, so day 0 is the last day of the month before and
    // 32 January is 1 February.
    return fromSerial(double(daysFromCivil(y, m, 1) - kEpoch + (day - 1)));
}

Date Date::fromYMDHMS(int year, int month, int day, int hour, int minute, int second)
{
    Parts p = split(fromYMD(year, month, day).serial_);
    int64_t seconds = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    // Rounds down, so a negative time borrows from the day before: -1 second gives one day less
    // and 86399 seconds.
    int64_t days = p.days + (seconds >= 0 ? seconds / 86400 : -((86399 - seconds) / 86400));
    seconds -= (days - p.days) * 86400;
    return fromSerial(join(days, int(seconds)));
}

Date Date::fromSerial(double serial)
{
    Date d;
    d.serial_ = serial;
    return d;
}

Date Date::today()
{
    return now().dateOnly();
}

Date Date::now()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The local clock's fields count years from 1900 and months from 0. A leap second, 60, rolls
    // into the next minute.
    return fromYMDHMS(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<Date> Date::parse(std::string_view text)
{
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return std::nullopt;
    std::size_t e = text.find_last_not_of(" \t");
    std::string_view s = text.substr(b, e - b + 1);

    // The time of day begins with the number in front of the first colon.
    std::string_view datePart = s, timePart;
    std::size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        // Walks back over the digits of the hour, so "1/5/2019 10:30" is cut before the 10. A
        // colon with no digit in front is refused.
        std::size_t start = colon;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
        if (start == colon)
            return std::nullopt;
        datePart = s.substr(0, start);
        timePart = s.substr(start);
        // Drops the gap between the parts, and the T of "2019-01-05T10:30".
        while (!datePart.empty() && (datePart.back() == ' ' || datePart.back() == 'T'))
            datePart.remove_suffix(1);
    }

    int64_t days = 0;
    if (!datePart.empty()) {
        auto d = parseDatePart(datePart);
        if (!d)
            return std::nullopt;
        days = *d;
    } else if (timePart.empty()) {
        return std::nullopt;
    }
    int seconds = 0;
    if (!timePart.empty()) {
        auto t = parseTimePart(timePart);
        if (!t)
            return std::nullopt;
        seconds = *t;
    }
    // A time alone stays on day 0: "12:00" becomes 0.5.
    return fromSerial(join(days, seconds));
}

int Date::year() const { return int(civilFromDays(split(serial_).days + kEpoch).y); }
int Date::month() const { return civilFromDays(split(serial_).days + kEpoch).m; }
int Date::day() const { return civilFromDays(split(serial_).days + kEpoch).d; }
int Date::hour() const { return split(serial_).seconds / 3600; }
int Date::minute() const { return split(serial_).seconds / 60 % 60; }
int Date::second() const { return split(serial_).seconds % 60; }

int Date::weekday() const
{
    int64_t days = split(serial_).days;
    // The inner steps keep the remainder at 0 to 6 for days before the epoch. Day 1 gives 1, a
    // Sunday; day -1 gives 6, a Friday.
    return int(((days % 7 + 7) % 7 + 6) % 7) + 1; // serial 0 was a Saturday
}

bool Date::hasTime() const { return split(serial_).seconds != 0; }

Date Date::dateOnly() const { return fromSerial(double(split(serial_).days)); }

Date Date::addDays(int days) const
{
    Parts p = split(serial_);
    // Day and time move apart because the fraction changes sign at day 0: -1.25 plus 2 days is
    // 1.25, still 6:00, where plain addition would give 0.75, or 18:00.
    return fromSerial(join(p.days + days, p.seconds));
}

std::string Date::toString() const
{
    Parts p = split(serial_);
    // The runtime shows a bare time of day (day 0) without its date.
    if (p.days == 0 && p.seconds != 0)
        return timeText(p.seconds);
    Civil c = civilFromDays(p.days + kEpoch);
    std::string text = std::to_string(c.m) + "/" + std::to_string(c.d) + "/" + std::to_string(c.y);
    if (p.seconds != 0) {
        text += ' ';
        text += timeText(p.seconds);
    }
    return text;
}

} // namespace vb
