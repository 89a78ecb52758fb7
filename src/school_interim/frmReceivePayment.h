#pragma once
// "Receive Full Payment" of the school interim editions: the school form on an
// interim database, whose bills carry no installments or exclusions, so one
// payment in full in the discount, face or penalty period of the date received.
// Its payment information and refund form are this edition's own.
#include "school/payments/frmReceivePayment.h"

namespace school_interim {

class frmReceivePayment : public school::frmReceivePayment {
public:
    frmReceivePayment();

protected:
    std::string PaymentInfo(db::Recordset &master) override;
    void ShowRefundForm(payments::RefundOpening &opening) override;
};

} // namespace school_interim
