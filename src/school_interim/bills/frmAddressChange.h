#pragma once
// "Change Taxpayer Address" of the school interim editions: the school form on
// the interim bills, whose address rows have no third and fourth line and whose
// new bill is the interim bill, printed without an address page in every
// installation.
#include "school/bills/frmAddressChange.h"

namespace school_interim {

class frmAddressChange : public school::frmAddressChange {
public:
    frmAddressChange();
};

} // namespace school_interim
