#pragma once
// The keys the programs look a row up by, in the shape they look it up in: a
// typed bill number is right-justified to 5 ("    1"), a state is a two-letter
// code of tbl_States, a receipt number is 12 characters. A key in another shape
// is on file but never found ("Bill Number Not On File", "Invalid State"). Null
// and blank keys are named apart (ledger/UnplacedRows.h). The data verification
// and the restore name each (ledger/OddValues.h); neither can tell which key was
// meant, so neither repairs it.
//
// Keys left out of the class, each with its reason:
// - Control: no form finds a bill by it (a bill is found by its number); the
//   queries step through it in order, whatever its shape;
// - LandUse: checked against tbl_LandUse when it is typed; a stored one is shown
//   and printed as it is;
// - District and Ward: the restore's check of the installation's rows holds them.

#include <span>
#include <string>

namespace ledger {

struct KeyShape {
    const char *column;
    const char *fits;  // native SQL on the column as ?: true when Null, blank or in shape
    const char *shape; // what belongs there, for the collector
    bool (*Fits)(const std::string &value); // the same test on a value read (Null read as "")
};

// Every key of the class, by column name; a table holding a column of that name holds that key.
std::span<const KeyShape> KeyShapes();

} // namespace ledger
