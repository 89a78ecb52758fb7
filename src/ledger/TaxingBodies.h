#pragma once
// The taxing bodies and their amount columns, the one list of them that the
// forms, reports, files, voids and the verification read. The county editions'
// seven, in the order every bill, receipt, void and distribution row holds them:
// the county, the second county levy, the county special tax, the township or
// borough, and the three local special taxes; the school editions' two levies.
#include <array>
#include <cstddef>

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

// The amount columns of a receipt over `bodies`: each body's face, discount and
// penalty, body after body.
template <std::size_t N>
constexpr std::array<const char *, 3 * N> ReceiptAmountsOf(const std::array<BodyColumns, N> &bodies)
{
    std::array<const char *, 3 * N> columns{};
    for (std::size_t b = 0; b < N; ++b) {
        columns[3 * b] = bodies[b].face;
        columns[3 * b + 1] = bodies[b].discount;
        columns[3 * b + 2] = bodies[b].penalty;
    }
    return columns;
}

// The 21 amount columns of a county receipt.
inline constexpr std::array<const char *, 3 * kBodies> kCountyReceiptAmounts = ReceiptAmountsOf(kCountyBodies);

// The school editions' two levies, in the order every school bill, receipt, void
// and distribution row holds them: the school tax ("School:") and the debt levy
// ("Debt:").
inline constexpr int kSchoolLevies = 2;
inline constexpr std::array<BodyColumns, kSchoolLevies> kSchoolLevyColumns{{
    {"School", "SDiscount", "SPenalty"},
    {"School1", "S1Discount", "S1Penalty"},
}};

// The 6 amount columns of a school receipt: "School", "SDiscount", "SPenalty",
// "School1", "S1Discount", "S1Penalty".
inline constexpr std::array<const char *, 3 * kSchoolLevies> kSchoolReceiptAmounts =
    ReceiptAmountsOf(kSchoolLevyColumns);

} // namespace ledger
