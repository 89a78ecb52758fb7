#pragma once
// How a bill or a receipt of a query form is handed to a working form: each
// target is filled as a person would fill it (cleared, the bill number typed, the
// box left) by calling its public operations, in the order those forms rely on.
// The program's hand-offs (core/FormHandOffs.h) are made of these.
#include "core/Globals.h"

#include "forms/Forms.h"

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
    // Closed again at once (its data could not be read, and it said so): the
    // bill waits in the query, and touching the form would open it again.
    if (!target.IsLoaded())
        return;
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
    if (!target.IsLoaded())
        return;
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

// The void form: shown modeless, cleared, the receipt number written (twelve
// characters look the receipt up at once), the focus on the reason.
template <class Target>
void VoidHandOff(const std::string &recnum)
{
    FromQuery fromQuery;
    Target &target = forms::Instance<Target>();
    target.Show();
    if (!target.IsLoaded())
        return;
    target.Refresh();
    target.cmdClearScreen_Click();
    target.txtRecnum.SetText(recnum);
    target.txtReason.SetFocus();
}

} // namespace queries
