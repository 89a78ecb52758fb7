// The wrapped and packed lines of payee and address blocks on a recording
// printer: a word wider than its room even at the smallest size breaks where
// it reaches the room, and no letter of it is lost.
#include "core/TextFitting.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace printing;

namespace {

class TextFittingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingPrinters({{"Fitting Laser"}});
        auto &p = Printer();
        p.FontName("ARIAL");
        p.FontSize(9);
        p.CurrentY(500);
    }
};

TEST_F(TextFittingTest, AWordWiderThanItsRoomBreaksAndKeepsEveryLetter)
{
    using Print = std::function<int(PrinterObject &, double, std::string_view, double)>;
    struct Case {
        const char *name;
        Print print;
        std::string text;
    };
    const std::string word(40, 'W');
    const Case cases[] = {
        {"wrapped, one word", core::PrintWrapped, word},
        {"packed, one word", core::PrintPacked, word},
        {"wrapped, after a short word", core::PrintWrapped, "PO " + word},
        {"packed, after a short word", core::PrintPacked, "PO " + word},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &p = Printer();
        const double room = 2000;
        const int lines = c.print(p, 500, c.text, room);
        p.EndDoc();
        const Job &job = RecordedJobs().back();
        EXPECT_TRUE(job.cuts.empty());
        std::string printed;
        for (const Item &it : job.pages.front().items)
            if (it.kind == ItemKind::Text) {
                EXPECT_LE(it.width, room + 1) << it.text;
                printed += it.text;
            }
        std::string letters = c.text;
        std::erase(letters, ' ');
        std::erase(printed, ' ');
        EXPECT_EQ(printed, letters);
        EXPECT_GE(lines, 2);
        // The block's height is what it prints.
        EXPECT_EQ(int(job.pages.front().items.size()), lines);
    }
}

// A line that fits a point or two smaller keeps its one line.
TEST_F(TextFittingTest, ALineThatFitsSmallerStaysWhole)
{
    auto &p = Printer();
    const std::string text = "UPPER MOUNT BETHEL TOWNSHIP";
    const double room = p.TextWidth(text) - 10;
    EXPECT_EQ(core::PrintWrapped(p, 500, text, room), 1);
    EXPECT_EQ(core::PrintPacked(p, 500, text, room), 1);
    p.EndDoc();
    const Job &job = RecordedJobs().back();
    EXPECT_TRUE(job.cuts.empty());
    for (const Item &it : job.pages.front().items)
        EXPECT_EQ(it.text, text);
}

} // namespace
