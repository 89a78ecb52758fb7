#pragma once
// The widest data a printed document must hold: every text column at the length
// the schema stores (so a longer column widens every layout test), of wide
// capitals, or of digits where the column holds a number; every amount of a
// bill, receipt or distribution row at 9,999,999.99 (negated in the void rows).
//
// It takes one of two shapes, and every layout test runs in both (the second
// under QUARVEL_WIDEST_SHAPE=mixed, which ctest sets for the "mixed." copy of
// each layout case):
// - wide: a name or description is one word of wide capitals; an address, a
//   city or a collector's line is words of nine wide capitals;
// - mixed: a name or description is words of wide and narrow letters with
//   blanks, as real long names are ("UPPER MOUNT BETHEL TOWNSHIP"); a city is
//   one unbroken word of wide capitals; any other text is such words after
//   words of twelve wide capitals; every amount is -9,999,999.99.
// No word of either may be lost, nor a name's tail where the layout does not
// cut it (LayoutCheck.h).
#include "LayoutCheck.h"
#include "WidestTexts.h"

#include "db/Connection.h"

#include <string>
#include <vector>

namespace testsupport {

enum class Shape { Wide, Mixed };
// The shape of this run's widest data.
Shape WidestShape();

// A column's text at its stored length, as WidenRows writes it; empty for a
// column that is a key, a code or not text.
std::string WidestText(const std::string &table, const std::string &column);
// The stored length of a text column (0 when the schema fixes none).
int StoredLength(const std::string &table, const std::string &column);

// Widens the rows of table that `where` picks (all when empty): every text column
// the schema gives a length, at the length the file's own edition stores, but the keys that join the rows (District, Ward,
// bill and receipt numbers, distribution numbers, tax keys, the tax year) and
// the columns named in `keep`; and every amount column of the bill, receipt,
// distribution and refund tables.
void WidenRows(db::Connection cn, const std::string &table, const std::string &where = {},
               const db::Params &params = {}, const std::vector<std::string> &keep = {});

// WidenRows on every row of table, its texts alone: the amounts a test has set
// (what makes a bill owing, paid or returned) stay.
void WidenTexts(db::Connection cn, const std::string &table, const std::vector<std::string> &keep = {});

// WidenRows on the installation's rows: the municipality, the county and the
// Millfile, whose names head a printout.
void WidenInstallationNames(db::Connection cn);

// WidenRows over every table a printed document reads.
void WidenDatabase(db::Connection cn, const std::vector<std::string> &keep = {});

} // namespace testsupport
