#include "InterimAmounts.h"

#include "SchoolAmounts.h"

namespace school_interim {

InterimAmounts ComputeInterimAmounts(const InterimRates &rates, vb::Currency school, vb::Currency school1)
{
    InterimAmounts a;
    const school::PeriodAmounts s = school::DiscountPenalty(school, rates.sd, rates.sp);
    a.sDiscount = s.discount;
    a.sPenalty = s.penalty;
    if (rates.s1mr != 0) {
        const school::PeriodAmounts s1 = school::DiscountPenalty(school1, rates.sd, rates.sp);
        a.s1Discount = s1.discount;
        a.s1Penalty = s1.penalty;
    }
    a.total = school + school1;
    return a;
}

} // namespace school_interim
