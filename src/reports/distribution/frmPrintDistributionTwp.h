#pragma once
// "Print Twp/Boro Distribution Report": the county distribution report's twin
// for the municipality and its three local special taxes.
#include "DistributionReportForm.h"

#include <array>

class frmPrintDistributionTwp : public reports::DistributionReportForm {
public:
    frmPrintDistributionTwp();

protected:
    void ReadBodyNames() override;
    reports::DistributionLayout Layout() const override;

private:
    // Entries 1 to 3 name S1Face to S3Face; entry 4 takes a fourth row and heads
    // nothing; entry 0 is not used.
    std::array<core::FixedString<10>, 5> mstrSpecNames;
};
