#pragma once
// What a distribution file was written from: one text that tells whether a
// batch's rows are still as they were when its file was written. A batch is
// changed by a run or a re-run under its number, a reversal and a restore.
#include <string>
#include <string_view>

namespace ledger {

// The batch `disbNum` (tax year and number, "201901") as the tables hold it
// now: the count and a digest of its distribution and void-distribution rows,
// every column, with the payor and check number of each row's receipt.
// Texts compare as they print: a Null as an empty text, trailing blanks not at all.
std::string BatchStamp(const std::string &disbNum);

// A digest of any text (64-bit FNV-1a, in hexadecimal).
std::string DigestOf(std::string_view text);

} // namespace ledger
