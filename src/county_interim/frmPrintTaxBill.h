#pragma once
// The county interim edition's tax bill form: the county form's lookup, screen
// and print run, printing the interim bill (the bill number followed by the
// interim numbers, the edition's postage permits). The query forms of the
// edition hand their bills to this form.
#include "taxbill/frmPrintTaxBill.h"

namespace county_interim {

class frmPrintTaxBill : public ::frmPrintTaxBill {
protected:
    void PrintBillNotice() override;
    void PrintTaxpayerCopy() override;
    void PrintCollectorCopy() override;
    void PrintBillMailer() override;
};

} // namespace county_interim
