// The justified line on a recording printer of its own.
#include "school/coupon_bill/JustifiedPrinting.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coupon_bill::testing {
namespace {

class JustifiedTest : public ::testing::Test {
protected:
    JustifiedTest()
    {
        printing::InstallRecordingPrinters({{"Bills"}});
        P().FontName("Arial Narrow");
        P().FontSize(8);
    }
    static printing::PrinterObject &P() { return printing::Printer(); }
    // The texts of the one page printed so far.
    static std::vector<printing::Item> Words()
    {
        P().Print("end");
        (void)P().EndDoc();
        std::vector<printing::Item> words;
        for (const printing::Item &item : printing::RecordedJobs().back().pages.at(0).items)
            if (item.text != "end")
                words.push_back(item);
        return words;
    }
};

TEST(CountDelimitersTest, CountsEveryOccurrenceAndMinusOneForAnEmptyText)
{
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {{"", -1}, {"word", 0}, {"a b c", 2}, {"a  b", 2}, {" a ", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(school::CountDelimiters(c.text, " "), c.expected) << c.text;
}

TEST_F(JustifiedTest, TheWordsFillTheWidthOnOneLineWithEqualGaps)
{
    P().FontTransparent(false);
    P().CurrentX(1000.4);
    P().CurrentY(2000.6);
    const double lineHeight = P().TextHeight("X");
    school::PrintJustified("one two three four", 4000);
    EXPECT_DOUBLE_EQ(P().CurrentY(), 2001 + lineHeight);
    EXPECT_DOUBLE_EQ(P().CurrentX(), 0);
    EXPECT_TRUE(P().FontTransparent());

    const std::vector<printing::Item> words = Words();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_DOUBLE_EQ(words[0].x, 1000);
    std::vector<double> gaps;
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_DOUBLE_EQ(words[i].y, 2001);
        EXPECT_TRUE(words[i].transparent);
        if (i > 0)
            gaps.push_back(words[i].x - (words[i - 1].x + words[i - 1].width));
    }
    for (double gap : gaps)
        EXPECT_NEAR(gap, gaps[0], 1.5);
    EXPECT_NEAR(words.back().x + words.back().width, 5000, 3);
}

TEST_F(JustifiedTest, OneWordKeepsItsWidthAndTwoBlanksWidenBothGaps)
{
    P().CurrentX(500);
    P().CurrentY(0);
    school::PrintJustified("alone", 3000);
    P().CurrentX(500);
    P().CurrentY(1000);
    school::PrintJustified("left  right", 3000);
    const std::vector<printing::Item> words = Words();
    ASSERT_EQ(words.size(), 3u); // nothing is printed for the empty word
    EXPECT_EQ(words[0].text, "alone");
    EXPECT_DOUBLE_EQ(words[0].x, 500);
    EXPECT_EQ(words[1].text, "left");
    EXPECT_EQ(words[2].text, "right");
    EXPECT_NEAR(words[2].x + words[2].width, 3500, 3);
}

TEST_F(JustifiedTest, AnEmptyTextPrintsNothingAndLeavesThePosition)
{
    P().CurrentX(700);
    P().CurrentY(900);
    school::PrintJustified("", 3000);
    EXPECT_DOUBLE_EQ(P().CurrentX(), 700);
    EXPECT_DOUBLE_EQ(P().CurrentY(), 900);
    EXPECT_TRUE(Words().empty());
}

TEST_F(JustifiedTest, ATextAsWideAsTheWidthIsSpacedByOneBlank)
{
    const std::string text = "Section 362 of theBankruptcy Code.";
    const int32_t width = static_cast<int32_t>(std::nearbyint(P().TextWidth(text)));
    const double blank = std::nearbyint(P().TextWidth(" "));
    P().CurrentX(0);
    P().CurrentY(0);
    school::PrintJustified(text, width);
    const std::vector<printing::Item> words = Words();
    ASSERT_EQ(words.size(), 5u);
    for (std::size_t i = 1; i < words.size(); ++i)
        EXPECT_NEAR(words[i].x - (words[i - 1].x + words[i - 1].width), blank, 1.5);
}

} // namespace
} // namespace coupon_bill::testing
