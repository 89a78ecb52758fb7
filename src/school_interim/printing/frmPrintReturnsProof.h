#pragma once
// "Print Returns - Proof" of the school interim editions: the school proof, over
// every unpaid bill billed with school tax (the interim bills have no
// installments).
#include "school/reports/summary/SchoolReturnsProof.h"

namespace school_interim {

class frmPrintReturnsProof : public school::frmPrintReturnsProof {
protected:
    Layout PageLayout() const override;
    std::string Selection() const override;
    std::optional<Amounts> AmountsOf(const db::Recordset &bill, const db::Recordset &version) const override;
};

} // namespace school_interim
