#pragma once
// The payment files that mortgage companies send: one record a line, no header,
// no trailer. Positions 1-6 the control number, 7-11 the bill number, 12-20 the
// amount in cents, 21-26 the check number, from 27 the payor (at most 30).
#include "vb/Currency.h"

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace bills {

// The county edition keeps the check number and payor blank-filled to 10 and 30
// characters; the school editions keep them as read.
enum class MortgageFields { Padded, AsRead };

struct MortgageRecord {
    std::string raw;        // the line as read, without its line end (of a very long line, its start)
    bool readable = false;  // false: the fields below are not set
    std::string control;    // 6 characters as read
    std::string billNo;     // 5 characters, as the duplicate stores bill numbers
    vb::Currency amount;    // the cents divided by 100
    std::string checkNum;
    std::string payor;
};

// One line (its line end already taken off), in UTF-8 where it is valid UTF-8
// and else in Windows-1252; its fields and `raw` are kept in UTF-8, and its
// positions count characters. A line too short to hold the check number, longer
// than a record (a payor of more than 30 characters), holding a control
// character, or whose amount is not a whole number of cents, is not readable.
MortgageRecord ParseMortgageRecord(std::string_view line, MortgageFields fields = MortgageFields::Padded);

// The records of a file, read from it one line at a time, so that a run holds
// the line it posts and not the file. A line ends in CR LF, in LF alone or in CR
// alone; a last line without an end is read as well. Empty lines after the last
// record are no records. A UTF-8 byte order mark before the first is passed over. Of a line longer than a record only its start is held.
class MortgageRecordReader {
public:
    explicit MortgageRecordReader(std::istream &in, MortgageFields fields = MortgageFields::Padded);
    // The next record; false after the last.
    bool Next(MortgageRecord &record);

private:
    // Takes the line end at the reader's place, if one is there.
    bool TakeLineEnd();
    std::streambuf *in_;
    MortgageFields fields_;
    bool atStart_ = true;
    long emptyLines_ = 0; // empty lines read ahead, each a record
    std::string line_;
};

// Every record at once.
std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents,
                                                MortgageFields fields = MortgageFields::Padded);

} // namespace bills
