#include "SingleByteText.h"

std::string ToSingleByte(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        unsigned code = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < utf8.size(); ++k, ++j)
            code = (code << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        out += extra && code <= 0xFF ? char(code) : '?';
        i = extra ? j : i + 1;
    }
    return out;
}
