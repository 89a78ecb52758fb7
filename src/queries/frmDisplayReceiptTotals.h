#pragma once
// "Display Receipt Totals": what was collected over a range of days or of receipt
// numbers, for the receipts of the range, the voids that fall in it, and both.
#include "core/CommonForm.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <string>
#include <vector>

namespace queries {

// "Display Receipt Totals" as every edition has it: the range of days or of
// receipt numbers, its checks and messages, which receipts and voids count, and
// the three columns. An edition gives the rows of its taxing bodies: each row's
// three boxes and the amount columns it adds up; "Total Due" adds every body row
// and "Total: Received" adds the overage and the refund to it.
class DisplayReceiptTotals : public core::CommonForm {
public:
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
    // As many row labels as the edition has rows; the county has the most.
    forms::ControlArray<forms::Label> lblRow{fraReceiptTotals, "lblRow", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    forms::TextBox txtRTrans{fraReceiptTotals, "txtRTrans"};
    forms::TextBox txtVTrans{fraReceiptTotals, "txtVTrans"};
    forms::TextBox txtTTrans{fraReceiptTotals, "txtTTrans"};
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

    // One row of a taxing body: its caption, its Receipts, Voids and Total boxes,
    // and the amount columns of a receipt or void row it adds up.
    struct BodyRow {
        const char *caption;
        forms::TextBox *receipts, *voids, *total;
        std::vector<const char *> columns;
    };

protected:
    // The form's height, its frame's height and the top of its buttons, in twips.
    DisplayReceiptTotals(double height, double frameHeight, double buttonsTop);
    // The edition's rows of taxing bodies, between "Transactions:" and "Total Due:";
    // the edition's constructor gives them once its boxes exist.
    void LayOutRows(std::vector<BodyRow> rows);

private:
    // One set of totals: the count, each body row's sum (in the order of mRows),
    // the overages and the refunds.
    struct Totals {
        explicit Totals(std::size_t rows = 0) : bodies(rows) {}
        int32_t transactions = 0; // 32-bit: a busy range passes 32,767 rows
        std::vector<vb::Currency> bodies;
        vb::Currency overage, refund;
    };
    enum Column { Receipts, Voids, Total };

    void SetMode(bool dateMode);
    void ClearSectionTotals();
    void ClearReportTotals();
    void AccumulateReceiptTotals(const db::Recordset &rs);
    void ShowReceiptTotals();
    void ShowVoidTotals();
    void ShowReportTotals();
    void ShowColumn(const Totals &totals, Column column);

    double mHeight;
    std::vector<BodyRow> mRows;
    Totals mSection, mReport;
};

} // namespace queries

class frmDisplayReceiptTotals : public queries::DisplayReceiptTotals {
public:
    frmDisplayReceiptTotals();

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
};
