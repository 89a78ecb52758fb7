#pragma once
// The fixed-width line of a distribution file, one per distributed void or
// receipt. Every edition's line begins alike (bill, adjustment, receipt, control,
// name, map) and ends alike (distribution number, void mark); the amounts and
// flags between are the edition's, held as a layout.
#include "db/Recordset.h"

#include "ledger/TaxingBodies.h"

#include "vb/Currency.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace distribution {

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

// The lines of one TCDistribution or TCVoidDistribution selection. Its columns
// are found once, as it is made, so a file of many rows reads each by position;
// it reads the selection's current row whenever asked.
class DistributionLines {
public:
    // Raises a Database error when the selection lacks a column of the layout.
    DistributionLines(const db::Recordset &rows, const DistributionLayout &layout);

    // The line for the current row, without its line end, in single-byte text.
    // Empty, with `why` filled, when a value does not fit the layout (an amount
    // wider than nine characters, an AdjNo above 99): such a line would shift
    // every later column. A control character of a text is written as a blank
    // (the line stays one record); the columns where one was are added to
    // `changed`.
    std::string Line(bool isVoid, std::string &why, std::vector<std::string> *changed = nullptr) const;
    // The current row's receipt number.
    std::string RecNum() const { return rows_.Fields(recnum_).text(); }

private:
    struct Body {
        int face, discount, penalty;
    };
    const db::Recordset &rows_;
    int recnum_, adjNo_, billNo_, control_, name_, map_, disbNum_;
    std::vector<Body> bodies_;
    std::vector<int> flags_, amountsAfterNumber_;
    std::vector<const char *> flagNames_;
};

// An amount as the line holds it: Format "######.00" right-aligned in nine
// characters (".00" for nothing, "-12.50" below zero, cents rounded half away
// from zero and what rounds to nothing unsigned), longer when it does not fit.
void AppendDistributionAmount(std::string &line, vb::Currency value);

} // namespace distribution
