#pragma once
// "Print County/Twp/Boro Estate Tax Bills": the bill form of the county edition,
// printing the county bill's four sections.
#include "BillLookupForm.h"
#include "BillPrintContext.h"

class frmPrintTaxBill : public taxbill::BillLookupForm, public taxbill::BillPrintContext {
public:
    frmPrintTaxBill();

    void Form_Unload() override;

protected:
    std::string ReadPrintValues() override;
    // The four sections of the bill's page; an edition with its own bill draws its own.
    void PrintBillNotice() override;
    void PrintTaxpayerCopy() override;
    void PrintCollectorCopy() override;
    void PrintBillMailer() override;
    void ClearBoxes() override;
};
