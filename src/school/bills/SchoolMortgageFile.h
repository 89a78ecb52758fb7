#pragma once
// The payment files of the mortgage companies as the school program reads them:
// one record a line. Positions 1-6 the control number, 7-11 the bill number,
// 12-20 the amount in cents, 21-26 the check number, from 27 the payor (at most
// 30 characters, inner and trailing blanks kept).
#include "vb/Currency.h"

#include <string>
#include <string_view>
#include <vector>

namespace school {

struct MortgageRecord {
    std::string raw;       // the line as read, without its line end
    bool readable = false; // false: the fields below are not set
    std::string control;   // the six characters as read
    std::string billNo;    // five characters, as the duplicate stores bill numbers
    vb::Currency amount;   // the cents divided by 100
    std::string checkNum;  // the six characters as read
    std::string payor;     // at most 30 characters, as read
};

// One line without its line end. A line too short to hold the check number, or
// whose amount is not a whole number of cents, is not readable.
MortgageRecord ParseMortgageRecord(std::string_view line);

// The records of a whole file: lines end in CR LF; a line ending in LF alone and
// a last line without an end are records too; empty lines at the end are none.
std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents);

} // namespace school
