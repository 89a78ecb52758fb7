#pragma once
// The payment-information text of a bill, as the "Payment &Info" buttons show it.
#include "db/Recordset.h"

#include <string>

// The bill recordset stands on the bill (its BillNo and PayFlag are read; it is
// not moved). A bill paid in full gets its last live receipt, an exonerated bill
// its note; both end with "TOTAL PAID: " and the total. Lines end LF CR. Empty
// when nothing was paid, and also for a bill flagged paid whose receipts are all
// voided or missing (there is nothing true to tell about it).
std::string GetPaymentInfo(db::Recordset &rsBill);
