#pragma once
// "Payment Update From Mortgage Companies": posts a payment file sent by a
// mortgage company. A record is posted as a receipt when its bill exists, its
// control number is the bill's, the bill is open and the amount equals exactly
// the bill's discount, face or penalty total, tried in that order; every other
// record is printed on the error report.
#include "BillAmounts.h"
#include "CommonForm.h"
#include "MortgageForm.h"
#include "MortgageFile.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Date.h"

#include <array>
#include <string>

// A database failure that stops a run; the records before it stay posted.
struct RunStopped {
    std::string billNo, reason;
};

class frmMortgageCompanies : public CommonForm {
public:
    frmMortgageCompanies();

    forms::Label lblFileName{this, "lblFileName"};
    forms::TextBox txtFileName{this, "txtFileName"};
    forms::CommandButton cmdSelectFile{this, "cmdSelectFile"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::Label lblDate{this, "lblDate"};
    forms::TextBox txtDate{this, "txtDate"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblName{fraAddress, "lblName"};
    forms::TextBox txtName{fraAddress, "txtName"};
    forms::Label lblAddr1{fraAddress, "lblAddr1"};
    forms::TextBox txtAddr1{fraAddress, "txtAddr1"};
    forms::Label lblAddr2{fraAddress, "lblAddr2"};
    forms::TextBox txtAddr2{fraAddress, "txtAddr2"};
    forms::Label lblCity{fraAddress, "lblCity"};
    forms::TextBox txtCity{fraAddress, "txtCity"};
    forms::Label lblState{fraAddress, "lblState"};
    forms::ComboBox cboState{fraAddress, "cboState"};
    forms::Label lblZipCode{fraAddress, "lblZipCode"};
    forms::TextBox txtZipCode{fraAddress, "txtZipCode"};
    forms::TextBox txtZipCode2{fraAddress, "txtZipCode2"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    forms::Label lblDesc1{fraAddress, "lblDesc1"};
    forms::TextBox txtDesc1{fraAddress, "txtDesc1"};
    forms::Label lblDesc2{fraAddress, "lblDesc2"};
    forms::TextBox txtDesc2{fraAddress, "txtDesc2"};
    forms::Label lblDesc3{fraAddress, "lblDesc3"};
    forms::TextBox txtDesc3{fraAddress, "txtDesc3"};
    forms::Label lblDeedRef{fraAddress, "lblDeedRef"};
    forms::TextBox txtDeedBook{fraAddress, "txtDeedBook"};
    forms::TextBox txtDeedPage{fraAddress, "txtDeedPage"};
    forms::Label lblLandUse{fraAddress, "lblLandUse"};
    forms::ComboBox cboLandUse{fraAddress, "cboLandUse"};
    forms::Label lblAcreage{fraAddress, "lblAcreage"};
    forms::TextBox txtAcreage{fraAddress, "txtAcreage"};
    forms::Label lblAssLand{fraAddress, "lblAssLand"};
    forms::TextBox txtAssLand{fraAddress, "txtAssLand"};
    forms::Label lblAssImpr{fraAddress, "lblAssImpr"};
    forms::TextBox txtAssImpr{fraAddress, "txtAssImpr"};
    forms::Label lblAssTotal{fraAddress, "lblAssTotal"};
    forms::TextBox txtAssTotal{fraAddress, "txtAssTotal"};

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

    forms::Frame fraPayment{this, "fraPayment"};
    forms::Label lblPayor{fraPayment, "lblPayor"};
    forms::TextBox txtPayor{fraPayment, "txtPayor"};
    forms::Label lblChecknum{fraPayment, "lblChecknum"};
    forms::TextBox txtChecknum{fraPayment, "txtChecknum"};
    forms::Label lblAmount{fraPayment, "lblAmount"};
    forms::TextBox txtAmount{fraPayment, "txtAmount"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdSelectFile_Click();
    void cmdAccept_Click();
    // Looks up the bill in txtBillNo. During a run a bill not on file is an error
    // line; outside a run it is a message.
    void txtBillNo_LostFocus();
    void ShowAmountsDue();

    forms::TextBox &AmountBox(int body);

    // "D", "F" or "P": the period whose amounts are shown (and posted).
    std::string mstrPeriod = "F";

private:
    bool LookUpBill();
    bills::MortgageBillPanel Panel();
    void ShowBillOnForm();
    void ShowChangedAddress();
    void PostPayment();
    void PrintErrorLine();
    void PrintErrorPageHeader();
    void StopRun(const RunStopped &stop);
    void StopRun(const std::string &message);
    bool CommitPostings(db::Transaction &run);

    db::Recordset mrsDistrict, mrsMillfile, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsBill = nullptr; // the current version: mrsMaster or mrsAdjust
    bills::MortgageRecord mRecord;          // the file record in hand
    std::array<vb::Currency, bills::kBodies> mcurDiscountDiff{}, mcurPenaltyDiff{};
    vb::Date mdtReceived;
    bool mbRunning = false;
    bool mbReportNotStarted = false;
    bool mbFirstPage = false;
    double mdblHeaderTop = 0;
    std::string mstrMunicipality; // 30 characters
    std::string mstrMunicipalityKind = "Borough";
};
