#pragma once
// SQL conditions on the one-character flag columns. A flag read as Null or as
// empty text is the blank flag " " (unpaid, not adjusted, not distributed), so a
// selection written against " " takes all three.
#include <string>
#include <string_view>

namespace core {

// "(Column = ' ' or Column = '' or Column is null)"
std::string BlankFlag(std::string_view column);
// "not (...)": the flag holds a letter.
std::string SetFlag(std::string_view column);
// "(Column <> 'X' or Column is null)": every row whose flag is not that letter,
// blank ones included.
std::string FlagOtherThan(std::string_view column, char letter);

} // namespace core
