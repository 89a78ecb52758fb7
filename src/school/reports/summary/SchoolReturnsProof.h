#pragma once
// "Print Returns - Proof" of the school district: the county proof's run, with
// the face still owed per school levy of every bill unpaid in whole or in part.
#include "reports/returns/frmPrintReturnsProof.h"

#include <cstdint>

namespace school {

class frmPrintReturnsProof : public ::frmPrintReturnsProof {
public:
    struct Totals {
        int32_t Returns = 0;
        vb::Currency SchoolFace, SchoolPenaltyPeriod, DebtFace, DebtPenaltyPeriod;
    };
    Totals ReturnTotals() const;

protected:
    Layout PageLayout() const override;
    void ReadNames() override;
    std::string Selection() const override;
    std::optional<Amounts> AmountsOf(const db::Recordset &bill, const db::Recordset &version) const override;
};

} // namespace school
