#pragma once
// The period amounts of an interim school bill. The interim editions never work
// a levy out of the assessment: the collector types the School and Debt faces,
// and only the discount and penalty amounts follow from them.
#include "vb/Currency.h"

namespace school_interim {

struct InterimRates {
    double sd = 0;   // discount percent, as stored
    double sp = 0;   // penalty percent, as stored
    double s1mr = 0; // Debt millage; 0: the installation has no second levy

    bool operator==(const InterimRates &) const = default;
};

struct InterimAmounts {
    vb::Currency sDiscount, sPenalty, s1Discount, s1Penalty;
    vb::Currency total; // School + Debt, as the form shows it
};

// The period amounts of both faces, whether the installation has a Debt millage
// or not, and their total.
InterimAmounts ComputeInterimAmounts(const InterimRates &rates, vb::Currency school, vb::Currency school1);

} // namespace school_interim
