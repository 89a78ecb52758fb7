#pragma once
// "Reverse Distribution": undoes the last receipt distribution whole: its
// distribution rows go, its receipts and voids are undistributed again, its date
// row and its distribution file are deleted.
#include "core/CommonForm.h"
#include "ledger/Distributions.h"

namespace distribution {

class frmDistributeReceiptsReversal : public core::CommonForm {
public:
    frmDistributeReceiptsReversal();

    forms::Frame fraDistribution{this, "fraDistribution"};
    forms::Label lblPrevDisbDate{fraDistribution, "lblPrevDisbDate"};
    forms::TextBox txtPrevDisbDate{fraDistribution, "txtPrevDisbDate"};
    forms::Label lblPrevDisbNum{fraDistribution, "lblPrevDisbNum"};
    forms::TextBox txtPrevDisbNum{fraDistribution, "txtPrevDisbNum"};
    forms::CommandButton cmdDistribute{this, "cmdDistribute"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cmdDistribute_Click();
    void cmdCancel_Click();

private:
    void ShowLastBatch(const ledger::LastBatch &last);

    // The batch the boxes show: only it is reversed, and only while it is the last.
    ledger::LastBatch mLastBatch;
};

} // namespace distribution
