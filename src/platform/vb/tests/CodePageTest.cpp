// Windows-1252 both ways, over every byte of the code page, and the test of
// UTF-8 that decides how a file's line is read.
#include "vb/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const unsigned char kUnassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool Unassigned(unsigned char b)
{
    for (unsigned char u : kUnassigned)
        if (u == b)
            return true;
    return false;
}

} // namespace

TEST(CodePage, EveryAssignedByteComesBackAsItWent)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, char(b));
        const std::string utf8 = vb::FromWindows1252(byte);
        EXPECT_TRUE(vb::IsUtf8(utf8));
        EXPECT_EQ(vb::CodePoints(utf8).size(), 1u);
        // The unassigned ones read as C1 controls, which the code page cannot write.
        EXPECT_EQ(vb::ToWindows1252(utf8), Unassigned(static_cast<unsigned char>(b)) ? std::string("?") : byte);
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
