#pragma once
// The payment files that mortgage companies send: one record a line, no header,
// no trailer. Positions 1-6 the control number, 7-11 the bill number, 12-20 the
// amount in cents, 21-26 the check number, from 27 the payor (at most 30).
#include "vb/Currency.h"

#include <string>
#include <string_view>
#include <vector>

namespace bills {

struct MortgageRecord {
    std::string raw;        // the line as read, without its line end
    bool readable = false;  // false: the fields below are not set
    std::string control;    // 6 characters as read
    std::string billNo;     // 5 characters, as the duplicate stores bill numbers
    vb::Currency amount;    // the cents divided by 100
    std::string checkNum;   // 10 characters, blank-filled
    std::string payor;      // 30 characters, blank-filled
};

// One line (its CR LF already taken off). A line too short to hold the check
// number, or whose amount is not a whole number of cents, is not readable.
MortgageRecord ParseMortgageRecord(std::string_view line);

// The records of a whole file. Lines end in CR LF; a line ending in LF alone and
// a last line without an end are read as well. Empty lines after the last record
// are no records.
std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents);

} // namespace bills
