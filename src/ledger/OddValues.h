#pragma once
// A value stored where the programs would not have written it: one a column's
// CHECK refuses (a date an earlier set-up's CHECK let in, such as '2019-02-29'),
// one outside what its readers take (a whole number past its range, a flag of
// more than one letter), or a key not in the shape the programs look it up by
// (ledger/KeyShapes.h). A file another tool wrote, or an earlier set-up made,
// can hold one; the programs still open and work on it. The data verification
// lists each, and a restore names those of the data it put in place: both by
// this one judge, so that what one names the other names the same way.
#include <string>
#include <vector>

namespace ledger {

struct OddValue {
    std::string table, column;
    std::string row;   // the row's rowid
    std::string shown; // the value as the collector reads it: "the text 'ONT'", "binary data", "70000"
    std::string wrong; // what follows it: "where a date belongs"
    // "TCMaster.State holds the text 'ONT' where a state of two letters belongs, ... (row 3)."
    std::string Sentence() const;
};

struct OddValuesFound {
    std::vector<OddValue> values; // in the order of the tables and columns, then of the rows
    std::string unreadable;       // the file could not be read through: why (values found so far kept)
};

// Every such value of the edition's tables in the file at `path` (opened
// read-only, beside any connection), at most `limit` of them (0: all).
OddValuesFound OddValuesIn(const std::string &path, const std::string &editionCode, std::size_t limit = 0);

} // namespace ledger
