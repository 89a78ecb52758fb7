#pragma once
// "Void Receipt" of the school district edition: cancels a recorded receipt. The
// receipt row stays, stamped with the day of the void; a negated copy (its
// installment columns too) goes into TCVoidReceipt for the next distribution;
// the bill's flags return to what they were before the receipt; refunds of the
// receipt go with it while none of them has been distributed.
#include "payments/VoidReceiptForm.h"

#include <array>
#include <string>

namespace school {

class frmVoidReceipt : public payments::VoidReceiptForm {
public:
    frmVoidReceipt();

    forms::Frame fraAccountInfo{this, "fraAccountInfo"};
    QUARVEL_RECEIPT_ACCOUNT_BOXES(fraAccountInfo)

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    forms::Label lblDate{fraPaymentInfo, "lblDate"};
    forms::TextBox txtDate{fraPaymentInfo, "txtDate"};
    forms::Label lblAmount{fraPaymentInfo, "lblAmount"};
    forms::TextBox txtAmount{fraPaymentInfo, "txtAmount"};
    forms::Label lblTendered{fraPaymentInfo, "lblTendered"};
    forms::Label lblDisbnum{fraPaymentInfo, "lblDisbnum"};
    forms::TextBox txtDisbnum{fraPaymentInfo, "txtDisbnum"};
    forms::Label lblPayor{fraPaymentInfo, "lblPayor"};
    forms::TextBox txtPayor{fraPaymentInfo, "txtPayor"};
    forms::Label lblChecknum{fraPaymentInfo, "lblChecknum"};
    forms::TextBox txtChecknum{fraPaymentInfo, "txtChecknum"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};

    void Form_Load() override;
    void cmdAccept_Click();
    void cmdQuery_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

private:
    forms::CommandButton &AcceptButton() override { return cmdAccept; }
    void ShowReceipt(const db::Recordset &receipt) override;
    void ReadReceiptBill(const db::Recordset &receipt) override;
    payments::ReceiptBoxes Shown() override;
    std::vector<forms::TextBox *> AmountBoxes() override;

    db::Recordset mrsMaster;
};

} // namespace school
