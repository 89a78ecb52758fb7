#pragma once
// The installation's Millfile rows as the millage forms keep them: read whole
// when a form opens, and saved with what the collector changed, in one unit of
// work that refuses, writing nothing, when another program changed a row since
// the form read it.
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ledger {

// Every column of a Millfile row, by name, as read.
using MillfileRow = std::vector<std::pair<std::string, vb::Variant>>;

// The row of District and Ward; nothing when there is none.
std::optional<MillfileRow> ReadMillfileRow(const std::string &district, const std::string &ward);

// A column of a row as it reads in `row`; Empty when the row has no such column.
vb::Variant ColumnOf(const MillfileRow &row, const std::string &column);

struct MillfileChange {
    std::string District, Ward;
    // The row as the form read it.
    MillfileRow asRead;
    // The columns the collector changed, with their new values.
    std::vector<std::pair<std::string, vb::Variant>> changed;
};

enum class MillageStatus {
    Saved,
    // The row is no longer on file.
    NotOnFile,
    // Another program changed the row since the form read it.
    ChangedSinceRead,
};

struct MillageOutcome {
    MillageStatus status = MillageStatus::Saved;
    // The row refused.
    std::string District, Ward;
};

// Checks every row against the row as it stands, then writes the changed
// columns of each. Two changes of one row (the county-wide row is the
// installation's) are checked against what was read and written in turn. A
// database failure is raised with nothing written.
MillageOutcome SaveMillages(const std::vector<MillfileChange> &rows);

// The rates the county editions work a bill's amounts out from: the county-wide
// row's millages and percentages, the county's and the installation's special
// taxes (Spectax), and the installation's township or borough rates.
struct CountyLevyRates {
    double countyMill = 0, c1Mill = 0, c2Mill = 0, twpMill = 0;
    double countyDiscount = 0, countyPenalty = 0, localDiscount = 0, localPenalty = 0;
    std::array<double, 3> specMill{};
    std::array<std::string, 3> specName{};
    // The rates stored as a text that is no number, in the office's words, in the
    // order read: each reads as 0 above, and no amount may be worked out from it.
    std::vector<std::string> unreadable;

    bool operator==(const CountyLevyRates &) const = default;
};

// Whether `column` of `table` holds a rate, one read by RateOf: the Millfile's
// millages and percentages and the special taxes' millages.
bool IsRateColumn(const std::string &table, const std::string &column);

// A rate stored as Null, as no number, or as one past what a rate entry takes
// (1e300) is no rate, as the forms take it.
double RateOf(const vb::Variant &v);
// Whether a stored rate reads as a number (Null or empty: no rate, 0).
bool RateReads(const vb::Variant &v);
// What a page says of a rate of `row` (a Millfile or Spectax row) that RateReads
// refuses: the column, the row by its District and Ward (and tax year or tax
// key) and what to do; empty when it reads.
std::string RateRefusal(const db::Recordset &row, const std::string &table, const std::string &column);

CountyLevyRates ReadCountyLevyRates(const std::string &district, const std::string &ward);

// The rates the school editions work a bill's amounts out from: the
// installation's own row's School and Debt millages and its percentages.
struct SchoolLevyRates {
    double smr = 0, s1mr = 0, sd = 0, sp = 0;
    std::vector<std::string> unreadable; // as the county's

    bool operator==(const SchoolLevyRates &) const = default;
};

SchoolLevyRates ReadSchoolLevyRates(const std::string &district, const std::string &ward);

// The School millage's name among the unreadable rates: the school interim
// editions type the School face and work nothing out from it.
inline constexpr const char *kSchoolMillageName = "School Real Estate Millage";

} // namespace ledger
