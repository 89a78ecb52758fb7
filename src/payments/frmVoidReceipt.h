#pragma once
// "Void Receipt": cancels a recorded receipt. The receipt row stays, stamped with
// the day of the void; a negated copy goes into TCVoidReceipt so that every sum
// of receipts and voids nets it to zero; the bill becomes unpaid again; refunds
// of the receipt go with it while none of them has been distributed.
#include "CommonForm.h"

#include "db/Recordset.h"

class frmVoidReceipt : public CommonForm {
public:
    frmVoidReceipt();

    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::Label lblReason{this, "lblReason"};
    forms::TextBox txtReason{this, "txtReason"};
    forms::Label lblVDate{this, "lblVDate"};
    forms::TextBox txtVDate{this, "txtVDate"};

    forms::Frame fraAccount{this, "fraAccount"};
    forms::Label lblControl{fraAccount, "lblControl"};
    forms::TextBox txtControl{fraAccount, "txtControl"};
    forms::Label lblBillNo{fraAccount, "lblBillNo"};
    forms::TextBox txtBillNo{fraAccount, "txtBillNo"};
    forms::Label lblAdjNo{fraAccount, "lblAdjNo"};
    forms::TextBox txtAdjNo{fraAccount, "txtAdjNo"};
    forms::Label lblMap{fraAccount, "lblMap"};
    forms::TextBox txtMap{fraAccount, "txtMap"};
    forms::Label lblName{fraAccount, "lblName"};
    forms::TextBox txtName{fraAccount, "txtName"};

    forms::Frame fraPayment{this, "fraPayment"};
    forms::Label lblDate{fraPayment, "lblDate"};
    forms::TextBox txtDate{fraPayment, "txtDate"};
    forms::Label lblDisbnum{fraPayment, "lblDisbnum"};
    forms::TextBox txtDisbnum{fraPayment, "txtDisbnum"};
    forms::Label lblAmount{fraPayment, "lblAmount"};
    forms::TextBox txtAmount{fraPayment, "txtAmount"};
    forms::Label lblTendered{fraPayment, "lblTendered"};
    forms::Label lblPayor{fraPayment, "lblPayor"};
    forms::TextBox txtPayor{fraPayment, "txtPayor"};
    forms::Label lblChecknum{fraPayment, "lblChecknum"};
    forms::TextBox txtChecknum{fraPayment, "txtChecknum"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblCounty{fraAmounts, "lblCounty"};
    forms::TextBox txtCounty{fraAmounts, "txtCounty"};
    forms::Label lblC1Face{fraAmounts, "lblC1Face"};
    forms::TextBox txtC1Face{fraAmounts, "txtC1Face"};
    forms::Label lblC2Face{fraAmounts, "lblC2Face"};
    forms::TextBox txtC2Face{fraAmounts, "txtC2Face"};
    forms::Label lblCTotal{fraAmounts, "lblCTotal"};
    forms::TextBox txtCTotal{fraAmounts, "txtCTotal"};
    forms::Label lblTwp{fraAmounts, "lblTwp"};
    forms::TextBox txtTwp{fraAmounts, "txtTwp"};
    forms::ControlArray<forms::Label> lblSpecFace{fraAmounts, "lblSpecFace", {1, 2, 3}};
    forms::ControlArray<forms::TextBox> txtSpecFace{fraAmounts, "txtSpecFace", {1, 2, 3}};
    forms::Label lblTTotal{fraAmounts, "lblTTotal"};
    forms::TextBox txtTTotal{fraAmounts, "txtTTotal"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    // Public: the receipt query's hand-off clears the form and writes a receipt
    // number into txtRecnum, which looks it up at its twelfth character.
    void cmdClearScreen_Click();
    void txtRecnum_LostFocus();

    void Form_Load() override;
    void txtRecnum_Change();
    void txtVDate_KeyPress(int &KeyAscii);
    void txtVDate_LostFocus();
    void cmdAccept_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    bool RefundsDistributed() const { return mbRefundsDistributed; }

private:
    void LookUpReceipt(); // the reads of txtRecnum_LostFocus
    void ShowReceipt();
    void EnableAcceptByBoxes();

    db::Recordset rsReceipt, rsRefunds;
    bool mbRefundsDistributed = false;
};
