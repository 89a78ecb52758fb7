#pragma once
// Bill numbers as the duplicate stores them: five characters, right-justified
// with blanks.
#include <optional>
#include <string>
#include <string_view>

namespace bills {

// A typed (or read) bill number as it is looked up: digits lose their leading
// zeros and are right-justified to five ("00123" and "123" give "  123"); any
// other text is right-justified as it stands and never read as a number, so
// "12.7" or "1E3" finds no bill rather than another bill's number.
std::string BillNumberForLookup(std::string_view text);

// The added bills "A0001" to "A9999".
inline constexpr long kLastAddedBill = 9999;
std::string AddedBillNumber(long counter);

} // namespace bills
