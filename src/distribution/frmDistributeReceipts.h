#pragma once
// "Distribute Receipts": closes one batch. Every receipt and void not yet
// distributed and recorded on or before the date gets the batch's distribution
// number and is copied into the distribution tables; the batch's date is recorded.
#include "core/CommonForm.h"

#include "ledger/Distributions.h"

#include <string>
#include <utility>
#include <vector>

namespace distribution {

class frmDistributeReceipts : public core::CommonForm {
public:
    frmDistributeReceipts();

    forms::Label lblDisbDate{this, "lblDisbDate"};
    forms::TextBox txtDisbDate{this, "txtDisbDate"};
    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::Label lblPrevDisbDate{this, "lblPrevDisbDate"};
    forms::TextBox txtPrevDisbDate{this, "txtPrevDisbDate"};
    forms::Label lblPrevDisbNum{this, "lblPrevDisbNum"};
    forms::TextBox txtPrevDisbNum{this, "txtPrevDisbNum"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};
    forms::CommandButton cmdDistribute{this, "cmdDistribute"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cmdDistribute_Click();
    void cmdCancel_Click();
    void txtDisbDate_Change();
    void txtDisbNum_Change();

protected:
    // Columns copied from a receipt or void into its distribution row, those
    // before the distribution number and those after it; the editions keep
    // different amounts.
    virtual std::vector<std::string> ColumnsBeforeNumber() const;
    virtual std::vector<std::string> ColumnsAfterNumber() const;
    // Width and height of the form, in twips.
    virtual std::pair<int, int> FormSize() const;

private:
    // The last batch in the boxes, and the number proposed after it.
    void ShowLastBatch(const ledger::LastBatch &last);
    // The row being taken, in the progress boxes.
    void ShowProgress(const std::string &recNum, bool isVoid);
    // Tells why the run is refused and puts the focus on the box; the press's busy guard ends with it.
    bool Refuse(const std::string &message, const char *title, forms::TextBox &box);

    // The last batch as the boxes show it: the run is refused when it is no longer the last.
    ledger::LastBatch mLastBatch;
    bool mbLoading = true;
};

} // namespace distribution
