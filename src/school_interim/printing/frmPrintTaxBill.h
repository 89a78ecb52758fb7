#pragma once
// "Print School Interim Real Estate Tax Bills": the bill form of the school interim
// edition, which also shows the old assessments and the interim date.
#include "InterimBillPrint.h"

#include "taxbill/BillLookupForm.h"

namespace school_interim {

class frmPrintTaxBill : public taxbill::BillLookupForm, public BillPrintState {
public:
    frmPrintTaxBill();

    forms::Label lblOldLand{fraAddress, "lblOldLand"};
    forms::TextBox txtOldLand{fraAddress, "txtOldLand"};
    forms::Label lblOldImpr{fraAddress, "lblOldImpr"};
    forms::TextBox txtOldImpr{fraAddress, "txtOldImpr"};
    forms::Label lblOldTotal{fraAddress, "lblOldTotal"};
    forms::TextBox txtOldTotal{fraAddress, "txtOldTotal"};
    forms::Label lblIntDate{fraAddress, "lblIntDate"};
    forms::TextBox txtIntDate{fraAddress, "txtIntDate"};

protected:
    // The installation's rows and the notice title; what is missing, or "".
    std::string ReadPrintValues() override;
    void PrintBillNotice() override;
    void PrintTaxpayerCopy() override;
    void PrintCollectorCopy() override;
    void PrintBillMailer() override;
    void ShowMoreOfBill() override;
    void ClearBoxes() override;
};

} // namespace school_interim
