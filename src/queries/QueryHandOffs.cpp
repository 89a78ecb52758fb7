#include "QueryHandOffs.h"

#include "core/MdlPaymentInfo.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "payments/frmReceivePayment.h"
#include "taxbill/frmPrintTaxBill.h"

#include "vb/Runtime.h"

#include <stdexcept>

namespace queries {

FromQuery::FromQuery() { gbFromQuery = true; }
FromQuery::~FromQuery() { gbFromQuery = false; }

void Run(const std::function<void(const std::string &)> &handOff, const char *button, const std::string &value)
{
    if (!handOff)
        throw std::logic_error(std::string("the query's \"") + button + "\" has no form to hand the bill to");
    handOff(value);
}

std::string PaymentInfo(const BillHandOffs &handOffs, db::Recordset &bill)
{
    if (!handOffs.paymentInfo)
        throw std::logic_error("the query's \"Payment &Info\" has no payment information to tell");
    return handOffs.paymentInfo(bill);
}

void ShowTarget(forms::Form &form)
{
    form.Show();
    form.Refresh();
    form.SetFocus();
}

void HandOffReceivePayment(const std::string &billNo) { BillHandOff<frmReceivePayment>(billNo, true); }
void HandOffAdjustTaxBill(const std::string &billNo) { BillHandOff<frmAdjustTaxBill>(billNo, false); }
void HandOffAddressChange(const std::string &billNo) { BillHandOff<frmAddressChange>(billNo, true); }
void HandOffPrintTaxBill(const std::string &billNo) { PrintTaxBillHandOff<frmPrintTaxBill>(billNo); }

const BillHandOffs &CountyHandOffs()
{
    static const BillHandOffs handOffs{HandOffReceivePayment, HandOffAdjustTaxBill, HandOffAddressChange,
                                       HandOffPrintTaxBill, [](db::Recordset &bill) { return GetPaymentInfo(bill); }};
    return handOffs;
}

} // namespace queries
