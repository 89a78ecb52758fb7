#pragma once
// "Display Receipt Totals": what was collected over a range of days or of receipt
// numbers, for the receipts of the range, the voids that fall in it, and both.
#include "core/CommonForm.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <functional>
#include <string>

// The calculation both editions' receipt totals forms run; only the columns
// summed and the boxes shown differ, and those stay with each form.
namespace receipt_totals {

// The range-entry controls, named alike on both forms.
struct RangeControls {
    forms::OptionButton &optDate;
    forms::TextBox &txtStartDate, &txtEndDate, &txtStartRecNum, &txtEndRecNum;
    forms::Label &lblStartDate, &lblEndDate, &lblStartRecNum, &lblEndRecNum;
    forms::CommandButton &cmdOK;
};

// What the form does at each stage of a run.
struct Steps {
    std::function<void()> begin;                          // the range is valid: clear the totals
    std::function<void(const db::Recordset &)> accumulate; // one receipt or void row
    std::function<void()> receiptsDone;                   // after the receipts of the range
    std::function<void()> voidsDone;                      // after the voids within its days
};

// Checks the range typed, with the message and focus on the first bad box, then
// feeds the receipts and voids of the range to `steps` under the please-wait notice.
void Calculate(const RangeControls &boxes, const Steps &steps);

// The form opens on a range of days.
void DisableReceiptNumbers(const RangeControls &c);
void FocusFirstBox(const RangeControls &c);
// Enables one kind of range and puts the cursor in its first box.
void SetMode(const RangeControls &c, bool dateMode);
// A full box moves the cursor on: a date is ten characters, a receipt number twelve.
void MoveOnWhenFull(const RangeControls &c, forms::TextBox &changed);

} // namespace receipt_totals

class frmDisplayReceiptTotals : public CommonForm {
public:
    frmDisplayReceiptTotals();

    forms::Label lblDisplayBy{this, "lblDisplayBy"};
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
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};

    forms::Frame fraReceiptTotals{this, "fraReceiptTotals"};
    forms::Label lblReceipts{fraReceiptTotals, "lblReceipts"};
    forms::Label lblVoids{fraReceiptTotals, "lblVoids"};
    forms::Label lblTotals{fraReceiptTotals, "lblTotals"};
    forms::ControlArray<forms::Label> lblRow{fraReceiptTotals, "lblRow", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    forms::TextBox txtRTrans{fraReceiptTotals, "txtRTrans"};
    forms::TextBox txtVTrans{fraReceiptTotals, "txtVTrans"};
    forms::TextBox txtTTrans{fraReceiptTotals, "txtTTrans"};
    forms::TextBox txtRCounty{fraReceiptTotals, "txtRCounty"};
    forms::TextBox txtVCounty{fraReceiptTotals, "txtVCounty"};
    forms::TextBox txtTCounty{fraReceiptTotals, "txtTCounty"};
    forms::TextBox txtRDCounty{fraReceiptTotals, "txtRDCounty"};
    forms::TextBox txtVDCounty{fraReceiptTotals, "txtVDCounty"};
    forms::TextBox txtTDCounty{fraReceiptTotals, "txtTDCounty"};
    forms::TextBox txtRPCounty{fraReceiptTotals, "txtRPCounty"};
    forms::TextBox txtVPCounty{fraReceiptTotals, "txtVPCounty"};
    forms::TextBox txtTPCounty{fraReceiptTotals, "txtTPCounty"};
    forms::TextBox txtRTwp{fraReceiptTotals, "txtRTwp"};
    forms::TextBox txtVTwp{fraReceiptTotals, "txtVTwp"};
    forms::TextBox txtTTwp{fraReceiptTotals, "txtTTwp"};
    forms::TextBox txtRDTwp{fraReceiptTotals, "txtRDTwp"};
    forms::TextBox txtVDTwp{fraReceiptTotals, "txtVDTwp"};
    forms::TextBox txtTDTwp{fraReceiptTotals, "txtTDTwp"};
    forms::TextBox txtRPTwp{fraReceiptTotals, "txtRPTwp"};
    forms::TextBox txtVPTwp{fraReceiptTotals, "txtVPTwp"};
    forms::TextBox txtTPTwp{fraReceiptTotals, "txtTPTwp"};
    forms::TextBox txtRTotalDue{fraReceiptTotals, "txtRTotalDue"};
    forms::TextBox txtVTotalDue{fraReceiptTotals, "txtVTotalDue"};
    forms::TextBox txtTTotalDue{fraReceiptTotals, "txtTTotalDue"};
    forms::TextBox txtROverage{fraReceiptTotals, "txtROverage"};
    forms::TextBox txtVOverage{fraReceiptTotals, "txtVOverage"};
    forms::TextBox txtTOverage{fraReceiptTotals, "txtTOverage"};
    forms::TextBox txtRRefund{fraReceiptTotals, "txtRRefund"};
    forms::TextBox txtVRefund{fraReceiptTotals, "txtVRefund"};
    forms::TextBox txtTRefund{fraReceiptTotals, "txtTRefund"};
    forms::TextBox txtRTotalReceived{fraReceiptTotals, "txtRTotalReceived"};
    forms::TextBox txtVTotalReceived{fraReceiptTotals, "txtVTotalReceived"};
    forms::TextBox txtTTotalReceived{fraReceiptTotals, "txtTTotalReceived"};

    void Form_Load() override;
    void Form_Activate() override;
    void optDate_Click();
    void optRecNum_Click();
    void txtStartDate_Change();
    void txtEndDate_Change();
    void txtStartRecNum_Change();
    void txtEndRecNum_Change();
    void cmdOK_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // One set of the nine totals.
    struct Totals {
        int32_t transactions = 0; // 32-bit: a busy range passes 32,767 rows
        vb::Currency county, countyDiscount, countyPenalty;
        vb::Currency twp, twpDiscount, twpPenalty;
        vb::Currency overage, refund;
    };

private:
    receipt_totals::RangeControls Range();
    void SetMode(bool dateMode);
    void ClearSectionTotals();
    void ClearReportTotals();
    void AccumulateReceiptTotals(const db::Recordset &rs);
    void ShowReceiptTotals();
    void ShowVoidTotals();
    void ShowReportTotals();
    void ShowColumn(const Totals &totals, forms::TextBox *boxes[11]);

    Totals mSection, mReport;
};
