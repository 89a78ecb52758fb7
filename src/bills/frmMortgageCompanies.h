#pragma once
// "Payment Update From Mortgage Companies": the update from a mortgage company's
// payment file (picked with frmSelectFile) on the county bills, showing the
// amounts of the county and local bodies and posting them on the receipt.
#include "BillAmounts.h"
#include "core/PropertyBoxes.h"
#include "MortgageForm.h"

#include <array>

class frmMortgageCompanies : public bills::MortgageForm {
public:
    frmMortgageCompanies();

    QUARVEL_COUNTY_AMOUNT_BOXES(fraAmounts)

    void Form_Load() override;
    void ShowAmountsDue() override;

    forms::TextBox &AmountBox(int body);

protected:
    ledger::Columns ReceiptAmounts() const override;
    std::string ReportSubtitle() const override;
    const forms::TextBox &TotalBox() const override { return txtTotal; }

private:
    std::array<vb::Currency, bills::kBodies> mcurDiscountDiff{}, mcurPenaltyDiff{};
    std::string mstrMunicipalityKind = "Borough";
};
