/*
 * Converts text between UTF-8, code points and Windows-1252. Decoding goes through Next, which
 * reads one sequence, moves the caller's position and reports malformed input, so the UTF-8 check,
 * the letter count and the blank test agree on where a character ends. Text from a file is kept if
 * it passes as UTF-8; otherwise its bytes go through kHigh and out by ToUtf8. The way back
 * searches the same table in reverse.
 */
#include "CodePage.h"

namespace vb {

namespace {

// U+0080 to U+009F of bytes 0x80-0x9F; 0 where the byte is unassigned.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code point of one UTF-8 sequence at `at`, moving past it; nothing read
// (`ok` false) for a malformed one, which takes one byte.
char32_t Next(std::string_view s, std::size_t &at, bool &ok)
{
    const auto c = static_cast<unsigned char>(s[at]);
    ok = true;
    if (c < 0x80) {
        ++at;
        return c;
    }
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    char32_t code = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    // `extra` is -1 for a stray continuation byte or a lead byte above 0xF7. The last continuation
    // byte, at + extra, must not lie past size - 1; that subtraction needs a non-empty `s`, which
    // holds while at < size.
    if (extra < 0 || at + std::size_t(extra) > s.size() - 1) {
        ok = false;
        ++at;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(s[at + std::size_t(k)]);
        if ((d & 0xC0) != 0x80) {
            ok = false;
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (d & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Rejects a value that fits a shorter form: C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach. `extra` is 1 to 3 here, so entry 0 of the table just fills its place.
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ok = false;
        ++at;
        return 0xFFFD;
    }
    at += std::size_t(extra) + 1;
    return code;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size() && ok;)
        Next(bytes, at, ok);
    return ok;
}

std::size_t LetterBytes(std::string_view utf8, std::size_t at)
{
    // Needs at < utf8.size(): the byte is read without a check.
    if (static_cast<unsigned char>(utf8[at]) < 0x80)
        return 1;
    bool ok;
    std::size_t end = at;
    Next(utf8, end, ok);
    return end - at;
}

std::u32string CodePoints(std::string_view utf8)
{
    std::u32string out;
    bool ok;
    for (std::size_t at = 0; at < utf8.size();)
        out += Next(utf8, at, ok);
    return out;
}

std::string ToUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t u : text) {
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xF0 | (u >> 18));
            out += char(0x80 | ((u >> 12) & 0x3F));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string FromWindows1252(std::string_view bytes)
{
    std::u32string text;
    // Outside 0x80-0x9F a byte is its own code point. Byte 0x80 becomes U+20AC, which ToUtf8
    // writes as E2 82 AC.
    for (unsigned char c : bytes)
        text += c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] ? kHigh[c - 0x80] : char32_t(c);
    return ToUtf8(text);
}

std::size_t BlankAt(std::string_view utf8, std::size_t at)
{
    if (at >= utf8.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    if (c == ' ' || c == '\t')
        return 1;
    // Bytes 0x80 to 0xC1 cannot begin a well-formed sequence, and the ASCII blanks are already
    // dealt with.
    if (c < 0xC2)
        return 0;
    bool ok = true;
    std::size_t next = at;
    const char32_t u = Next(utf8, next, ok);
    const bool blank = u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F ||
                       u == 0x3000;
    return ok && blank ? next - at : 0;
}

std::string FromFileText(std::string_view bytes) { return IsUtf8(bytes) ? std::string(bytes) : FromWindows1252(bytes); }

std::string ToWindows1252(std::string_view utf8)
{
    std::string out;
    for (char32_t u : CodePoints(utf8)) {
        // The five bytes the code page leaves unassigned were read as the C1
        // control of their own number: they go back as that byte, so a name
        // keeps the bytes the office stored.
        const bool unassigned = u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || unassigned) {
            out += char(u);
            continue;
        }
        char byte = kNoWindows1252Form;
        // A zero entry cannot match, since u is at least 0x80 here. A malformed byte arrives as
        // U+FFFD, finds no entry and keeps the substitute.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u)
                byte = char(0x80 + i);
        out += byte;
    }
    return out;
}

} // namespace vb
