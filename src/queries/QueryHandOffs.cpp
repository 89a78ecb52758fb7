#include "QueryHandOffs.h"

#include "core/Globals.h"
#include "core/MdlPaymentInfo.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "payments/frmReceivePayment.h"
#include "taxbill/frmPrintTaxBill.h"

#include "forms/Forms.h"
#include "vb/Runtime.h"

namespace queries {

namespace {

// A modeless child of the main window, painted at once and given the focus.
void ShowTarget(forms::Form &form)
{
    form.Show();
    form.Refresh();
    form.SetFocus();
}

} // namespace

void HandOffReceivePayment(const std::string &billNo)
{
    FromQuery fromQuery;
    auto &target = forms::Instance<frmReceivePayment>();
    ShowTarget(target);
    target.cmdClearScreen_Click();
    target.txtBillNo.SetText(billNo);
    target.txtBillNo_LostFocus();
}

void HandOffAdjustTaxBill(const std::string &billNo)
{
    // No lookup: the collector chooses the action, which looks up the number in the box.
    FromQuery fromQuery;
    auto &target = forms::Instance<frmAdjustTaxBill>();
    ShowTarget(target);
    target.cmdClearScreen_Click();
    target.txtBillNo.SetText(billNo);
}

void HandOffAddressChange(const std::string &billNo)
{
    FromQuery fromQuery;
    auto &target = forms::Instance<frmAddressChange>();
    ShowTarget(target);
    // The number goes into the bill-number box, so that search mode must be on.
    if (!target.optBillNo.Value() && !target.optControl.Value())
        target.optBillNo.SetValue(true);
    target.cmdClearScreen_Click();
    target.txtBillNo.SetText(billNo);
    target.txtBillNo_LostFocus();
}

void HandOffPrintTaxBill(const std::string &billNo)
{
    auto &target = forms::Instance<frmPrintTaxBill>();
    ShowTarget(target);
    target.txtBillNo.SetText(billNo);
    target.txtBillNo_LostFocus();
    target.cmdOK_Click();
    // Also when the bill form stayed open (no tax bill printer): the query form
    // is where the collector carries on.
    target.Unload();
}

void ShowPaymentInfo(db::Recordset &rsMaster)
{
    gvPaymentInfo = GetPaymentInfo(rsMaster);
    if (!vb::Trim(gvPaymentInfo.text()).empty())
        forms::MsgBox(gvPaymentInfo.text(), forms::vbOKOnly, "Payment Information");
    else
        forms::MsgBox("There have been no payments made on this account", forms::vbInformation,
                      "Payment Information");
}

} // namespace queries
