#pragma once
// "Print School Distribution Report": the distributed receipts (section R) and
// the distributed voids (section V) of one school distribution with their
// section totals, and the grand-totals page. A receipt voided within the same
// distribution is printed in neither section. The run is the county report's;
// the school shows its two amounts, the school tax and the school debt.
#include "reports/distribution/DistributionReportForm.h"

#include <string>

namespace school {

class frmPrintDistributionSchool : public reports::DistributionReportForm {
public:
    frmPrintDistributionSchool();

protected:
    reports::DistributionLayout Layout() const override;
};

} // namespace school
