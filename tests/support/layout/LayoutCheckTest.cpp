// The layout check on small hand-made jobs: each fault it exists for, a clean
// layout, and a declared exception.
#include "layout/LayoutCheck.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace testsupport;

namespace {

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingPrinters({{"Layout Laser"}});
        auto &p = Printer();
        p.FontName("ARIAL");
        p.FontSize(10);
    }
    void text(double x, double y, std::string_view s)
    {
        Printer().CurrentX(x);
        Printer().CurrentY(y);
        Printer().Print(s);
    }
    const Job &finish()
    {
        Printer().EndDoc();
        return RecordedJobs().back();
    }
};

TEST_F(LayoutCheckTest, CleanLayoutPasses)
{
    auto &p = Printer();
    const double line = p.TextHeight();
    text(500, 500, "Name");
    text(500, 500 + line, "Address");     // the next line touches, it does not overlap
    text(500 + p.TextWidth("Name"), 500, "Street");
    p.Line(Point{400, 400}, Point{4000, 500 + 2 * line}, B); // a box around them
    p.Line(Point{0, 3000}, Point{p.ScaleWidth(), 3000});
    text(500, 3000, "Below the rule");
    // Blanks print nothing: a right-aligned figure padded on its left does not hit the label.
    text(5000, 4000, "Total:");
    text(5000, 4000, "              1.00");
    EXPECT_LAYOUT_CLEAN(finish());
}

TEST_F(LayoutCheckTest, FindsEachFault)
{
    auto &p = Printer();
    const double half = p.TextHeight() / 2;
    text(500, 500, "TOTAL TAX DUE");
    text(700, 500 + half, "Taxes are due");                            // overlaps the first
    text(p.ScaleWidth() - p.TextWidth("BILL #") / 2, 2000, "BILL #");  // past the right edge
    text(500, p.ScaleHeight() - half, "Last line");                    // below the bottom
    p.Line(Point{0, 4000 + half}, Point{p.ScaleWidth(), 4000 + half});
    text(500, 4000, "Payable to:");                                    // a cut line through it
    p.Line(Point{3000, 5000}, Point{6000, 6000}, B);
    text(2500, 5500, "Over the edge");                                 // the box's left edge through it
    p.NewPage();
    text(500, 500, "Clean second page");
    const auto faults = CheckLayout(finish());

    ASSERT_EQ(faults.size(), 5u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("page 1: \"BILL #\""), std::string::npos);
    EXPECT_NE(faults[0].find("leaves the printable area"), std::string::npos);
    EXPECT_NE(faults[1].find("\"Last line\""), std::string::npos);
    EXPECT_NE(faults[2].find("\"TOTAL TAX DUE\""), std::string::npos);
    EXPECT_NE(faults[2].find("overlaps \"Taxes are due\""), std::string::npos);
    EXPECT_NE(faults[3].find("\"Payable to:\""), std::string::npos);
    EXPECT_NE(faults[3].find("crosses the line"), std::string::npos);
    EXPECT_NE(faults[4].find("\"Over the edge\""), std::string::npos);
    EXPECT_NE(faults[4].find("crosses the box"), std::string::npos);

    const auto result = LayoutIsClean(RecordedJobs().back());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(faults[2]), std::string::npos);
}

TEST_F(LayoutCheckTest, DeclaredExceptionsExcuseOnlyTheirPair)
{
    auto &p = Printer();
    const double half = p.TextHeight() / 2;
    text(500, 500, "PAID");
    text(600, 500 + half, "Amount 10.00");       // stamped over on purpose
    text(600, 3000 + half, "Amount 10.00");
    text(500, 3000, "Another");                  // not excused
    p.Line(Point{0, 6000 + half}, Point{p.ScaleWidth(), 6000 + half});
    text(500, 6000, "On the line");              // excused for rules only
    const Job &job = finish();

    const std::vector<LayoutException> exceptions{
        {"stamp over the amount", TextIs("PAID"), TextStartsWith("Amount")},
        {"caption on its rule", TextIs("On the line"), AnyRule()},
    };
    const auto faults = CheckLayout(job, exceptions);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("\"Amount 10.00\""), std::string::npos);
    EXPECT_NE(faults[0].find("\"Another\""), std::string::npos);
    EXPECT_EQ(CheckLayout(job).size(), 3u);
}

TEST_F(LayoutCheckTest, MeasuresUnderTheJobsScaleAndFont)
{
    auto &p = Printer();
    p.ScaleMode(vbInches);
    p.FontSize(18);
    p.FontBold(true);
    p.CurrentX(p.ScaleWidth() - p.TextWidth("BILL # A9999"));
    p.CurrentY(1);
    p.Print("BILL # A9999");   // ends exactly at the right edge
    p.CurrentX(p.ScaleWidth() - p.TextWidth("BILL # A9999") + 0.01);
    p.CurrentY(2);
    p.Print("BILL # A9999");   // 14 twips past it
    const auto faults = CheckLayout(finish());
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("y 2880-"), std::string::npos) << faults[0];
}

} // namespace
