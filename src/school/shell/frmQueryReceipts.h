#pragma once
// "Query Real Estate Tax Receipts" of the school edition: every receipt with the
// money it applied to the two school levies and its installment flags. The school interim editions carry it without the
// installment flags, which their receipts do not have.
#include "queries/frmQueryReceipts.h"

#include <string>

namespace school {

class frmQueryReceipts : public ::frmQueryReceipts {
public:
    frmQueryReceipts();

protected:
    explicit frmQueryReceipts(ReceiptQueryEdition edition);
};

} // namespace school
