#pragma once
// "Query Individual Taxpayers" of the school edition: the bill's current version
// with its school and debt amounts for a period, its installment flags, its
// homestead/farmstead mark and its payment information. The school interim
// editions carry it without the installments and the mark, which their bills
// do not have.
#include "queries/IndividualQuery.h"

#include <string>

namespace school {

class frmQueryIndividual : public queries::IndividualQuery {
public:
    frmQueryIndividual();

    forms::CheckBox chkHFFlag{fraPropertyDescription, "chkHFFlag"};
    forms::TextBox txtMessage{this, "txtMessage"};
    forms::Label lblPayment1{this, "lblPayment1"};
    forms::TextBox txtPayment1{this, "txtPayment1"};
    forms::Label lblPayment2{this, "lblPayment2"};
    forms::TextBox txtPayment2{this, "txtPayment2"};
    forms::Label lblPayment3{this, "lblPayment3"};
    forms::TextBox txtPayment3{this, "txtPayment3"};
    forms::Label lblSchool{this, "lblSchool"};
    forms::TextBox txtSchool{this, "txtSchool"};
    forms::Label lblSchool1{this, "lblSchool1"};
    forms::TextBox txtSchool1{this, "txtSchool1"};
    forms::Label lblTotal{this, "lblTotal"};
    forms::TextBox txtTotal{this, "txtTotal"};

    void chkHFFlag_Click();

protected:
    // `installments`: the bills carry installments and the homestead/farmstead
    // exclusion, and the form shows them.
    frmQueryIndividual(const queries::IndividualQueryEdition &edition, bool installments);

    // The form's own installation row decides between the two bill forms.
    core::TaxBillRequest TaxBillHandedOn() const override;
    void ShowAmounts() override;
    void ShowPaymentText() override;
    void ShowMore() override;
    void ClearDisplay() override;

private:
    bool mInstallments;
};

} // namespace school
