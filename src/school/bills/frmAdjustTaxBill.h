#pragma once
// "Adjust Tax Bill" of the school district edition: adjusts a school bill to a
// new assessment, exclusion, levies and installments, adds a bill to the
// duplicate, or exonerates a bill. Every change of an existing bill is a new
// numbered version in TCAdjust; an exonerated bill stays exonerated.
#include "core/CommonForm.h"
#include "core/PropertyBoxes.h"
#include "SchoolAmounts.h"

#include "db/Recordset.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace school {

void FillStateAndLandUseLists(forms::ComboBox &state, forms::ComboBox &landUse);
// The installations whose added bills take the number typed, not the next one.
bool TypesBillNumbers(const std::string &district, const std::string &ward);

namespace adjust {
bool Blank(const std::string &s);
// A box's amount to the cent, as the box keeps it, or 0 when it holds none.
vb::Currency MoneyOr0(const forms::TextBox &box);
int64_t WholeOr0(const forms::TextBox &box);
bool Fits32(int64_t v);
// A typed bill number as the duplicate may hold one: digits, "A" and four
// digits, or "X" and digits.
bool ValidTypedBillNumber(const std::string &billNo);
} // namespace adjust

// The adjustment form of the school editions: the action, the bill and version
// numbers and the property description, the installation and the bill's rows,
// and the steps of looking up, checking and recording that both editions take.
// An edition adds its amount boxes and buttons and fills in the hooks. The
// interim bills have no homestead/farmstead flag, so the interim form keeps its
// box hidden.
class AdjustForm : public CommonForm {
public:
    // The entries of the action list, by index.
    enum Action { ActionAdjust = 0, ActionAdd = 1, ActionExonerate = 2 };

    forms::ComboBox cboAction{this, "cboAction"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::CheckBox chkHFFlag{fraAddress, "chkHFFlag"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    QUARVEL_ADDRESS_BOXES(fraAddress)
    QUARVEL_PROPERTY_BOXES(fraAddress)

    void cboAction_Click();
    virtual void txtBillNo_LostFocus() = 0;
    virtual void cmdAccept_Click() = 0;
    virtual void cmdClearScreen_Click() = 0;
    // The buttons are the editions' own, in their tab order.
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    void cmdQuery_Click();

    // District and Ward "060" or "110" type the number of an added bill.
    bool TypedBillNumbers() const;

    bool mbAccepting = false; // Accept is pressed: its Click follows
    int mintNextAdjNo = 0;
    std::string mstrLDesc = std::string(30, ' ');
    // The period amounts without a box of their own, by the column Accept writes them to.
    vb::Currency mcurSDiscount, mcurSPenalty, mcurS1Discount, mcurS1Penalty;

protected:
    AdjustForm();

    // The edition's steps.
    virtual void WaitForAction() = 0;
    virtual void ChooseAdd() = 0; // the boxes of a new bill, once its number is taken
    virtual void ShowBillOnForm() = 0;
    virtual void ComputeDiscountPenalty() = 0;
    virtual forms::TextBox &ReasonBox() = 0;

    // tbl_District and the installation's Millfile row.
    void ReadInstallation();
    // The next added bill's number into the bill box (or the box opened for one
    // typed); false when none is left, the form cleared.
    bool TakeAddedBillNumber();
    // Shows the bill's history; its PayFlag when it may be changed, else nothing
    // (refused and cleared).
    std::optional<std::string> LookUpChangeableBill(const std::string &billNo);
    // Asks before an exoneration; false (told and cleared) on No.
    bool ConfirmExoneration();
    void ShowPropertyDescription(const db::Recordset &row);
    void ShowChangedAddress();
    void LevyLeft(forms::TextBox &box, const char *message);
    void Refuse(const std::string &message, const std::string &title, int icon, forms::Control *focus);
    // The checks of Accept on the land use and the reason (the land use's description
    // into mstrLDesc) and, for an added bill, its control number, name and number.
    bool LandUseAndReasonGiven(int action);
    bool NewBillGiven();
    // Why the bill may no longer be changed as it was looked up, or nothing.
    std::string ChangedSinceLookUp(const std::string &billNo);
    // What a recording ended with told; true when it was saved.
    bool Recorded(const std::string &refusal, const std::string &failure, int action);
    // The end of Clear Screen, after the edition's boxes are emptied.
    void ClearScreenDone();

    std::string mstrDistrict, mstrWard;
    db::Recordset mrsDistrict, mrsMillfile, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsBill = nullptr; // mrsMaster, or mrsAdjust on its last row
    long mlngProposedBillNum = 0;           // the counter value behind the proposed added bill
};

class frmAdjustTaxBill : public AdjustForm {
public:
    frmAdjustTaxBill();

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

    void txtBillNo_LostFocus() override;
    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtHSExclusion_LostFocus();
    void txtFSExclusion_LostFocus();
    void txtSchool_LostFocus();
    void txtSchool1_LostFocus();
    void cmdAccept_Click() override;
    void cmdClearScreen_Click() override;
    void cmdPaymentInfo_Click();
    void cmdCalculate_Click();
    void cmdClearPayments_Click();
    void chkHFFlag_Click();
    void chkPrintBill_Click();
    void cboLandUse_LostFocus();

    void ComputeAmountsFromAssessment();
    void ComputeDiscountPenalty() override;
    // The installment-bill rule on the form's boxes as they stand.
    bool IsInstallmentBill() const;

    // The amounts without a box of their own, by the column Accept writes them to.
    std::array<vb::Currency, 3> mcurPenPayment{};
    vb::Currency mcurDExcFace, mcurPExcFace, mcurHSReduction, mcurFSReduction;

    // The installation: District "06" or "11" pays every bill in installments.
    bool InstallmentDistrict() const;

private:
    void WaitForAction() override;
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    void ChooseAdd() override;
    void ShowBillOnForm() override;
    void ShowBillAmounts();
    void EnableForAdjusting();
    SchoolRates Rates() const;
    PaidInstallments PaidSoFar() const;
    void SplitTotal(bool keepPaid);
    void ShowInstallments(const std::array<vb::Currency, 3> &payments);
    void AssessmentLeft(forms::TextBox &box, const char *message);
    void PaymentChanged(forms::TextBox &box, int n);
    forms::TextBox &ReasonBox() override { return txtReason; }
};

} // namespace school
