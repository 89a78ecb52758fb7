/*
 * Runs tables of inputs and expected results through the formatting, rounding, quoting and
 * capitalising functions. Each table is a list of cases that a loop compares exactly, so a new
 * rule is pinned by adding a row. No state passes from one test to the next.
 */
#include "core/MdlPublicFunctions.h"

#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <cmath>

using core::DoubleApostrophes;
using core::FormatRight;
using core::ProperCase;
using core::ProperCaseDots;
using core::RoundTo;

using vb::Currency;
using vb::Variant;

// The mask sets both the format and the width, its commas, dots and signs included:
// "$###,###,##0.00" has 15 characters and "$1,234.50" has 9, so six blanks lead.
TEST(FormatRight, RightJustifiesToTheMaskLength)
{
    const std::string tenMask = "###,###.##"; // three digits, a comma, three digits, ".##"
    struct Case { Variant value; std::string mask; std::string expected; } cases[] = {
        {0, "####0", "    0"},
        {12, "####0", "   12"},
        {"12", "####0", "   12"},      // typed text and number alike
        {" 12", "####0", "   12"},
        {"A0001", "####0", "A0001"},   // an added bill's number is only justified
        {"X12", "####0", "  X12"},
        {"", "####0", "     "},
        {Variant(vb::Null), "####0", "     "},
        {0, tenMask, "          "},     // zero under ".##" gives blanks
        {5, tenMask, "      5.00"},
        {1234.5, tenMask, "  1,234.50"},
        {Currency::fromCents(-250), tenMask, "     -2.50"},
        {1234.5, "$###,###,##0.00", "      $1,234.50"},
        {0, "$###,###,##0.00", "          $0.00"},
        {0, "###,##0", "      0"},
        {0, "(###,##0)", "      (0)"},
        {0, "00", "00"},
        {7, "###0", "   7"},
        {123456, "###0", "123456"},     // wider than the mask: whole, no blanks
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatRight(c.value, c.mask), c.expected) << vb::concatAmp(c.value, "") << " / " << c.mask;
}

TEST(FormatRight, AtMostTwentyBlanks)
{
    std::string mask = "#########################0"; // 26 characters
    // The mask's width would ask for 25 blanks before the 5; the limit leaves 20, so the result is
    // 21 characters, shorter than the mask.
    EXPECT_EQ(FormatRight(5, mask), std::string(20, ' ') + "5");
    std::string dotted = "######################.##";
    EXPECT_EQ(FormatRight(0, dotted), std::string(20, ' '));
}

TEST(FormatRight, LeavesTheCallersMaskAlone)
{
    const std::string mask = "###,###.##";
    // A copy that is not const, so that a FormatRight taking its mask by reference and changing it
    // would show here.
    std::string copy = mask;
    FormatRight(5, copy);
    EXPECT_EQ(copy, mask);
}

// An apostrophe is doubled whatever stands beside it, so text already doubled is doubled again:
// call this once per value.
TEST(DoubleApostrophes, DoublesEveryApostrophe)
{
    struct Case { const char *text; const char *expected; } cases[] = {
        {"O'NEIL", "O''NEIL"}, {"''", "''''"}, {"'", "''"}, {"SMITH", "SMITH"}, {"", ""},
        {"A'B'C", "A''B''C"}, {"'X'", "''X''"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DoubleApostrophes(c.text), c.expected) << c.text;
}

// In the rows' notes, x is the value scaled by the decimals plus a half, written to fifteen digits
// before it is cut. For 2.345 to 2, x is 234.5 + 0.5 = 235, giving 2.35.
TEST(RoundTo, HalfAwayFromZeroOnFifteenDigits)
{
    struct Case { double value; double decimals; double expected; } cases[] = {
        {1.005, 2, 1.01},  // x is 100.99999999999999, written 101
        {2.345, 2, 2.35},
        {-2.345, 2, -2.35},
        {2.344, 2, 2.34},  // x is 234.89999999999998, written 234.9, cut to 234
        {0.004, 2, 0},
        {-0.004, 2, 0},
        {2.675, 2, 2.68},
        {0.125, 2, 0.13},  // away from zero, not to even
        {-0.125, 2, -0.13},
        {1234.5, 0, 1235},
        {2.5, 0, 3},
        {12.3456, 3, 12.346},
        {100, 2, 100},
        {1.005, 2.4, 1.01}, // the decimals round to 2
        {877500000000000, 2, 877500000000000}, // x is 8.775E+16, whole already
        {-877500000000000, 2, -877500000000000},
        {12345678901234.5, 0, 12345678901235}, // x is 12345678901235 itself, below 1e15
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    // Minus zero compares equal to 0, so the table's -0.004 row cannot tell the two apart; the
    // sign bit can.
    EXPECT_FALSE(std::signbit(RoundTo(-0.004, 2)));
}

// Both functions drop the outer blanks and lower the letters inside a word; they differ only at a
// dot with no blank after it. An apostrophe starts no new word, so "JOHN'S" becomes "John's".
TEST(ProperCase, CapitalisesAfterBlanksAndDots)
{
    struct Case { const char *text; const char *proper; const char *dots; } cases[] = {
        {"JOHN Q SMITH", "John Q Smith", "John Q Smith"},
        {"  SMITH", "Smith", "Smith"},
        {"SMITH  ", "Smith", "Smith"},
        {"A.B C", "A.b C", "A.B C"},
        {"ST. JOHN'S.CHURCH", "St. John's.church", "St. John's.Church"},
        {"mc donald", "Mc Donald", "Mc Donald"},
        {"", "", ""},
        {"   ", "", ""},
        {"123 MAIN ST", "123 Main St", "123 Main St"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ProperCase(c.text), c.proper) << c.text;
        EXPECT_EQ(ProperCaseDots(c.text), c.dots) << c.text;
    }
}
