#pragma once
// The payment-information text of a school bill, as the "Payment &Info" buttons
// and the school queries show it: the last live receipt of a bill paid in full,
// or every installment paid, each with payor, numbers, date and amount; a note
// for an exonerated bill; "TOTAL PAID: " and the total at the end. Lines end LF CR.
#include "db/Recordset.h"

#include <string>

namespace school {

// rsMaster stands on the bill's TCMaster row (its BillNo and PayFlag are read;
// it is not moved). Empty when nothing was paid, and also for a bill flagged
// paid whose receipts are all voided or missing: there is nothing true to tell.
std::string GetPaymentInfo(db::Recordset &rsMaster);

} // namespace school
