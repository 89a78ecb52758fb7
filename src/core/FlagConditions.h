#pragma once
// SQL conditions on the one-character flag columns, by the one rule of what a
// stored flag says (ledger/StoredFlags.h): its letter whatever its case and the
// blanks around it, Null and empty text the blank flag " " (unpaid, not
// adjusted, not distributed).
#include <string>
#include <string_view>

namespace core {

// The flag is blank.
std::string BlankFlag(std::string_view column);
// "not (...)": the flag holds a letter.
std::string SetFlag(std::string_view column);
// The flag is that (upper-case) letter.
std::string FlagIs(std::string_view column, char letter);
// Every row whose flag is not that letter, blank ones included.
std::string FlagOtherThan(std::string_view column, char letter);

} // namespace core
