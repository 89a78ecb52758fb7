/*
 * Pins down what the vb conversion, number-reading and string functions return, by comparing them
 * with expected values. Many of the tests walk a table of inputs and results, and failures are
 * checked through errorOf, which turns a thrown Error into a number that can be compared. The
 * string functions are tried first on plain text, then on texts whose letters take several bytes.
 * The last test cuts such texts at every position and checks the functions against each other.
 */
#include "vb/CodePage.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vb;

namespace {

// Runs f and returns the number of the Error it throws, or 0 when it returns normally, so an
// expected success is written as ErrorNumber(0). An exception of another type passes through and
// fails the test that called it.
ErrorNumber errorOf(auto &&f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return ErrorNumber(0);
}

} // namespace

TEST(IsNumeric, AcceptsTheRuntimesForms)
{
    // The sign may stand before or after the digits and on either side of the dollar sign, and D
    // marks an exponent as E does. Commas need not part groups of three: "1,2,3" passes.
    for (const char *text : {"5", " 5 ", "-5", "+5", "5-", "$5", "-$5", "$-5", "1,234.50", "$1,234.50", "(5)",
                             "($5.00)", ".5", "5.", "1E3", "1e-3", "1.5E+2", "1D3", "&H1F", "&O17", "1,2,3", "0"})
        EXPECT_TRUE(IsNumeric(Variant(text))) << '"' << text << '"';
}

TEST(IsNumeric, RefusesOtherTexts)
{
    // Near misses of the accepted forms: a second sign, an exponent lacking digits on one side, a
    // leading comma, an unpaired parenthesis, or "&H" without a hex digit after it.
    for (const char *text : {"", "   ", "-", "+", "$", ".", "()", "(5", "5)", "1.2.3", "12a", "1E", "E3", "--5",
                             "5 5", ",5", "A0001", "&H", "&HG", "1/5/2019", "- 5 -"})
        EXPECT_FALSE(IsNumeric(Variant(text))) << '"' << text << '"';
    EXPECT_FALSE(IsNumeric(Variant(Null)));
    // A date is refused although it converts from a day number; only numbers and texts that read
    // as numbers pass.
    EXPECT_FALSE(IsNumeric(Variant(Date::fromYMD(2019, 1, 5))));
    EXPECT_TRUE(IsNumeric(Variant(2.5)));
    EXPECT_TRUE(IsNumeric(Variant(Currency(3))));
}

TEST(Conversions, CIntAndCLngRoundHalfToEven)
{
    // A half goes to the even neighbour, whatever type carries it: 2.5 gives 2 and 3.5 gives 4, as
    // a double, a text or a Currency. True counts as -1 and an empty Variant as 0.
    struct Case { Variant value; int32_t expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.6, 3}, {"2.5", 2}, {"3.5", 4}, {"1,234.5", 1234},
        {*Currency::parse("0.5"), 0}, {*Currency::parse("1.5"), 2}, {*Currency::parse("-1.5"), -2},
        {true, -1}, {Variant(), 0}, {32767, 32767},
    };
    for (const auto &c : cases) {
        // Joining with an empty text puts the value into the failure message in readable form.
        EXPECT_EQ(CInt(c.value), c.expected) << concatAmp(c.value, "");
        EXPECT_EQ(CLng(c.value), c.expected) << concatAmp(c.value, "");
    }
}

TEST(Conversions, OverflowAndTypeErrors)
{
    EXPECT_EQ(errorOf([] { CInt(32767.5); }), ErrorNumber::Overflow);  // rounds to 32768
    EXPECT_EQ(errorOf([] { CInt(-32768.5); }), ErrorNumber(0));        // rounds to -32768
    EXPECT_EQ(errorOf([] { CInt(40000); }), ErrorNumber::Overflow);
    // The range is checked after rounding: 2147483647.5 becomes 2147483648, one too many for 32
    // bits, while 2147483647.4 goes down to the largest value that fits.
    EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([] { CLng(2147483647.4); }), ErrorNumber(0));
    EXPECT_EQ(errorOf([] { CLng(Variant(int64_t(1) << 40)); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([] { CLng("abc"); }), ErrorNumber::TypeMismatch);
    // Null has an error number of its own, apart from the TypeMismatch of a text that is no
    // number.
    EXPECT_EQ(errorOf([] { CLng(Null); }), ErrorNumber::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CCur("12x"); }), ErrorNumber::TypeMismatch);
    EXPECT_EQ(errorOf([] { CCur(1e300); }), ErrorNumber::Overflow);
    // The text is a well-formed number, only too large for a double, hence Overflow and not
    // TypeMismatch.
    EXPECT_EQ(errorOf([] { CDbl("1E999"); }), ErrorNumber::Overflow);
    // Dates read month first, and a month of 13 is not taken as a day instead.
    EXPECT_EQ(errorOf([] { CDate("13/1/2019"); }), ErrorNumber::TypeMismatch);
    EXPECT_EQ(CCur("$1,234.50"), *Currency::parse("1234.5"));
    EXPECT_EQ(CCur("1E3"), Currency(1000));
    // Parentheses around a number make it negative.
    EXPECT_EQ(CDbl("(2.5)"), -2.5);
    EXPECT_EQ(CDate("01/05/2019"), Date::fromYMD(2019, 1, 5));
    EXPECT_TRUE(IsDate(Variant("1-5-19")));
    EXPECT_FALSE(IsDate(Variant("2/30/2019")));
    EXPECT_FALSE(IsDate(Variant(43470)));
}

