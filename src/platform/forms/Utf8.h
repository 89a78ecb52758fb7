#pragma once
// Character positions in UTF-8 text: the boxes count characters, not bytes.
#include "vb/CodePage.h"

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
    const char32_t one = static_cast<char32_t>(cp);
    return vb::ToUtf8(std::u32string_view(&one, 1));
}

} // namespace forms::utf8
