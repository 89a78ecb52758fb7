#include "school/payments/frmRefund.h"

#include "school/payments/frmReceivePayment.h"

#include "core/Globals.h"

#include "ledger/AmountsDue.h"

using core::gcurRefund;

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

frmRefund::PaymentView frmRefund::Payment()
{
    return ViewOf(forms::Instance<frmReceivePayment>());
}

std::string frmRefund::RefundLeftAtLoad()
{
    // The refund the save accepted, as money like the other editions show it:
    // the text is also what the apply test reads back as the amount left.
    return ledger::FormatMoney(gcurRefund);
}

} // namespace school
