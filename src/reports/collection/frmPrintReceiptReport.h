#pragma once
// "Print Receipt Report": the receipts for deposit of a period, given by two
// dates or two receipt numbers, in bill-number or receipt-number order (the
// menu item chooses gstrReceiptOrder). Each receipt is followed by its void when
// it was voided within the period; then, on a page of their own, the voids made
// within the period of receipts outside the range; last, the report's totals.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>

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

    // The 23 money columns of a receipt row, in the order the totals keep them:
    // per body its face, discount and penalty, then the overage and the refund.
    static constexpr std::size_t kColumns = 23;
    static const std::array<const char *, kColumns> kAmountColumns;

    // A block of running totals: how many rows were added, and each column's sum.
    struct Totals {
        int32_t count = 0;
        std::array<vb::Currency, kColumns> sums{};
        vb::Currency Sum(std::string_view column) const;
    };
    const Totals &SectionTotals() const { return mSection; }
    const Totals &ReportTotals() const { return mReport; }

private:
    bool CheckRange();
    void ReadTaxingBodyNames();
    void SetRangeKeys();
    void PrintReport();
    void PrintReceiptsSection(printing::PrinterObject &p);
    void PrintVoidedSection(printing::PrinterObject &p);

    void ClearSectionTotals();
    void ClearReportTotals();
    void PrintReceiptPageHeader();
    void PrintReceiptLine();
    void PrintVoidLine();
    void PrintEntry(const db::Recordset &row);
    void AccumulateReceiptTotals();
    void PrintSectionTotals();
    void PrintReportTotals();
    void PrintTotals(const Totals &block);
    // A totals block that no longer fits goes under a new page header.
    void MakeRoomForTotals();
    std::string OrderTail() const;

    db::Recordset mrsReceipts;
    db::Recordset mrsVoids;
    db::Recordset mrsMillfile;
    db::Recordset mrsSpectax;
    db::Recordset mrsCurrent;

    FixedString<20> mstrOrderCaption;
    FixedString<8> mstrStartKey;
    FixedString<12> mstrEndKey;
    FixedString<10> mstrS1TaxName;
    std::array<FixedString<10>, 5> mstrSpecTaxName;
    FixedString<1> mstrSection;
    int mintSpecTax = 0;
    int mintHeaderTop = 0;
    // The bill number and version of the entry; not cut, so a version of 100 or
    // more still prints whole.
    std::string mstrBillNo;

    Totals mSection;
    Totals mReport;
    vb::Currency mcurTotalDue;
    vb::Currency mcurTotalReceived;
};
