#pragma once
// The payment-information text of an interim school bill: the bill's latest live
// receipt when it is paid in full, a note when it is exonerated, then
// "TOTAL PAID: " and the amount. Lines end LF CR. The interim editions take no
// installments, so any other flag tells of no payment.
#include "db/Recordset.h"

#include <string>

namespace school_interim {

// rsMaster stands on the bill's TCMaster row; it is read, not moved. Empty for an
// unpaid bill, and for a bill flagged paid whose receipts are all voided or
// missing: there is nothing true to tell.
std::string GetPaymentInfo(db::Recordset &rsMaster);

} // namespace school_interim
