/*
 * Works out a school bill in whole cents from its assessment. AmountsFromAssessment computes both
 * levies, takes the exclusion off the School levy, and then derives the installments, discounts
 * and penalties from the reduced figure, so that order matters. The functions keep no state.
 */
#include "SchoolAmounts.h"

#include "core/MdlPublicFunctions.h"

#include <cmath>

using core::RoundTo;

namespace school {

using vb::Currency;

namespace {

Currency Cents(double value) { return Currency::fromDouble(RoundTo(value, 2)); }

} // namespace

bool IsInstallmentBill(bool installmentDistrict, bool homesteadFarmstead, std::string_view landUse,
                       int64_t improvements)
{
    // The empty test comes first because indexing an empty view is undefined.
    bool business = !landUse.empty() && (landUse[0] == 'C' || landUse[0] == 'I');
    return installmentDistrict || homesteadFarmstead || (business && improvements > 0);
}

Currency Levy(double mill, int64_t assessed) { return Cents(mill / 1000.0 * double(assessed)); }

PeriodAmounts DiscountPenalty(Currency face, double sd, double sp)
{
    double f = face.toDouble();
    return {Cents(f - sd / 100.0 * f), Cents(f + sp / 100.0 * f)};
}

Exclusion ApplyExclusion(const SchoolRates &rates, int64_t total, int64_t hs, int64_t fs)
{
    Exclusion e;
    // Homestead is capped first so that farmstead cannot go negative: a total of 100 with 80 and
    // 50 gives 80 and 20, and a total of 50 gives 50 and 0.
    if (total < hs)
        hs = total;
    if (total < hs + fs)
        fs = total - hs;
    e.hs = hs;
    e.fs = fs;
    if (rates.smr != 0) {
        e.excFace = Levy(rates.smr, hs + fs);
        // Rounded separately, so the two parts can differ from excFace by a cent.
        e.hsReduction = Levy(rates.smr, hs);
        e.fsReduction = Levy(rates.smr, fs);
        PeriodAmounts p = DiscountPenalty(e.excFace, rates.sd, rates.sp);
        e.dExcFace = p.discount;
        e.pExcFace = p.penalty;
    }
    return e;
}

SchoolBillAmounts AmountsFromAssessment(const SchoolRates &rates, int64_t land, int64_t impr,
                                        std::string_view landUse, bool installmentDistrict, bool homesteadFarmstead,
                                        int64_t hs, int64_t fs, const PaidInstallments &paid)
{
    SchoolBillAmounts b;
    const int64_t total = land + impr;
    b.school = Levy(rates.smr, total);
    b.school1 = rates.s1mr != 0 ? Levy(rates.s1mr, total) : Currency();
    if (homesteadFarmstead) {
        b.exclusion = ApplyExclusion(rates, total, hs, fs);
        b.school -= b.exclusion.excFace;
    }
    // Installments paid keep the bill one: the version keeps what they took.
    b.installments = IsInstallmentBill(installmentDistrict, homesteadFarmstead, landUse, impr) || paid.Any();
    if (b.installments) {
        b.payment = SplitInstallments(b.school + b.school1, paid);
        b.penPayment = PenaltyInstallments(b.payment, rates.sp);
    } else {
        // An exclusion makes the bill an installment one, so none has been taken off the levy
        // here.
        b.exclusion = {};
    }
    PeriodAmounts s = DiscountPenalty(b.school, rates.sd, rates.sp);
    b.sDiscount = s.discount;
    b.sPenalty = s.penalty;
    PeriodAmounts s1 = DiscountPenalty(b.school1, rates.sd, rates.sp);
    b.s1Discount = s1.discount;
    b.s1Penalty = s1.penalty;
    return b;
}

} // namespace school
