#pragma once
// "Print County Distribution Report": the distributed receipts and voids of one
// distribution with the amounts of the three county bodies (the county levy, the
// second county levy and the county special tax), each with its discount or
// penalty, then the grand totals over both.
#include "DistributionReportForm.h"

class frmPrintDistributionCounty : public reports::DistributionReportForm {
public:
    frmPrintDistributionCounty();

protected:
    void ReadBodyNames() override;
    reports::DistributionLayout Layout() const override;

private:
    core::FixedString<10> mstrS1TaxName;
    core::FixedString<10> mstrSpecName;
};
