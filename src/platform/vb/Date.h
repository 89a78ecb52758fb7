#pragma once
// A date (and time) as the runtime keeps it: days since 30 Dec 1899, the time as
// the fraction of the day.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

class Date {
public:
    Date() = default;
    static Date fromYMD(int year, int month, int day);
    static Date fromYMDHMS(int year, int month, int day, int hour, int minute, int second);
    static Date fromSerial(double serial);
    static Date today();
    static Date now();

    // Typed text, month first: "1/5/2019", "01/05/2019", "1-5-19", "1/5/19",
    // "2019-01-05"; a two-digit year 00-29 is 2000-2029, 30-99 is 1930-1999.
    // Nullopt when the text is no valid date (month 13, 2/30, letters).
    static std::optional<Date> parse(std::string_view text);

    double serial() const { return serial_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int weekday() const; // 1 Sunday .. 7 Saturday
    bool hasTime() const;
    Date dateOnly() const;
    Date addDays(int days) const;

    // "m/d/yyyy", or "m/d/yyyy h:mm:ss AM" when there is a time of day.
    std::string toString() const;

    auto operator<=>(const Date &) const = default;
    bool operator==(const Date &) const = default;

private:
    double serial_ = 0;
};

} // namespace vb
