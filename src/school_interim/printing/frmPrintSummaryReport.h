#pragma once
// "Print Tax Summary Report" of the school interim editions: the county page for
// the school tax ("SCHOOL I-1" or "SCHOOL I-2", the program's interim) and, when
// the installation levies and names one, for the second school tax, without the
// non-taxable line.
#include "reports/summary/SummaryReportForm.h"

namespace school_interim {

class frmPrintSummaryReport : public reports::SummaryReportForm {
public:
    frmPrintSummaryReport();

    // The adjustment walk's results: every non-exoneration adjustment row counted,
    // and per tax the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    int32_t mintAdjustCount = 0;
    vb::Currency mcurAdjustSchool;
    vb::Currency mcurAdjustSchool1;

private:
    void ReadBodyNames() override;
    void TakeAdjustments(const AdjustmentWalkResult &walk) override;
    void PrintPages() override;

    void PrintSchoolSummary();
    void PrintSchool1Summary();
};

} // namespace school_interim
