#pragma once
// "Query Individual Taxpayers" of the county editions: the bill's current
// version with its county, township/borough and special tax amounts in the
// chosen period and its paid or exonerated message.
#include "IndividualQuery.h"

class frmQueryIndividual : public queries::IndividualQuery {
public:
    frmQueryIndividual();

    forms::Label lblMessage{this, "lblMessage"};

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

protected:
    void ShowLoad() override;
    void ShowAmounts() override;
    void ShowPaymentText() override;
    void ClearDisplay() override;
};
