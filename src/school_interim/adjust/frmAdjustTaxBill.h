#pragma once
// "Adjust Tax Bill" of the school interim editions: a new version of an unpaid
// interim bill, a bill added to the duplicate, or an exoneration. An interim bill
// carries the assessment before the interim change and the interim date besides
// the new assessment; its School and Debt faces are typed, never worked out.
#include "InterimAmounts.h"
#include "school/bills/frmAdjustTaxBill.h"

#include "db/Recordset.h"

#include <string>

namespace school_interim {

class frmAdjustTaxBill : public school::AdjustForm {
public:
    frmAdjustTaxBill();

    forms::Label lblOldLand{fraAddress, "lblOldLand"};
    forms::TextBox txtOldLand{fraAddress, "txtOldLand"};
    forms::Label lblOldImpr{fraAddress, "lblOldImpr"};
    forms::TextBox txtOldImpr{fraAddress, "txtOldImpr"};
    forms::Label lblOldTotal{fraAddress, "lblOldTotal"};
    forms::TextBox txtOldTotal{fraAddress, "txtOldTotal"};
    forms::Label lblIntDate{fraAddress, "lblIntDate"};
    forms::TextBox txtIntDate{fraAddress, "txtIntDate"};
    forms::Label lblReason{fraAddress, "lblReason"};
    forms::TextBox txtReason{fraAddress, "txtReason"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    void Form_Load() override;

    void txtBillNo_LostFocus() override;
    void cmdAccept_Click() override;
    void cmdClearScreen_Click() override;
    void cmdPaymentInfo_Click();
    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtSchool_LostFocus();
    void txtSchool1_LostFocus();
    void txtOldLand_LostFocus();
    void txtOldImpr_LostFocus();

    void ComputeAmountsFromAssessment();
    void ComputeDiscountPenalty() override;

    std::string mstrIBillNo = std::string(5, ' ');

private:
    void WaitForAction() override;
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    void ChooseAdd() override;
    void ReadyForEntry();
    void ShowBillOnForm() override;
    void ShowBillAmounts();
    InterimRates Rates() const;
    void AssessmentLeft(forms::TextBox &box, const char *message);
    void OldAssessmentLeft(forms::TextBox &box, const char *message);

    forms::TextBox &ReasonBox() override { return txtReason; }

    vb::Variant mvIntNo;
};

} // namespace school_interim
