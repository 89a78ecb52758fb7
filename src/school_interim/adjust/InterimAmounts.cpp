#include "InterimAmounts.h"

#include "school/bills/SchoolAmounts.h"

namespace school_interim {

InterimAmounts ComputeInterimAmounts(const InterimRates &rates, vb::Currency school, vb::Currency school1)
{
    InterimAmounts a;
    const school::PeriodAmounts s = school::DiscountPenalty(school, rates.sd, rates.sp);
    a.sDiscount = s.discount;
    a.sPenalty = s.penalty;
    // Without a Debt millage a typed Debt face still has its period amounts: with
    // them at 0 the bill could be paid without its debt.
    const school::PeriodAmounts s1 = school::DiscountPenalty(school1, rates.sd, rates.sp);
    a.s1Discount = s1.discount;
    a.s1Penalty = s1.penalty;
    a.total = school + school1;
    return a;
}

} // namespace school_interim
