/*
 * Turns an assessed total into a bill's amounts per taxing body. AmountsFromAssessment settles
 * each face, by millage or from the amount kept, then PeriodAmountsOf picks the county or local
 * rule for the two period amounts. Nothing is stored between calls, and the totals are summed
 * afresh from the arrays, so they follow later changes to an entry.
 */
#include "BillAmounts.h"

#include "core/MdlPublicFunctions.h"

#include <cmath>

using core::RoundTo;

namespace bills {

using vb::Currency;

// Halves go to even under the default floating-point rounding mode: 2.5 gives 2, 3.5 gives 4.
int WholePercent(double percent) { return int(std::nearbyint(percent)); }

double FaceFromMillage(double mill, int64_t assessedTotal)
{
    return RoundTo(mill / 1000.0 * double(assessedTotal), 2);
}

PeriodAmounts CountyRule(Currency face, int discountPercent, int penaltyPercent)
{
    // The parts go through currency (four places) before the cent is decided.
    Currency discountPart = Currency::fromDouble(face.toDouble() * (discountPercent / 100.0));
    Currency penaltyPart = Currency::fromDouble(face.toDouble() * (penaltyPercent / 100.0));
    // A face of 10.25 at 2 percent has a part of 0.2050, leaving 10.0450, which rounds to 10.05.
    return {Currency::fromDouble(RoundTo((face - discountPart).toDouble(), 2)),
            Currency::fromDouble(RoundTo((face + penaltyPart).toDouble(), 2))};
}

PeriodAmounts LocalRule(Currency face, double discountPercent, double penaltyPercent)
{
    double f = face.toDouble();
    // Only the final amount is rounded; the part stays a double.
    return {Currency::fromDouble(RoundTo(f - f * (discountPercent / 100.0), 2)),
            Currency::fromDouble(RoundTo(f + f * (penaltyPercent / 100.0), 2))};
}

PeriodAmounts PeriodAmountsOf(const CountyRates &rates, int body, Currency face)
{
    if (IsCountyBody(body))
        return CountyRule(face, rates.countyDiscount, rates.countyPenalty);
    return LocalRule(face, rates.localDiscount, rates.localPenalty);
}

namespace {
Currency sum(const std::array<Currency, kBodies> &a)
{
    Currency t;
    for (Currency c : a)
        t += c;
    return t;
}
} // namespace

Currency BillAmounts::FaceTotal() const { return sum(face); }
Currency BillAmounts::DiscountTotal() const { return sum(discount); }
Currency BillAmounts::PenaltyTotal() const { return sum(penalty); }

BillAmounts AmountsFromAssessment(const CountyRates &rates, int64_t assessedTotal,
                                  const std::array<Currency, kBodies> &kept)
{
    BillAmounts b;
    for (int i = 0; i < kBodies; ++i) {
        b.face[i] = rates.rated[i] ? Currency::fromDouble(FaceFromMillage(rates.mill[i], assessedTotal)) : kept[i];
        // Needs the face set above, already rounded to the cent; an unrated body with nothing kept
        // gets zeros throughout.
        PeriodAmounts p = PeriodAmountsOf(rates, i, b.face[i]);
        b.discount[i] = p.discount;
        b.penalty[i] = p.penalty;
    }
    return b;
}

} // namespace bills
