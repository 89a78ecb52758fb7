#pragma once
// The distribution files are one byte per character, in the system's ANSI code
// page (Windows-1252): "’" as 0x92, "–" as 0x96; a character the code page does
// not have as vb::kNoWindows1252Form.
#include <string>
#include <string_view>

namespace distribution {

std::string ToSingleByte(std::string_view utf8);

} // namespace distribution
