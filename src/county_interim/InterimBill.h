#pragma once
// The interim numbers of a county interim bill: the run the bill was raised in
// (IntNo) and its number within that run (IBillNo), always read from the bill's
// current version (its last adjustment, else its TCMaster row).
#include "db/Recordset.h"

#include <string>
#include <string_view>

namespace county_interim {

// "I", IntNo, "-" and IBillNo through "####0": run 1, "  107" gives "I1-107", an
// added bill's "    0" gives "I1-0".
std::string InterimNumber(const db::Recordset &bill);

// IBillNo as an adjustment row stores it: left-aligned in five characters, cut
// after the fifth ("123" gives "123  ", none gives five blanks).
std::string AdjustmentIBillNo(std::string_view masterIBillNo);

// The interim bill number of a bill the collector adds.
inline constexpr const char *kAddedIBillNo = "    0";

// The postage permits of the interim bill by the installation's District and
// Ward ("020"); null for an installation that has none (the stamp box is drawn).
struct PostagePermit {
    const char *code;
    const char *town;
    const char *permit;
};
const PostagePermit *PermitFor(std::string_view districtWard);

} // namespace county_interim
