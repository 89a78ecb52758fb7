#pragma once
// "Print Real Estate Tax Bills" for the installations of District "06" and "11":
// the two-page coupon bill of one bill number on the tax bill printer. Page 1
// holds the header with its notices, the assessment and tax section and two
// full-or-first-installment stubs; page 2 two second- and two third-installment
// stubs and the address change form. The form stays open after a run for the
// next bill number; callers only write txtBillNo.
#include "core/CommonForm.h"

#include "db/Recordset.h"

#include <cstdint>
#include <string>

namespace school {

class frmPrintTaxBillKV : public core::CommonForm {
public:
    frmPrintTaxBillKV();

    forms::Label lblYear{this, "lblYear"};
    forms::TextBox txtYear{this, "txtYear"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Frame fraOptions{this, "fraOptions"};
    forms::OptionButton optEntireBill{fraOptions, "optBill"};
    forms::OptionButton optPage1{fraOptions, "optPage1"};
    forms::OptionButton optPage2{fraOptions, "optpage2"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    // The row being printed; hidden until the first run.
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtDistrict{this, "txtDistrict"};
    forms::Label lblDash1{this, "lblDash1"};
    forms::TextBox txtWard{this, "txtWard"};
    forms::Label lblDash2{this, "lblDash2"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    // The names the main window and the hand-offs know the controls by.
    forms::OptionButton &optBill = optEntireBill;
    forms::OptionButton &optpage2 = optPage2;
    forms::CommandButton &cmdExit = cmdCancel;

    void Form_Load() override;
    void Form_Unload() override;
    void txtYear_Change();
    void txtBillNo_KeyPress(int &KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdExit_Click() { cmdCancel_Click(); }

    // Form-level state, kept while the form is loaded.
    db::Recordset rsMaster;
    db::Recordset rsAdjust;
    db::Recordset rsAddress;
    db::Recordset rsAmounts;        // rsMaster, or rsAdjust on its last row
    db::Recordset rsCurrentAddress; // rsMaster, or rsAddress on its last row
    db::Recordset rsMillfile;       // chosen at load, never re-selected
    db::Recordset rsTwpboro;
    db::Recordset rsCounty;
    db::Recordset rsPrinters;
    int32_t lngPrintX = 0;
    int32_t lngPrintY = 0;
    std::string strDistrictLabel;
    std::string strPrintText;
    int32_t lngTextWidth = 0;
    int32_t lngTextWidth2 = 0;
    int32_t lngSavedX = 0;
    int32_t lngTopY = 0;
    int32_t lngLineY = 0;
    int32_t lngBottomY = 0;
    int32_t lngBoxHeight = 0;
    int32_t lngBoxHeight2 = 0;
    int32_t lngBoxWidth = 0;
    bool bLoading = false;

    // False after the integrity message: the form has been closed.

    // The blocks of the two pages; each draws at (lngPrintX, lngPrintY).
    void PrintBillHeader();
    void PrintBankruptcyNotice();
    void PrintTaxReliefNotice();
    void PrintAssessmentAndTax();
    void PrintStubHeader(const std::string &title);
    void PrintStubFooter();
    void PrintFullOrFirstStub();
    // The second and third stubs' heading and their "Installment Plan" row, up to
    // the rule under it (lngLineY).
    void PrintInstallmentPlanRow(const std::string &title, const char *dateField, const char *caption,
                                 const char *amountField);
    void PrintSecondInstallmentStub();
    void PrintThirdInstallmentStub();
    void PrintAddressChangeForm();
    void PrintAddressChangeMailTo();

    // The county line's name: County without its last 20 characters (the column
    // holds 30); a shorter name, which cannot be cut so, prints whole.
    std::string CountyName() const;
    // The county line and the district's name after it, from x to the block's
    // right edge: the ten blanks between them give way first, then the
    // district's name prints a point or two smaller. Returns where the
    // district's name starts.
    double PrintCountyAndDistrict(double x);

private:
    void ShowDisplayBoxes(bool visible);
    void ClearDisplayBoxes();
    // What the blocks read unconditionally and is not there, or "".
    std::string MissingLookupRows();
    void PrintPage1();
    void PrintPage2();
    void PrintHorizontalCutLine(double y);
    void PrintVerticalCutLine(double fromY);
    int32_t RightHalfX() const;
    // The "If Paid By" date and the amount of a stub row whose top is lngLineY;
    // on page 2 an empty line stands between each label and its value.
    void PrintDateAndAmountCells(const char *dateField, const char *amountLabel, const char *amountField,
                                 bool lineBetween);
};

} // namespace school
