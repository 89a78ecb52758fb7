#pragma once
// "Apply Refunds" of the school district edition: the common form with the
// receipt number in a hidden box of its own.
#include "payments/frmRefund.h"

namespace school {

class frmRefund : public ::frmRefund {
public:
    frmRefund();

    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};

    void Form_Load() override;
};

} // namespace school
