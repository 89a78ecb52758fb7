#pragma once
// "Apply Refunds" of the school district edition: splits the refund of the
// payment just saved among one or more payees, one TCRefund row each, numbered
// 1, 2, ... within the receipt. Shown modally by the school payment form, which
// leaves the refund in gcurRefund and stays loaded underneath with the bill.
#include "payments/frmRefund.h"

namespace school {

class frmRefund : public ::frmRefund {
public:
    frmRefund();

    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};

protected:
    PaymentView Payment() override;
    std::string RefundLeftAtLoad() override;
};

} // namespace school
