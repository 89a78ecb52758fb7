#include "school/payments/frmRefund.h"

namespace school {

frmRefund::frmRefund()
{
    // The receipt number the rows carry; its box stays hidden.
    txtRecnum.Move(1320, 720, 1335, 285);
    txtRecnum.SetVisible(false);
    txtRecnum.SetEnabled(false);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(240, 750, 1020, 255);
    lblRecnum.SetVisible(false);
    UpperCaseTyping();
}

void frmRefund::Form_Load()
{
    ::frmRefund::Form_Load();
    txtRecnum.SetText(RecNum());
}

} // namespace school
