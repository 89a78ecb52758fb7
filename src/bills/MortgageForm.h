#pragma once
// The update from a mortgage company's payment file, as every edition runs it:
// each record's bill is looked up and shown, a record whose control number is
// the bill's, whose bill is open and whose amount equals exactly the bill's
// discount, face or penalty total (tried in that order) is posted as a payment in
// full, and every other record is a line of the error report. The editions
// differ in how the file is chosen, the amounts shown and the receipt's columns.
#include "core/CommonForm.h"
#include "core/PropertyBoxes.h"
#include "MortgageFile.h"

#include "ledger/Receipts.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Date.h"

#include <fstream>
#include <string>
#include <vector>

namespace bills {

// A database failure that stops a run; the records before it stay posted.
struct RunStopped {
    std::string billNo, reason;
};

// The file opened to be read as bytes; false when it is no file or cannot be read.
bool ReadPaymentFile(const std::string &path, std::ifstream &file);

class MortgageForm : public core::CommonForm {
public:
    // The file chosen with the picker (the county and interim editions).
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
    QUARVEL_ADDRESS_BOXES(fraAddress)
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    QUARVEL_PROPERTY_BOXES(fraAddress)

    forms::Frame fraAmounts{this, "fraAmounts"};

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    QUARVEL_PAYMENT_INFO_BOXES(fraPaymentInfo)

    void Form_Load() override;
    void Form_Unload() override;
    void cmdSelectFile_Click();
    void cmdAccept_Click();
    // Looks up the bill in txtBillNo. During a run a bill not on file is an error
    // line; outside a run it is a message.
    void txtBillNo_LostFocus();
    // The amounts of mstrPeriod for the bill version on the form, their total in
    // the total and amount boxes, and the period differences for the receipt.
    virtual void ShowAmountsDue() = 0;

    // "D", "F" or "P": the period whose amounts are shown (and posted).
    std::string mstrPeriod = "F";

    struct MortgageFormSettings {
        const char *caption;
        double width, height;
        MortgageFields fields;      // how the check number and payor are kept
        bool lookupByControl;       // a bill number not on file is looked up by the record's control number
        bool boldBoxes;             // the property boxes in bold (else the frame's caption)
        double frameTop, rowOffset; // the property frame's top, its rows' shift down
        double assessmentLefts[3];
    };

protected:
    explicit MortgageForm(const MortgageFormSettings &edition);

    // The file of the run, opened; false when the edition has told why not (and
    // the run does not start).
    virtual bool ReadFile(std::ifstream &file);
    // A bill that takes no payment here: paid in full or exonerated.
    virtual bool Refused(const db::Recordset &master) const;
    // The receipt's amount columns and their values: the faces of the bill version
    // and the period differences of mstrPeriod.
    virtual ledger::Columns ReceiptAmounts() const = 0;
    // The report's line under its title.
    virtual std::string ReportSubtitle() const = 0;
    // The total box the record's amount is compared with.
    virtual const forms::TextBox &TotalBox() const = 0;
    // The run itself, for the edition's button.
    void RunUpdate();
    // The installation's period dates and the tax year allow a run today; else
    // the collector is told and nothing is read or posted.
    bool TermsAllowRun();

    // The bill version on the form: mrsMaster, or mrsAdjust on its last row.
    const db::Recordset *mrsBill = nullptr;
    db::Recordset mrsDistrict, mrsMillfile, mrsMaster, mrsAdjust, mrsAddress;
    std::string mstrMunicipality; // as stored; the header prints its first 30 characters
    vb::Date mdtReceived;

private:
    bool LookUpBill();
    void ShowBillOnForm();
    void ShowChangedAddress();
    void PostPayment();
    void PrintErrorLine();
    void PrintErrorPageHeader();
    // A report line at the left margin, in plain type, with a page under it.
    void StartErrorLine();
    void StopRun(const RunStopped &stop, std::size_t record);
    void CancelRun(std::size_t record);
    // The error report's last line, then the end of its job; what went wrong
    // with the printing, for the message, or nothing.
    std::string EndReportWith(const std::string &line);
    void StopRun(const std::string &message);
    // The postings committed, the report failed: said with the printer's reason.
    void ReportNotPrinted(const std::string &what, const std::string &reason);
    bool CommitPostings(ledger::PostingRun &run);

    MortgageFormSettings mEdition;
    MortgageRecord mRecord; // the file record in hand
    bool mbRunning = false;
    bool mbFirstErrorLine = false;
    bool mbFirstPage = false;
};

} // namespace bills
