#pragma once
// Handing the bill of a query form on to the working forms: each target is filled
// as a person would fill it (cleared, the bill number typed, the box left) by
// calling its public operations, in the order those forms rely on.
#include "core/Globals.h"

#include "db/Recordset.h"
#include "forms/Forms.h"

#include <functional>
#include <string>

namespace queries {

// gbFromQuery for the length of one hand-off; cleared however the hand-off ends,
// so that an error inside a target never leaves every field check silenced.
class FromQuery {
public:
    FromQuery();
    ~FromQuery();
    FromQuery(const FromQuery &) = delete;
    FromQuery &operator=(const FromQuery &) = delete;
};

// Where an edition's query forms send their bill: the five buttons "&Receive
// Payment", "&Adjust Amount", "A&ddress Change", "Print &Tax Bill" and "Payment
// &Info" (the payment-information text of the bill the recordset stands on).
struct BillHandOffs {
    std::function<void(const std::string &billNo)> receivePayment;
    std::function<void(const std::string &billNo)> adjustTaxBill;
    std::function<void(const std::string &billNo)> addressChange;
    std::function<void(const std::string &billNo)> printTaxBill;
    std::function<std::string(db::Recordset &bill)> paymentInfo;
};

// Runs one hand-off. A button whose target the program never connected is a
// fault of the program: it throws std::logic_error naming the button rather
// than doing nothing.
void Run(const std::function<void(const std::string &)> &handOff, const char *button, const std::string &value);
std::string PaymentInfo(const BillHandOffs &handOffs, db::Recordset &bill);

// A modeless child of the main window, painted at once and given the focus.
void ShowTarget(forms::Form &form);

// The payment form and the change-of-address form: cleared, the bill number
// written, and looked up. The adjustment form (lookup false) is left for the
// collector to choose the action, which then looks up the number in the box.
// gbFromQuery is set from the start to the end (also when the target's lookup
// fails with an error), so the target's field checks and focus moves keep quiet.
template <class Target>
void BillHandOff(const std::string &billNo, bool lookup)
{
    FromQuery fromQuery;
    Target &target = forms::Instance<Target>();
    ShowTarget(target);
    // The number goes into the bill-number box, so that search must be on.
    if constexpr (requires { target.optBillNo; target.optControl; }) {
        if (!target.optBillNo.Value() && !target.optControl.Value())
            target.optBillNo.SetValue(true);
    }
    target.cmdClearScreen_Click();
    target.txtBillNo.SetText(billNo);
    if (lookup)
        target.txtBillNo_LostFocus();
}

// The tax bill forms of the county editions and of the school interim editions:
// the number written and looked up, printed, and the form closed.
template <class Bill>
void PrintTaxBillHandOff(const std::string &billNo)
{
    Bill &target = forms::Instance<Bill>();
    ShowTarget(target);
    target.txtBillNo.SetText(billNo);
    target.txtBillNo_LostFocus();
    // A bill the lookup refused has had its message; the print run would look
    // up the emptied box again and add "Bill Number Not On File".
    if (target.bBillLoaded)
        target.cmdOK_Click();
    // Also when the bill form stayed open (no tax bill printer): the query form
    // is where the collector carries on.
    target.Unload();
}

// The county edition's forms.
void HandOffReceivePayment(const std::string &billNo);
void HandOffAdjustTaxBill(const std::string &billNo);
void HandOffAddressChange(const std::string &billNo);
void HandOffPrintTaxBill(const std::string &billNo);
const BillHandOffs &CountyHandOffs();

} // namespace queries
