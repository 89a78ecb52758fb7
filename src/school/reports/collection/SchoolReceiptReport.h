#pragma once
// "Print Receipt Report" of the school editions: the receipts for deposit of a
// period, given by two dates or two receipt numbers, in bill-number or
// receipt-number order (the menu item chooses gstrReceiptOrder). A receipt that
// was voided is followed by its void and left out of the sums; then, on a page
// of their own, the voids made within the period of receipts outside the range;
// last, the report's totals.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace school {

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

    // The eight money columns of a receipt or void row, in the order the totals
    // keep them.
    static constexpr std::size_t kColumns = 8;
    static const std::array<const char *, kColumns> kAmountColumns;

    struct Totals {
        int32_t count = 0;
        std::array<vb::Currency, kColumns> sums{};
        vb::Currency Sum(std::string_view column) const;
    };
    const Totals &SectionTotals() const { return mSection; }
    const Totals &ReportTotals() const { return mReport; }

private:
    bool CheckRange();
    void ReadMunicipality();
    void SetRangeKeys();
    void PrintReport();
    void PrintReceiptsSection(printing::PrinterObject &p);
    void PrintVoidedSection(printing::PrinterObject &p);
    std::string OrderTail() const;

    void ClearSectionTotals();
    void ClearReportTotals();
    void AccumulateReceiptTotals();
    void PrintReceiptPageHeader();
    void PrintReceiptLine();
    void PrintVoidLine();
    void PrintEntry(const db::Recordset &row);
    void PrintSectionTotals();
    void PrintReportTotals();
    void PrintTotals(const Totals &block);
    // A totals block that no longer fits goes under a new page header.
    void MakeRoomForTotals();

    db::Recordset mrsReceipts;
    db::Recordset mrsVoids;
    db::Recordset mrsCurrent;

    FixedString<20> mstrOrderCaption;
    FixedString<8> mstrStartKey;
    FixedString<12> mstrEndKey;
    FixedString<1> mstrSection;
    int mintPageTopY = 0;
    // The bill column of the entry; not cut, so a version above 99 still prints whole.
    std::string mstrBillNoAdj;

    Totals mSection;
    Totals mReport;
    vb::Currency mcurTotalApplied;
    vb::Currency mcurTotalReceived;
};

} // namespace school
