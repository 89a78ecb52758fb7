#pragma once
// "Query Individual Taxpayers" of the county editions: the bill's current
// version with its county, township/borough and special tax amounts in the
// chosen period and its paid or exonerated message.
#include "IndividualQuery.h"
#include "core/PropertyBoxes.h"

class frmQueryIndividual : public queries::IndividualQuery {
public:
    frmQueryIndividual();

    forms::Label lblMessage{this, "lblMessage"};

    forms::Frame fraAmounts{this, "fraAmounts"};
    QUARVEL_COUNTY_AMOUNT_BOXES(fraAmounts)

    // An edition's own "Payment &Info" on this form, named by its program as it
    // connects its forms (the county interim's); none: the shared steps.
    static inline void (*EditionPaymentInfo)(frmQueryIndividual &) = nullptr;

protected:
    void ShowLoad() override;
    void ShowAmounts() override;
    void ShowPaymentText() override;
    void ClearDisplay() override;
};
