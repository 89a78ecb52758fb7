#pragma once
// "Diskette Update From Mortgage Companies" of the school district edition:
// posts the payments of a mortgage company's file. A record is posted as a full
// payment when its bill is found (by bill number, else by control number), the
// control number is the bill's, the bill is neither paid, partly paid by
// installments nor exonerated, and the amount equals exactly the bill's
// discount, face or penalty total, tried in that order; every other record is
// printed on the error report.
#include "CommonForm.h"
#include "MortgageForm.h"
#include "SchoolMortgageFile.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Date.h"

#include <string>

namespace school {

class frmMortgageCompanies : public CommonForm {
public:
    frmMortgageCompanies();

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
    forms::Label lblZipDash{fraAddress, "lblZipDash"};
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
    forms::Label lblDeedSlash{fraAddress, "lblDeedSlash"};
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
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::DriveListBox Drive1{this, "Drive1"};
    forms::DirListBox Dir1{this, "Dir1"};
    forms::FileListBox File1{this, "File1"};
    forms::CommandButton cmdUpdate{this, "cmdUpdate"};

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    forms::Label lblPayor{fraPaymentInfo, "lblPayor"};
    forms::TextBox txtPayor{fraPaymentInfo, "txtPayor"};
    forms::Label lblChecknum{fraPaymentInfo, "lblChecknum"};
    forms::TextBox txtChecknum{fraPaymentInfo, "txtChecknum"};
    forms::Label lblAmount{fraPaymentInfo, "lblAmount"};
    forms::TextBox txtAmount{fraPaymentInfo, "txtAmount"};

    void Form_Load() override;
    void Form_Unload() override;

    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void cmdUpdate_Click();
    // Looks up the bill in the Bill # box (then by the record's control number).
    // During a run a bill not found is an error line; outside a run a message.
    void txtBillNo_LostFocus();
    void ShowAmountsDue();

    // "D", "F" or "P": the period whose amounts are shown (and posted).
    std::string mstrPeriod = "F";

private:
    // A database failure that stops a run; the postings before it stay.
    struct RunStopped {
        std::string billNo, reason;
    };

    void UpdateFromFile();
    bool LookUpBill();
    bills::MortgageBillPanel Panel();
    void ShowBillOnForm();
    void ShowChangedAddress();
    void PostPayment();
    void PrintErrorLine();
    void PrintErrorPageHeader();
    void StopRun(const std::string &message);
    bool CommitPostings(db::Transaction &run);

    db::Recordset mrsDistrict, mrsMillfile, mrsTwpboro, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsBill = nullptr; // mrsMaster, or mrsAdjust on its last row
    MortgageRecord mRecord;                 // the file record in hand
    vb::Currency mcurSDiscount, mcurS1Discount, mcurSPenalty, mcurS1Penalty;
    vb::Date mdtReceived;
    bool mbRunning = false;
    bool mbFirstError = false;
    bool mbFirstPage = false;
    std::string mstrMunicipality; // 30 characters
};

} // namespace school
