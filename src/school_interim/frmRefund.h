#pragma once
// "Apply Refunds" of the school interim editions: splits the refund of the
// payment just saved among one or more payees, one TCRefund row each, numbered
// 1, 2, ... within the receipt. Shown modally by the interim payment form, which
// stays loaded underneath with the bill and the amounts.
#include "school/payments/frmRefund.h"

namespace school_interim {

// The school form, reading the bill and the amount left from the interim payment form.
class frmRefund : public school::frmRefund {
protected:
    PaymentView Payment() override;
    // The amount paid less the total due, as money ("$12.50").
    std::string RefundLeftAtLoad() override;
};

} // namespace school_interim
