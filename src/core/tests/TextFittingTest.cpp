// The wrapped and packed lines of payee and address blocks on a recording
// printer: a word wider than its room even at the smallest size breaks where
// it reaches the room, and no letter of it is lost.
#include "core/TextFitting.h"

#include "printing/Printer.h"
#include "printing/Recording.h"
#include "vb/CodePage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace printing;

namespace {

std::string Unblanked(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();)
        if (const std::size_t blank = vb::BlankAt(text, i))
            i += blank;
        else
            out += text[i++];
    return out;
}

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
        (void)p.EndDoc();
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
    (void)p.EndDoc();
    const Job &job = RecordedJobs().back();
    EXPECT_TRUE(job.cuts.empty());
    for (const Item &it : job.pages.front().items)
        EXPECT_EQ(it.text, text);
}

} // namespace

// Whether text is whole UTF-8: every lead byte followed by as many
// continuation bytes as it says, none alone.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || i + more >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + more;
    }
    return true;
}

// Every wrapping, packing and cutting of a printed text parts it between whole
// letters: no printed item is invalid UTF-8, and nothing of a wrapped or
// packed text is lost, whatever its room.
TEST_F(TextFittingTest, NoHelperPartsTheBytesOfALetter)
{
    using Print = std::function<void(PrinterObject &, double, std::string_view, double)>;
    const std::pair<const char *, Print> helpers[] = {
        {"wrapped", [](PrinterObject &p, double x, std::string_view t, double w) { core::PrintWrapped(p, x, t, w); }},
        {"packed", [](PrinterObject &p, double x, std::string_view t, double w) { core::PrintPacked(p, x, t, w); }},
        {"fitted", core::PrintFitted},
        {"kept fitted", core::KeepFitted},
        {"cut", [](PrinterObject &p, double, std::string_view t, double w) { p.Print(p.CutToWidth(t, w)); }},
    };
    // Accented capitals, curly apostrophes, dashes, non-breaking spaces pasted
    // from a web page, and a letter beyond the first plane.
    const std::string texts[] = {
        "O\u2019BRIEN\u2013O\u2019BRIEN\u2013M\u00DCLLER\u2013SCHR\u00D6DER",
        "\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC\u00DC",
        "1200\u00A0MARKET\u00A0STREET\u00A0APARTMENT\u00A0\u2116\u00A014",
        "\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013",
        "CAF\u00C9 \U0001D4D0\U0001D4D1\U0001D4D2 ROAD",
    };
    for (const auto &[name, print] : helpers)
        for (const std::string &text : texts)
            for (const double room : {150.0, 400.0, 777.0, 1300.0}) {
                SCOPED_TRACE(std::string(name) + " " + text + " in " + std::to_string(room));
                ASSERT_TRUE(IsUtf8(text));
                auto &p = Printer();
                print(p, 500, text, room);
                (void)p.EndDoc();
                const Job &job = RecordedJobs().back();
                std::string printed;
                for (const Item &it : job.pages.front().items)
                    if (it.kind == ItemKind::Text) {
                        EXPECT_TRUE(IsUtf8(it.text)) << it.text;
                        printed += it.text;
                    }
                // A room of at least a few letters loses none of them (blanks of
                // any kind at a break go).
                const bool keeps = std::string_view(name) == "wrapped" || std::string_view(name) == "packed";
                if (keeps && room >= 400) {
                    EXPECT_EQ(Unblanked(printed), Unblanked(text));
                }
                ClearRecordedJobs();
            }
}

namespace {

// The words of a text, split at every kind of blank.
std::vector<std::string> WordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t blank = vb::BlankAt(text, i)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            i += blank;
            continue;
        }
        word += text[i++];
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A pasted line whose blanks are non-breaking (or any other kind) breaks
// between its words as one of plain blanks does, never inside a word or a number.
TEST_F(TextFittingTest, EveryKindOfBlankBreaksALineBetweenWords)
{
    using Print = std::function<int(PrinterObject &, double, std::string_view, double)>;
    const std::pair<const char *, Print> printers[] = {{"wrapped", core::PrintWrapped}, {"packed", core::PrintPacked}};
    const std::pair<const char *, const char *> blanks[] = {
        {"blank", " "},           {"tab", "\t"},          {"no-break space", "\u00A0"},
        {"narrow no-break", "\u202F"}, {"figure space", "\u2007"}, {"ideographic", "\u3000"},
    };
    for (const auto &[blankName, blank] : blanks)
        for (const auto &[printName, print] : printers) {
            SCOPED_TRACE(std::string(blankName) + ", " + printName);
            std::string text;
            for (const char *word : {"1234", "SOUTH", "SUSQUEHANNA", "TRAIL,", "PO", "BOX", "1411"})
                text += (text.empty() ? "" : blank) + std::string(word);
            auto &p = Printer();
            EXPECT_GT(print(p, 500, text, 2600), 1);
            (void)p.EndDoc();
            std::vector<std::string> printed;
            for (const Item &it : RecordedJobs().back().pages.front().items)
                if (it.kind == ItemKind::Text)
                    for (const std::string &w : WordsOf(it.text))
                        printed.push_back(w);
            EXPECT_EQ(printed, WordsOf(text));
            ClearRecordedJobs();
        }
}

} // namespace
