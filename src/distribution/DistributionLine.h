#pragma once
// The fixed-width line of a distribution file, one per distributed void or
// receipt. Every edition's line begins alike (bill, adjustment, receipt, control,
// name, map) and ends alike (distribution number, void mark); the amounts and
// flags between are the edition's, held as a layout.
#include "db/Recordset.h"

#include "ledger/TaxingBodies.h"

#include <array>
#include <span>
#include <string>

// One taxing body's three amount columns: face, discount, penalty. The line
// carries the face, then discount plus penalty.
using BodyColumns = ledger::BodyColumns;

struct DistributionLayout {
    std::span<const BodyColumns> bodies;
    std::span<const char *const> flags;               // one character each, after the amounts
    std::span<const char *const> amountsAfterNumber;  // after the distribution number
};

// The 21 county amount columns, three to a taxing body.
using ledger::kCountyBodies;

// The county line: 200 characters.
extern const DistributionLayout kCountyLayout;

// The line for the current row of a TCDistribution or TCVoidDistribution
// selection, without its line end, in single-byte text. Empty, with `why` filled,
// when a value does not fit the layout (an amount wider than nine characters, an
// AdjNo above 99): such a line would shift every later column.
std::string DistributionLine(const db::Recordset &row, bool isVoid, const DistributionLayout &layout,
                             std::string &why);
inline std::string DistributionLine(const db::Recordset &row, bool isVoid, std::string &why)
{
    return DistributionLine(row, isVoid, kCountyLayout, why);
}
