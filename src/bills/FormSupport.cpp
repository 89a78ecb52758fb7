/*
 * Turns recordset fields and typed box texts into trimmed strings, whole numbers, rates and exact
 * currency, and currency back into text. The readers of typed text hand over to the shared entry
 * rules, so a refused entry comes back as an empty optional. Two box checks, for amounts and
 * acreage, tell the user and send the focus back.
 */
#include "FormSupport.h"

#include "forms/Forms.h"

#include "core/TypedEntry.h"
#include "ledger/Millages.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using core::EntryAmount;
using core::EntryAssessment;
using core::EntryCents;
using core::EntryRate;
using core::IsPlainDecimal;


namespace bills {

std::string Trimmed(const db::Recordset &rs, std::string_view field) { return vb::Trim(rs.Fields(field).text()); }

int64_t WholeOf(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    // A value that will not convert counts as 0 too, so a caller cannot tell it from a null or a
    // stored zero.
    try {
        return v.toLong();
    } catch (const vb::Error &) {
        return 0;
    }
}

double DoubleOf(const vb::Variant &v) { return ledger::RateOf(v); }

std::optional<vb::Currency> MoneyOf(std::string_view text) { return EntryAmount(text); }

std::optional<double> PlainDecimal(std::string_view text) { return EntryRate(text); }

std::optional<int32_t> WholeNumberOf(std::string_view text) { return EntryAssessment(text); }

std::string MoneyText(std::string_view text)
{
    if (auto m = MoneyOf(text))
        return vb::Format(vb::Variant(*m), kMoneyMask);
    return std::string(text);
}

std::optional<vb::Currency> CentsOf(std::string_view text) { return EntryCents(text); }

bool IsControlNumber(std::string_view text)
{
    const std::string t = vb::Trim(text);
    // The length is tested after trimming: " 012345 " passes, "12345" and an empty text do not.
    return t.size() == 6 && t.find_first_not_of("0123456789") == std::string::npos;
}

bool CheckAcreage(forms::TextBox &acreage)
{
    if (vb::Trim(acreage.Text()).empty() || IsPlainDecimal(acreage.Text()))
        return true;
    forms::MsgBox("Acreage must be numeric", forms::vbOKOnly | forms::vbExclamation, "Enter Acreage");
    acreage.SetFocus();
    return false;
}

std::string MoneyText(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoneyMask); }

bool AmountBoxHoldsAmount(forms::TextBox &box, const char *message, const char *title)
{
    if (MoneyOf(box.Text()))
        return true;
    forms::MsgBox(message, forms::vbOKOnly, title);
    box.SetFocus();
    return false;
}

} // namespace bills
