#pragma once
// "Print Tax Summary Report" of the school district: the balance of the school
// duplicate in fixed-pitch lines, one page for the School levy and one for the
// second levy when it has a millage and a name.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <array>

namespace school {

class frmPrintSummaryReport : public reports::ReportForm {
public:
    frmPrintSummaryReport();

    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();
    void cmdCancel_Click();

    // Per levy: the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    struct AdjustmentFigures {
        int32_t Count = 0;
        vb::Currency School, School1;
    };
    // Bills whose levy was exonerated, at the amounts they carried just before. The
    // count goes by the School levy only.
    struct ExonerationFigures {
        int32_t Count = 0;
        vb::Currency School, School1;
    };
    const AdjustmentFigures &Adjustments() const { return mAdjustments; }
    const ExonerationFigures &Exonerations() const { return mExonerations; }

private:
    // What one levy's page reads.
    struct Levy {
        const char *face;     // the aggregate rows' face column: TSchool or TSch1Face
        const char *discount; // TDSchool or TDSch1Face
        const char *penalty;  // TPSchool or TPSch1Face
        vb::Currency adjustment, exonerated;
        bool installments; // the School levy's installment figures are folded in
    };
    // The one-row aggregates the run opens before the first line prints.
    enum Figure {
        Billed, NonTaxable, ZeroHomestead, ZeroValue, Added,
        ReceiptFace, ReceiptDiscount, ReceiptPenalty, VoidFace, VoidDiscount, VoidPenalty,
        DistFace, DistDiscount, DistPenalty, VoidDistFace, VoidDistDiscount, VoidDistPenalty,
        Inst1Face, Inst2Face, Inst3Face, Inst1Penalty, Inst2Penalty, Inst3Penalty,
        VoidInst1Face, VoidInst2Face, VoidInst3Face, VoidInst1Penalty, VoidInst2Penalty, VoidInst3Penalty,
        DistInst1Face, DistInst2Face, DistInst3Face, DistInst1Penalty, DistInst2Penalty, DistInst3Penalty,
        VoidDistInst1Face, VoidDistInst2Face, VoidDistInst3Face,
        VoidDistInst1Penalty, VoidDistInst2Penalty, VoidDistInst3Penalty,
        AllInstallmentsPaid,
        FigureCount
    };

    void PrintReport();
    void ReadNames();
    void OpenFigures();
    void AdjustmentLoop();
    void ExonerationLoop();
    void PrintSchoolSummary();
    void PrintSchool1Summary();
    void PrintLevySummary(const Levy &levy);

    db::Recordset mrsMillfile;
    std::array<db::Recordset, FigureCount> mFigures;

    FixedString<30> mstrMunicipality;
    FixedString<10> mstrS1TaxName;
    FixedString<10> mstrBodyName;

    AdjustmentFigures mAdjustments;
    ExonerationFigures mExonerations;
};

} // namespace school
