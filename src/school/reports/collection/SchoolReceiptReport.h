#pragma once
// "Print Receipt Report" of the school editions: the county report's run, with
// the two school levies in its columns.
#include "reports/collection/frmPrintReceiptReport.h"

namespace school {

class frmPrintReceiptReport : public ::frmPrintReceiptReport {
protected:
    std::vector<std::string> MoneyColumns() const override;
    Layout PageLayout() const override;
    std::vector<vb::Currency> Figures(const std::vector<vb::Currency> &amounts) const override;
    std::string TitleTail() const override;
    void ReadTaxingBodyNames() override {}
};

} // namespace school
