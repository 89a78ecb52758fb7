/*
 * Checks Format with number masks, date masks and no mask, mostly by tables of value, mask and
 * expected text run through one helper. Value and mask decide the result together: a number under
 * a date mask is taken as a date serial, a text that reads as a number or date is formatted as
 * one, and other text comes back unchanged. Rounding here is half away from zero, unlike the
 * half-to-even conversions of Variant.
 */
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using vb::Currency;
using vb::Date;
using vb::Format;
using vb::Variant;

namespace {

// For literals known to parse: the optional is dereferenced without a test.
Currency money(const char *text) { return *Currency::parse(text); }

struct Case {
    Variant value;
    const char *mask;
    const char *expected;
};

void check(const std::vector<Case> &cases)
{
    // concatAmp writes the value in the failure message because, unlike toString(), it accepts
    // Null.
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, c.mask), c.expected) << "value " << vb::concatAmp(c.value, "") << " mask " << c.mask;
}

} // namespace

TEST(Format, MasksWithLeadingZeros)
{
    // A "0" prints a digit even when the number has none there, a "#" doesn't: 12 is 0012 under
    // "0000" but 12 under "####0".
    check({
        {12, "####0", "12"},
        {0, "####0", "0"},
        {12, "0000", "0012"},
        {7, "00", "07"},
        {0, "00", "00"},
        {123, "00", "123"}, // a whole part longer than its places prints whole
        {1234.5, "$###,###,##0.00", "$1,234.50"},
        {0, "$###,###,##0.00", "$0.00"},
        {1234567, "#,###,###,##0", "1,234,567"},
        {0, "###,##0", "0"},
        {0, "(###,##0)", "(0)"},
        {1234, "(###,##0)", "(1,234)"},
        {1234, "-###,##0", "-1,234"},
        {5, "###0", "5"},
        {money("1234567.891"), "$#,###,##0.00", "$1,234,567.89"},
        {-1234.5, "0.00", "-1234.50"},
    });
}

TEST(Format, MasksWithoutLeadingZeros)
{
    // With no "0" left of the point, a whole part of zero prints nothing, so 0.5 gives ".50" and 0
    // under "###" gives an empty text.
    check({
        {0.5, "$###,###,###.00", "$.50"},
        {0, "$###,###,###.00", "$.00"},
        {0, "#,###,###.00", ".00"},
        {1234.5, "#,###,###.00", "1,234.50"},
        {money("12345.6"), "$#,###,###.00", "$12,345.60"},
        {0.25, "#########.00", ".25"},
        {100, "######.00", "100.00"},
        {12, "###0.######", "12."},   // the point stays when no decimal is shown
        {12.5, "###0.######", "12.5"},
        {0.5, "###.000", ".500"},
        {2.1234, "###.####", "2.1234"},
        {0, "###", ""},
    });
}

TEST(Format, NegativeSignGoesBeforeLeadingLiterals)
{
    // The minus goes before everything the mask prints, so a literal minus in the mask makes two.
    check({
        {-5, "$#,###,###.00", "-$5.00"},
        {money("-0.5"), "$###,###,###.00", "-$.50"},
        {-1234, "(###,##0)", "-(1,234)"},
        {-5, "-###,##0", "--5"},
        {-0.001, "0.00", "0.00"},  // rounds to zero: no sign
        {-5, "#,##0;(#,##0)", "(5)"}, // a second section takes negatives without the sign
        {0, "#,##0;(#,##0);\"nil\"", "nil"},
    });
}

TEST(Format, RoundsHalfAwayFromZeroOnDecimalDigits)
{
    // 9.995 and 999.5 show the carry: it adds a digit to the whole part, and for 999.5 a thousands
    // comma too.
    check({
        {2.675, "0.00", "2.68"},   // the double is 2.67499999..., written with 15 digits 2.675
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},   // away from zero, unlike the half-to-even conversions
        {2.5, "0", "3"},
        {money("0.125"), "0.00", "0.13"},
        {money("-0.125"), "0.00", "-0.13"},
        {9.995, "#,##0.00", "10.00"},
        {999.5, "#,##0", "1,000"},
    });
}

TEST(Format, PercentAndQuotedLiterals)
{
    // "%" multiplies by 100; after a backslash the A is a literal.
    check({
        {0.125, "##.00%", "12.50%"},
        {0.05, "##.00%", "5.00%"},
        {1234.5, "\"$\"#,##0.00", "$1,234.50"},
        {3, "0\" ML\"", "3 ML"},
        {3, "\\A0", "A3"},
    });
}

TEST(Format, TextsAndOtherValues)
{
    check({
        {"5", "00", "05"},
        {"12", "####0", "12"},
        {" 12 ", "####0", "12"},
        {"A0001", "####0", "A0001"}, // not a number: unchanged
        {"", "####0", ""},
        {"2.675", "0.00", "2.68"},
        {"$1,234.5", "#,##0.00", "1,234.50"},
        {vb::Null, "0.00", ""},
        {true, "0", "-1"},
        {12, "", "12"},
    });
}

TEST(Format, DateMasks)
{
    Date d = Date::fromYMDHMS(2019, 7, 5, 15, 42, 10);
    Date morning = Date::fromYMDHMS(2019, 1, 15, 0, 5, 9);
    // "mm" is the month, but after "hh" it is the minutes, while "nn" is minutes by itself. AMPM
    // switches to a 12-hour clock, so hour 15 gives 03 and hour 0 gives 12.
    check({
        {d, "mm/dd/yyyy", "07/05/2019"},
        {d, "m/dd/yyyy", "7/05/2019"},
        {d, "mm/dd/yy", "07/05/19"},
        {d, "yyyymmdd", "20190705"},
        {d, "yyyy-mm-dd", "2019-07-05"},
        {d, "hh-mm-ss AMPM", "03-42-10 PM"},
        {morning, "hh-mm-ss AMPM", "12-05-09 AM"},
        {d, "hh:nn", "15:42"},
        {d, "MM/DD/YYYY", "07/05/2019"},
        {d, "Short Date", "7/5/2019"},
        {d, "mmm d, yyyy", "Jul 5, 2019"},
        {d, "dddd", "Friday"},
        {"1/5/2019", "mm/dd/yyyy", "01/05/2019"},
        {"2019-01-05", "yyyymmdd", "20190105"},
        {"not a date", "mm/dd/yyyy", "not a date"},
        {43470, "mm/dd/yyyy", "01/05/2019"},
    });
}

TEST(Format, NoMaskGivesDefaultText)
{
    EXPECT_EQ(Format(Variant(money("1234.50"))), "1234.5");
    EXPECT_EQ(Format(Variant(Date::fromYMD(2019, 1, 5))), "1/5/2019");
    EXPECT_EQ(Format(Variant(2.5)), "2.5");
    EXPECT_EQ(Format(Variant(vb::Null)), "");
}
