/*
 * Reads a bill row's amounts into one entry per taxing body, in the order of kBodies, and sums
 * them to tell whether the bill counts as returned.
 */
#include "ReturnBills.h"

#include "core/FlagConditions.h"
#include "ledger/PeriodAmounts.h"

using core::BlankFlag;

namespace returns {

namespace {

// The member pointer chooses which of a body's column names is read, so out[i] belongs to
// kBodies[i].
BodyAmounts Read(const db::Recordset &row, const char *BodyColumns::*column)
{
    BodyAmounts out;
    for (std::size_t i = 0; i < kBodies.size(); ++i)
        out[i] = row[kBodies[i].*column].money();
    return out;
}

} // namespace

BodyAmounts FacesOf(const db::Recordset &row) { return Read(row, &BodyColumns::face); }

// Keeps the index order of FacesOf, so entry i of both is the same body.
BodyAmounts PenaltyPeriodOf(const db::Recordset &row)
{
    BodyAmounts out;
    for (std::size_t i = 0; i < kBodies.size(); ++i)
        out[i] = ledger::PeriodAmount(row, kBodies[i].penalty);
    return out;
}

vb::Currency Sum(const BodyAmounts &amounts)
{
    vb::Currency total;
    for (const vb::Currency &a : amounts)
        total += a;
    return total;
}

std::string UnpaidCondition() { return BlankFlag("PayFlag"); }

// The sum decides, not each face: 50.00 and -50.00 make .00, which is not returned.
bool Returned(const BodyAmounts &versionFaces) { return Sum(versionFaces) > vb::Currency(); }

void SetUpProgressBoxes(const ProgressBoxes &b, bool withTips)
{
    // Without tips each box gets a null pointer, not an empty text.
    auto tip = [withTips](const char *text) { return withTips ? text : nullptr; };
    reports::SetUpProgressBoxes({
        {&b.lblControl, "Control #:", 1560, 735, true, b.txtControl, 2400, 2040, 735, 6, tip("Enter Control #")},
        {&b.lblMap, "Map #:", 840, 615, false, b.txtMap, 1440, 2400, 2295, 20, tip("Enter Map #3")},
        {&b.lblName, "Name:", 360, 495, true, b.txtName, 960, 2760, 3255, 30, tip("Enter Name")},
    });
}

} // namespace returns
