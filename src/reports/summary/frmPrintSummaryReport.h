#pragma once
// "Print Tax Summary Report" of the county editions: a balance page for each of
// the seven taxing bodies. The county and the municipality always have a page;
// the other bodies when they have a name.
#include "SummaryReportForm.h"

#include <array>

class frmPrintSummaryReport : public reports::SummaryReportForm {
public:
    frmPrintSummaryReport();

    // Per body: the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    struct AdjustmentTotalsRecord {
        int32_t Count = 0;
        vb::Currency County, C1Face, C2Face, Twp, S1Face, S2Face, S3Face;
    };
    const AdjustmentTotalsRecord &AdjustmentTotals() const { return mAdjustmentTotals; }

private:
    void ReadBodyNames() override;
    void TakeAdjustments(const AdjustmentWalkResult &walk) override;
    void PrintPages() override;

    void PrintCountySummary();
    void PrintCounty1Summary();
    void PrintCounty2Summary();
    void PrintMunicipalSummary();
    void PrintSpecial1Summary();
    void PrintSpecial2Summary();
    void PrintSpecial3Summary();
    // The page of the body whose amount column is `column` (County, C1Face, ...).
    void PrintBodySummary(const char *column, vb::Currency AdjustmentTotalsRecord::*adjustment, bool newPage);

    core::FixedString<8> mstrMunicipalKind;
    // 0: the county special tax; 1 to 4: the installation's special taxes.
    std::array<core::FixedString<10>, 5> mstrSpecNames;

    AdjustmentTotalsRecord mAdjustmentTotals;
};
