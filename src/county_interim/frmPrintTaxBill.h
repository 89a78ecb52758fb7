#pragma once
// The county interim edition's tax bill form: the county form's lookup and
// screen, printing the interim bill (the bill number followed by the interim
// numbers, the edition's postage permits). The query forms of the edition hand
// their bills to this form.
#include "taxbill/frmPrintTaxBill.h"

namespace county_interim {

class frmPrintTaxBill : public ::frmPrintTaxBill {
public:
    frmPrintTaxBill();

    // The print run of one bill: looks the bill up first when none is loaded;
    // closes the form after a printed bill. OK runs this one, not the county run.
    void cmdOK_Click();

private:
    void PrintBillNotice();
    void PrintTaxpayerCopy();
    void PrintCollectorCopy();
    void PrintBillMailer();
};

} // namespace county_interim
