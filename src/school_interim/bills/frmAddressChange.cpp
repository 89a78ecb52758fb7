/*
 * Opens the school's address change form with the interim edition's settings and the school amount
 * columns; everything else is inherited.
 */
#include "school_interim/bills/frmAddressChange.h"

#include "ledger/MdlPaymentInfo.h"

using ledger::SchoolAmountColumns;

namespace school_interim {

namespace {

const ::frmAddressChange::AddressChangeSettings kInterimEdition{9900, 6325, false, false, false, false, SchoolAmountColumns};

} // namespace

frmAddressChange::frmAddressChange() : school::frmAddressChange(kInterimEdition, false, false) {}

} // namespace school_interim
