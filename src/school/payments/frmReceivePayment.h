#pragma once
// "Receive Full Payment" of the school editions: school tax received against one
// bill at a time, in full in the discount, face or penalty period or, in the
// school district edition, by up to three installments. The bill is shown as it
// now stands (each adjustment and change of address announced in turn), with its
// homestead and farmstead exclusions; the collector ticks installments or pays
// the whole bill, enters payor, check number and amount, and accepts. The school
// interim editions, whose bills carry no installments or exclusions, derive
// their form from this one.
#include "ledger/SchoolAmountsDue.h"

#include "payments/ReceivePaymentForm.h"

#include "vb/Currency.h"
#include "vb/Date.h"

#include <array>
#include <string>

namespace school {

class frmReceivePayment : public payments::ReceivePaymentForm {
public:
    frmReceivePayment();

    forms::CheckBox chkHFFlag{fraAddress, "chkHFFlag"};
    forms::Label lblHSExclusion{fraAddress, "lblHSExclusion"};
    forms::TextBox txtHSExclusion{fraAddress, "txtHSExclusion"};
    forms::Label lblFSExclusion{fraAddress, "lblFSExclusion"};
    forms::TextBox txtFSExclusion{fraAddress, "txtFSExclusion"};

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

    void chkPay1_Click();
    void chkPay2_Click();
    void chkPay3_Click();
    void cmdPaymentInfo_Click();

    // Read by the save and by tests: the differences of a whole-bill payment, and
    // each ticked installment's code and penalty part.
    vb::Currency mcurSDiscount, mcurSPenalty, mcurS1Discount, mcurS1Penalty;
    std::array<std::string, ledger::due::kInstallments> mstrInstPeriod{};
    std::array<vb::Currency, ledger::due::kInstallments> mcurInstPenalty{};

protected:
    // Where an edition places what only the school forms have, and whether its
    // bills carry installments and exclusions.
    struct SchoolPaymentLayout {
        Layout Common;
        bool Installments;
        double AmountsTop;
        double PaymentInfoLeft, PaymentInfoTop; // the "Payment &Info" button
        double AcceptTop;
    };
    explicit frmReceivePayment(const SchoolPaymentLayout &edition);

    void LoadEdition() override;
    std::vector<ledger::MillfileDate> BillDatesNeeded() const override;
    void ShowAmountsDue() override;
    void ComputePaymentAmount() override;
    void ClearEdition() override;
    void ShowBillExtras(const db::Recordset &bill) override;
    std::optional<vb::Currency> AmountDueNow() override;
    bool Save(vb::Currency overage, vb::Currency refund, std::string &receipt) override;
    void ShowRefundForm(payments::RefundOpening &opening) override;
    // The text "Payment &Info" shows for the bill.
    virtual std::string PaymentInfo(db::Recordset &master);

private:
    void ApplyTickRules(int n); // 0-based
    ledger::due::Ticks Ticked() const;
    bool PaidBox(int n) const;  // txtPaymentNPd not blank
    // Installments are taken on this bill on the date received; else the
    // collector is told and every tick is undone.
    bool InstallmentsAllowed();
    // Ticks the first unpaid installment of a bill on which some are paid; the
    // amount it asks, or nullopt when none is left or none is paid.
    std::optional<vb::Currency> TickFirstUnpaid();
    std::array<std::string, ledger::due::kInstallments> ShownPayNFlags() const;
    // The bill's amounts with its paid installments kept at what they took,
    // when its version holds none for them (ledger::due::WithPaidInstallmentsKept).
    ledger::due::SchoolBillAmounts WithPaidKept(const ledger::due::SchoolBillAmounts &bill,
                                        const std::array<std::string, ledger::due::kInstallments> &flags) const;

    forms::CheckBox *chkPay(int n);
    forms::TextBox *txtPayment(int n);
    forms::TextBox *txtInstDFP(int n);
    forms::TextBox *txtPaymentPd(int n);

    SchoolPaymentLayout edition_;
    // The installation's due dates; without its Millfile row no installment is
    // ever late.
    ledger::due::InstallmentDates dueDates_;
    std::array<std::string, ledger::due::kInstallments> dueDateTexts_;
    ledger::due::SchoolBillAmounts bill_;
    ledger::due::InstallmentPanel panel_;
    ledger::due::ReceiptMoney money_;
    // The period of the date received the amounts were decided in.
    char period_ = 'F';
};

} // namespace school
