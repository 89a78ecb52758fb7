#pragma once
// "Print Returns - Proof": every unpaid bill of the edition's own database in its
// current version, one line each with the seven faces and the bill's total face,
// then the number of returns and the face, penalty and returned totals.
#include "ReturnBills.h"

#include "CommonForm.h"
#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>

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

private:
    struct Totals {
        int count = 0; // 32 bits: a large duplicate has more than 32,767 returns
        returns::BodyAmounts face{};
        returns::BodyAmounts penaltyPeriod{};
        vb::Currency totalFace;
        vb::Currency totalReturned;
    };

    enum class Outcome { Printed, IncompleteAdjustment };

    void ReadNames();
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
    FixedString<8> strMunicipalKind;
    FixedString<10> strCounty1Name;
    std::array<FixedString<10>, 5> strSpecialNames;
    Totals ProofTotals;
};
