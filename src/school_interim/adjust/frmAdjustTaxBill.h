#pragma once
// "Adjust Tax Bill" of the school interim editions: a new version of an unpaid
// interim bill, a bill added to the duplicate, or an exoneration. An interim bill
// carries the assessment before the interim change and the interim date besides
// the new assessment; its School and Debt faces are typed, never worked out.
#include "InterimAmounts.h"
#include "bills/AdjustForm.h"
#include "ledger/Millages.h"

#include "db/Recordset.h"
#include "vb/Date.h"

#include <string>

namespace school_interim {

class frmAdjustTaxBill : public bills::AdjustForm {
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

    void cmdPaymentInfo_Click();
    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtSchool_LostFocus();
    void txtSchool1_LostFocus();
    void txtOldLand_LostFocus();
    void txtOldImpr_LostFocus();

    void ComputeAmountsFromAssessment();
    void ComputeDiscountPenalty();

    std::string mstrIBillNo = std::string(5, ' ');
    // The period amounts without a box of their own, by the column Accept writes them to.
    vb::Currency mcurSDiscount, mcurSPenalty, mcurS1Discount, mcurS1Penalty;

private:
    forms::TextBox &ReasonBox() override { return txtReason; }
    forms::CommandButton &AcceptButton() override { return cmdAccept; }
    forms::CommandButton &QueryButton() override { return cmdQuery; }
    void WaitForActionEdition() override;
    void ChooseAdd() override;
    void ReadyForEntry() override;
    void ShowBillOnForm() override;
    void ClearEdition() override;
    bool CheckAmounts() override;
    void ComputeAmounts() override { ComputeDiscountPenalty(); }
    bool CheckComputedAmounts() override;
    ledger::RatesShown ShownRates() const override;
    ledger::Columns EditionColumns(RecordedRow row) override;
    std::vector<ledger::ColumnFromBill> VersionColumnsFromBill() const override;

    void ShowBillAmounts();
    // The rates as the form read them at its opening, which the amounts are worked out from.
    InterimRates Rates() const;
    static InterimRates RatesOf(const ledger::SchoolLevyRates &rates);
    ledger::SchoolLevyRates mRatesRead;
    void AssessmentLeft(forms::TextBox &box, const char *message);
    void OldAssessmentLeft(forms::TextBox &box, const char *message);

    vb::Variant mvIntNo;
    // The interim date the rows carry, once Accept has read it.
    vb::Variant intDate_;
    // The face whose period amounts, or whose total with the other, the last
    // computation could not hold; null when it held them all.
    forms::TextBox *unworkable_ = nullptr;
};

} // namespace school_interim
