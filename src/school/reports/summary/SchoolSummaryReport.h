#pragma once
// "Print Tax Summary Report" of the school district: the balance of the school
// duplicate, one page for the School levy (its installment payments folded in)
// and one for the second levy when it has a millage and a name. The duplicate
// section is the school's own: the zero bills are counted out and the
// exonerations are worked out bill by bill.
#include "reports/summary/SummaryReportForm.h"

namespace school {

class frmPrintSummaryReport : public reports::SummaryReportForm {
public:
    frmPrintSummaryReport();

    // Per levy: the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    struct AdjustmentFigures {
        int32_t Count = 0;
        vb::Currency School, School1;
    };
    // Bills whose levy was exonerated, at the amounts they carried just before.
    // The count goes by the School levy only.
    struct ExonerationFigures {
        int32_t Count = 0;
        vb::Currency School, School1;
    };
    const AdjustmentFigures &Adjustments() const { return mAdjustments; }
    const ExonerationFigures &Exonerations() const { return mExonerations; }

private:
    void ReadBodyNames() override;
    void OpenDuplicateFigures() override;
    void TakeAdjustments(const AdjustmentWalkResult &walk) override;
    void AfterAdjustmentWalk() override;
    void OpenFurtherFigures() override;
    std::vector<ledger::SummedTable> SummedTables() const override;
    void PrintPages() override;
    void PrintDuplicateSection(const Body &body) override;
    int32_t BalanceCount(const Body &body) override;

    void ExonerationLoop();
    void PrintSchoolSummary();
    void PrintSchool1Summary();

    AdjustmentFigures mAdjustments;
    ExonerationFigures mExonerations;
};

} // namespace school
