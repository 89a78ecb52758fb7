#include "school_interim/frmRefund.h"

#include "school_interim/frmReceivePayment.h"

namespace school_interim {

std::optional<frmRefund::PaymentView> frmRefund::Payment()
{
    return ViewOf(forms::Instance<frmReceivePayment>());
}

} // namespace school_interim
