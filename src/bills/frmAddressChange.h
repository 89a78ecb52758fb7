#pragma once
// "Change Taxpayer Address": a new mailing address for one bill, stored as the
// bill's next numbered TCAddress row; the bill's own row keeps its address and
// only its CAddrFlag changes. Prints an address label and, when asked, a new bill.
#include "AddressEntry.h"
#include "core/CommonForm.h"

#include "db/Recordset.h"

#include <functional>
#include <string>
#include <vector>

class frmAddressChange : public core::CommonForm {
public:
    frmAddressChange();

    forms::OptionButton optBillNo{this, "optBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::OptionButton optControl{this, "optControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblName{fraAddress, "lblName"};
    forms::TextBox txtName{fraAddress, "txtName"};
    forms::Label lblAddr1{fraAddress, "lblAddr1"};
    forms::TextBox txtAddr1{fraAddress, "txtAddr1"};
    forms::Label lblAddr2{fraAddress, "lblAddr2"};
    forms::TextBox txtAddr2{fraAddress, "txtAddr2"};
    forms::Label lblCity{fraAddress, "lblCity"};
    forms::TextBox txtCity{fraAddress, "txtCity"};
    forms::Label lblState{fraAddress, "lblState"};
    forms::ComboBox cboState{fraAddress, "cboState"};
    forms::Label lblZipCode{fraAddress, "lblZipCode"};
    forms::TextBox txtZipCode{fraAddress, "txtZipCode"};
    forms::Label lblZipDash{fraAddress, "lblZipDash"};
    forms::TextBox txtZipCode2{fraAddress, "txtZipCode2"};
    forms::Label lblOldReason{fraAddress, "lblOldReason"};
    forms::TextBox txtOldReason{fraAddress, "txtOldReason"};
    forms::Label lblADate{fraAddress, "lblADate"};
    forms::TextBox txtADate{fraAddress, "txtADate"};

    forms::Frame fraNewAddress{this, "fraNewAddress"};
    forms::Label lblNewName{fraNewAddress, "lblNewName"};
    forms::TextBox txtNewName{fraNewAddress, "txtNewName"};
    forms::Label lblNewAddr1{fraNewAddress, "lblNewAddr1"};
    forms::TextBox txtNewAddr1{fraNewAddress, "txtNewAddr1"};
    forms::Label lblNewAddr2{fraNewAddress, "lblNewAddr2"};
    forms::TextBox txtNewAddr2{fraNewAddress, "txtNewAddr2"};
    forms::Label lblNewCity{fraNewAddress, "lblNewCity"};
    forms::TextBox txtNewCity{fraNewAddress, "txtNewCity"};
    forms::Label lblNewState{fraNewAddress, "lblNewState"};
    forms::ComboBox cboNewState{fraNewAddress, "cboNewState"};
    forms::Label lblNewZipCode{fraNewAddress, "lblNewZipCode"};
    forms::TextBox txtNewZipCode{fraNewAddress, "txtNewZipCode"};
    forms::Label lblNewZipDash{fraNewAddress, "lblNewZipDash"};
    forms::TextBox txtNewZipCode2{fraNewAddress, "txtNewZipCode2"};
    forms::CheckBox chkReportable{fraNewAddress, "chkReportable"};
    forms::CheckBox chkPrintBill{fraNewAddress, "chkPrintBill"};
    forms::Label lblReason{fraNewAddress, "lblReason"};
    forms::TextBox txtReason{fraNewAddress, "txtReason"};
    forms::CommandButton cmdClearAddress{fraNewAddress, "cmdClearAddress"};

    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdPrintLabel{this, "cmdPrintLabel"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void txtBillNo_LostFocus();
    void txtControl_LostFocus();
    void optBillNo_Click();
    void optControl_Click();
    void optBillNo_MouseDown();
    void optControl_MouseDown();
    void txtNewName_LostFocus();
    void txtNewCity_LostFocus();
    void txtNewZipCode_LostFocus();
    void txtNewZipCode2_LostFocus();
    void cboNewState_LostFocus();
    void cboNewState_Change();
    void cmdAccept_Click();
    void cmdPrintLabel_Click();
    void cmdClearScreen_Click();
    void cmdClearAddress_Click();
    void cmdPrintScreen_Click();
    void cmdQuery_Click();
    void cmdExit_Click();

    // The AddrID the next change of the bill loaded takes, as its lookup found
    // it; the recording numbers the change again from the rows as they stand.
    int mintNextAddrID = 1;

    // What the editions of the form do differently, as data.
    struct AddressChangeSettings {
        double width, height;         // of the form, twips
        bool clearsReason;            // Clear Screen empties the reason box too
        bool storesAddr3And4;         // the TCAddress row has the Addr3 and Addr4 columns
        bool labelSetsBusy;           // Print Label runs with the busy flag set
        bool boldOldAddress;          // the map and the old address in bold
        // A receipt's amount columns applied to the bill.
        const std::vector<const char *> &(*paidColumns)();
    };

protected:
    explicit frmAddressChange(const AddressChangeSettings &edition);

    // After an accepted change: the county form prints the new bill when asked.
    virtual void AfterChange(const std::string &billNo);
    // The edition's taxpayer query, shown by "&Query".
    virtual void ShowQuery();

    db::Recordset mrsMaster; // the bill loaded

private:
    bool mbOpening = false; // loaded and not yet shown: the first activation puts the focus in the bill box
    bills::AddressBoxes OldAddress();
    bills::AddressBoxes NewAddress();
    void LoadBill();
    // The reads of the two lookups: `open` opens mrsMaster on the bill and says
    // whether it found it.
    void LookUpBy(const std::function<bool()> &open, const char *notOnFile);
    void ShowBillOnForm();
    void ShowChangedAddress(const db::Recordset &change);
    // The field checks: each says what is wrong, puts the focus back into its box
    // and returns false. Leaving a box runs its check unless the form is busy;
    // Accept runs them all.
    bool CheckName();
    bool CheckCity();
    bool CheckZipCode();
    bool CheckZipCode2();
    bool CheckState();
    void PrintNewTaxBill();

    AddressChangeSettings mEdition;
};
