#pragma once
// Actions of the fault runs that other runs take up as they stand: the saves
// tried under a lock another program holds.
#include "Harness.h"

namespace faults {

Action CountyPaymentAction();     // bill 1 paid at face, 150.00 within the tolerance
Action SchoolPaymentAction();     // the first installment of bill 1
Action CountyVoidAction();        // receipt 201904150017 with its refund row
Action SchoolVoidAction();        // the installment receipt 201905150001
Action CountyAdjustmentAction();  // bill 1 reassessed
Action SchoolAdjustmentAction();  // bill 1 reassessed
Action CountyDistributionAction(); // distribution 01 of two receipts and a void
Action SchoolDistributionAction(); // the same in the school edition
// One payment, one adjustment and one change of address on the edition's own forms.
Action PaymentActionFor(Edition edition);
Action AdjustmentActionFor(Edition edition);
Action AddressActionFor(Edition edition);

} // namespace faults
