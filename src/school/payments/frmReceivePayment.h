#pragma once
// "Receive Full Payment" of the school district edition: school tax received
// against one bill at a time, in full in the discount, face or penalty period or
// by up to three installments. The bill is shown as it now stands (each
// adjustment and change of address announced in turn), with its homestead and
// farmstead exclusions; the collector ticks installments or pays the whole bill,
// enters payor, check number and amount, and accepts.
#include "SchoolAmountsDue.h"

#include "CommonForm.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <array>
#include <optional>
#include <string>

namespace school {

// What the school editions' Receive Payment forms share: the date received,
// payor and check boxes, and the tolerance questions of Accept.
namespace receive {

// A money box read back as money, whatever its mask: nullopt when it is no number.
std::optional<vb::Currency> MoneyOf(const std::string &text);
// The box's money, 0 when it holds no number.
vb::Currency MoneyIn(const forms::TextBox &box);
// A date column: nullopt when Null or empty.
std::optional<vb::Date> DateOf(const vb::Variant &value);

// txtDate's LostFocus check: false after "Invalid Date Received", focus back.
bool DateTyped(forms::TextBox &date);
// Accept's date check; the box, closed after the last date, opens again.
bool CheckDate(forms::TextBox &date);
// "Change Date": the box opens for another date.
void ReopenDate(forms::TextBox &date, bool &busy);

// "O" gives the owner's name, "C" cash; the text is remembered either way.
void PayorTyped(forms::TextBox &payor, const forms::TextBox &ownerName, std::string &last);
void ChecknumTyped(forms::TextBox &checknum, std::string &last);

// Accept's field checks, remembering the text accepted.
bool CheckChecknum(forms::TextBox &checknum, std::string &last);
bool CheckPayor(forms::TextBox &payor, const forms::TextBox &ownerName, std::string &last);
bool CheckAmount(forms::TextBox &amount, std::string &last);

// The amount paid against the amount due: refused out of tolerance or when the
// collector says no ("Payment NOT applied."); else the difference kept, as an
// overage or a refund (the other left 0).
bool AcceptDifference(vb::Currency difference, vb::Currency tolerance, const std::string &title,
                      vb::Currency &overage, vb::Currency &refund);

// PayFlag of a bill paid in full: at discount, face or penalty.
bool IsPaidInFull(const std::string &payFlag);
// "Bill Paid In Full at ..." with the bill's last receipt (opened in receipts).
void AnnouncePaidInFull(db::Recordset &receipts, db::Connection &connection, const std::string &billNo,
                        const std::string &payFlag, const std::string &title);

// The owner's name and address of a TCAddress row over the bill's.
struct AddressBoxes {
    forms::TextBox &Name, &Addr1, &Addr2, &City;
    forms::ComboBox &State;
    forms::TextBox &ZipCode, &ZipCode2;
};
void ShowAddress(const db::Recordset &address, const AddressBoxes &boxes);

} // namespace receive

class frmReceivePayment : public CommonForm {
public:
    frmReceivePayment();

