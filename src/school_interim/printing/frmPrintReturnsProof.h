#pragma once
// "Print Returns - Proof" of the school interim editions: every unpaid bill billed
// with school tax, one line each in its current version (school, second school
// tax, total face), then on a page of their own the number of returns and the
// face, penalty and returned totals.
#include "reports/common/ReportFrame.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>

namespace school_interim {

class frmPrintReturnsProof : public reports::ReportForm {
public:
    frmPrintReturnsProof();

    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    // The installation's tbl_Twpboro row and its name (blanks when it has none).
    void ReadTwpboro();
    enum class Outcome { Printed, IncompleteAdjustment };
    Outcome PrintProof();

    void ClearReturnTotals();
    void AccumulateReturnTotals();
    void PrintReturnsPageHeader();
    void PrintReturnLine();
    void PrintReturnsTotals();

    db::Recordset rsMaster;
    db::Recordset rsAdjust;
    db::Recordset rsBill; // rsAdjust on its last row, or rsMaster

    int32_t mintReturnCount = 0; // 32 bits: a large duplicate has more than 32,767 returns
    vb::Currency mcurSchool, mcurSPenalty, mcurSchool1, mcurS1Penalty;
    vb::Currency mcurTotalFace, mcurTotalPenalty;
};

} // namespace school_interim
