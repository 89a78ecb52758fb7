/*
 * Joins forms that do not know each other by filling three shared sets of links: Targets for the
 * hand-offs from a query to a bill form, Queries for the way back, and Links for what the bill
 * forms call. One function fills them with the school forms, the other with the interim ones. In
 * both, Links copies entries from the other two, so Targets and Queries have to be filled first.
 */
#include "SchoolWiring.h"

#include "Globals.h"
#include "ShowForm.h"

#include "school/bills/SchoolLinks.h"
#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/payments/QueryLinks.h"
#include "school/payments/SchoolPaymentInfo.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school/shell/SchoolHandOffs.h"
#include "school/shell/SchoolShell.h"
#include "school/shell/SchoolTaxBillForms.h"
#include "school/shell/frmQueryReceipts.h"
#include "school/shell/frmQueryTC.h"
#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "school_interim/query/frmQueryReceipts.h"
#include "school_interim/query/frmQueryTC.h"

namespace school {

// Assigns entry by entry without clearing first, so an entry not named here keeps the value it
// had.
void WireSchoolForms()
{
    QueryTargets &targets = Targets();
    targets.receivePayment = BillHandOff<frmReceivePayment>(true);
    targets.adjustTaxBill = BillHandOff<frmAdjustTaxBill>(false);
    targets.addressChange = BillHandOff<frmAddressChange>(true);
    targets.voidReceipt = VoidHandOff<frmVoidReceipt>();
    targets.paymentInfo = [](db::Recordset &bill) { return GetPaymentInfo(bill); };

    QueryLinks &queries = Queries();
    queries.ShowTaxpayerQuery = ShowFormFocused<frmQueryTC>;
    // The open flag is read at each call, not while wiring: with the query closed, the request
    // does nothing.
    queries.RequeryTaxpayers = [] {
        if (gbQueryTCOpen)
            forms::Instance<frmQueryTC>().Query_ReQuery();
    };
    queries.ShowReceiptQuery = ShowFormFocused<frmQueryReceipts>;
    queries.RequeryReceipts = [] {
        if (gbQueryReceiptsOpen)
            forms::Instance<frmQueryReceipts>().Query_ReQuery();
    };

    BillFormLinks &links = Links();
    // These are copies taken now; replacing an entry of queries or targets later does not reach
    // links.
    links.showTaxpayerQuery = queries.ShowTaxpayerQuery;
    links.requeryTaxpayerQuery = queries.RequeryTaxpayers;
    links.paymentInfo = targets.paymentInfo;
    links.printTaxBill = [](const std::string &billNo, bool addressPage) {
        HandOffPrintTaxBill(billNo, InstallationDistrict(),
                            addressPage ? BillOption::BillAndAddress : BillOption::AsTheFormHasIt);
    };
    // An empty bill number leaves the form's own text as it is; a given one is filled in once the
    // form is showing.
    links.showCouponBill = [](const std::string &billNo) {
        frmPrintTaxBillKV &bill = forms::Instance<frmPrintTaxBillKV>();
        bill.Show();
        bill.Refresh();
        if (!billNo.empty())
            bill.txtBillNo.SetText(billNo);
    };
}

void WireSchoolInterimForms()
{
    QueryTargets &targets = Targets();
    // Starts from empty links, so no school form stays reachable through an entry this function
    // does not set.
    targets = QueryTargets{};
    targets.receivePayment = BillHandOff<school_interim::frmReceivePayment>(true);
    targets.adjustTaxBill = BillHandOff<school_interim::frmAdjustTaxBill>(false);
    targets.addressChange = BillHandOff<school_interim::frmAddressChange>(true);
    targets.voidReceipt = VoidHandOff<school_interim::frmVoidReceipt>();
    targets.paymentInfo = [](db::Recordset &bill) { return school_interim::GetPaymentInfo(bill); };

    // The "&Query" buttons: the payment, adjustment and address forms show the
    // interim taxpayer query, the void form the receipt query.
    QueryLinks &queries = Queries();
    queries = QueryLinks{};
    queries.ShowTaxpayerQuery = ShowFormFocused<school_interim::frmQueryTC>;
    queries.RequeryTaxpayers = [] {
        if (gbQueryTCOpen)
            forms::Instance<school_interim::frmQueryTC>().Query_ReQuery();
    };
    queries.ShowReceiptQuery = ShowFormFocused<school_interim::frmQueryReceipts>;
    queries.RequeryReceipts = [] {
        if (gbQueryReceiptsOpen)
            forms::Instance<school_interim::frmQueryReceipts>().Query_ReQuery();
    };

    BillFormLinks &links = Links();
    // The reset also drops showCouponBill, which is not set again below.
    links = BillFormLinks{};
    links.showTaxpayerQuery = queries.ShowTaxpayerQuery;
    links.requeryTaxpayerQuery = queries.RequeryTaxpayers;
    links.paymentInfo = targets.paymentInfo;
    // The new bill of an address change: the interim bill, printed and closed.
    links.printTaxBill = [](const std::string &billNo, bool) {
        // The steps do by code what a user would do by hand: show the form, enter the number,
        // leave the field, press OK. LostFocus is called outright before OK so that the field's
        // handler has run on the new number. The address page flag is ignored.
        auto &bill = forms::Instance<school_interim::frmPrintTaxBill>();
        ShowForm<school_interim::frmPrintTaxBill>();
        bill.txtBillNo.SetText(billNo);
        bill.txtBillNo_LostFocus();
        bill.cmdOK_Click();
        bill.Unload();
    };
}

} // namespace school
