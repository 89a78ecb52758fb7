#pragma once
// The distribution files are one byte per character, in the system's ANSI code
// page (Windows-1252): "’" as 0x92, "–" as 0x96; a character the code page does
// not have as vb::kNoWindows1252Form.
#include <string>
#include <string_view>

namespace distribution {

std::string ToSingleByte(std::string_view utf8);

// Every control character of a single-byte text (a line break, a tab, a NUL...)
// made a blank, as a line of a distribution file holds it: neither file has a
// way to write one, and a line break would split the record. True when one was.
// The same rule as a printed text's (vb::BlankControlCharacters).
bool BlankControlCharacters(std::string &singleByte);

} // namespace distribution
