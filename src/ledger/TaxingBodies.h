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

// One of the three columns of every body, in body order:
// ColumnOfEach(&BodyColumns::discount) gives "DCounty" ... "DS3Face".
constexpr std::array<const char *, kBodies> ColumnOfEach(const char *BodyColumns::*which)
{
    std::array<const char *, kBodies> columns{};
    for (int b = 0; b < kBodies; ++b)
        columns[b] = kCountyBodies[b].*which;
    return columns;
}

// The 21 amount columns of a county receipt: each body's face, discount and
// penalty, body after body.
inline constexpr std::array<const char *, 3 * kBodies> kCountyReceiptAmounts = [] {
    std::array<const char *, 3 * kBodies> columns{};
    for (int b = 0; b < kBodies; ++b) {
        columns[3 * b] = kCountyBodies[b].face;
        columns[3 * b + 1] = kCountyBodies[b].discount;
        columns[3 * b + 2] = kCountyBodies[b].penalty;
    }
    return columns;
}();

} // namespace ledger