TEST(Val, ReadsTheLeadingNumber)
{
    // Val never refuses a text here: it skips blanks, even between digits, and stops at the first
    // character that cannot carry the number on. So "1,234" gives 1, "1e" drops its unfinished
    // exponent, and a text without a leading number gives 0. "&HFFFF" is taken as a signed 16-bit
    // value, hence -1.
    struct Case { const char *text; double expected; } cases[] = {
        {"123abc", 123}, {" 1 2 3", 123}, {"-4.5x", -4.5}, {"1,234", 1}, {"$5", 0}, {"", 0}, {"abc", 0},
        {"1e3", 1000}, {"1e", 1}, {".5", 0.5}, {"&H1F", 31}, {"&HFFFF", -1}, {"2.5.6", 2.5}, {"  -  7", -7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Val(c.text), c.expected) << c.text;
}

TEST(DoubleText, FifteenSignificantDigits)
{
    // Rounding to 15 digits hides the binary remainder: 0.1 + 0.2 is held as 0.30000000000000004
    // and prints as 0.3. A whole number of 15 digits stays plain, while 1e15, with 16, takes the
    // exponent form; on the small side 0.0001 stays plain and 0.00001 does not.
    struct Case { double value; const char *text; } cases[] = {
        {0.1, "0.1"}, {100, "100"}, {-2.5, "-2.5"}, {1e16, "1E+16"}, {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {100.99999999999999, "101"}, {234.89999999999998, "234.9"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"}, {0, "0"}, {-0.0, "0"}, {2.675, "2.675"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DoubleToString(c.value), c.text) << c.text;
    // Str keeps a blank where a minus sign would stand.
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
}

TEST(Strings, RuntimeStringFunctions)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t"); // only blanks are trimmed
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(UCase("o'neil 12"), "O'NEIL 12");
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Left("abc", 2), "ab");
    // A count past the end is cut to the text, and Mid starting one past the end gives an empty
    // text; neither is an error.
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5), "ef");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 2, 10), "bc");
    EXPECT_EQ(Len("abc"), 3);
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The result counts from the beginning of the text, not from the starting position: a search
    // from 4 finds the second "c" at 6.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr(5, "abc", "a"), 0);
    // The text put in is not searched again, or replacing "." with ".." would never end.
    EXPECT_EQ(Replace("a.b.c", ".", ".."), "a..b..c");
    EXPECT_EQ(Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a b"), (std::vector<std::string>{"a", "b"}));
    // An empty text splits into no parts at all, not into one empty part.
    EXPECT_TRUE(Split("", ",").empty());
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, '*'), "***");
    EXPECT_EQ(FixedLength("ab", 4), "ab  ");
    EXPECT_EQ(FixedLength("abcdef", 4), "abcd");
    // Negative lengths and a position of 0 are errors, unlike values that are too large. Lambdas
    // without captures become plain function pointers, so they fit into one list.
    for (auto f : std::initializer_list<void (*)()>{
             [] { Left("a", -1); }, [] { Mid("a", 0); }, [] { Mid("a", 1, -1); }, [] { InStr(0, "a", "a"); },
             [] { Space(-1); }})
        EXPECT_EQ(errorOf(f), ErrorNumber::InvalidProcedureCall);
}

// Positions and lengths count letters: a name read from a Windows-1252 file holds
// letters of two bytes, a euro sign or a CJK letter three, an emoji four.
namespace {
const std::string kName = "MAR\u00cdA N\u00da\u00d1EZ-PE\u00d1A"; // 16 letters, 20 bytes
}

