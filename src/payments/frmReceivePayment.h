#pragma once
// "Receive Full Payment": the county editions' payment form. The collector types
// a bill number, sees the bill as it now stands (each adjustment and change of
// address shown and announced in turn), enters payor, check number and amount,
// and accepts; the receipt is recorded, an overpayment handed to the refund form.
#include "ledger/AmountsDue.h"
#include "core/PropertyBoxes.h"
#include "ReceivePaymentForm.h"

class frmReceivePayment : public payments::ReceivePaymentForm {
public:
    frmReceivePayment();

    QUARVEL_COUNTY_AMOUNT_BOXES(fraAmounts)

    // For the refund form and tests: the period of the amounts shown.
    char PeriodCode() const { return mstrPeriod.empty() ? ledger::kFace : mstrPeriod[0]; }

protected:
    void LoadEdition() override;
    void ShowAmountsDue() override;
    void ClearEdition() override;
    std::optional<vb::Currency> AmountDueNow() override;
    bool Save(vb::Currency overage, vb::Currency refund, std::string &receipt) override;
    void ShowRefundForm(payments::RefundOpening &opening) override;

private:
    void ShowAmounts(const ledger::AmountsDue &due);

    db::Recordset rsSpectax, rsTwpboro;
    ledger::BillAmounts bill_;
    ledger::AmountsDue due_;
};
