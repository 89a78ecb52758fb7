#pragma once
// "Apply Refunds" of the school interim editions: splits the refund of the
// payment just saved among one or more payees, one TCRefund row each, numbered
// 1, 2, ... within the receipt. Shown modally by the interim payment form, which
// stays loaded underneath with the bill.
#include "school/payments/frmRefund.h"

namespace school_interim {

// The school form, reading the owner's address from the interim payment form.
class frmRefund : public school::frmRefund {
protected:
    std::optional<PaymentView> Payment() override;
};

} // namespace school_interim
