/*
 * Sets up the two tax bill windows and records what their OK buttons ask for. The first window
 * turns its three print options into two yes/no values, bill and address, and appends them with
 * the bill number to printRequests. The second only adds one to printRuns. Both OK handlers end by
 * clearing mbBusy, and both Exit handlers go straight to ExitForm.
 */
#include "SchoolTaxBillForms.h"

using namespace forms;

namespace school {

frmPrintTaxBill::frmPrintTaxBill() : CommonForm("frmPrintTaxBill")
{
    SetMDIChild(true);
    SetCaption("Print Real Estate Tax Bills");
    lblBillNo.SetCaption("Bill #:");
    lblBillNo.Move(240, 300, 855, 255);
    txtBillNo.SetMaxLength(5);
    txtBillNo.Move(1200, 270, 855, 285);
    fraOptions.Move(240, 720, 4215, 1215);
    optBill.SetCaption("Print Bill Only");
    optBill.Move(120, 240, 3855, 255);
    optAddress.SetCaption("Print Address Only");
    optAddress.Move(120, 540, 3855, 255);
    optBillAddress.SetCaption("Print Bill And Address");
    optBillAddress.Move(120, 840, 3855, 255);
    // One option is chosen from the start, so OK pressed at once already asks for the bill without
    // the address.
    optBill.SetValue(true);
    cmdOK.SetCaption("&OK");
    cmdOK.Move(240, 2160, 1215, 375);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(3240, 2160, 1215, 375);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintTaxBill::Form_Load() { SizeAndCentre(4800, 3180); }

void frmPrintTaxBill::cmdOK_Click()
{
    // The third option counts for both values: "Print Bill Only" gives true, false; "Print Address
    // Only" gives false, true; "Print Bill And Address" gives true, true. The bill number is
    // passed on as typed, an empty one included.
    printRequests.push_back({txtBillNo.Text(), optBill.Value() || optBillAddress.Value(),
                             optAddress.Value() || optBillAddress.Value()});
    mbBusy = false;
}

void frmPrintTaxBill::cmdExit_Click() { ExitForm(); }

frmPrintTaxBillKV::frmPrintTaxBillKV() : CommonForm("frmPrintTaxBillKV")
{
    SetMDIChild(true);
    SetCaption("Print Real Estate Tax Bills");
    lblBillNo.SetCaption("Bill #:");
    lblBillNo.Move(240, 300, 855, 255);
    txtBillNo.SetMaxLength(5);
    txtBillNo.Move(1200, 270, 855, 285);
    fraOptions.Move(240, 720, 4215, 1215);
    optEntireBill.SetCaption("Print Entire Bill");
    optEntireBill.Move(120, 240, 3855, 255);
    optPage1.SetCaption("Print Page 1 Only");
    optPage1.Move(120, 540, 3855, 255);
    optPage2.SetCaption("Print Page 2 Only");
    optPage2.Move(120, 840, 3855, 255);
    optEntireBill.SetValue(true);
    cmdOK.SetCaption("&OK");
    cmdOK.Move(240, 2160, 1215, 375);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(3240, 2160, 1215, 375);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintTaxBillKV::Form_Load() { SizeAndCentre(4800, 3180); }

void frmPrintTaxBillKV::cmdOK_Click()
{
    // Counts each press of OK, so two presses add two.
    ++printRuns;
    mbBusy = false;
}

void frmPrintTaxBillKV::cmdExit_Click() { ExitForm(); }

} // namespace school
