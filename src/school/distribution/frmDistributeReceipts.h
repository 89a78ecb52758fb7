#pragma once
// "Distribute Receipts" of the school edition: the county batch close, copying
// the school and installment amounts into the distribution tables.
#include "distribution/frmDistributeReceipts.h"

namespace school {

class frmDistributeReceipts : public ::distribution::frmDistributeReceipts {
protected:
    std::vector<std::string> ColumnsBeforeNumber() const override;
    std::vector<std::string> ColumnsAfterNumber() const override;
    std::pair<int, int> FormSize() const override;
};

} // namespace school
