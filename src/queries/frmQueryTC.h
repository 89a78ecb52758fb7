#pragma once
// "Query Taxclaim Master File": every bill in a grid, in the order of the chosen
// key, standing on the first bill at or after the typed value; the bill of the
// current row is handed on to the working forms.
#include "core/CommonForm.h"
#include "core/RecordsetGridSource.h"

#include "db/Recordset.h"

#include <string>

class frmQueryTC : public CommonForm {
public:
    frmQueryTC();

    forms::Frame fraSearchType{this, "fraSearchType"};
    forms::OptionButton optName{fraSearchType, "optName"};
    forms::OptionButton optControl{fraSearchType, "optControl"};
    forms::OptionButton optMap{fraSearchType, "optMap"};
    forms::OptionButton optBill{fraSearchType, "optBill"};
    forms::Frame fraName{fraSearchType, "fraName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraControl{fraSearchType, "fraControl"};
    forms::TextBox txtControl{fraControl, "txtControl"};
    forms::Frame fraMap{fraSearchType, "fraMap"};
    forms::TextBox txtMap{fraMap, "txtMap"};
    forms::Frame fraBill{fraSearchType, "fraBill"};
    forms::TextBox txtBillNo{fraBill, "txtBillNo"};

    forms::CommandButton cmdSearch{this, "cmdSearch"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdReceivePayment{this, "cmdReceivePayment"};
    forms::CommandButton cmdAdjustAmount{this, "cmdAdjustAmount"};
    forms::CommandButton cmdAddressChange{this, "cmdAddressChange"};
    forms::CommandButton cmdPrintTaxBill{this, "cmdPrintTaxBill"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    forms::DataGrid dtgMasterList{this, "dtgMasterList"};
    forms::TextBox txtSearching{this, "txtSearching"};

    // Refreshes the grid after another form changed a bill: the rows read again,
    // the current row back on the first bill that met the last search.
    void Query_ReQuery();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void optBill_Click();
    void txtBillNo_LostFocus();
    void cmdSearch_Click();
    void cmdClearScreen_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();
    void cmdReceivePayment_Click();
    void cmdAdjustAmount_Click();
    void cmdAddressChange_Click();
    void cmdPrintTaxBill_Click();
    void cmdPaymentInfo_Click();
    void dtgMasterList_DblClick();

private:
    void ChooseKey(forms::OptionButton &option);
    void SetHandOffsEnabled(bool enabled);
    std::string CurrentBillNo() const;

    db::Recordset rsMaster;
    RecordsetGridSource mSource;
    std::string mCriteria;
    bool mFirstActivation = false;
};
