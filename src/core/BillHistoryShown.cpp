/*
 * Leads the user through a bill's versions with message boxes, adjustments before address changes,
 * and shows a bill's payment text after storing it in a global.
 */
#include "core/BillHistoryShown.h"

#include "core/Globals.h"

#include "forms/Application.h"
#include "forms/Constants.h"

#include "vb/Runtime.h"

namespace core {

namespace {

// Starts at the row the recordset stands on, without rewinding. Each row is shown before its
// message, so the form displays it while the box is open.
void Walk(db::Recordset &rows, const std::function<void(db::Recordset &)> &show, const char *message,
          const std::string &title)
{
    for (; !rows.Eof(); rows.MoveNext()) {
        show(rows);
        forms::MsgBox(message, forms::vbOKOnly, title);
    }
    // The loop ends past the last row; stepping back gives the caller a current row again. An
    // empty set has none to go to.
    if (!rows.Bof())
        rows.MoveLast();
}

} // namespace

void ShowBillHistory(bool adjusted, bool moved, db::Recordset &adjust, db::Recordset &address,
                     const BillHistorySteps &steps)
{
    if (adjusted || moved)
        forms::MsgBox(adjusted ? "Original Bill Before Adjustment" : "Original Bill Before Address Change",
                      forms::vbOKOnly, steps.title);
    if (adjusted)
        Walk(adjust, steps.showAdjustment, "Adjustment Encountered", steps.title);
    if (moved)
        Walk(address, steps.showAddress, "Address Change Encountered", steps.title);
}

void ShowPaymentInfoText(const std::string &text)
{
    // Stored even when blank, so an earlier bill's text does not linger.
    gvPaymentInfo = vb::Variant(text);
    if (!vb::Trim(text).empty())
        forms::MsgBox(text, forms::vbOKOnly, "Payment Information");
    else
        forms::MsgBox("There have been no payments made on this account", forms::vbOKOnly | forms::vbInformation,
                      "Payment Information");
}

} // namespace core
