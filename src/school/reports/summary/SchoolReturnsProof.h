#pragma once
// "Print Returns - Proof" of the school district: every bill of the edition's own
// database still unpaid in whole or in part, one line each with the face still
// owed per school levy, then the number of returns and the face, penalty and
// returned totals.
#include "CommonForm.h"
#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>

namespace school {

class frmPrintReturnsProof : public CommonForm {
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

    struct Totals {
        int32_t Returns = 0;
        vb::Currency SchoolFace, SchoolPenaltyPeriod, DebtFace, DebtPenaltyPeriod;
    };
    const Totals &ReturnTotals() const { return mTotals; }

private:
    enum class Outcome { Printed, IncompleteAdjustment };

    Outcome PrintProof();
    void ClearReturnTotals();
    void AccumulateReturnTotals();
    void PrintReturnsPageHeader();
    void PrintReturnLine();
    void PrintReturnsTotals();

    db::Recordset rsDistrict;
    db::Recordset rsUnpaid;
    db::Recordset rsAdjust;
    db::Recordset rsVersion; // names rsAdjust or rsUnpaid

    bool bFirstPage = true;
    FixedString<30> strTwpboro;
    Totals mTotals;
    // The current bill's two figures, set by the accumulation.
    vb::Currency curSchoolFace, curSchoolDebt;
};

} // namespace school
