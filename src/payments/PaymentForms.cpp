/*
 * Holds the steps the payment forms share: dates and captions as shown, tab order, and the checks
 * that turn a typed field into the text the form keeps. Each field check takes the box itself and
 * either refuses with a message or leaves the box in its accepted form. An amount goes through
 * TypedAmount and is written back as money, which MoneyIn can read as a number. No state is kept
 * here, so a check can run when a box is left and again before a save.
 */
#include "PaymentForms.h"

#include "core/TypedEntry.h"
#include "ledger/AmountsDue.h"

#include "core/MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <optional>
#include <string_view>

using core::EntryCents;
using ledger::FormatMoney;

namespace payments {

std::string TodayText() { return vb::Format(vb::Variant(vb::Date::today())); }

std::string AfterTodayRefusal(const std::string &what, const vb::Date &date)
{
    if (date <= vb::Date::today())
        return {};
    return what + " " + vb::Format(vb::Variant(date)) + " is after today's date " + TodayText() + ".";
}

void CaptionBefore(forms::Label &label, std::string caption, double boxLeft, double boxTop, double width,
                   forms::Alignment alignment)
{
    label.SetCaption(std::move(caption));
    label.SetAlignment(alignment);
    // The label ends 60 short of the box: for a box at 1560 and the default width of 1335 it
    // starts at 165.
    label.Move(boxLeft - width - 60, boxTop + 30, width, 255);
}

void TabOrder(std::initializer_list<forms::Control *> controls)
{
    int i = 0;
    for (forms::Control *c : controls)
        c->SetTabIndex(i++);
}

bool CheckChecknum(forms::TextBox &checknum)
{
    const std::string text = vb::Trim(checknum.Text());
    if (text.empty()) {
        forms::MsgBox("Check Number/Cash Must Be Specified", forms::vbOKOnly | forms::vbExclamation,
                      "Enter Check Number");
        checknum.SetFocus();
        return false;
    }
    if (text == "C")
        checknum.SetText("CASH");
    return true;
}

bool CheckPayor(forms::TextBox &payor, const forms::TextBox &ownerName)
{
    const std::string text = vb::Trim(payor.Text());
    if (text.empty()) {
        forms::MsgBox("Payor Must Be Specified", forms::vbOKOnly | forms::vbExclamation, "Enter Payor");
        payor.SetFocus();
        return false;
    }
    if (text == "O")
        payor.SetText(vb::Trim(ownerName.Text()));
    return true;
}

namespace {

std::optional<vb::Currency> MoneyOf(const std::string &text)
{
    if (!vb::IsNumeric(vb::Variant(text)))
        return std::nullopt;
    // A text can pass IsNumeric and still fail the conversion to money; it then counts as holding
    // no amount.
    try {
        return vb::CCur(vb::Variant(text));
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

} // namespace

vb::Currency MoneyIn(const forms::TextBox &box) { return MoneyOf(box.Text()).value_or(vb::Currency()); }

std::optional<vb::Currency> TypedAmount(const std::string &text)
{
    // The box holds its own format after the check, and the save checks again:
    // the amount is the one the box then shows, to the cent.
    return EntryCents(text, true);
}

bool CheckAmount(forms::TextBox &amount)
{
    const std::optional<vb::Currency> value = TypedAmount(amount.Text());
    // The missing value is tested first, because the comparison reads through the optional.
    const char *problem = !value                      ? "Invalid Payment Amount"
                          : *value <= vb::Currency() ? "Payment Amount Must Be Greater Than Zero"
                                                     : nullptr;
    if (problem) {
        forms::MsgBox(problem, forms::vbOKOnly | forms::vbExclamation, "Enter Payment Amount");
        amount.SetFocus();
        return false;
    }
    amount.SetText(FormatMoney(*value));
    return true;
}

} // namespace payments
