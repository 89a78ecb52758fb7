#pragma once
// "Verify Data Integrity": looks through the database for the traces of work left
// half done. Bill flags without their rows and adjustment rows of bills not
// flagged as adjusted are repaired and the repairs printed on the report printer;
// receipts that do not match their bill, adjustments or distribution copies are
// shown for support to look at, never changed.
#include "core/CommonForm.h"

#include "ledger/BillFlags.h"

#include "db/Recordset.h"

#include <optional>
#include <string>
#include <vector>

namespace distribution {

class frmVerifyData : public core::CommonForm {
public:
    frmVerifyData();

    forms::Label lblWarning{this, "lblWarning"};
    forms::CommandButton cmdVerify{this, "cmdVerify"};
    forms::Label lblRealEstate{this, "lblRealEstate"};
    forms::Label lblRECorrected{this, "lblRECorrected"};

    forms::Label lblREBills{this, "lblREBills"};
    forms::TextBox txtREBills{this, "txtREBills"};
    forms::Label lblREAdjustments{this, "lblREAdjustments"};
    forms::TextBox txtREAdjustments{this, "txtREAdjustments"};
    forms::TextBox txtREAdjCorrected{this, "txtREAdjCorrected"};
    forms::Label lblREAddresses{this, "lblREAddresses"};
    forms::TextBox txtREAddresses{this, "txtREAddresses"};
    forms::TextBox txtREAddrCorrected{this, "txtREAddrCorrected"};
    forms::Label lblREReceipts{this, "lblREReceipts"};
    forms::TextBox txtREReceipts{this, "txtREReceipts"};
    forms::TextBox txtRERecCorrected{this, "txtRERecCorrected"};
    forms::Label lblREReceipts2{this, "lblREReceipts2"};
    forms::TextBox txtREReceipts2{this, "txtREReceipts2"};
    forms::TextBox txtRERecCorrected2{this, "txtRERecCorrected2"};
    forms::Label lblREAdjustments2{this, "lblREAdjustments2"};
    forms::TextBox txtREAdjustments2{this, "txtREAdjustments2"};
    forms::TextBox txtREAdjCorrected2{this, "txtREAdjCorrected2"};
    forms::Label lblREDistributions{this, "lblREDistributions"};
    forms::TextBox txtREDistributions{this, "txtREDistributions"};
    forms::TextBox txtREDisbCorrected{this, "txtREDisbCorrected"};

    void Form_Load() override;
    void cmdVerify_Click();

private:
    void PassBillFlags();
    void PassReceipts();
    void PassAdjustments();
    void PassDistributions();
    void PassRefunds();
    void PassKeysAndDates();
    // The address changes of a bill whose flag does not say it has them.
    void PassAddressChanges();
    // The keys not in the shape the programs look them up in (KeyShapes.h).
    void PassValues();

    void Count(forms::TextBox &box);
    // Prints one repair entry; a new page first when the whole entry would not fit.
    void PrintRepair(const std::string &finding, const std::string &status, const std::string &action);
    // What a repair came to, counted and printed: made, or not made because the
    // bill or its rows went meanwhile; nothing when it was no longer needed.
    void Repaired(ledger::Repair outcome, forms::TextBox &corrected, const std::string &finding,
                  const std::string &action);
    // Prints the lines of one entry, on a new page when they would not fit.
    void PrintEntry(const std::vector<std::string> &lines);
    // A finding the run cannot mend: shown, and counted for the closing message.
    void Problem(const std::string &text, int buttons, const std::string &title);
    // Lets the window work at the run's rate; stops the run when its close box was pressed.
    void Pump();
    // A run that did not end in its report: nothing half-printed goes out, and
    // the repairs made stay, so they are named under `heading` after `text`.
    void EndUnreported(std::string text, const char *heading);

    bool mbRunning = false;
    std::optional<forms::LongRun> mRun; // while the passes run
    std::vector<std::string> mRepairs; // the findings printed so far in this run
    int mProblems = 0;                 // the findings shown for Support in this run
};

} // namespace distribution
