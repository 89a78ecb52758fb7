#pragma once
// The installation's levies as the county amount labels name them: which of the
// second county levy, the county special tax and the local special taxes it has,
// and their captions.
#include <array>
#include <string>

namespace db {
class Reader;
} // namespace db

namespace ledger {

// The installation (the first tbl_District row) and the captions of the amount
// labels its rates call for.
struct LevyLabels {
    std::string District, Ward;
    bool C1Visible = false; // the second county levy: S1MR of the county-wide row not 0
    std::string C1Caption;
    bool C2Visible = false; // the county special tax: a county-wide Spectax row
    std::string C2Caption;
    std::string TwpCaption = "Boro:"; // "Twp:" unless BTFlag makes a borough (flag::IsBorough)
    int SpecCount = 0;                // the installation's Spectax rows, at most 3 shown
    std::array<std::string, 3> SpecCaptions;
};
LevyLabels ReadLevyLabels(const db::Reader &connection);

} // namespace ledger
