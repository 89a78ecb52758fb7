#pragma once
// "Print Receipt Report": the receipts for deposit of a period, given by two
// dates or two receipt numbers, in bill-number or receipt-number order (the
// menu item chooses gstrReceiptOrder). Each receipt is followed by its void when
// it was voided within the period; then, on a page of their own, the voids made
// within the period of receipts outside the range; last, the report's totals.
// The county editions show the seven taxing bodies; the school editions derive
// and show their two levies.
#include "reports/common/ReportFrame.h"

#include "core/Globals.h"
#include "core/ReceiptRanges.h"

#include "db/Cursor.h"
#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

class frmPrintReceiptReport : public reports::ReportForm {
public:
    frmPrintReceiptReport();

    forms::Label lblPrintBy{this, "lblPrintBy"};
    forms::OptionButton optDate{this, "optDate"};
    forms::OptionButton optRecNum{this, "optRecNum"};
    forms::Label lblStartDate{this, "lblStartDate"};
    forms::TextBox txtStartDate{this, "txtStartDate"};
    forms::Label lblEndDate{this, "lblEndDate"};
    forms::TextBox txtEndDate{this, "txtEndDate"};
    forms::Label lblStartRecNum{this, "lblStartRecNum"};
    forms::TextBox txtStartRecNum{this, "txtStartRecNum"};
    forms::Label lblEndRecNum{this, "lblEndRecNum"};
    forms::TextBox txtEndRecNum{this, "txtEndRecNum"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void optDate_Click();
    void optRecNum_Click();
    void cmdCancel_Click();
    void cmdOK_Click();

    // A block of running totals: how many rows were added, and each money
    // column's sum, in the order of the edition's columns.
    struct Totals {
        int32_t count = 0;
        std::vector<std::string> columns;
        std::vector<vb::Currency> sums;
        vb::Currency Sum(std::string_view column) const;
    };
    const Totals &SectionTotals() const { return mSection; }
    const Totals &ReportTotals() const { return mReport; }

protected:
    // A column head: two rows of text, and where it stands.
    struct Head {
        std::string row1, row2;
        double at;  // left: the start; centred: the centre; right: the distance back from W
        char align; // 'L', 'C', 'R'
    };
    // What an edition prints differently; the run itself is shared.
    struct Layout {
        std::string receiptTitle, voidTitle; // before the municipality or interim text
        std::vector<std::string> columns;    // the money columns of a row
        std::vector<double> edgeBack;        // the figures' right edges, back from W
        std::vector<Head> heads;
    };
    // The money columns of a row, in the order of the edition's figures.
    virtual std::vector<std::string> MoneyColumns() const;
    // From the run's bounds (mBounds).
    virtual Layout PageLayout() const;
    // The widest each figure of the run can be, one per edge, from the sums of
    // its money `columns`.
    std::vector<vb::Currency> FigureBounds(const std::vector<std::string> &columns) const;
    std::vector<vb::Currency> mBounds;
    // What the run's entries need of a line, for FitColumnsToWidth.
    struct EntryNeeds {
        double firstEnd;           // where the first figure may end at the earliest
        std::vector<double> least; // per figure: the least room before the column ahead
    };
    EntryNeeds MeasureEntries() const;
    // The money columns drawn closer where the printable width is too narrow.
    void FitColumnsToWidth();
    // The figures of an entry or totals line from its columns' amounts, one per edge.
    virtual std::vector<vb::Currency> Figures(const std::vector<vb::Currency> &amounts) const;
    // The title's tail after "Report - ".
    virtual std::string TitleTail() const;
    // Names of the taxing bodies for the heads, read at the start of a run.
    virtual void ReadTaxingBodyNames();

private:
    bool CheckRange();
    void SetRangeKeys();
    void PrintReport();
    void PrintReceiptsSection(printing::PrinterObject &p);
    void PrintVoidedSection(printing::PrinterObject &p);

    void ClearSectionTotals();
    void ClearReportTotals();
    void PrintReceiptPageHeader();
    void PrintReceiptLine();
    void PrintVoidLine();
    void PrintEntry(const db::Cursor &row);
    // `figures` as Figures gives them; `countEnds`: on a totals line, where the
    // count ends on the line and on the free line above it.
    void PrintFigures(const std::vector<vb::Currency> &figures,
                      std::optional<reports::TotalsEnds> countEnds = std::nullopt);
    void AccumulateReceiptTotals();
    void PrintSectionTotals();
    void PrintReportTotals();
    void PrintTotals(const Totals &block);
    // A totals block that no longer fits goes under a new page header.
    void MakeRoomForTotals();
    std::string OrderTail() const;
    // Where the range's voids lie, from its two keys and the days in the date boxes.
    receipt_ranges::RangeDays RangeDays(const std::string &first, const std::string &last) const;
    Totals NoTotals() const;

    // The sections' rows are read as they are printed: a report of every
    // receipt of a year holds one row at a time.
    db::Cursor mrsReceipts;
    db::Cursor mrsVoids;
    db::Recordset mrsMillfile;
    db::Cursor mrsCurrent;

    core::FixedString<20> mstrOrderCaption;
    core::FixedString<8> mstrStartKey;
    core::FixedString<12> mstrEndKey;
    core::FixedString<10> mstrS1TaxName;
    std::array<core::FixedString<10>, 5> mstrSpecTaxName;
    core::FixedString<1> mstrSection;
    // The bill number and version of the entry; not cut, so a version of 100 or
    // more still prints whole.
    std::string mstrBillNo;
    Layout mLayout;

    Totals mSection;
    Totals mReport;
};
