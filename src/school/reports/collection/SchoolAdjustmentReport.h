#pragma once
// "Print Adjustment Report" of the school editions: the county report's run,
// with the two school levies in place of the seven taxing bodies. The interim
// editions order and show the bills by their interim bill number.
#include "reports/collection/frmPrintAdjustmentReport.h"

namespace school {

class frmPrintAdjustmentReport : public ::frmPrintAdjustmentReport {
public:
    void Form_Load() override;

protected:
    Layout PageLayout() const override;
    std::vector<Body> Bodies() const override;
    std::string BillColumn() const override { return mbInterimBillNo ? "IBillNo" : "BillNo"; }
    // The second levy's name is read when the form loads.
    void ReadTaxingBodyNames() override {}

private:
    // The interim editions number their bills in IBillNo.
    bool mbInterimBillNo = false;
};

} // namespace school
