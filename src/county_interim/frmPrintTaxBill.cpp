#include "frmPrintTaxBill.h"

#include "InterimBillSections.h"

#include "core/PrinterRoles.h"

#include "printing/Printer.h"
#include "vb/Error.h"

namespace county_interim {

namespace {

constexpr const char *kTitle = "Print Tax Bill";

} // namespace

frmPrintTaxBill::frmPrintTaxBill() { cmdOK.Click = [this] { cmdOK_Click(); }; }

void frmPrintTaxBill::cmdOK_Click()
{
    if (!bBillLoaded) {
        mbBusy = false;
        txtBillNo_LostFocus();
        mbBusy = true;
        if (!bBillLoaded) {
            mbBusy = false;
            return;
        }
    }
    mbBusy = true;
    if (!SelectPrinterByRole("TaxBill")) {
        mbBusy = false;
        return;
    }

    // Nothing of a bill that cannot be printed whole is sent.
    std::string failure;
    try {
        failure = taxbill::ReadReferenceValues(*this);
        if (failure.empty()) {
            PrintBillNotice();
            PrintTaxpayerCopy();
            PrintCollectorCopy();
            PrintBillMailer();
            printing::Printer().NewPage();
            printing::Printer().EndDoc();
        }
    } catch (const std::exception &e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        printing::Printer().KillDoc();
        forms::MsgBox("The tax bill was not printed.\r\n" + failure, forms::vbOKOnly | forms::vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    forms::MsgBox("Printing Complete.", forms::vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

void frmPrintTaxBill::PrintBillNotice() { county_interim::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { county_interim::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { county_interim::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { county_interim::PrintBillMailer(*this); }

} // namespace county_interim
