#pragma once
// What a stored flag says. One rule for every flag column of every table: a
// flag is read by its letter, whatever its case and whatever blanks stand
// around it ("f", " F" and "F " are "F"); Null, empty or blank text is the
// blank flag " ". Anything else (two letters, a letter with a line break or a
// tab beside it, a letter the column is not written with) is no letter: it
// says neither yes nor no, so a reader that decides money by it stops there
// (Read, StopAtNoLetter) and names the row, never taking it for blank or for
// another letter. The readers alone carry the rule: the file keeps what another
// program stored, and the SQL conditions on flags fold a value the same way
// (core/FlagConditions.h). The letters each column is written with are the
// schema's (tools/Schema.cpp).
#include "edition/Edition.h"

#include "vb/Error.h"
#include "vb/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
class Reader;
class Recordset;
}

namespace ledger::flag {

inline constexpr const char *kBlank = " ";

// The letter a stored flag stands for: " " for the blank flag, else the value
// folded. A value that is no letter ("Q", "FP") comes back folded and is no
// letter any reading below takes: neither blank nor paid nor adjusted.
std::string Letter(const vb::Variant &stored);

// What a stored value is, of the letters its column is written with.
enum class Reading { Blank, Letter, NoLetter };
Reading ReadingOf(const vb::Variant &stored, std::string_view letters);

// The letters `table`.`column` is written with besides " ", in any edition;
// empty for a column that is no flag.
std::string LettersOf(const std::string &table, const std::string &column);

// A stored text as a message shows it: in quotes, each control character as
// its code ("X[10]" for an X and a line break), so that no line of the message
// breaks and nothing unseen is said.
std::string Shown(const vb::Variant &stored);

// A flag that is no letter where a reader must decide by it: which column of
// which row, what it holds, and what to do. Caught by its kind.
class NoLetter : public vb::Error {
public:
    NoLetter(std::string column, std::string row, std::string shown);
    const std::string &column() const { return column_; } // "TCMaster.PayFlag"
    const std::string &row() const { return row_; }       // "bill     9"

private:
    std::string column_, row_;
};

// The letter of `table`.`column` as stored in `row` (as AmountRowOf names it):
// " " or one of the column's letters; raises NoLetter otherwise.
std::string Read(const vb::Variant &stored, const std::string &table, const std::string &column,
                 const std::string &row);

// Read for the flag `column` of a bill's row in TCMaster, the bill named by its number.
std::string BillLetter(const db::Recordset &bill, const std::string &column);

// SQL: the column's value as the programs write it: the letter, " " for the
// blank flag; a value that is no letter comes out folded, still no letter.
std::string WrittenSql(const std::string &column);

// SQL: the column holds a value that is no letter of `letters` (nor blank).
std::string NoLetterSql(const std::string &column, std::string_view letters);

// Before a run that decides by flags over many rows: raises NoLetter for the
// first row of `table` (of those `where` selects with `params` bound, all when empty) whose flag in
// one of `columns` is no letter. A column the file lacks is passed over.
// The bill flags a run over the bills decides by.
inline const std::vector<std::string> kBillFlags{"PayFlag", "AdjFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"};
void StopAtNoLetter(const db::Reader &cn, const std::string &table, const std::vector<std::string> &columns,
                    const std::string &where = {}, const std::vector<vb::Variant> &params = {});
// The same on the program's own database.
void StopAtNoLetter(const std::string &table, const std::vector<std::string> &columns,
                    const std::string &where = {}, const std::vector<vb::Variant> &params = {});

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

// The flags a look at the file found that are no letter, column by column
// ("TCMaster.PayFlag"). Nothing is rewritten: the readers read every shape by
// the rule above, and stop at these.
struct FlagsFound {
    struct Count {
        std::string column;
        long long rows = 0;
    };
    bool looked = false;           // the file changed since the last look, and was looked through
    std::vector<Count> unreadable; // a value that is no letter of its column
    bool failed = false;           // could not be looked through now; the next opening tries again
    vb::Failure failure = vb::Failure::Other;
    std::string why;
};

// Counts, column by column, the values that are no letter. Never throws.
FlagsFound FlagsNoLetter(db::Connection &connection, Edition edition);

} // namespace ledger::flag