TEST(Strings, CountLettersNotBytes)
{
    EXPECT_EQ(Len(kName), 16);
    EXPECT_EQ(Len("\u20ac\u4e2d\U0001F600"), 3);
    EXPECT_EQ(Len(""), 0);
    // A byte that is no UTF-8 letter (text never turned from its code page) counts once.
    EXPECT_EQ(Len("A\xCD" "B"), 3);
    // C3 opens a letter of two bytes whose second byte is missing, so it counts as one by itself.
    EXPECT_EQ(Len("A\xC3"), 2);

    // Literals such as "A\xCD" "B" are split because B is a hex digit and would otherwise be read
    // as part of the escape. FixedLength pads by letters too: the 16 letters of kName get 14
    // blanks to reach 30, though they fill 20 bytes.
    struct Cut {
        std::string got, want;
    } cuts[] = {
        {Left(kName, 3), "MAR"},
        {Left(kName, 4), "MAR\u00cd"},
        {Left(kName, 9), "MAR\u00cdA N\u00da\u00d1"},
        {Left(kName, 99), kName},
        {Left("\u20ac\u20ac", 1), "\u20ac"},
        {Right(kName, 2), "\u00d1A"},
        {Right(kName, 4), "PE\u00d1A"},
        {Right("a\u20ac" "b", 2), "\u20ac" "b"},
        {Mid(kName, 4, 1), "\u00cd"},
        {Mid(kName, 8, 3), "\u00da\u00d1" "E"},
        {Mid(kName, 16), "A"},
        {Mid(kName, 17), ""},
        {Mid("\u20ac\u4e2dx", 2), "\u4e2dx"},
        {Mid("\U0001F600\u00d1", 2, 5), "\u00d1"},
        {FixedLength(kName, 30), kName + std::string(14, ' ')},
        {FixedLength(kName, 9), "MAR\u00cdA N\u00da\u00d1"},
        {FixedLength("\u20ac", 3), "\u20ac  "},
        {FixedLength("", 2), "  "},
        {Left("A\xCD" "B", 2), "A\xCD"},
    };
    for (const Cut &c : cuts)
        EXPECT_EQ(c.got, c.want);

    EXPECT_EQ(InStr(kName, "\u00d1"), 9);
    EXPECT_EQ(InStr(10, kName, "\u00d1"), 15);
    EXPECT_EQ(InStr(kName, "-"), 12);
    EXPECT_EQ(InStr(16, kName, "A"), 16);
    EXPECT_EQ(InStr(17, kName, "A"), 0);
    EXPECT_EQ(InStr(16, kName, ""), 16);
    EXPECT_EQ(InStr(17, kName, ""), 0);
    // A needle that is only a part of a letter matches no letter.
    EXPECT_EQ(InStr("\u00d1", "\x91"), 0);
}

// At every cut of every shape of text: the parts are whole letters, join back to
// the text, and agree with each other.
TEST(Strings, NoCutPartsALetter)
{
    for (const std::string &s : {kName, std::string("PLAIN ASCII"), std::string("\u20ac1\u4e2d\U0001F600\u00e9"),
                                 std::string()}) {
        const long length = Len(s);
        // n runs one past the length, so a cut beyond the end is covered, and the empty text gets
        // two rounds.
        for (long n = 0; n <= length + 1; ++n) {
            const std::string left = Left(s, n), rest = Mid(s, n + 1);
            EXPECT_EQ(left + rest, s) << s << " at " << n;
            EXPECT_EQ(Len(left), std::min(n, length));
            EXPECT_TRUE(IsUtf8(left) && IsUtf8(rest)) << s << " at " << n;
            // In the last round length - n is -1, which is raised to 0 before Right sees it.
            EXPECT_EQ(Right(s, std::max(0L, length - n)), rest);
            const std::string fixed = FixedLength(s, std::size_t(n));
            EXPECT_EQ(Len(fixed), n);
            EXPECT_TRUE(IsUtf8(fixed));
            // Up to the length the fixed text equals the left part; one past it, a single blank
            // follows, so only the beginning is compared.
            EXPECT_EQ(fixed.substr(0, left.size()), left);
            if (n >= 1 && n <= length) {
                const std::string letter = Mid(s, n, 1);
                EXPECT_EQ(Len(letter), 1);
                // The search starts at n itself, so an equal letter earlier in the text cannot be
                // found instead.
                EXPECT_EQ(InStr(n, s, letter), n);
            }
        }
    }
}
