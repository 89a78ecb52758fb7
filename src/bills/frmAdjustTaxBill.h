#pragma once
// "Adjust Tax Bill": adjusts a bill to a new assessment and amounts, adds a bill
// to the duplicate, exonerates a bill or undoes its exoneration. Every change is
// a new numbered version of the bill in TCAdjust (or a new TCMaster row for an
// added bill); the bill as billed keeps its row and only its flags change. The
// county editions' amount boxes on the form every edition shares.
#include "AdjustForm.h"
#include "BillAmounts.h"
#include "ledger/Millages.h"

#include "db/Recordset.h"

#include <array>
#include <string>
#include <vector>

class frmAdjustTaxBill : public bills::AdjustForm {
public:
    frmAdjustTaxBill();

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

    void txtAssLand_LostFocus();
    void txtAssImpr_LostFocus();
    void txtCounty_LostFocus();
    void txtC1Face_LostFocus();
    void txtC2Face_LostFocus();
    void txtTwp_LostFocus();
    void txtSpecFace_LostFocus(int Index);

    void ComputeAmountsFromAssessment();
    // Returns the body whose face box does not read as money, or -1 when all do;
    // such a body's amounts are left as they were.
    int ComputeDiscountPenalty();
    void ShowBillAmounts();

    // The face box of a body (County .. S3Face).
    forms::TextBox &FaceBox(int body);

    // The discount- and penalty-period amounts of each body, by Body; set only by
    // the two computations and written by the recording.
    std::array<vb::Currency, bills::kBodies> mcurDiscount{}, mcurPenalty{};

    // What loading read, for the computations: the special taxes' names, 10
    // characters each, and the rates the amounts are worked out from, against
    // which a save checks the file's.
    std::array<std::string, 3> mstrSpecName;
    ledger::CountyLevyRates mRatesRead;

protected:
    // The county interim edition records its interim numbers beside these.
    ledger::Columns EditionColumns(RecordedRow row) override;
    ledger::RatesShown ShownRates() const override;

private:
    forms::TextBox &ReasonBox() override { return txtReason; }
    forms::CommandButton &AcceptButton() override { return cmdAccept; }
    forms::CommandButton &QueryButton() override { return cmdQuery; }
    void WaitForActionEdition() override;
    void ChooseAdd() override;
    void ReadyForEntry() override;
    void ShowBillOnForm() override;
    void ClearEdition() override;
    bool CheckAmounts() override;
    void ComputeAmounts() override { unreadable_ = ComputeDiscountPenalty(); }
    bool CheckComputedAmounts() override;

    void AssessmentLeft(forms::TextBox &box, const char *message);
    bills::CountyRates Rates() const;
    void ShowAmountBoxes();
    void Totals();

    // The body whose face the last computation could not read, or -1.
    int unreadable_ = -1;
};
