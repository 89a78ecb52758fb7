#pragma once
// Handing the bill of a query form on to the working forms: each target is filled
// as a person would fill it (cleared, the bill number typed, the box left) by
// calling its public operations, in the order those forms rely on.
#include "core/Globals.h"

#include "db/Recordset.h"

#include <string>

namespace queries {

using ::FromQuery;

// gbFromQuery is set from the start of the payment, adjustment and address
// hand-offs to their end (also when the target's lookup fails with an error), so
// the target's field checks and focus moves keep quiet while it is filled.
void HandOffReceivePayment(const std::string &billNo);
void HandOffAdjustTaxBill(const std::string &billNo);
void HandOffAddressChange(const std::string &billNo);
// The tax bill form does not read gbFromQuery: it is filled, printed and closed.
void HandOffPrintTaxBill(const std::string &billNo);
// The payment-information text of the bill rsMaster stands on, in a message box.
void ShowPaymentInfo(db::Recordset &rsMaster);

} // namespace queries
