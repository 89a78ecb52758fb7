/*
 * Replaces only the heading; the rest of the report is inherited.
 */
#include "school/distribution/frmPrintDistributionRefunds.h"

namespace school {

std::string frmPrintDistributionRefunds::ReportTitle() const
{
    return "Tax Collector Distributed Refunds - School";
}

} // namespace school
