#include "SchoolHandOffs.h"

#include "SchoolShell.h"
#include "SchoolTaxBillForms.h"

namespace school {

QueryTargets &Targets()
{
    static QueryTargets targets;
    return targets;
}

std::vector<std::string> UnconnectedTargets()
{
    const QueryTargets &t = Targets();
    std::vector<std::string> missing;
    const std::pair<bool, const char *> targets[] = {{bool(t.receivePayment), "receivePayment"},
                                                     {bool(t.adjustTaxBill), "adjustTaxBill"},
                                                     {bool(t.addressChange), "addressChange"},
                                                     {bool(t.voidReceipt), "voidReceipt"},
                                                     {bool(t.paymentInfo), "paymentInfo"}};
    for (auto [connected, name] : targets)
        if (!connected)
            missing.push_back(name);
    return missing;
}

void HandOffReceivePayment(const std::string &billNo)
{
    queries::Run(Targets().receivePayment, "&Receive Payment", billNo);
}
void HandOffAdjustTaxBill(const std::string &billNo) { queries::Run(Targets().adjustTaxBill, "&Adjust Amount", billNo); }
void HandOffAddressChange(const std::string &billNo) { queries::Run(Targets().addressChange, "A&ddress Change", billNo); }
void HandOffVoidReceipt(const std::string &recnum) { queries::Run(Targets().voidReceipt, "V&oid Receipt", recnum); }

std::string QueryPaymentInfo(db::Recordset &bill)
{
    return queries::PaymentInfo({.paymentInfo = Targets().paymentInfo}, bill);
}

queries::BillHandOffs BillFormHandOffs()
{
    return {HandOffReceivePayment, HandOffAdjustTaxBill, HandOffAddressChange, {}, QueryPaymentInfo};
}

void HandOffPrintTaxBill(const std::string &billNo, const std::string &district, BillOption option)
{
    if (IsCouponBillDistrict(district)) {
        auto &coupon = forms::Instance<frmPrintTaxBillKV>();
        queries::ShowTarget(coupon);
        coupon.txtBillNo.SetText(billNo);
        return;
    }
    auto &bill = forms::Instance<frmPrintTaxBill>();
    queries::ShowTarget(bill);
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
