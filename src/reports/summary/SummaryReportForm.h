#pragma once
// The tax summary report of every edition: one balance page per taxing body in
// fixed-pitch lines, accounting for the body's part of the duplicate (billed,
// added, adjusted, exonerated), the receipts and voids by period, and what has
// been reported as distributed. The editions differ in their bodies and amount
// columns, their titles and the duplicate section of the school levy; those are
// data and hooks here, the form and the page are written once.
#include "reports/common/ReportFrame.h"
#include "SummaryLines.h"

#include "core/Globals.h"
#include "ledger/AmountSums.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reports {

class SummaryReportForm : public ReportForm, protected SummaryLines {
public:
    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();
    void cmdCancel_Click();

    // What an edition's form is made of.
    struct SummaryReportSettings {
        double width, height;          // at load
        const char *completionTitle;   // of "Printing Complete."
        const char *discardTitle;      // of the message of a run that stopped
        // The aggregate rows' select list, and the further lists of the
        // discount and the penalty rows.
        const char *sums, *discountSums, *penaltySums;
        // The amount columns the adjustment walk follows, in the order of its totals.
        std::vector<const char *> faces;
        // The amount columns the sums of the receipts, voids and distributions read.
        std::vector<const char *> receiptAmounts;
        // The duplicate section counts the non-taxable bills on a line of their own.
        bool nonTaxableLine;
    };
protected:
    // The one-row aggregates a run opens before the first line prints; an
    // edition opens those it reads.
    enum Figure {
        Billed, NonTaxable, ZeroHomestead, ZeroValue, Added, Exonerated,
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

    explicit SummaryReportForm(const SummaryReportSettings &edition);

    // What one page reads: its columns of the aggregate rows and its amounts of
    // the walks.
    struct Body {
        std::string face, discount, penalty;
        vb::Currency adjustment;
        vb::Currency exonerated{};  // read by an edition's own duplicate section
        bool installments = false;  // installment figures folded in; a void's count shown negative
    };
    // The running figures of the page being printed.
    struct PageTotals {
        int32_t DuplicateCount = 0;
        vb::Currency DuplicateTotal;
        int32_t ReceiptsCount = 0;
        vb::Currency ReceiptsFace, ReceiptsDiscount, ReceiptsPenalty;
        int32_t DisbursedCount = 0;
        vb::Currency DisbursedFace, DisbursedDiscount, DisbursedPenalty;
    };
    // Every adjustment row that is not an exoneration, and per face column the
    // amount as billed less the amount of the bill's last adjustment, summed
    // over the adjusted bills (positive when lowered).
    struct AdjustmentWalkResult {
        int32_t count = 0;
        std::vector<vb::Currency> amounts;
    };

    // ---- the run's hooks, in the order of a run
    // The names of the bodies, read before any figure.
    virtual void ReadBodyNames() = 0;
    // The figures read before the adjustment walk: billed, non-taxable (when the
    // edition has its line) and added.
    virtual void OpenDuplicateFigures();
    virtual void TakeAdjustments(const AdjustmentWalkResult &walk) = 0;
    // After the walk: the exonerated figure.
    virtual void AfterAdjustmentWalk();
    // After the figures by period.
    virtual void OpenFurtherFigures() {}
    // The rows and amounts the figures sum, checked before any is opened: the
    // bills' faces and the receipts' amounts of every table the figures read.
    virtual std::vector<ledger::SummedTable> SummedTables() const;
    // The pages, each through PrintSummaryPage.
    virtual void PrintPages() = 0;

    // ---- the page's hooks
    // From "Tax Duplicate As Originally Billed" to "Current Net Duplicate Total".
    virtual void PrintDuplicateSection(const Body &body);
    // After "Current Net Receipts Taken" and its two blank lines: the count of
    // the balance line.
    virtual int32_t BalanceCount(const Body &body);

    // One page: the heading with mstrBodyName, the duplicate, the receipts and
    // the distributions; `newPage` first for every page but the job's first.
    void PrintSummaryPage(const Body &body, bool newPage);

    // ---- figures
    void OpenFigure(Figure f, const std::string &sql);
    enum class Sums { Face, Discount, Penalty };
    void OpenAggregate(Figure f, const char *table, const std::string &condition, Sums sums = Sums::Face);
    int32_t Bills(Figure f) const;
    // A sum of a figure that counted something; a row that counted nothing has
    // Null sums, and they are never read.
    vb::Currency Sum(Figure f, const std::string &column) const;
    // The TCMaster row of an adjusted bill; one whose row is gone cannot be
    // accounted for, so the report stops.
    static db::Recordset MasterOf(const vb::Variant &billNo);
    // The second levy's name from the Millfile row of the District and Ward when it has
    // a millage or its column `levy` holds any amount billed, added, adjusted or
    // collected (a levy kept without a millage is still accounted for); blanks
    // otherwise.
    std::string SecondLevyName(const std::string &district, const std::string &ward, const char *levy);

    // ---- lines: SummaryLines
    void Empty(int lines);

    const SummaryReportSettings &edition() const { return mEdition; }

    core::FixedString<30> mstrMunicipality;
    core::FixedString<10> mstrS1TaxName;
    core::FixedString<10> mstrBodyName;
    PageTotals SummaryPageTotals;
    // The adjustment walk's row count: the adjustments line of every page is
    // tested on it.
    int32_t mAdjustmentCount = 0;

private:
    void PrintReport();
    void CheckSummedAmounts() const;
    void OpenPeriodFigures();
    AdjustmentWalkResult AdjustmentWalk();
    void PrintHeading();
    enum class Shape { Face, Discount, Penalty };
    // A line of the receipts or distribution blocks: the sums over its figures,
    // added into the block's totals (a voided line takes its count back out).
    void PrintBlockLine(const Body &body, const std::string &label, const std::vector<Figure> &figures,
                        Shape shape, bool voided, int32_t &count, vb::Currency &face, vb::Currency &discount,
                        vb::Currency &penalty);
    struct Block {
        const char *taken, *voided;
        Figure periods[6];      // taken face, discount, penalty; then voided
        Figure installments[12]; // taken face 1-3, penalty 1-3; then voided
    };
    void PrintBlock(const Body &body, const Block &block, int32_t &count, vb::Currency &face,
                    vb::Currency &discount, vb::Currency &penalty);

    SummaryReportSettings mEdition;
    db::Recordset mrsMillfile;
    std::array<db::Recordset, FigureCount> mFigures;
};

} // namespace reports
