#pragma once
// "Create Distribution File" of the school edition: the county file with the
// school's line, its rows in receipt-number order with the payor and the check
// number; Districts "06" and "11" get the comma-separated file beside it.
#include "distribution/frmCreateDistributionFile.h"

namespace school {

class frmCreateDistributionFile : public ::distribution::frmCreateDistributionFile {
protected:
    std::pair<int, int> FormSize() const override;
};

} // namespace school
