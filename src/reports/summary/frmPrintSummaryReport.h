#pragma once
// "Print Tax Summary Report": for every taxing body one page of fixed-width lines
// that accounts for its part of the duplicate (billed, non-taxable, added,
// adjusted, exonerated), the receipts and voids by period, and what has been
// reported as distributed. The county and the municipality always have a page;
// the other bodies when they have a name.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>

class frmPrintSummaryReport : public reports::ReportForm {
public:
    frmPrintSummaryReport();

    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();
    void cmdCancel_Click();

    // Per body: the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    struct AdjustmentTotalsRecord {
        int32_t Count = 0;
        vb::Currency County, C1Face, C2Face, Twp, S1Face, S2Face, S3Face;
    };
    const AdjustmentTotalsRecord &AdjustmentTotals() const { return mAdjustmentTotals; }

    // The running figures of the page being printed.
    struct SummaryPageTotalsRecord {
        int32_t DuplicateCount = 0;
        vb::Currency DuplicateTotal;
        int32_t ReceiptsCount = 0;
        vb::Currency ReceiptsFace, ReceiptsDiscount, ReceiptsPenalty;
        int32_t DisbursedCount = 0;
        vb::Currency DisbursedFace, DisbursedDiscount, DisbursedPenalty;
    };

    // What one body's page reads: its amount column and its adjustment member.
    struct Body {
        const char *column; // County, C1Face, ... : the aggregate rows' T, TD and TP columns
        vb::Currency AdjustmentTotalsRecord::*adjustment;
    };

private:
    void PrintReport();
    void ReadBodyNames();
    void OpenAggregateRows();
    void AdjustmentPass();

    void PrintCountySummary();
    void PrintCounty1Summary();
    void PrintCounty2Summary();
    void PrintMunicipalSummary();
    void PrintSpecial1Summary();
    void PrintSpecial2Summary();
    void PrintSpecial3Summary();
    void PrintBodySummary(const Body &body, bool newPage);

    db::Recordset mrsMillfile;
    db::Recordset mrsSpectax;
    db::Recordset mrsAdjust;
    db::Recordset mrsMaster;

    db::Recordset BilledTotals, NonTaxableTotals, AddedTotals, ExoneratedTotals;
    db::Recordset ReceiptFaceTotals, ReceiptDiscountTotals, ReceiptPenaltyTotals;
    db::Recordset VoidFaceTotals, VoidDiscountTotals, VoidPenaltyTotals;
    db::Recordset DistributedFaceTotals, DistributedDiscountTotals, DistributedPenaltyTotals;
    db::Recordset VoidDistributedFaceTotals, VoidDistributedDiscountTotals, VoidDistributedPenaltyTotals;

    FixedString<30> mstrMunicipality;
    FixedString<8> mstrMunicipalKind;
    FixedString<10> mstrS1TaxName;
    // 0: the county special tax; 1 to 4: the installation's special taxes.
    std::array<FixedString<10>, 5> mstrSpecNames;
    FixedString<10> mstrBodyName;

    AdjustmentTotalsRecord mAdjustmentTotals;
    SummaryPageTotalsRecord SummaryPageTotals;
};
