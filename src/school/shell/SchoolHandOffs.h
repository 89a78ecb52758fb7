#pragma once
// Handing a bill or a receipt from the school queries to the school working
// forms. The payment, bill and void forms live in libraries of their own; the
// program fills in these targets when it starts, so the queries need not link
// them. A target the program left empty is a fault: using it throws.
#include "queries/QueryHandOffs.h"

#include "db/Recordset.h"

#include <functional>
#include <string>
#include <vector>

namespace school {

struct QueryTargets {
    std::function<void(const std::string &billNo)> receivePayment;
    std::function<void(const std::string &billNo)> adjustTaxBill;
    std::function<void(const std::string &billNo)> addressChange;
    std::function<void(const std::string &recnum)> voidReceipt;
    // The payment-information text of the bill the recordset stands on.
    std::function<std::string(db::Recordset &bill)> paymentInfo;
};

QueryTargets &Targets();
// The names of the targets the program has not filled in; empty once it is wired.
std::vector<std::string> UnconnectedTargets();

using queries::FromQuery;

// The payment form and the change-of-address form: cleared, the bill number
// written, and looked up. The adjustment form (lookup false) is left for the
// collector to choose the action, which then looks up the number in the box.
template <class Target>
std::function<void(const std::string &)> BillHandOff(bool lookup)
{
    return [lookup](const std::string &billNo) { queries::BillHandOff<Target>(billNo, lookup); };
}

// The void form: shown modeless, cleared, the receipt number written (twelve
// characters look the receipt up at once), the focus on the reason.
template <class Target>
std::function<void(const std::string &)> VoidHandOff()
{
    return [](const std::string &recnum) {
        FromQuery fromQuery;
        Target &target = forms::Instance<Target>();
        target.Show();
        target.Refresh();
        target.cmdClearScreen_Click();
        target.txtRecnum.SetText(recnum);
        target.txtReason.SetFocus();
    };
}

// The query forms' calls, through the targets.
void HandOffReceivePayment(const std::string &billNo);
void HandOffAdjustTaxBill(const std::string &billNo);
void HandOffAddressChange(const std::string &billNo);
void HandOffVoidReceipt(const std::string &recnum);
std::string QueryPaymentInfo(db::Recordset &bill);
// The four bill hand-offs above as the query forms take them; the tax bill
// hand-off is each form's own.
queries::BillHandOffs BillFormHandOffs();

// What a tax bill button asks of the school bill form's options before it prints.
enum class BillOption {
    AsTheFormHasIt, // the individual query: "Print Bill Only" on a form just opened
    NotAddressOnly, // "Print &Tax Bill" of the taxpayer query: optAddress turned off
    BillAndAddress, // "Print Tax Bill with Add&ress Page": optBillAddress turned on
};

// At District "06" and "11" the coupon bill form is shown with the bill number
// and prints nothing; elsewhere the school bill form gets the number and the
// option, prints and is closed.
void HandOffPrintTaxBill(const std::string &billNo, const std::string &district, BillOption option);

} // namespace school
