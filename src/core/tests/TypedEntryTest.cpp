// What each kind of box takes: the texts that are refused, and the values the
// taken ones stand for, exactly.
#include "core/TypedEntry.h"

#include <gtest/gtest.h>

#include <string>

using core::EntryAmount;
using core::EntryAssessment;
using core::EntryCents;
using core::EntryDate;
using core::EntryKind;
using core::EntryRate;
using core::EntryWholeNumber;
using core::FitsColumn;
using core::ReadEntry;

namespace {

// As a double this is about 1e300, still finite, so a check for infinity alone would let it
// through.
const std::string k300Digits(300, '9');

// ReadEntry is called without its permission for a minus, which is why "-1" is refused here for
// kinds that can take it elsewhere. "1,5" and "$1" fail by their shape, since an amount does take
// a comma or a dollar sign when the text is written like "$1,234.50".
TEST(TypedEntry, BadTextsAreRefusedByEveryNumberKind)
{
    for (EntryKind kind : {EntryKind::Amount, EntryKind::Rate, EntryKind::WholeNumber, EntryKind::Assessment})
        for (const std::string &text : {std::string("1,5"), std::string("(2)"), std::string("1e1"), std::string("$1"),
                                        std::string("1.2.3"), std::string("-1"), k300Digits, std::string(""),
                                        std::string(" "), std::string("."), std::string("+1"), std::string("0x10"),
                                        std::string("1 2"), std::string("inf")}) {
            SCOPED_TRACE(int(kind));
            EXPECT_FALSE(ReadEntry(kind, text)) << "[" << text << "]";
        }
}

TEST(TypedEntry, AmountsAreStoredExactly)
{
    // The negative flag is passed on as the permission for a minus sign: "-100" is taken with it
    // and refused without it. Expected values are kept as text and parsed to Currency, so no
    // double can blur the comparison. Currency ends at 922337203685477.5807, so 922337203685477 is
    // taken and the next whole number is refused.
    const struct {
        const char *text;
        bool negative;
        const char *value; // nullptr: refused
    } cases[] = {
        {"12", false, "12"},
        {"12.5", false, "12.5"},
        {" 12.50 ", false, "12.5"},
        {".5", false, "0.5"},
        {"0.0001", false, "0.0001"},
        {"0.00001", false, nullptr}, // a fifth decimal no money column keeps
        {"-100", true, "-100"},
        {"-100", false, nullptr},
        {"$1,234.50", false, "1234.5"}, // the box's own text once taken
        {"$1,23.50", false, nullptr},
        {"1,234.50", false, "1234.5"},
        {"$0.00", false, "0"},
        {"$.00", false, "0"},
        {"$1,234.5", false, nullptr},
        {",234.50", false, nullptr},
        {"-$5.00", true, "-5"},
        {"-$5.00", false, nullptr},
        {"922337203685477", false, "922337203685477"},
        {"922337203685478", false, nullptr},
        {"9999999999999999", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<vb::Currency> got = EntryAmount(c.text, c.negative);
        // A refused text has no value to compare, so the loop goes on to the next row.
        if (!c.value) {
            EXPECT_FALSE(got);
            continue;
        }
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, *vb::Currency::parse(c.value));
    }
}

// What is worked out from a typed amount is worked out from the cents its box
// shows: the half cent away from zero, on the decimal digits as typed.
TEST(TypedEntry, AnAmountToTheCentIsWhatItsBoxShows)
{
    // Rounding is done once, from all the typed digits: 12.3449 gives 12.34, where going through
    // 12.345 first would give 12.35. 2.675 has no exact double and the nearest lies below it, so
    // rounding in binary could give 2.67. A fifth decimal is refused, not rounded away, as
    // "12.34567" shows. The largest Currency still rounds up to .58 without overflowing.
    const struct {
        const char *text;
        bool negative;
        const char *cents; // nullptr: refused
    } cases[] = {
        {"12.345", false, "12.35"},   {"12.3449", false, "12.34"}, {"0.005", false, "0.01"},
        {"0.0049", false, "0"},       {"12.3451", false, "12.35"}, {"2.675", false, "2.68"},
        {"1.005", false, "1.01"},     {"12.34", false, "12.34"},   {"$1,234.56", false, "1234.56"},
        {"-12.345", true, "-12.35"},  {"-0.005", true, "-0.01"},   {"-0.0049", true, "0"},
        {"-12.345", false, nullptr},  {"12.34567", false, nullptr}, {"1,5", false, nullptr},
        {"922337203685477.5807", false, "922337203685477.58"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<vb::Currency> got = EntryCents(c.text, c.negative);
        if (!c.cents) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, *vb::Currency::parse(c.cents));
    }
}

TEST(TypedEntry, RatesStayWithinWhatTheAmountColumnsHold)
{
    // A negative value can mark refusal because no row expects a negative rate. The limits are on
    // size and on decimals: 99999.9999 is taken and 100000 is not, and one more decimal turns
    // 1.0000000001 from taken to refused.
    const struct {
        const char *text;
        double value; // < 0: refused
    } cases[] = {
        {"12", 12},           {"12.5", 12.5},         {" 12.50 ", 12.5},       {"4.6", 4.6},
        {"99999.9999", 99999.9999}, {"100000", -1},   {"99999999999999999999", -1},
        {"1.0000000001", 1.0000000001}, {"1.00000000001", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = EntryRate(c.text);
        if (c.value < 0)
            EXPECT_FALSE(got);
        else
            EXPECT_EQ(got, c.value);
    }
}

TEST(TypedEntry, WholeNumbersAndAssessmentsTakeNoFraction)
{
    EXPECT_EQ(EntryAssessment("12"), 12);
    EXPECT_EQ(EntryAssessment(" 2147483647 "), 2147483647);
    // One above the largest signed 32-bit number, which the line before takes.
    EXPECT_FALSE(EntryAssessment("2147483648"));
    EXPECT_FALSE(EntryAssessment("1.5"));
    // Refused by its text although its value is whole: a decimal point is enough.
    EXPECT_FALSE(EntryAssessment("12.0"));
    EXPECT_FALSE(EntryAssessment("-1"));
    EXPECT_EQ(EntryWholeNumber("-1", true), -1);
    EXPECT_FALSE(EntryWholeNumber("0,1"));
    EXPECT_FALSE(EntryWholeNumber("1.5"));
    // A leading zero is dropped and the digits are read as decimal.
    EXPECT_EQ(ReadEntry(EntryKind::WholeNumber, "07")->toLong(), 7);
}

TEST(TypedEntry, DatesAreCalendarDatesWithFourDigitYears)
{
    // Month comes first, with or without leading zeros, and both separators must match: "5-1-2019"
    // is taken, "05/15-2019" is not. The day is checked against its month and year, so February 29
    // passes in 2020 and fails in 2019. Year 0 can mark refusal because no row expects it.
    const struct {
        const char *text;
        int y, m, d; // y 0: refused
    } cases[] = {
        {"05/15/2019", 2019, 5, 15}, {"5/15/2019", 2019, 5, 15}, {" 5-1-2019 ", 2019, 5, 1},
        {"02/29/2020", 2020, 2, 29}, {"02/29/2019", 0, 0, 0},    {"1:00", 0, 0, 0},
        {"05/15/201", 0, 0, 0},      {"May 15, 2019", 0, 0, 0},   {"May 15, 20", 0, 0, 0},
        {"05/15/19", 0, 0, 0},       {"13/01/2019", 0, 0, 0},     {"00/10/2019", 0, 0, 0},
        {"05/32/2019", 0, 0, 0},     {"05/15-2019", 0, 0, 0},     {"2019-05-15", 0, 0, 0},
        {"05/15/20190", 0, 0, 0},    {"", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<vb::Date> got = EntryDate(c.text);
        if (!c.y) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, vb::Date::fromYMD(c.y, c.m, c.d));
    }
}

// The width is inclusive, so two letters fit a column of two. The last text takes four bytes, and
// a count of bytes would refuse it.
TEST(TypedEntry, TextColumnsAreCountedInCharacters)
{
    EXPECT_TRUE(FitsColumn("PA", 2));
    EXPECT_FALSE(FitsColumn(std::string(300, 'P'), 2));
    EXPECT_TRUE(FitsColumn("\xc3\x89\xc3\x89", 2)); // two letters of two bytes each
}

} // namespace
