#pragma once
// A text's lines and its control characters, as every output of the programs
// takes them: a printed page, a mail's note, a single-byte file's line.
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// The text cut at each line break: CR LF, a lone CR or a lone LF. A text that
// ends with a break has an empty last line; an empty text is one empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

// True for the bytes 00-1F and 7F: none of them has a glyph or a place on a
// line. In UTF-8 they are never part of another letter.
constexpr bool IsControlCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Every control character of the text made a blank, in place, so the text
// keeps its length and its one line. True when one was.
bool BlankControlCharacters(std::string &text);
std::string WithControlsBlanked(std::string_view text);

} // namespace vb
