#pragma once
// "Apply Refunds" of the school district edition: splits the refund of the
// payment just saved among one or more payees, one TCRefund row each, numbered
// 1, 2, ... within the receipt. Shown modally by the school payment form, which
// stays loaded underneath with the bill; the amount left is the saved receipt's.
#include "payments/frmRefund.h"

namespace school {

class frmRefund : public ::frmRefund {
public:
    frmRefund();

    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};

protected:
    std::optional<PaymentView> Payment() override;
};

} // namespace school
