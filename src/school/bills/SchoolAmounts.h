#pragma once
// The amounts of a school bill: the School and Debt levies from the assessment
// and the installation's millages, the homestead/farmstead exclusion that
// reduces the School levy, the discount and penalty amounts, and the split of
// an installment bill into three installments.
#include "ledger/SchoolAmountsDue.h"

#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace school {

struct SchoolRates {
    double smr = 0;  // School millage
    double s1mr = 0; // Debt millage; 0: the installation has no second levy
    double sd = 0;   // discount percent, for both levies and the exclusion
    double sp = 0;   // penalty percent
};

// District "06" or "11" pays every bill in installments; elsewhere a bill with
// the exclusion, or a commercial/industrial one ("C", "I") with improvements.
bool IsInstallmentBill(bool installmentDistrict, bool homesteadFarmstead, std::string_view landUse,
                       int64_t improvements);

// mill / 1000 x assessed, rounded half away from zero to the cent.
vb::Currency Levy(double mill, int64_t assessed);

struct PeriodAmounts {
    vb::Currency discount, penalty;
};
// face - sd% of face and face + sp% of face, each rounded to the cent.
PeriodAmounts DiscountPenalty(vb::Currency face, double sd, double sp);
// The installment split and its penalty amounts are the payment form's too.
using ledger::due::PenaltyInstallment;
using ledger::due::PenaltyInstallments;
using ledger::due::PaidInstallments;
using ledger::due::SplitInstallments;

struct Exclusion {
    int64_t hs = 0, fs = 0; // after the caps: never more than the assessed total, homestead first
    vb::Currency excFace, hsReduction, fsReduction, dExcFace, pExcFace;
};
Exclusion ApplyExclusion(const SchoolRates &rates, int64_t assessedTotal, int64_t hs, int64_t fs);

// A whole bill from its assessment, as the adjustment form works it out when
// the assessment is left and then accepted. A bill paid in part by installments
// keeps its paid installments and splits the rest over the others.
struct SchoolBillAmounts {
    vb::Currency school, sDiscount, sPenalty, school1, s1Discount, s1Penalty;
    std::array<vb::Currency, 3> payment{}, penPayment{};
    Exclusion exclusion;
    bool installments = false;
};
SchoolBillAmounts AmountsFromAssessment(const SchoolRates &rates, int64_t land, int64_t impr,
                                        std::string_view landUse, bool installmentDistrict, bool homesteadFarmstead,
                                        int64_t hs, int64_t fs, const PaidInstallments &paid = {});

} // namespace school
