/*
 * Checks Date as a serial number of days counted from 12/30/1899, with the time of day as the
 * fraction. Typed text is read month first, refused when the day doesn't exist, and written back
 * in the default form. fromYMD is tested for rolling over months and days that parse refuses, and
 * for use before main starts.
 */
#include "vb/Date.h"

#include <gtest/gtest.h>

using vb::Date;

TEST(Date, ParsesTypedDatesMonthFirst)
{
    struct Case { const char *text; int y, m, d; } cases[] = {
        {"1/5/2019", 2019, 1, 5},
        {"01/05/2019", 2019, 1, 5},
        {"1-5-19", 2019, 1, 5},
        {"1/5/19", 2019, 1, 5},
        {"12/31/29", 2029, 12, 31},  // 00-29 is 2000-2029
        {"1/1/30", 1930, 1, 1},      // 30-99 is 1930-1999
        {"6/15/99", 1999, 6, 15},
        {"2/29/00", 2000, 2, 29},
        {"2019-01-05", 2019, 1, 5},
        {"  7/4/2020  ", 2020, 7, 4},
        {"Jan 5, 2019", 2019, 1, 5},
        {"5-Jan-19", 2019, 1, 5},
    };
    for (const auto &c : cases) {
        auto d = Date::parse(c.text);
        // The ASSERT ends the whole test at the first text that doesn't parse, since d is
        // dereferenced below.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->year(), c.y) << c.text;
        EXPECT_EQ(d->month(), c.m) << c.text;
        EXPECT_EQ(d->day(), c.d) << c.text;
        EXPECT_FALSE(d->hasTime()) << c.text;
    }
}

TEST(Date, RefusesTextsThatAreNoDate)
{
    // 2/29/2019 fails because 2019 is no leap year, unlike 2/29/00 above; "12345" is no date here,
    // which lets Variant::toDate read it as a serial.
    for (const char *text : {"", "  ", "13/1/2019", "2/30/2019", "2/29/2019", "0/5/2019", "1/0/2019", "1/32/2019",
                             "abc", "1/5", "1/5/2019/3", "12345", "1/5/019", "1/a/2019", "25:00"})
        EXPECT_FALSE(Date::parse(text).has_value()) << '"' << text << '"';
}

TEST(Date, ParsesTimeOfDay)
{
    auto d = Date::parse("7/15/2019 3:42:10 PM");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->hour(), 15);
    EXPECT_EQ(d->minute(), 42);
    EXPECT_EQ(d->second(), 10);
    EXPECT_EQ(d->toString(), "7/15/2019 3:42:10 PM");
    auto midnight = Date::parse("2019-07-15 12:00 AM");
    ASSERT_TRUE(midnight);
    // 12:00 AM is a fraction of 0, which can't be told from a date without a time.
    EXPECT_FALSE(midnight->hasTime());
    EXPECT_EQ(Date::parse("2019-07-15T08:05:00")->toString(), "7/15/2019 8:05:00 AM");
    EXPECT_EQ(Date::parse("12:30:00 PM")->toString(), "12:30:00 PM"); // a bare time has no date
}

TEST(Date, SerialsAndDefaultText)
{
    EXPECT_EQ(Date::fromSerial(0).toString(), "12/30/1899");
    // 12/30/1899 is day 0 and 12/31/1899 day 1, so 1/1/1900 is 2.
    EXPECT_EQ(Date::fromYMD(1900, 1, 1).serial(), 2);
    EXPECT_EQ(Date::fromYMD(2019, 1, 5).serial(), 43470);
    EXPECT_EQ(Date::fromYMD(2019, 1, 5).toString(), "1/5/2019");
    EXPECT_EQ(Date::fromYMD(2026, 12, 14).toString(), "12/14/2026");
    EXPECT_EQ(Date::fromYMDHMS(2019, 7, 15, 0, 0, 1).toString(), "7/15/2019 12:00:01 AM");
    EXPECT_EQ(Date::fromYMDHMS(2019, 7, 15, 12, 0, 0).toString(), "7/15/2019 12:00:00 PM");
    // Out-of-range months and days roll over.
    EXPECT_EQ(Date::fromYMD(2019, 13, 1), Date::fromYMD(2020, 1, 1));
    // Day 0 is the day before the 1st, so March 0 is the last day of February.
    EXPECT_EQ(Date::fromYMD(2019, 3, 0), Date::fromYMD(2019, 2, 28));
    EXPECT_EQ(Date::fromYMD(2019, 0, 1), Date::fromYMD(2018, 12, 1));
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(Date::fromYMD(2019, 1, 5).weekday(), 7); // a Saturday
    EXPECT_EQ(Date::fromYMD(2019, 1, 6).weekday(), 1);
    EXPECT_EQ(Date::fromYMD(2019, 2, 28).addDays(1), Date::fromYMD(2019, 3, 1));
    EXPECT_EQ(Date::fromYMDHMS(2019, 2, 28, 10, 0, 0).dateOnly(), Date::fromYMD(2019, 2, 28));
    EXPECT_LT(Date::fromYMD(2019, 1, 5), Date::fromYMD(2019, 1, 6));
    EXPECT_FALSE(Date::today().hasTime());
    EXPECT_EQ(Date::now().dateOnly(), Date::today());
}

namespace {
// Built during this file's static initialisation, which may run before the
// library's own: the date must not depend on that order.
const Date kStaticDate = Date::fromYMD(2024, 3, 15);
}

TEST(Date, FromYMDDuringStaticInitialisation)
{
    // From 43470 for 1/5/2019, 1,822 days reach 1/1/2024 and 74 more reach 3/15/2024.
    EXPECT_EQ(kStaticDate.serial(), 45366.0);
    EXPECT_EQ(kStaticDate.year(), 2024);
    EXPECT_EQ(kStaticDate.month(), 3);
    EXPECT_EQ(kStaticDate.day(), 15);
}
