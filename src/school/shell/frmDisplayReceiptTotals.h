#pragma once
// "Display Receipt Totals" of the school edition: what was collected for the two
// school levies over a range of days or of receipt numbers, for the receipts of
// the range, the voids that fall in it, and both.
#include "core/CommonForm.h"
#include "queries/frmDisplayReceiptTotals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <string>

namespace school {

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
    forms::ControlArray<forms::Label> lblRow{fraReceiptTotals, "lblRow", {0, 1, 2, 3, 4, 5, 6, 7}};
    forms::TextBox txtRTrans{fraReceiptTotals, "txtRTrans"};
    forms::TextBox txtVTrans{fraReceiptTotals, "txtVTrans"};
    forms::TextBox txtTTrans{fraReceiptTotals, "txtTTrans"};
    forms::TextBox txtRSchool{fraReceiptTotals, "txtRSchool"};
    forms::TextBox txtVSchool{fraReceiptTotals, "txtVSchool"};
    forms::TextBox txtTSchool{fraReceiptTotals, "txtTSchool"};
    forms::TextBox txtRDSchool{fraReceiptTotals, "txtRDSchool"};
    forms::TextBox txtVDSchool{fraReceiptTotals, "txtVDSchool"};
    forms::TextBox txtTDSchool{fraReceiptTotals, "txtTDSchool"};
    forms::TextBox txtRPSchool{fraReceiptTotals, "txtRPSchool"};
    forms::TextBox txtVPSchool{fraReceiptTotals, "txtVPSchool"};
    forms::TextBox txtTPSchool{fraReceiptTotals, "txtTPSchool"};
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

    // One set of totals: the count and the eight amount columns as stored.
    struct Totals {
        int32_t transactions = 0; // 32-bit: a busy range passes 32,767 rows
        vb::Currency School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Overage, Refund;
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
    void ShowColumn(const Totals &totals, forms::TextBox *const boxes[8]);

    Totals mSection, mReport;
};

} // namespace school
