#pragma once
// Character positions in UTF-8 text: the boxes count characters, not bytes.
#include <string>
#include <string_view>

namespace forms::utf8 {

inline int Length(std::string_view s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Byte offset of character `index` (clamped to the end).
inline size_t Offset(std::string_view s, int index)
{
    size_t i = 0;
    for (int n = 0; i < s.size() && n < index; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

inline std::string Mid(std::string_view s, int start, int count)
{
    size_t a = Offset(s, start);
    size_t b = Offset(s, start + count);
    return std::string(s.substr(a, b - a));
}

inline std::string Encode(int cp)
{
    std::string out;
    auto u = static_cast<unsigned>(cp);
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
    return out;
}

} // namespace forms::utf8
