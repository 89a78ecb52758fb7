#pragma once
// "Print County/Twp/Boro Estate Tax Bills": looks up one bill number, shows the
// bill's current version (its last adjustment, its last change of address) and
// prints it on the tax bill printer as one page: notice, taxpayer copy, collector
// copy and mailer. The query forms and the change-of-address form drive it by
// writing txtBillNo, calling txtBillNo_LostFocus and then cmdOK_Click.
#include "BillPrintContext.h"

#include "core/CommonForm.h"

class frmPrintTaxBill : public CommonForm, public taxbill::BillPrintContext {
public:
    frmPrintTaxBill();

    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    forms::Label lblName{fraAddress, "lblName"};
    forms::TextBox txtName{fraAddress, "txtName"};
    forms::Label lblDesc1{fraAddress, "lblDesc1"};
    forms::TextBox txtDesc1{fraAddress, "txtDesc1"};
    forms::Label lblAddr1{fraAddress, "lblAddr1"};
    forms::TextBox txtAddr1{fraAddress, "txtAddr1"};
    forms::Label lblDesc2{fraAddress, "lblDesc2"};
    forms::TextBox txtDesc2{fraAddress, "txtDesc2"};
    forms::Label lblAddr2{fraAddress, "lblAddr2"};
    forms::TextBox txtAddr2{fraAddress, "txtAddr2"};
    forms::Label lblDesc3{fraAddress, "lblDesc3"};
    forms::TextBox txtDesc3{fraAddress, "txtDesc3"};
    forms::Label lblCity{fraAddress, "lblCity"};
    forms::TextBox txtCity{fraAddress, "txtCity"};
    forms::Label lblDeedRef{fraAddress, "lblDeedRef"};
    forms::TextBox txtDeedBook{fraAddress, "txtDeedBook"};
    forms::Label lblDeedSlash{fraAddress, "lblDeedSlash"};
    forms::TextBox txtDeedPage{fraAddress, "txtDeedPage"};
    forms::Label lblState{fraAddress, "lblState"};
    forms::ComboBox cboState{fraAddress, "cboState"};
    forms::Label lblZipCode{fraAddress, "lblZipCode"};
    forms::TextBox txtZipCode{fraAddress, "txtZipCode"};
    forms::Label lblZipDash{fraAddress, "lblZipDash"};
    forms::TextBox txtZipCode2{fraAddress, "txtZipCode2"};
    forms::Label lblLandUse{fraAddress, "lblLandUse"};
    forms::ComboBox cboLandUse{fraAddress, "cboLandUse"};
    forms::Label lblAcreage{fraAddress, "lblAcreage"};
    forms::TextBox txtAcreage{fraAddress, "txtAcreage"};
    forms::Label lblAssLand{fraAddress, "lblAssLand"};
    forms::TextBox txtAssLand{fraAddress, "txtAssLand"};
    forms::Label lblAssImpr{fraAddress, "lblAssImpr"};
    forms::TextBox txtAssImpr{fraAddress, "txtAssImpr"};
    forms::Label lblAssTotal{fraAddress, "lblAssTotal"};
    forms::TextBox txtAssTotal{fraAddress, "txtAssTotal"};

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Unload() override;

    // The lookup: does nothing while the form is busy.
    void txtBillNo_LostFocus();
    // The print run: looks the bill up first when none is loaded; closes the form
    // after a printed bill.
    void cmdOK_Click();
    void cmdClearScreen_Click();
    void cmdCancel_Click();

    // A bill has been looked up and accepted: OK prints it.
    bool bBillLoaded = false;

protected:
    // The four sections of the bill's page, in the order they are printed; an
    // edition with its own bill draws its own.
    virtual void PrintBillNotice();
    virtual void PrintTaxpayerCopy();
    virtual void PrintCollectorCopy();
    virtual void PrintBillMailer();

private:
    void LookUpBill(const std::string &billNo);
    void ShowBillOnForm();
    void ShowChangedAddress();
    void ShowPayment(const std::string &payFlag, const std::string &billNo);
};
