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

    void cboAction_Click();
    void txtBillNo_LostFocus();
    void cmdAccept_Click();
    void cmdClearScreen_Click();
    void cmdPaymentInfo_Click();
    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtSchool_LostFocus();
    void txtSchool1_LostFocus();
    void txtOldLand_LostFocus();
    void txtOldImpr_LostFocus();

    void ComputeAmountsFromAssessment();
    void ComputeDiscountPenalty();

    bool mbAccepting = false;
    int mintNextAdjNo = 0;
    std::string mstrLDesc = std::string(30, ' ');
    std::string mstrIBillNo = std::string(5, ' ');
    vb::Currency mcurSDiscount, mcurSPenalty, mcurS1Discount, mcurS1Penalty;

    // District and Ward "060" or "110" type the number of an added bill.
    bool TypedBillNumbers() const;

private:
    void WaitForAction();
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    void ChooseAdd();
    void ReadyForEntry();
    void ShowBillOnForm();
    void ShowBillAmounts();
    void ShowChangedAddress();
    InterimRates Rates() const;
    void AssessmentLeft(forms::TextBox &box, const char *message);
    void FaceLeft(forms::TextBox &box, const char *message);
    void OldAssessmentLeft(forms::TextBox &box, const char *message);
    void Refuse(const std::string &message, const std::string &title, int icon, forms::Control *focus);

    std::string mstrDistrict, mstrWard;
    vb::Variant mvIntNo;
    db::Recordset mrsDistrict, mrsMillfile, mrsBillNum, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsBill = nullptr; // mrsMaster, or mrsAdjust on its last row
    long mlngBillNum = 0;                   // the counter value behind the proposed added bill
};

} // namespace school_interim
