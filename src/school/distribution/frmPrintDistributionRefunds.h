#pragma once
// "Print Distributed Refunds" of the school edition: the county report, headed
// for the school.
#include "reports/distribution/frmPrintDistributionRefunds.h"

#include <string>

namespace school {

class frmPrintDistributionRefunds : public ::frmPrintDistributionRefunds {
protected:
    std::string ReportTitle() const override;
};

} // namespace school
