/*
 * Passes the form itself, as the print context, to the free function that draws each section. The
 * namespace qualifier matters: inside the class the bare name would find the member, which takes
 * no argument.
 */
#include "county_interim/frmPrintTaxBill.h"

#include "InterimBillSections.h"

namespace county_interim {

void frmPrintTaxBill::PrintBillNotice() { county_interim::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { county_interim::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { county_interim::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { county_interim::PrintBillMailer(*this); }

} // namespace county_interim
