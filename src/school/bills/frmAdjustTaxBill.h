#pragma once
// "Adjust Tax Bill" of the school district edition: adjusts a school bill to a
// new assessment, exclusion, levies and installments, adds a bill to the
// duplicate, or exonerates a bill. Every change of an existing bill is a new
// numbered version in TCAdjust; an exonerated bill stays exonerated. The school
// amounts, installments and exclusions on the form every edition shares.
#include "SchoolAmounts.h"

#include "bills/AdjustForm.h"
#include "ledger/Millages.h"
#include "bills/FormLayout.h"

#include "db/Recordset.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace school {

// The frame of the School and Debt levies and their total, as both school
// editions' adjustment forms place it.
template <class Form>
void PlaceLevyBoxes(Form &f, double left, double top)
{
    bills::Put(f.fraAmounts, left, top, 3015, 1575);
    bills::Bold(f.fraAmounts);
    struct Levy {
        forms::TextBox &box;
        forms::Label &label;
        const char *caption;
        double top;
    };
    for (const Levy &l : {Levy{f.txtSchool, f.lblSchool, "School:", 240}, Levy{f.txtSchool1, f.lblSchool1, "Debt:", 600},
                          Levy{f.txtTotal, f.lblTotal, "Total:", 1080}}) {
        bills::Put(l.box, 1080, l.top, 1695, 285);
        l.box.SetAlignment(forms::Alignment::RightJustify);
        bills::LabelLeftOf(l.label, l.caption, l.box, 855);
    }
    f.txtTotal.SetLocked(true);
    f.txtTotal.SetEnabled(false);
    bills::Bold(f.txtTotal);
}

class frmAdjustTaxBill : public bills::AdjustForm {
public:
    frmAdjustTaxBill();

    forms::CheckBox chkHFFlag{fraAddress, "chkHFFlag"};

    forms::Label lblReason{fraAddress, "lblReason"};
    forms::TextBox txtReason{fraAddress, "txtReason"};
    forms::CheckBox chkPrintBill{fraAddress, "chkPrintBill"};
    forms::CheckBox chkPrintAddrPage{fraAddress, "chkPrintAddrPage"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::Frame fraInstallments{this, "fraInstallments"};
    forms::Label lblPayment1{fraInstallments, "lblPayment1"};
    forms::TextBox txtPayment1{fraInstallments, "txtPayment1"};
    forms::Label lblPayment2{fraInstallments, "lblPayment2"};
    forms::TextBox txtPayment2{fraInstallments, "txtPayment2"};
    forms::Label lblPayment3{fraInstallments, "lblPayment3"};
    forms::TextBox txtPayment3{fraInstallments, "txtPayment3"};
    forms::CommandButton cmdCalculate{fraInstallments, "cmdCalculate"};
    forms::CommandButton cmdClearPayments{fraInstallments, "cmdClearPayments"};

    forms::Frame fraExclusion{this, "fraExclusion"};
    forms::Label lblHSExclusion{fraExclusion, "lblHSExclusion"};
    forms::TextBox txtHSExclusion{fraExclusion, "txtHSExclusion"};
    forms::Label lblFSExclusion{fraExclusion, "lblFSExclusion"};
    forms::TextBox txtFSExclusion{fraExclusion, "txtFSExclusion"};
    forms::Label lblExcFace{fraExclusion, "lblExcFace"};
    forms::TextBox txtExcFace{fraExclusion, "txtExcFace"};

    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};

    void Form_Load() override;

    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtHSExclusion_LostFocus();
    void txtFSExclusion_LostFocus();
    void txtSchool_LostFocus();
    void txtSchool1_LostFocus();
    void cmdPaymentInfo_Click();
    void cmdCalculate_Click();
    void cmdClearPayments_Click();
    void chkHFFlag_Click();
    void chkPrintBill_Click();
    void cboLandUse_LostFocus();

    void ComputeAmountsFromAssessment();
    void ComputeDiscountPenalty();
    // The installment-bill rule on the form's boxes as they stand.
    bool IsInstallmentBill() const;

    // The amounts without a box of their own, by the column Accept writes them to.
    std::array<vb::Currency, 3> mcurPenPayment{};
    vb::Currency mcurDExcFace, mcurPExcFace, mcurHSReduction, mcurFSReduction;

    // The installation: District "06" or "11" pays every bill in installments.
    bool InstallmentDistrict() const;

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
    bool MayExonerate(const std::string &billNo) override;
    void ShowExoneration() override;
    bool CheckAmounts() override;
    void ComputeAmounts() override { ComputeDiscountPenalty(); }
    bool CheckComputedAmounts() override;
    ledger::RatesShown ShownRates() const override;
    ledger::Columns EditionColumns(RecordedRow row) override;
    void AfterRecorded(const std::string &billNo) override;
    void AfterCleared() override;

    void ShowBillAmounts();
    // The rates as the form read them at its opening, which every amount is worked out from.
    SchoolRates Rates() const;
    ledger::SchoolLevyRates mRatesRead;
    PaidInstallments PaidSoFar() const;
    void SplitTotal(bool keepPaid);
    void ShowInstallments(const std::array<vb::Currency, 3> &payments);
    void AssessmentLeft(forms::TextBox &box, const char *message);
    void PaymentChanged(forms::TextBox &box, int n);
};

} // namespace school
