#pragma once
// "Maintain Millages" of the school interim editions: the school form without
// the installment dates and the exclusions, which the interim bills do not have.
#include "school/bills/frmMaintainMillages.h"

namespace school_interim {

class frmMaintainMillages : public school::frmMaintainMillages {
public:
    frmMaintainMillages();
};

} // namespace school_interim
