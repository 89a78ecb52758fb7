#pragma once
// "Receive Full Payment": the county editions' payment form. The collector types
// a bill number, sees the bill as it now stands (each adjustment and change of
// address shown and announced in turn), enters payor, check number and amount,
// and accepts; the receipt is recorded, an overpayment handed to the refund form.
#include "AmountsDue.h"
#include "ReceivePaymentForm.h"

class frmReceivePayment : public payments::ReceivePaymentForm {
public:
    frmReceivePayment();

    forms::Label lblCounty{fraAmounts, "lblCounty"};
    forms::TextBox txtCounty{fraAmounts, "txtCounty"};
    forms::Label lblC1Face{fraAmounts, "lblC1Face"};
    forms::TextBox txtC1Face{fraAmounts, "txtC1Face"};
    forms::Label lblC2Face{fraAmounts, "lblC2Face"};
    forms::TextBox txtC2Face{fraAmounts, "txtC2Face"};
    forms::Label lblCTotal{fraAmounts, "lblCTotal"};
    forms::TextBox txtCTotal{fraAmounts, "txtCTotal"};
    forms::Label lblTwp{fraAmounts, "lblTwp"};
    forms::TextBox txtTwp{fraAmounts, "txtTwp"};
    forms::ControlArray<forms::Label> lblSpecFace{fraAmounts, "lblSpecFace", {1, 2, 3}};
    forms::ControlArray<forms::TextBox> txtSpecFace{fraAmounts, "txtSpecFace", {1, 2, 3}};
    forms::Label lblTTotal{fraAmounts, "lblTTotal"};
    forms::TextBox txtTTotal{fraAmounts, "txtTTotal"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    // For the refund form and tests: the period of the amounts shown.
    char PeriodCode() const { return mstrPeriod.empty() ? payments::kFace : mstrPeriod[0]; }

protected:
    void LoadEdition() override;
    void ShowAmountsDue() override;
    void ClearEdition() override;
    std::optional<vb::Currency> AmountDueNow() override;
    bool Save(vb::Currency overage, vb::Currency refund, std::string &receipt) override;
    void ShowRefundForm() override;
    void ShowTaxpayerQuery() override;
    void RequeryTaxpayers() override;

private:
    void ShowAmounts(const payments::AmountsDue &due);

    db::Recordset rsSpectax, rsTwpboro;
    payments::BillAmounts bill_;
    payments::AmountsDue due_;
};
