#pragma once
// The taxing bodies of the county editions and their amount columns, in the
// order every bill, receipt, void and distribution row holds them: the county,
// the second county levy, the county special tax, the township or borough, and
// the three local special taxes.
#include <array>

namespace ledger {

// One taxing body's three amount columns: face, discount, penalty.
struct BodyColumns {
    const char *face, *discount, *penalty;
};

inline constexpr int kBodies = 7;
// County bodies are 0..2, township/borough bodies 3..6.
inline constexpr int kFirstTownshipBody = 3;

// "County", "DCounty", "PCounty" ... "S3Face", "DS3Face", "PS3Face".
inline constexpr std::array<BodyColumns, kBodies> kCountyBodies{{
    {"County", "DCounty", "PCounty"},
    {"C1Face", "DC1Face", "PC1Face"},
    {"C2Face", "DC2Face", "PC2Face"},
    {"Twp", "DTwp", "PTwp"},
    {"S1Face", "DS1Face", "PS1Face"},
    {"S2Face", "DS2Face", "PS2Face"},
    {"S3Face", "DS3Face", "PS3Face"},
}};

} // namespace ledger
