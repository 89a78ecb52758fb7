#pragma once
// What the school returns forms share: their message for a bill whose adjustment
// flag promises a version that is not there (the others are the county forms'),
// and what an unpaid installment is returned at.
#include "core/FlagConditions.h"
#include "db/Recordset.h"
#include "vb/Currency.h"

#include <string>

namespace school {

inline constexpr const char *kIncompleteAdjustment =
    "The system has detected an incomplete adjustment transaction. Please contact SUPPORT.";

// Installment n's (1 to 3) amount in the penalty period. One without a penalty
// amount (the first installment's PenPayment1 is always 0) is returned at its
// face, as the payment form takes it late.
inline vb::Currency ReturnedInstallment(const db::Recordset &version, int n)
{
    const std::string i = std::to_string(n);
    const vb::Currency withPenalty = version["PenPayment" + i].money();
    return withPenalty.isZero() ? version["Payment" + i].money() : withPenalty;
}

// The bills the school returns read from a database, and its proof with them:
// unpaid, or (where the database holds installments) paid in part with an
// installment still owing.
inline std::string UnpaidCondition(bool withInstallments)
{
    const std::string unpaid = core::BlankFlag("PayFlag");
    if (!withInstallments)
        return unpaid;
    return "(" + unpaid + " or (" + core::FlagIs("PayFlag", 'I') + " and (" + core::BlankFlag("Pay1Flag") + " or " + core::BlankFlag("Pay2Flag") + " or " +
           core::BlankFlag("Pay3Flag") + ")))";
}

// Returned when the school levies of the bill's current version add up to more
// than zero (a Null levy as none).
inline bool Returned(const db::Recordset &version)
{
    return version["School"].money() + version["School1"].money() > vb::Currency();
}

} // namespace school
