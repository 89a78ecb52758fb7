#include "frmPrintTaxBill.h"

frmPrintTaxBill::frmPrintTaxBill() : CommonForm("frmPrintTaxBill")
{
    SetCaption("Print Tax Bill");
    SetMDIChild(true);
}

void frmPrintTaxBill::Form_Load()
{
    SizeAndCentre(2500, 6000);
    lblNotYet.SetCaption("Printing tax bills is not available yet.");
}
