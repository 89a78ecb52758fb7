#pragma once
// "Maintain Millages" of the school interim editions: the installation's
// Millfile row (school millages and percentages, the Debt levy and its name,
// the printed lines, the period dates and the tolerance), read when the form
// opens and written back with one update. The interim bills have no
// installments and no exclusions, so neither is kept here.
#include "CommonForm.h"

#include "db/Recordset.h"

namespace school_interim {

class frmMaintainMillages : public CommonForm {
public:
    frmMaintainMillages();

    forms::Label lblTwpBoro{this, "lblTwpBoro"};
    forms::Label lblHeadRealEstate{this, "lblHeadRealEstate"};
    forms::Label lblHeadOccupation{this, "lblHeadOccupation"};
    forms::Label lblHeadPerCapita{this, "lblHeadPerCapita"};
    forms::Label lblHeadDiscount{this, "lblHeadDiscount"};
    forms::Label lblHeadPenalty{this, "lblHeadPenalty"};
    forms::Label lblSchoolRow{this, "lblSchoolRow"};
    forms::TextBox txtSMR{this, "txtSMR"};
    forms::TextBox txtSMO{this, "txtSMO"};
    forms::TextBox txtSPC{this, "txtSPC"};
    forms::TextBox txtSD{this, "txtSD"};
    forms::TextBox txtSP{this, "txtSP"};
    forms::Label lblSchoolSpecRow{this, "lblSchoolSpecRow"};
    forms::TextBox txtS1MR{this, "txtS1MR"};
    forms::Label lblS1TaxName{this, "lblS1TaxName"};
    forms::TextBox txtS1TaxName{this, "txtS1TaxName"};

    forms::ControlArray<forms::Label> lblLine{this, "lblLine", {1, 2, 3, 4, 5, 6, 7}};
    forms::TextBox txtLine1{this, "txtLine1"};
    forms::TextBox txtLine2{this, "txtLine2"};
    forms::TextBox txtLine3{this, "txtLine3"};
    forms::TextBox txtLine4{this, "txtLine4"};
    forms::TextBox txtLine5{this, "txtLine5"};
    forms::TextBox txtLine6{this, "txtLine6"};
    forms::TextBox txtLine7{this, "txtLine7"};
    forms::Label lblPLine1{this, "lblPLine1"};
    forms::TextBox txtPLine1{this, "txtPLine1"};
    forms::Label lblPLine2{this, "lblPLine2"};
    forms::TextBox txtPLine2{this, "txtPLine2"};

    forms::Label lblMailDate{this, "lblMailDate"};
    forms::TextBox txtMailDate{this, "txtMailDate"};
    forms::Label lblDiscDate{this, "lblDiscDate"};
    forms::TextBox txtDiscDate{this, "txtDiscDate"};
    forms::Label lblFaceDate1{this, "lblFaceDate1"};
    forms::TextBox txtFaceDate1{this, "txtFaceDate1"};
    forms::Label lblFaceDate2{this, "lblFaceDate2"};
    forms::TextBox txtFaceDate2{this, "txtFaceDate2"};
    forms::Label lblPenDate{this, "lblPenDate"};
    forms::TextBox txtPenDate{this, "txtPenDate"};
    forms::Label lblLastDate{this, "lblLastDate"};
    forms::TextBox txtLastDate{this, "txtLastDate"};
    forms::Label lblTaxDate{this, "lblTaxDate"};
    forms::TextBox txtTaxDate{this, "txtTaxDate"};
    forms::Label lblTolerance{this, "lblTolerance"};
    forms::TextBox txtTolerance{this, "txtTolerance"};

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void Form_Unload() override;
    void cmdAccept_Click();
    void cmdClearScreen_Click();
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    void txtTolerance_LostFocus();

private:
    db::Recordset mrsDistrict;
};

} // namespace school_interim
