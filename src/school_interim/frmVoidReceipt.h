#pragma once
// "Void Receipt" of the school interim editions: the school form on an interim
// database, whose receipts carry no installments. The receipt row stays, stamped
// with the day of the void; a negated copy goes into TCVoidReceipt for the next
// distribution; the bill is unpaid again; refunds of the receipt go with it
// while none of them has been distributed. A reason is required.
#include "school/payments/frmVoidReceipt.h"

namespace school_interim {

class frmVoidReceipt : public school::frmVoidReceipt {};

} // namespace school_interim
