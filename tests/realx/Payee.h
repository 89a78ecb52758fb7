#pragma once
// The payee who takes a refund's rest, as the tests give one.
#include "payments/frmRefund.h"

namespace realx {

// Name and address set in the refund window's boxes; the amount and the
// Apply are the caller's.
inline void SetThePayee(frmRefund &refund)
{
    refund.txtName.SetText("DOE JANE");
    refund.txtAddr1.SetText("12 ELM ST");
    refund.txtCity.SetText("VALCREST");
    refund.cboState.SetText("PA");
    refund.txtZipCode.SetText("17401");
    refund.txtDesc1.SetText("OVERPAID");
}

} // namespace realx
