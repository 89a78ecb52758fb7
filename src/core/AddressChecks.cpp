#include "core/AddressChecks.h"

#include "vb/Runtime.h"

#include <cctype>
#include <string>

namespace {

bool DigitsAt(const std::string &s, std::size_t count)
{
    if (s.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool Refuse(forms::Control &box, const char *message, const char *title)
{
    forms::MsgBox(message, forms::vbOKOnly | forms::vbExclamation, title);
    box.SetFocus();
    return false;
}

} // namespace

bool CheckNameEntered(forms::TextBox &name)
{
    return !vb::Trim(name.Text()).empty() || Refuse(name, "Name Must Be Specified", "Enter Name");
}

bool CheckCityEntered(forms::TextBox &city)
{
    return !vb::Trim(city.Text()).empty() || Refuse(city, "City Must Be Specified", "Enter City");
}

bool CheckStreetEntered(forms::TextBox &addr1, forms::TextBox &addr2)
{
    return !vb::Trim(addr1.Text()).empty() || !vb::Trim(addr2.Text()).empty() ||
           Refuse(addr1, "Address Must Be Specified", "Enter Address Line 1");
}

bool CheckStateEntered(forms::ComboBox &state)
{
    return !vb::Trim(state.Text()).empty() || Refuse(state, "State Must Be Specified", "Enter State");
}

bool CheckZipCode(forms::TextBox &zipCode)
{
    std::string zip = zipCode.Text();
    const char *message = nullptr;
    if (vb::Trim(zip).empty())
        message = "Zip Code Must Be Specified";
    else if (!vb::IsNumeric(vb::Variant(zip)))
        message = "Zip Code Must Be Numeric";
    else if (!DigitsAt(zip, 5))
        message = "Invalid Zip Code";
    return !message || Refuse(zipCode, message, "Enter Zip Code");
}

bool CheckZipCodeExtension(forms::TextBox &zipCode2)
{
    std::string zip = zipCode2.Text();
    if (vb::Trim(zip).empty())
        return true;
    const char *message = nullptr;
    if (!vb::IsNumeric(vb::Variant(zip)))
        message = "Zip Code Extension Must Be Numeric";
    else if (!DigitsAt(zip, 4))
        message = "Invalid Zip Code Extension";
    return !message || Refuse(zipCode2, message, "Enter Zip Code Extension");
}

bool CheckStateListed(forms::ComboBox &state)
{
    const std::string text = state.Text();
    if (text.empty())
        return true;
    for (int i = 0; i < state.ListCount(); ++i)
        if (state.List(i) == text)
            return true;
    forms::MsgBox("Invalid State", forms::vbOKOnly | forms::vbExclamation, "Enter State");
    state.SetText("");
    state.SetFocus();
    return false;
}

