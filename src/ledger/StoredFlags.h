#pragma once
// What a stored flag says. One rule for every flag column of every table: a
// flag is read by its letter, whatever its case and whatever blanks stand
// around it ("f", " F" and "F " are "F"); Null, empty or blank text is the
// blank flag " ". The letters each column is written with are the schema's
// (tools/Schema.cpp), whose CHECK keeps a new file's letters in the shape they
// are written in (a value that is no letter stays admitted, and reads as no
// letter by its bytes and by this rule alike); the SQL conditions on flags fold a
// value the same way (core/FlagConditions.h), and a file another program wrote
// has its flags set to their letter as it is opened (SetStoredFlagsRight), so a
// reader that compares bytes reads what this rule reads.
#include "edition/Edition.h"

#include "vb/Error.h"
#include "vb/Variant.h"

#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace ledger::flag {

inline constexpr const char *kBlank = " ";

// The letter a stored flag stands for: " " for the blank flag, else the value
// folded. A value that is no letter ("Q", "FP") comes back folded and is no
// letter any reading below takes: neither blank nor paid nor adjusted.
std::string Letter(const vb::Variant &stored);

// The readings of the ledger and the reports, each of a stored value.
bool IsBlank(const vb::Variant &stored);
bool IsPaidInFull(const vb::Variant &stored);     // a bill's PayFlag "D", "F" or "P"
bool IsExonerated(const vb::Variant &stored);     // a bill's PayFlag "X"
bool IsAdjusted(const vb::Variant &stored);       // a bill's AdjFlag "A": versions in TCAdjust
bool HasChangedAddress(const vb::Variant &stored); // a bill's CAddrFlag "A": rows in TCAddress
bool HasExclusion(const vb::Variant &stored);      // a school bill's HFFlag "A": homestead/farmstead
bool IsPaidByInstallments(const vb::Variant &stored); // a school bill's PayFlag "I"

// Whether a municipality's tbl_Twpboro.BTFlag makes it a borough: "B" exactly,
// as stored. Every other value is a township: "T", a small "b", a "B" with a
// blank around it, "", Null, a city's letter, and a row not on file. Every
// reader of BTFlag (title, forms, bills, reports) takes its word from here.
bool IsBorough(const vb::Variant &btFlag);

// A flag column of the file and the letters it is written with besides " ".
struct FlagColumn {
    std::string table;
    std::string column;
    std::string letters;
};
// Every flag column of the edition's tables, from the schema; BTFlag is read
// by its bytes (IsBorough) and is not here.
std::vector<FlagColumn> FlagColumns(Edition edition);

// What setting a file's flags right came to, column by column ("TCMaster.PayFlag").
struct FlagsSetRight {
    struct Count {
        std::string column;
        long long rows = 0;
    };
    std::vector<Count> setRight;   // a letter stored in another case or with blanks, now the letter
    std::vector<Count> unreadable; // a value that is no letter of its column, left as it is
    bool failed = false;           // nothing changed now; the next opening tries again
    vb::Failure failure = vb::Failure::Other;
    std::string why;
};

// Sets every flag stored in another shape to its letter, all in one unit of
// work, and counts the values that are no letter. Never throws.
FlagsSetRight SetStoredFlagsRight(db::Connection &connection, Edition edition);

} // namespace ledger::flag