    forms::Label lblDateReceived{this, "lblDateReceived"};
    forms::TextBox txtDate{this, "txtDate"};
    forms::CommandButton cmdDate{this, "cmdDate"};
    forms::Label lblBill{this, "lblBill"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::CheckBox chkHFFlag{fraAddress, "chkHFFlag"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    forms::Label lblName{fraAddress, "lblName"};
    forms::TextBox txtName{fraAddress, "txtName"};
    forms::Label lblAddr1{fraAddress, "lblAddr1"};
    forms::TextBox txtAddr1{fraAddress, "txtAddr1"};
    forms::Label lblAddr2{fraAddress, "lblAddr2"};
    forms::TextBox txtAddr2{fraAddress, "txtAddr2"};
    forms::Label lblCity{fraAddress, "lblCity"};
    forms::TextBox txtCity{fraAddress, "txtCity"};
    forms::Label lblState{fraAddress, "lblState"};
    forms::ComboBox cboState{fraAddress, "cboState"};
    forms::Label lblZipCode{fraAddress, "lblZipCode"};
    forms::TextBox txtZipCode{fraAddress, "txtZipCode"};
    forms::Label lblZipDash{fraAddress, "lblZipDash"};
    forms::TextBox txtZipCode2{fraAddress, "txtZipCode2"};
    forms::Label lblDesc1{fraAddress, "lblDesc1"};
    forms::TextBox txtDesc1{fraAddress, "txtDesc1"};
    forms::Label lblDesc2{fraAddress, "lblDesc2"};
    forms::TextBox txtDesc2{fraAddress, "txtDesc2"};
    forms::Label lblDesc3{fraAddress, "lblDesc3"};
    forms::TextBox txtDesc3{fraAddress, "txtDesc3"};
    forms::Label lblDeedRef{fraAddress, "lblDeedRef"};
    forms::TextBox txtDeedBook{fraAddress, "txtDeedBook"};
    forms::Label lblDeedSlash{fraAddress, "lblDeedSlash"};
    forms::TextBox txtDeedPage{fraAddress, "txtDeedPage"};
    forms::Label lblLandUse{fraAddress, "lblLandUse"};
    forms::ComboBox cboLandUse{fraAddress, "cboLandUse"};
    forms::Label lblAcreage{fraAddress, "lblAcreage"};
    forms::TextBox txtAcreage{fraAddress, "txtAcreage"};
    forms::Label lblAssLand{fraAddress, "lblAssLand"};
    forms::TextBox txtAssLand{fraAddress, "txtAssLand"};
    forms::Label lblAssImpr{fraAddress, "lblAssImpr"};
    forms::TextBox txtAssImpr{fraAddress, "txtAssImpr"};
    forms::Label lblAssTotal{fraAddress, "lblAssTotal"};
    forms::TextBox txtAssTotal{fraAddress, "txtAssTotal"};
    forms::Label lblHSExclusion{fraAddress, "lblHSExclusion"};
    forms::TextBox txtHSExclusion{fraAddress, "txtHSExclusion"};
    forms::Label lblFSExclusion{fraAddress, "lblFSExclusion"};
    forms::TextBox txtFSExclusion{fraAddress, "txtFSExclusion"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::Frame fraExclusion{this, "fraExclusion"};
    forms::Label lblExcFace{fraExclusion, "lblExcFace"};
    forms::TextBox txtExcFace{fraExclusion, "txtExcFace"};

    forms::Frame fraInstallments{this, "fraInstallments"};
    forms::Label lblPayHeading{fraInstallments, "lblPayHeading"};
    forms::Label lblDFPHeading{fraInstallments, "lblDFPHeading"};
    forms::Label lblPdHeading{fraInstallments, "lblPdHeading"};
    forms::Label lblPayment1{fraInstallments, "lblPayment1"};
    forms::CheckBox chkPay1{fraInstallments, "chkPay1"};
    forms::TextBox txtPayment1{fraInstallments, "txtPayment1"};
    forms::TextBox txtInstDFP1{fraInstallments, "txtInstDFP1"};
    forms::TextBox txtPayment1Pd{fraInstallments, "txtPayment1Pd"};
    forms::Label lblPayment2{fraInstallments, "lblPayment2"};
    forms::CheckBox chkPay2{fraInstallments, "chkPay2"};
    forms::TextBox txtPayment2{fraInstallments, "txtPayment2"};
    forms::TextBox txtInstDFP2{fraInstallments, "txtInstDFP2"};
    forms::TextBox txtPayment2Pd{fraInstallments, "txtPayment2Pd"};
    forms::Label lblPayment3{fraInstallments, "lblPayment3"};
    forms::CheckBox chkPay3{fraInstallments, "chkPay3"};
    forms::TextBox txtPayment3{fraInstallments, "txtPayment3"};
    forms::TextBox txtInstDFP3{fraInstallments, "txtInstDFP3"};
    forms::TextBox txtPayment3Pd{fraInstallments, "txtPayment3Pd"};
    forms::Label lblInstPeriod{fraInstallments, "lblInstPeriod"};
    forms::Label lblPaymentDate{fraInstallments, "lblPaymentDate"};
    forms::TextBox txtPaymentDate{fraInstallments, "txtPaymentDate"};

    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    forms::Label lblPayor{fraPaymentInfo, "lblPayor"};
    forms::TextBox txtPayor{fraPaymentInfo, "txtPayor"};
    forms::Label lblChecknum{fraPaymentInfo, "lblChecknum"};
    forms::TextBox txtChecknum{fraPaymentInfo, "txtChecknum"};
    forms::Label lblAmount{fraPaymentInfo, "lblAmount"};
    forms::TextBox txtAmount{fraPaymentInfo, "txtAmount"};

    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};

    // Public: the query forms' hand-off clears the form, writes the bill number
    // into txtBillNo and runs the lookup.
    void cmdClearScreen_Click();
    void txtBillNo_LostFocus();

    void Form_Load() override;
    void txtDate_LostFocus();
    void cmdDate_Click();
    void txtPayor_LostFocus();
    void txtChecknum_LostFocus();
    void txtAmount_LostFocus();
    void chkPay1_Click();
    void chkPay2_Click();
    void chkPay3_Click();
    void cmdAccept_Click();
    void cmdPaymentInfo_Click();
    void cmdQuery_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // Set only while the save clears the form after a payment.
    bool mbClearAfterSave = false;

    // Read by the save and by tests: the period of the date received, the
    // differences of a whole-bill payment, and each ticked installment's code
    // and penalty part.
    std::string mstrPeriod = "F";
    vb::Currency mcurSDiscount, mcurSPenalty, mcurS1Discount, mcurS1Penalty;
    std::array<std::string, due::kInstallments> mstrInstPeriod{};
    std::array<vb::Currency, due::kInstallments> mcurInstPenalty{};
    vb::Currency Tolerance() const { return tolerance_; }

private:
    void ShowBillOnForm();
    void ShowChangedAddress();
    void ShowAmountsDue();
    void ComputePaymentAmount();
    void SetPeriodFor(const vb::Date &received);
    void ApplyTickRules(int n); // 0-based
    due::Ticks Ticked() const;
    bool PaidBox(int n) const;  // txtPaymentNPd not blank
    // The checks of the save; false after a refusal (focus moved).
    bool CheckDate();
    bool CheckChecknum();
    bool CheckPayor();
    bool CheckAmount();
    bool MatchesShown(const due::SchoolBillState &state, const due::Ticks &ticked) const;
    bool Save(const due::ReceiptMoney &money, vb::Currency overage, std::string &receipt);

    forms::CheckBox *chkPay(int n);
    forms::TextBox *txtPayment(int n);
    forms::TextBox *txtInstDFP(int n);
    forms::TextBox *txtPaymentPd(int n);

    db::Recordset mrsDistrict, mrsMillfile, mrsMaster, mrsAdjust, mrsAddress, mrsReceipt, mrsBill;
    std::string mstrLastDate, mstrLastPayor, mstrLastCheckNum, mstrLastAmount;

    // The installation's period and due dates; without its Millfile row every
    // date falls at face and nothing is tolerated.
    vb::Date discDate_, penDate_;
    due::InstallmentDates dueDates_;
    std::array<std::string, due::kInstallments> dueDateTexts_;
    vb::Currency tolerance_;
    // The date the period and the installment amounts are worked out for: the
    // last date received accepted (today at load), whatever the box holds now.
    vb::Date received_;
    due::SchoolBillAmounts bill_;
    due::InstallmentPanel panel_;
    bool panelShown_ = false;
    // The version and the flags the collector was shown.
    due::SchoolBillState shown_;
};

} // namespace school
