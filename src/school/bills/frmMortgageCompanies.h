#pragma once
// "Diskette Update From Mortgage Companies" of the school district edition: the
// update from a mortgage company's payment file, chosen in the form's own drive,
// folder and file lists, on the school bills. A bill with an installment paid
// takes no payment in full here, and a bill number not on file is looked up by
// the record's control number.
#include "bills/MortgageForm.h"
#include "SchoolMortgageFile.h"

namespace school {

class frmMortgageCompanies : public bills::MortgageForm {
public:
    frmMortgageCompanies();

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

    void Form_Load() override;

    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void cmdUpdate_Click();
    void ShowAmountsDue() override;

    // The interim editions: the file chosen with the picker, no installments and
    // no lookup by control number.
    struct SchoolEdition {
        bills::MortgageForm::MortgageFormSettings form;
        bool fileLists;    // the form's own lists (else the picker)
        bool installments; // the bills and receipts carry installments
    };

protected:
    explicit frmMortgageCompanies(const SchoolEdition &edition);

    bool ReadFile(std::ifstream &file) override;
    bool Refused(const db::Recordset &master) const override;
    ledger::Columns ReceiptAmounts() const override;
    std::string ReportSubtitle() const override;
    const forms::TextBox &TotalBox() const override { return txtTotal; }

private:
    bool mbFileLists, mbInstallments;
    vb::Currency mcurSDiscount, mcurS1Discount, mcurSPenalty, mcurS1Penalty;
};

} // namespace school
