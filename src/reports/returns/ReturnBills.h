#pragma once
// What both returns reports read alike from a bill: the seven taxing bodies'
// face and penalty-period columns, the bill's current version, the progress
// boxes, and the messages for a bill whose flags promise rows that are not there.
#include "reports/common/ReportFrame.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Currency.h"
#include "ledger/TaxingBodies.h"
#include "vb/Variant.h"

#include <array>
#include <string>

namespace returns {

// On a bill row the penalty column is the whole amount due in the penalty period.
using BodyColumns = ledger::BodyColumns;
// In the order every report column follows.
inline constexpr const std::array<BodyColumns, 7> &kBodies = ledger::kCountyBodies;

using BodyAmounts = std::array<vb::Currency, 7>;

// The seven faces, and the seven penalty-period amounts, of a bill row; a Null
// amount counts as zero.
BodyAmounts FacesOf(const db::Recordset &row);
BodyAmounts PenaltyPeriodOf(const db::Recordset &row);
vb::Currency Sum(const BodyAmounts &amounts);

// The bills the returns read, and the proof with them: neither paid nor
// exonerated. Whether one is returned is for its current version to say.
std::string UnpaidCondition();
// A bill is returned when the faces of its current version add up to more than
// zero: one billed at nothing and raised is, one adjusted down to nothing is not.
bool Returned(const BodyAmounts &versionFaces);


// An amount wider than its column gives way by one or two points. It keeps at
// least half a blank before the column ahead: what the tax lines' own columns
// leave between two seven-digit amounts.
inline constexpr reports::GiveWay kAmountGiveWay{20, 2};

// The progress boxes of both forms, which show the bill being read: labels and
// disabled bold boxes in the same places, hidden until a run starts. The proof's
// boxes carry their tool tips.
struct ProgressBoxes {
    forms::Label &lblControl;
    forms::TextBox &txtControl;
    forms::Label &lblMap;
    forms::TextBox &txtMap;
    forms::Label &lblName;
    forms::TextBox &txtName;
};
void SetUpProgressBoxes(const ProgressBoxes &boxes, bool withTips);

inline constexpr const char *kIntegrityTitle = "Database Integrity Error";
inline constexpr const char *kIncompleteAddress =
    "The system has detected an incomplete address change transaction. Please got to the UTILITIES menu and run "
    "the VERIFY DATA INTEGRITY option to correct this issue.";
inline constexpr const char *kIncompleteAdjustment =
    "The system has detected an incomplete adjustment transaction. Please got to the UTILITIES menu and run the "
    "VERIFY DATA INTEGRITY option to correct this issue.";

} // namespace returns
