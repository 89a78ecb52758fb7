#pragma once
// "Query Real Estate Tax Receipts": every receipt in a grid, in the order of the
// chosen key, standing on the first receipt at or after the typed value; paged
// 250 rows at a time; the receipt of the current row is handed to the void form.
#include "core/CommonForm.h"
#include "core/RecordsetGridSource.h"

#include "db/Recordset.h"

#include <string>
#include <vector>

// The school editions carry this form with their own amount columns, flags and
// void form; what differs is held here.
struct ReceiptQueryEdition {
    // The statement's columns up to "from", without the name search's UName.
    std::string columns;
    // Grid columns after "Paid".
    std::vector<forms::GridColumn> moreColumns;
    double width;
};

class frmQueryReceipts : public core::CommonForm {
public:
    frmQueryReceipts();

    forms::Frame fraSearchType{this, "fraSearchType"};
    forms::OptionButton optRecNum{fraSearchType, "optRecNum"};
    forms::OptionButton optDate{fraSearchType, "optDate"};
    forms::OptionButton optName{fraSearchType, "optName"};
    forms::OptionButton optControl{fraSearchType, "optControl"};
    forms::OptionButton optMap{fraSearchType, "optMap"};
    forms::Frame fraRecNum{fraSearchType, "fraRecNum"};
    forms::Label lblRecNum{fraRecNum, "lblRecNum"};
    forms::TextBox txtRecNum{fraRecNum, "txtRecNum"};
    forms::Frame fraDate{fraSearchType, "fraDate"};
    forms::Label lblDate{fraDate, "lblDate"};
    forms::TextBox txtDate{fraDate, "txtDate"};
    forms::Frame fraName{fraSearchType, "fraName"};
    forms::Label lblName{fraName, "lblName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraControl{fraSearchType, "fraControl"};
    forms::Label lblControl{fraControl, "lblControl"};
    forms::TextBox txtControl{fraControl, "txtControl"};
    forms::Frame fraMap{fraSearchType, "fraMap"};
    forms::Label lblMap{fraMap, "lblMap"};
    forms::TextBox txtMap{fraMap, "txtMap"};

    forms::CommandButton cmdSearch{this, "cmdSearch"};
    forms::CommandButton cmdBackward{this, "cmdBackward"};
    forms::TextBox txtSearch{this, "txtSearch"};
    forms::CommandButton cmdForward{this, "cmdForward"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdVoidReceipt{this, "cmdVoidReceipt"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::DataGrid dtgMasterList{this, "dtgMasterList"};
    forms::TextBox txtSearching{this, "txtSearching"};

    // Re-reads the rows after a void, standing again on the first receipt that
    // met the last search.
    void Query_ReQuery();

    void Form_Load() override;
    void Form_Unload() override;
    void optRecNum_Click();
    void optDate_Click();
    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void cmdSearch_Click();
    void cmdForward_Click();
    void cmdBackward_Click();
    void cmdClearScreen_Click();
    void cmdVoidReceipt_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // Rows moved per press of the paging buttons.
    static constexpr int kPageRows = 250;

protected:
    explicit frmQueryReceipts(ReceiptQueryEdition edition);

private:
    void ChooseKey(forms::OptionButton &option);
    void Page(bool forward);

    ReceiptQueryEdition mEdition;

    db::Recordset rsReceipts;
    core::RecordsetGridSource mSource;
    std::string mCriteria;
};
