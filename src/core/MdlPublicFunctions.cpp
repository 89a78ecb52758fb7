#include "core/MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// "Not 0" as the mask rule asks it: a number that is not zero, or a text that is
// no number at all (comparing it would fail; it is only right-justified anyway).
bool isNonZero(const vb::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return false;
    if (!vb::IsNumeric(value))
        return true;
    if (const vb::Currency *c = value.asCurrency())
        return !c->isZero();
    return vb::CDbl(value) != 0;
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string properCase(std::string_view text, std::string_view capitalAfter)
{
    std::string out = vb::Trim(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool capital = i == 0 || capitalAfter.find(out[i - 1]) != std::string_view::npos;
        out[i] = capital ? vb::UCase(std::string_view(&out[i], 1))[0] : vb::LCase(std::string_view(&out[i], 1))[0];
    }
    return out;
}

} // namespace

std::string FormatRight(const vb::Variant &value, std::string_view mask)
{
    std::string effective(mask); // the caller's mask stays as it is
    if (endsWith(effective, ".##") && isNonZero(value))
        effective.replace(effective.size() - 3, 3, ".00");
    std::string text = vb::Format(value, effective);
    if (text == ".")
        text.clear();
    std::size_t pad = effective.size() > text.size() ? std::min<std::size_t>(effective.size() - text.size(), 20) : 0;
    return std::string(pad, ' ') + text;
}

std::string DoubleApostrophes(std::string_view text)
{
    std::string out(text);
    for (std::size_t at = out.find('\''); at != std::string::npos; at = out.find('\'', at + 2))
        out.insert(at + 1, 1, '\'');
    return out;
}

double RoundTo(double value, double decimals)
{
    int n = int(std::nearbyint(decimals)); // ties to even, as the runtime rounds
    if (n < 0)
        throw vb::Error(vb::ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument");
    double scale = std::pow(10.0, std::min(n, 10)); // the scale comes from a string of ten zeros
    double x = value * scale;
    x += value >= 0 ? 0.5 : -0.5;
    // The whole number that x writes with 15 significant digits: 100.99999999999999
    // is written "101" and gives 1.01 for 1.005.
    std::string written = vb::DoubleToString(x);
    // From 1e15 on it is written with an exponent ("8.775E+16"), already whole:
    // cut at its point it would read as 8.
    std::size_t point = written.find('.');
    if (point != std::string::npos && written.find('E') == std::string::npos)
        written.erase(point);
    return vb::Val(written) / scale + 0.0; // + 0.0 turns a negative zero into zero
}

std::string ProperCase(std::string_view text) { return properCase(text, " "); }

std::string ProperCaseDots(std::string_view text) { return properCase(text, " ."); }

bool IsPlainDecimal(std::string_view text)
{
    const std::string t = vb::Trim(text);
    int digits = 0, points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

} // namespace core
