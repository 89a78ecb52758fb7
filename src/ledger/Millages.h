#pragma once
// The installation's Millfile rows as the millage forms keep them: read whole
// when a form opens, and saved with what the collector changed, in one unit of
// work that refuses, writing nothing, when another program changed a row since
// the form read it.
#include "db/Connection.h"
#include "vb/Variant.h"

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

} // namespace ledger
