#include "SchoolHandOffs.h"

#include "SchoolShell.h"
#include "SchoolTaxBillForms.h"

#include "vb/Runtime.h"

namespace school {

QueryTargets &Targets()
{
    static QueryTargets targets;
    return targets;
}

namespace {
void Run(const std::function<void(const std::string &)> &target, const std::string &value)
{
    if (target)
        target(value);
}
} // namespace

void HandOffReceivePayment(const std::string &billNo) { Run(Targets().receivePayment, billNo); }
void HandOffAdjustTaxBill(const std::string &billNo) { Run(Targets().adjustTaxBill, billNo); }
void HandOffAddressChange(const std::string &billNo) { Run(Targets().addressChange, billNo); }
void HandOffVoidReceipt(const std::string &recnum) { Run(Targets().voidReceipt, recnum); }

std::string QueryPaymentInfo(db::Recordset &bill)
{
    return Targets().paymentInfo ? Targets().paymentInfo(bill) : std::string();
}

void ShowPaymentInfo(db::Recordset &bill)
{
    gvPaymentInfo = QueryPaymentInfo(bill);
    if (!vb::Trim(gvPaymentInfo.text()).empty())
        forms::MsgBox(gvPaymentInfo.text(), forms::vbOKOnly, "Payment Information");
    else
        forms::MsgBox("There have been no payments made on this account", forms::vbInformation,
                      "Payment Information");
}

void HandOffPrintTaxBill(const std::string &billNo, const std::string &district, BillOption option)
{
    if (IsCouponBillDistrict(district)) {
        auto &coupon = forms::Instance<frmPrintTaxBillKV>();
        detail::ShowTarget(coupon);
        coupon.txtBillNo.SetText(billNo);
        return;
    }
    auto &bill = forms::Instance<frmPrintTaxBill>();
    detail::ShowTarget(bill);
    bill.txtBillNo.SetText(billNo);
    if (option == BillOption::NotAddressOnly)
        bill.optAddress.SetValue(false);
    else if (option == BillOption::BillAndAddress)
        bill.optBillAddress.SetValue(true);
    bill.cmdOK_Click();
    // Also when the bill form refused the bill: the query is where the collector
    // carries on.
    bill.Unload();
}

} // namespace school
