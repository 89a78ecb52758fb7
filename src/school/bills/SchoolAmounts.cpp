#include "SchoolAmounts.h"

#include "core/MdlPublicFunctions.h"

#include <cmath>

namespace school {

using vb::Currency;

namespace {

Currency Cents(double value) { return Currency::fromDouble(RoundTo(value, 2)); }

// The largest whole number of cents not above the value, in double precision.
Currency CutToCent(double value) { return Currency::fromCents(int64_t(std::floor(value * 100.0))); }

} // namespace

bool IsInstallmentBill(bool installmentDistrict, bool homesteadFarmstead, std::string_view landUse,
                       int64_t improvements)
{
    bool business = !landUse.empty() && (landUse[0] == 'C' || landUse[0] == 'I');
    return installmentDistrict || homesteadFarmstead || (business && improvements > 0);
}

Currency Levy(double mill, int64_t assessed) { return Cents(mill / 1000.0 * double(assessed)); }

PeriodAmounts DiscountPenalty(Currency face, double sd, double sp)
{
    double f = face.toDouble();
    return {Cents(f - sd / 100.0 * f), Cents(f + sp / 100.0 * f)};
}

Currency PenaltyInstallment(Currency amount, double sp)
{
    double p = amount.toDouble();
    return Cents(p + sp / 100.0 * p);
}

Exclusion ApplyExclusion(const SchoolRates &rates, int64_t total, int64_t hs, int64_t fs)
{
    Exclusion e;
    if (total < hs)
        hs = total;
    if (total < hs + fs)
        fs = total - hs;
    e.hs = hs;
    e.fs = fs;
    if (rates.smr != 0) {
        e.excFace = Levy(rates.smr, hs + fs);
        e.hsReduction = Levy(rates.smr, hs);
        e.fsReduction = Levy(rates.smr, fs);
        PeriodAmounts p = DiscountPenalty(e.excFace, rates.sd, rates.sp);
        e.dExcFace = p.discount;
        e.pExcFace = p.penalty;
    }
    return e;
}

std::array<Currency, 3> SplitInstallments(Currency total, const PaidInstallments &paid)
{
    std::array<Currency, 3> p{};
    std::array<bool, 3> kept{};
    const auto &f = paid.paid;
    if (f[0] && !f[1] && !f[2]) {
        p[0] = paid.stored1;
        p[1] = p[2] = CutToCent((total - paid.stored1).toDouble() / 2.0);
        kept[0] = true;
    } else if (f[0] && f[1] && !f[2]) {
        p[0] = paid.stored1;
        p[1] = paid.stored2;
        p[2] = total - paid.stored1 - paid.stored2;
        kept[0] = kept[1] = true;
    } else {
        p[0] = p[1] = p[2] = CutToCent(total.toDouble() / 3.0);
    }
    for (int i = 0; i < 3; ++i)
        if (!kept[i] && p[0] + p[1] + p[2] < total)
            p[i] += Currency::fromCents(1);
    return p;
}

std::array<Currency, 3> PenaltyInstallments(const std::array<Currency, 3> &payments, double sp)
{
    return {Currency(), PenaltyInstallment(payments[1], sp), PenaltyInstallment(payments[2], sp)};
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
    b.installments = IsInstallmentBill(installmentDistrict, homesteadFarmstead, landUse, impr);
    if (b.installments) {
        b.payment = SplitInstallments(b.school + b.school1, paid);
        b.penPayment = PenaltyInstallments(b.payment, rates.sp);
    } else {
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
