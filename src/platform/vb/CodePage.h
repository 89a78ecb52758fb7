#pragma once
// The office's other text: the files it exchanges are in the system's ANSI code
// page, Windows-1252, while the programs and the database hold UTF-8.
#include <string>
#include <string_view>

namespace vb {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number, as
// the system's own conversion makes them.
std::string FromWindows1252(std::string_view bytes);

// A text read from a file: as it stands when it is UTF-8, else read as Windows-1252.
std::string FromFileText(std::string_view bytes);

// How many bytes of UTF-8 text at `at` are one blank: a space, a tab, a
// non-breaking space (pasted from a web page or a spreadsheet) or any other of
// Unicode's spaces; 0 where none begins. Where a text breaks or a box takes
// pasted text, each is a blank.
std::size_t BlankAt(std::string_view utf8, std::size_t at);

// How many bytes the letter at `at` takes: a well-formed UTF-8 sequence whole, a
// malformed byte on its own. The runtime's text functions count in these.
std::size_t LetterBytes(std::string_view utf8, std::size_t at);

// The code points of UTF-8 text, a malformed byte read as U+FFFD.
std::u32string CodePoints(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);

// What a character with no Windows-1252 form is written as.
inline constexpr char kNoWindows1252Form = '?';

// UTF-8 text as Windows-1252, one byte per character: ASCII as it stands,
// "’" as 0x92, "–" as 0x96, "€" as 0x80 and the rest of the code page's table;
// the C1 controls of the five unassigned bytes as those bytes (what
// FromWindows1252 read them as); any other character, the other C1 controls
// among them, as kNoWindows1252Form.
std::string ToWindows1252(std::string_view utf8);

} // namespace vb
