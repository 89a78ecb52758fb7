#include "SingleByteText.h"

#include "vb/CodePage.h"
#include "vb/TextLines.h"

#include <algorithm>

namespace distribution {

std::string ToSingleByte(std::string_view utf8)
{
    // Plain ASCII, as nearly every line is, is already its own single-byte text.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    return vb::ToWindows1252(utf8);
}

bool BlankControlCharacters(std::string &singleByte) { return vb::BlankControlCharacters(singleByte); }

} // namespace distribution
