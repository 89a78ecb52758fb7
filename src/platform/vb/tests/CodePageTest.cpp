// Windows-1252 both ways, over every byte of the code page, and the test of
// UTF-8 that decides how a file's line is read.
#include "vb/CodePage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CodePage, EveryByteComesBackAsItWent)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, char(b));
        const std::string utf8 = vb::FromWindows1252(byte);
        EXPECT_TRUE(vb::IsUtf8(utf8));
        EXPECT_EQ(vb::CodePoints(utf8).size(), 1u);
        // The five unassigned bytes too: each reads as the C1 control of its
        // number and is written back as the byte the office stored.
        EXPECT_EQ(vb::ToWindows1252(utf8), byte);
    }
}

// The whole C1 block: a control whose byte the code page gives a letter ("€"
// at 0x80, "…" at 0x85) has no form of its own and is written as "?"; the
// five whose byte is unassigned are that byte.
TEST(CodePage, OnlyTheUnassignedBytesC1ControlsAreWrittenAsTheirByte)
{
    for (char32_t u = 0x80; u < 0xA0; ++u) {
        SCOPED_TRACE(unsigned(u));
        const std::string control = vb::ToUtf8(std::u32string(1, u));
        const bool unassigned = vb::CodePoints(vb::FromWindows1252(std::string(1, char(u))))[0] == u;
        EXPECT_EQ(vb::ToWindows1252(control), unassigned ? std::string(1, char(u)) : std::string("?"));
    }
}

TEST(CodePage, TheOfficesPunctuationAndLettersHaveTheirBytes)
{
    struct Case {
        const char *utf8, *bytes;
    } cases[] = {
        {"O\xE2\x80\x99" "BRIEN", "O\x92" "BRIEN"},
        {"SMITH \xE2\x80\x93 JONES", "SMITH \x96 JONES"},
        {"\xE2\x80\x9CTRUST\xE2\x80\x9D", "\x93TRUST\x94"},
        {"\xE2\x82\xAC \xC5\xA0 \xC5\x92 \xC5\xBD \xC5\xB8", "\x80 \x8A \x8C \x8E \x9F"},
        {"M\xC3\x9CLLER \xC3\xA9", "M\xDCLLER \xE9"},
        // No Windows-1252 form: one "?" each, a C1 control among them.
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA \xE4\xB8\xAD \xC2\x85 \xF0\x9F\x98\x80", "?\xF3" "d? ? ? ?"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vb::ToWindows1252(c.utf8), c.bytes) << c.utf8;
        // One byte a character: a fixed-width field keeps its width in bytes.
        EXPECT_EQ(vb::ToWindows1252(c.utf8).size(), vb::CodePoints(c.utf8).size()) << c.utf8;
    }
}

TEST(CodePage, AFileLineIsUTF8OnlyWhenItIsWellFormed)
{
    struct Case {
        std::string bytes;
        bool utf8;
        const char *read;
    } cases[] = {
        {"PLAIN", true, "PLAIN"},
        {"M\xC3\x9CLLER", true, "M\xC3\x9CLLER"},
        {"M\xDCLLER", false, "M\xC3\x9CLLER"},
        {"HALF \xC3", false, "HALF \xC3\x83"},      // a cut in the middle of a letter
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},    // an overlong slash
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // a surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"}, // past U+10FFFF
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vb::IsUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(vb::FromFileText(c.bytes), c.read) << c.bytes;
    }
}
