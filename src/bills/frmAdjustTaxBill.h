#pragma once
// "Adjust Tax Bill": adjusts a bill to a new assessment and amounts, adds a bill
// to the duplicate, exonerates a bill or undoes its exoneration. Every change is
// a new numbered version of the bill in TCAdjust (or a new TCMaster row for an
// added bill); the bill as billed keeps its row and only its flags change.
#include "BillAmounts.h"
#include "core/CommonForm.h"
#include "core/PropertyBoxes.h"

#include "db/Recordset.h"

#include <array>
#include <string>
#include <vector>

class frmAdjustTaxBill : public CommonForm {
public:
    frmAdjustTaxBill();

    // The entries of the action list, by index.
    enum Action { ActionAdjust = 0, ActionAdd = 1, ActionExonerate = 2, ActionUnexonerate = 3 };

    forms::ComboBox cboAction{this, "cboAction"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    QUARVEL_ADDRESS_BOXES(fraAddress)
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    QUARVEL_PROPERTY_BOXES(fraAddress)
    forms::Label lblReason{fraAddress, "lblReason"};
    forms::TextBox txtReason{fraAddress, "txtReason"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    QUARVEL_COUNTY_AMOUNT_BOXES(fraAmounts)

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};

    void Form_Load() override;
    void Form_Unload() override;

    void cboAction_Click();
    void txtBillNo_LostFocus();
    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtCounty_LostFocus();
    void txtC1Face_LostFocus();
    void txtC2Face_LostFocus();
    void txtTwp_LostFocus();
    void txtSpecFace_LostFocus(int Index);
    void cmdAccept_Click();
    void cmdClearScreen_Click();
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    void cmdQuery_Click();

    void ComputeAmountsFromAssessment();
    // Returns the body whose face box does not read as money, or -1 when all do;
    // such a body's amounts are left as they were.
    int ComputeDiscountPenalty();
    void ShowBillAmounts();

    // The face box of a body (County .. S3Face).
    forms::TextBox &FaceBox(int body);

    // The Accept button was pressed down and the recording has not ended.
    bool mbAcceptPressed = false;
    // The AdjNo the next version of the bill looked up takes.
    int mintNextAdjNo = 0;
    // The discount- and penalty-period amounts of each body, by Body; set only by
    // the two computations and written by the recording.
    std::array<vb::Currency, bills::kBodies> mcurDiscount{}, mcurPenalty{};

    // What loading read, for the computations.
    double mdblCountyMill = 0, mdblC1Mill = 0, mdblC2Mill = 0;
    int mintCountyDiscount = 0, mintCountyPenalty = 0;
    std::array<std::string, 3> mstrSpecName; // 10 characters each
    std::array<double, 3> mdblSpecMill{};
    std::string mstrLDesc = std::string(30, ' ');

protected:
    // The rows a recording writes.
    enum class RecordedRow { AddedBill /* TCMaster */, AddedBillNote /* TCAdds */, Version /* TCAdjust */ };
    // An edition that stores more in a recorded row adds the columns and their
    // values here; they follow the row's key columns (BillNo, or AdjNo in a
    // version). Runs inside the recording's transaction, once the bill is known to
    // be recordable, so a throw undoes the whole recording.
    virtual void MoreColumns(RecordedRow row, const std::string &billNo, std::vector<std::string> &columns,
                             db::Params &values);

    void FaceLeft(forms::TextBox &box, const char *message);

    db::Recordset mrsDistrict;

private:
    void IdleState();
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    void ProposeAddedBill();
    void ShowBillOnForm(const db::Recordset &row, bool isVersion);
    void ShowChangedAddress();
    void AssessmentLeft(forms::TextBox &box, const char *message);
    bills::CountyRates Rates() const;
    void ShowAmountBoxes();
    void Totals();
    void Refuse(const std::string &message, const std::string &title, forms::Control *focus);

    db::Recordset mrsMillfile, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsShown = nullptr; // the bill row or the version on show
    long mlngProposedBillNum = 0; // the counter value behind the proposed added bill
};
