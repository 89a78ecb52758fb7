#include "SchoolHandOffs.h"

#include "SchoolShell.h"
#include "SchoolTaxBillForms.h"

#include "ledger/Installation.h"
#include "queries/QueryHandOffs.h"

namespace school {

void HandOffPrintTaxBill(const std::string &billNo, const std::string &district, BillOption option)
{
    if (ledger::IsInstallmentDistrict(district)) {
        auto &coupon = forms::Instance<frmPrintTaxBillKV>();
        queries::ShowTarget(coupon);
        // A form that could not read its data has said so and closed.
        if (coupon.IsLoaded())
            coupon.txtBillNo.SetText(billNo);
        return;
    }
    auto &bill = forms::Instance<frmPrintTaxBill>();
    queries::ShowTarget(bill);
    if (!bill.IsLoaded())
        return;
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
