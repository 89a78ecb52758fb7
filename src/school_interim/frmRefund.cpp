#include "frmRefund.h"

#include "frmReceivePayment.h"

namespace school_interim {

frmRefund::PaymentView frmRefund::Payment()
{
    return ViewOf(forms::Instance<frmReceivePayment>());
}

} // namespace school_interim
