#pragma once
// "Payment Update From Mortgage Companies": the update from a mortgage company's
// payment file (picked with frmSelectFile) on the county bills, showing the
// amounts of the county and local bodies and posting them on the receipt.
#include "BillAmounts.h"
#include "MortgageForm.h"

#include <array>

class frmMortgageCompanies : public bills::MortgageForm {
public:
    frmMortgageCompanies();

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

    void Form_Load() override;
    void ShowAmountsDue() override;

    forms::TextBox &AmountBox(int body);

protected:
    void AddReceiptAmounts(std::string &columns, db::Params &values) override;
    std::string ReportSubtitle() const override;
    const forms::TextBox &TotalBox() const override { return txtTotal; }

private:
    std::array<vb::Currency, bills::kBodies> mcurDiscountDiff{}, mcurPenaltyDiff{};
    std::string mstrMunicipalityKind = "Borough";
};
