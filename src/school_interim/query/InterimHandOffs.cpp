/*
 * Builds the set of callbacks that carry a bill from an interim query to the forms that act on it.
 */
#include "InterimHandOffs.h"

#include "school/shell/SchoolHandOffs.h"
#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/printing/frmPrintTaxBill.h"

namespace school_interim {

queries::BillHandOffs QueryHandOffs(bool taxpayerQuery)
{
    queries::BillHandOffs handOffs;
    // With true the form looks the bill up at once; the adjustment below passes false and only
    // fills in the number.
    handOffs.receivePayment = [](const std::string &billNo) {
        queries::BillHandOff<frmReceivePayment>(billNo, true);
    };
    handOffs.adjustTaxBill = [](const std::string &billNo) { queries::BillHandOff<frmAdjustTaxBill>(billNo, false); };
    handOffs.addressChange = school::HandOffAddressChange;
    if (taxpayerQuery)
        handOffs.printTaxBill = [](const std::string &billNo) {
            // It must be a named local: an unnamed temporary would end before the hand-off starts.
            queries::FromQuery fromQuery;
            queries::PrintTaxBillHandOff<frmPrintTaxBill>(billNo);
        };
    else
        handOffs.printTaxBill = queries::PrintTaxBillHandOff<frmPrintTaxBill>;
    handOffs.paymentInfo = [](db::Recordset &bill) { return GetPaymentInfo(bill); };
    return handOffs;
}

} // namespace school_interim
