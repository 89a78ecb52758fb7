#pragma once
// "Void Receipt": cancels a recorded receipt. The receipt row stays, stamped with
// the day of the void; a negated copy goes into TCVoidReceipt so that every sum
// of receipts and voids nets it to zero; the bill becomes unpaid again; refunds
// of the receipt go with it while none of them has been distributed.
#include "payments/VoidReceiptForm.h"
#include "core/PropertyBoxes.h"

class frmVoidReceipt : public payments::VoidReceiptForm {
public:
    frmVoidReceipt();

    forms::Frame fraAccount{this, "fraAccount"};
    QUARVEL_RECEIPT_ACCOUNT_BOXES(fraAccount)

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
    QUARVEL_COUNTY_AMOUNT_BOXES(fraAmounts)

    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void cmdAccept_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

private:
    forms::CommandButton &AcceptButton() override { return cmdAccept; }
    void ShowReceipt(const db::Recordset &receipt) override;
    payments::ReceiptBoxes Shown() override;
    std::vector<forms::TextBox *> AmountBoxes() override;
};
