#pragma once
// "Print Tax Summary Report" of the school interim editions: one page of
// fixed-width lines for the school tax ("SCHOOL I-1") and, when the installation
// levies and names one, one for the second school tax. Each page accounts for the
// duplicate (billed, added, adjusted, exonerated), the receipts and voids by
// period, and what has been reported as distributed.
#include "reports/common/ReportFrame.h"

#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>

namespace school_interim {

class frmPrintSummaryReport : public reports::ReportForm {
public:
    frmPrintSummaryReport();

    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();
    void cmdCancel_Click();

    // The adjustment walk's results: every non-exoneration adjustment row counted,
    // and per tax the amount as billed less the amount of the bill's last
    // adjustment, summed over the adjusted bills (positive when lowered).
    int32_t mintAdjustCount = 0;
    vb::Currency mcurAdjustSchool;
    vb::Currency mcurAdjustSchool1;

    // What one page reads: the aggregate rows' face, discount and penalty
    // columns, and its adjustment total.
    struct Tax {
        const char *face, *discount, *penalty;
        const vb::Currency frmPrintSummaryReport::*adjustment;
    };

private:
    // The installation's tbl_Twpboro row and its name (blanks when it has none).
    void ReadTwpboro();
    void PrintReport();
    void OpenAggregates();
    void AdjustmentWalk();

    void PrintSchoolSummary();
    void PrintSchool1Summary();
    void PrintTaxSummary(const Tax &tax);

    db::Recordset rsMillfile;
    db::Recordset rsAdjust;
    db::Recordset rsMaster;
    db::Recordset rsBilled, rsAdded, rsExonerated;
    db::Recordset rsReceiptsFace, rsReceiptsDiscount, rsReceiptsPenalty;
    db::Recordset rsVoidsFace, rsVoidsDiscount, rsVoidsPenalty;
    db::Recordset rsDistributedFace, rsDistributedDiscount, rsDistributedPenalty;
    db::Recordset rsVoidDistributedFace, rsVoidDistributedDiscount, rsVoidDistributedPenalty;

    FixedString<10> mstrSchool1Name;
    FixedString<10> mstrTaxName;

    // The page's running totals; 32 bits, as a count of bills or receipts may pass 32,767.
    int32_t mintNetDuplicateCount = 0;
    vb::Currency mcurNetDuplicate;
    int32_t mintNetReceiptCount = 0;
    vb::Currency mcurNetReceiptFace, mcurNetReceiptDiscount, mcurNetReceiptPenalty;
    int32_t mintNetDisbursedCount = 0;
    vb::Currency mcurNetDisbursedFace, mcurNetDisbursedDiscount, mcurNetDisbursedPenalty;
};

} // namespace school_interim
