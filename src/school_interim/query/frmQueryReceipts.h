#pragma once
// "Query Real Estate Tax Receipts" of the school interim editions: the school form
// without the installment flags, which the interim receipts do not have.
#include "school/shell/frmQueryReceipts.h"

namespace school_interim {

class frmQueryReceipts : public school::frmQueryReceipts {
public:
    frmQueryReceipts();
};

} // namespace school_interim
