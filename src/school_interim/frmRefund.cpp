#include "school_interim/frmRefund.h"

#include "school_interim/frmReceivePayment.h"

#include "ledger/AmountsDue.h"
#include "payments/PaymentForms.h"

namespace school_interim {

frmRefund::PaymentView frmRefund::Payment()
{
    return ViewOf(forms::Instance<frmReceivePayment>());
}

std::string frmRefund::RefundLeftAtLoad()
{
    const frmReceivePayment &payment = forms::Instance<frmReceivePayment>();
    return ledger::FormatMoney(payments::MoneyIn(payment.txtAmount) - payments::MoneyIn(payment.txtTotal));
}

} // namespace school_interim
