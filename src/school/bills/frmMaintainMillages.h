#pragma once
// "Maintain Millages" of the school district edition: the installation's
// Millfile row (school millages and percentages, the Debt levy and its name,
// the printed lines, the period and installment dates, the exclusions and the
// tolerance), read when the form opens and written back with one update.
#include "bills/MillageForm.h"

namespace school {

class frmMaintainMillages : public bills::MillageForm {
public:
    frmMaintainMillages();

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
    forms::Label lblPayment1Date{this, "lblPayment1Date"};
    forms::TextBox txtPayment1Date{this, "txtPayment1Date"};
    forms::Label lblPayment2Date{this, "lblPayment2Date"};
    forms::TextBox txtPayment2Date{this, "txtPayment2Date"};
    forms::Label lblPayment3Date{this, "lblPayment3Date"};
    forms::TextBox txtPayment3Date{this, "txtPayment3Date"};
    forms::Label lblHSExclusion{this, "lblHSExclusion"};
    forms::TextBox txtHSExclusion{this, "txtHSExclusion"};
    forms::Label lblFSExclusion{this, "lblFSExclusion"};
    forms::TextBox txtFSExclusion{this, "txtFSExclusion"};

    void Form_Load() override;
    void cmdAccept_Click() override;

    // How the school interim editions differ: their bills have no installments and
    // no exclusions, and their lines are shorter.
    struct MillageFormSettings {
        double width, height;
        bool installments;
        int lineLength;
        // Where the four buttons stand: a column at the right of the dates, or,
        // on the narrower interim form, a row under the boxes.
        bool buttonsInRow;
    };

protected:
    explicit frmMaintainMillages(const MillageFormSettings &edition);
    forms::TextBox &FirstBox() override { return txtSMR; }

private:
    MillageFormSettings mEdition;
};

} // namespace school
