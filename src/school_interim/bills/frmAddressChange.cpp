#include "frmAddressChange.h"

#include "SchoolBillText.h"

namespace school_interim {

namespace {

const ::frmAddressChange::Edition kInterimEdition{9900, 6325, false, false, false, false, school::kSchoolPaidColumns};

} // namespace

frmAddressChange::frmAddressChange() : school::frmAddressChange(kInterimEdition, false) {}

} // namespace school_interim
