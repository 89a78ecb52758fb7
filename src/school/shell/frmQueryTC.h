#pragma once
// "Query Taxclaim Master File" of the school edition: every bill with its current
// school amounts (those of its latest adjustment), its installment and exclusion
// flags, in the order of the chosen key; the bill of the current row is handed to
// the school working forms, and its tax bill also with the address page.
#include "queries/frmQueryTC.h"

namespace school {

class frmQueryTC : public ::frmQueryTC {
public:
    frmQueryTC();

    forms::CommandButton cmdPrintTaxBillAddr{this, "cmdPrintTaxBillAddr"};

    void cmdPrintTaxBillAddr_Click();
};

} // namespace school
