#pragma once
// What the county and the school interim tax bill forms share: the bill number
// box, the frame that shows the bill's current version, the lookup that walks its
// adjustments and address changes, Clear Screen, Cancel and the print run that
// sends the four sections as one page on the tax bill printer. The query forms and
// the change-of-address form drive it by writing txtBillNo, calling
// txtBillNo_LostFocus and then cmdOK_Click. Each edition places the controls and
// draws its own bill.
#include "BillPrintContext.h"

#include "core/CommonForm.h"

#include <span>
#include <string>

namespace taxbill {

class BillLookupForm : public core::CommonForm, public virtual BillRows {
public:
    // What the editions title their messages with.
    struct Titles {
        const char *paid;     // the paid-in-full message
        const char *complete; // "Printing Complete."
    };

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
    BillLookupForm(double height, Titles titles, std::span<const char *const> receiptAmounts);

    // Wires the handlers and the tab order once the edition has placed the controls.
    void WireControls();

    // The installation's rows and values the print run reads; what is missing, or "".
    virtual std::string ReadPrintValues() = 0;
    // The four sections of the bill's page, in the order they are printed.
    virtual void PrintBillNotice() = 0;
    virtual void PrintTaxpayerCopy() = 0;
    virtual void PrintCollectorCopy() = 0;
    virtual void PrintBillMailer() = 0;
    // Boxes an edition shows beyond the common ones, from rsBill.
    virtual void ShowMoreOfBill() {}
    // Empties the boxes Clear Screen empties.
    virtual void ClearBoxes() = 0;

private:
    void LookUpBill(const std::string &billNo);
    void ShowBillOnForm();
    void ShowChangedAddress();
    void ShowPayment(const std::string &payFlag, const std::string &billNo);

    double mHeight;
    Titles mTitles;
    // The amount columns of a receipt, added up for the paid message.
    std::span<const char *const> mReceiptAmounts;
};

} // namespace taxbill
