#pragma once
// "Maintain Millages": the rates, percentages, period dates, bill lines and
// tolerance of the county-wide Millfile row and of the installation's own row.
#include "CommonForm.h"

#include "db/Recordset.h"

class frmMaintainMillages : public CommonForm {
public:
    frmMaintainMillages();

    forms::Label lblTwpBoro{this, "lblTwpBoro"};
    forms::Label lblHeadRealEstate{this, "lblHeadRealEstate"};
    forms::Label lblHeadOccupation{this, "lblHeadOccupation"};
    forms::Label lblHeadPerCapita{this, "lblHeadPerCapita"};
    forms::Label lblHeadDiscount{this, "lblHeadDiscount"};
    forms::Label lblHeadPenalty{this, "lblHeadPenalty"};
    forms::Label lblCountyRow{this, "lblCountyRow"};
    forms::TextBox txtCMR{this, "txtCMR"};
    forms::TextBox txtCMO{this, "txtCMO"};
    forms::TextBox txtCPC{this, "txtCPC"};
    forms::TextBox txtCD{this, "txtCD"};
    forms::TextBox txtCP{this, "txtCP"};
    forms::Label lblCountySpecRow{this, "lblCountySpecRow"};
    forms::TextBox txtC1MR{this, "txtC1MR"};
    forms::Label lblC1TaxName{this, "lblC1TaxName"};
    forms::TextBox txtC1TaxName{this, "txtC1TaxName"};
    forms::Label lblTwpRow{this, "lblTwpRow"};
    forms::TextBox txtTMR{this, "txtTMR"};
    forms::TextBox txtTMO{this, "txtTMO"};
    forms::TextBox txtTPC{this, "txtTPC"};
    forms::TextBox txtTD{this, "txtTD"};
    forms::TextBox txtTP{this, "txtTP"};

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
