#include "school/payments/frmRefund.h"

#include "school/payments/frmReceivePayment.h"

namespace school {

frmRefund::frmRefund()
{
    // The receipt number the rows carry is gstrLastReceiptNum; its box stays hidden.
    txtRecnum.Move(1320, 720, 1335, 285);
    txtRecnum.SetVisible(false);
    txtRecnum.SetEnabled(false);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(240, 750, 1020, 255);
    lblRecnum.SetVisible(false);
    UpperCaseTyping();
}

std::optional<frmRefund::PaymentView> frmRefund::Payment()
{
    return ViewOf(forms::Instance<frmReceivePayment>());
}

} // namespace school
