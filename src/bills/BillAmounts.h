#pragma once
// The amounts of a county bill: each taxing body's face amount from the
// assessment and its millage, and the whole amounts due in the discount and the
// penalty period from that face. The county bodies take whole-number percentages
// with the part taken to currency first; the local bodies take the township's
// percentages as stored, a fraction of a percent counting.
#include "vb/Currency.h"

#include <array>
#include "ledger/TaxingBodies.h"

#include <cstdint>

namespace bills {

// The seven taxing bodies, in the order of the bill's amount columns.
enum Body : int { County, C1Face, C2Face, Twp, S1Face, S2Face, S3Face };
inline constexpr int kBodies = ledger::kBodies;

using BodyColumns = ledger::BodyColumns;
inline constexpr const std::array<BodyColumns, kBodies> &kBodyColumns = ledger::kCountyBodies;

// County, the second county levy and the county special tax.
constexpr bool IsCountyBody(int body) { return body <= C2Face; }

// A stored percentage made whole: the nearest whole number, a half to the even one.
int WholePercent(double percent);

// rate / 1000 * assessed total, rounded half away from zero to the cent on its
// 15-digit decimal form (5 mills on 1001 is 5.01).
double FaceFromMillage(double mill, int64_t assessedTotal);

struct PeriodAmounts {
    vb::Currency discount; // the whole amount due in the discount period
    vb::Currency penalty;  // the whole amount due in the penalty period
};

PeriodAmounts CountyRule(vb::Currency face, int discountPercent, int penaltyPercent);
PeriodAmounts LocalRule(vb::Currency face, double discountPercent, double penaltyPercent);

// What the amounts of one installation's bills are worked out from.
struct CountyRates {
    std::array<double, kBodies> mill{};
    // A body works its face out from the assessment only when it is rated: the
    // county and the township always; the others when their rate or name says so.
    std::array<bool, kBodies> rated{true, false, false, true, false, false, false};
    int countyDiscount = 0, countyPenalty = 0; // whole percentages
    double localDiscount = 0, localPenalty = 0;
};

PeriodAmounts PeriodAmountsOf(const CountyRates &rates, int body, vb::Currency face);

struct BillAmounts {
    std::array<vb::Currency, kBodies> face{}, discount{}, penalty{};
    vb::Currency FaceTotal() const;
    vb::Currency DiscountTotal() const;
    vb::Currency PenaltyTotal() const;
};

// A whole bill from its assessed total. A body that is not rated keeps the face
// given in `kept` and its period amounts follow from that face.
BillAmounts AmountsFromAssessment(const CountyRates &rates, int64_t assessedTotal,
                                  const std::array<vb::Currency, kBodies> &kept = {});

} // namespace bills
