#pragma once
// Bill numbers as the duplicate stores them: five characters, right-justified
// with blanks; and the counter behind the bills the collector adds.
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// A typed (or read) bill number as it is looked up: digits lose their leading
// zeros and are right-justified to five ("00123" and "123" give "  123"); any
// other text is right-justified as it stands and never read as a number, so
// "12.7" or "1E3" finds no bill rather than another bill's number.
std::string BillNumberForLookup(std::string_view text);

// A typed added bill's digits (what follows its "A") as it is looked up: "A" and
// the digits made four places, "7" giving "A0007".
std::string AddedBillNumberForLookup(std::string_view digits);

// The added bills "A0001" to "A9999".
inline constexpr long kLastAddedBill = 9999;
std::string AddedBillNumber(long counter);

// Whether TCMaster holds the bill.
bool BillOnFile(const std::string &billNo);
// The counter value of the next added bill, from TCBillNum: a number the
// duplicate already holds is passed over; nothing once the numbers end at A9999.
std::optional<long> NextFreeAddedBill();
// Moves TCBillNum past the added bill just recorded, inside the caller's unit of work.
void AdvanceAddedBillCounter(long used);

} // namespace ledger
