#include "FormSupport.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

namespace bills {

std::string Trimmed(const db::Recordset &rs, std::string_view field) { return vb::Trim(rs.Fields(field).text()); }

int64_t WholeOf(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    try {
        return v.toLong();
    } catch (const vb::Error &) {
        return 0;
    }
}

double DoubleOf(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    try {
        return v.toDouble();
    } catch (const vb::Error &) {
        return 0;
    }
}

std::optional<vb::Currency> MoneyOf(std::string_view text)
{
    try {
        return vb::Currency::parse(text);
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

std::optional<int32_t> WholeNumberOf(std::string_view text)
{
    vb::Variant v{std::string(text)};
    if (!vb::IsNumeric(v))
        return std::nullopt;
    try {
        return vb::CLng(v);
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

std::string MoneyText(std::string_view text)
{
    if (auto m = MoneyOf(text))
        return vb::Format(vb::Variant(*m), kMoneyMask);
    return std::string(text);
}

std::string MoneyText(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoneyMask); }

} // namespace bills
