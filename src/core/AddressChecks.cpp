/*
 * Judges the parts of a mailing address by one set of rules, used in two ways. A rule works on
 * plain strings and returns the lack it finds, with its wording, or nothing. The box checks feed a
 * control's text to a rule and turn a lack into a message and a move of the focus.
 * MailingAddressLacks runs the same rules over a whole address, shows nothing and hands the first
 * lack back. No state is kept between calls.
 */
#include "core/AddressChecks.h"

#include "core/TypedEntry.h"

#include "vb/Runtime.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace core {

namespace {

bool Blank(const std::string &s) { return vb::Trim(s).empty(); }

// Looks at the first `count` characters only, so longer text passes: "123456" meets a count of 5.
// The size test has to come first, as it keeps the end iterator inside the string.
bool DigitsAt(const std::string &s, std::size_t count)
{
    return s.size() >= count && std::all_of(s.begin(), s.begin() + std::ptrdiff_t(count), [](char c) {
               // isdigit is undefined for negative values, which a plain char above 127 can be;
               // hence the cast.
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

bool Numeric(const std::string &s) { return vb::IsNumeric(vb::Variant(s)); }

using Lack = std::optional<AddressLack>;

Lack NameLack(const std::string &name)
{
    if (Blank(name))
        return AddressLack{AddressPart::Name, "a name", "Name Must Be Specified", "Enter Name"};
    return std::nullopt;
}

Lack StreetLack(const std::string &addr1, const std::string &addr2)
{
    // One filled line is enough, so a lack needs both to be blank.
    if (Blank(addr1) && Blank(addr2))
        return AddressLack{AddressPart::Street, "a street or post-office box", "Address Must Be Specified",
                           "Enter Address Line 1"};
    return std::nullopt;
}

Lack CityLack(const std::string &city)
{
    if (Blank(city))
        return AddressLack{AddressPart::City, "a city", "City Must Be Specified", "Enter City"};
    return std::nullopt;
}

Lack StateEnteredLack(const std::string &state)
{
    if (Blank(state))
        return AddressLack{AddressPart::State, "a state", "State Must Be Specified", "Enter State"};
    return std::nullopt;
}

// Empty passes: whether a state must be given is StateEnteredLack's to say.
Lack StateListedLack(const std::string &state, const std::vector<std::string> &states)
{
    // The comparison is exact, case and spaces included. Only a truly empty state passes unlisted;
    // one made of spaces is looked up like any other.
    if (state.empty() || std::find(states.begin(), states.end(), state) != states.end())
        return std::nullopt;
    return AddressLack{AddressPart::State, "a state of the list", "Invalid State", "Enter State", true};
}

Lack ZipCodeLack(const std::string &zip)
{
    // Both stay null unless a rule fails, and the first failing rule picks the words: "" must be
    // specified, "1234" is numeric but too short and so invalid.
    const char *lacks = nullptr, *message = nullptr;
    if (Blank(zip))
        lacks = "a ZIP code", message = "Zip Code Must Be Specified";
    else if (!Numeric(zip))
        lacks = "a ZIP code of digits", message = "Zip Code Must Be Numeric";
    else if (!DigitsAt(zip, 5))
        lacks = "a five-digit ZIP code", message = "Invalid Zip Code";
    if (!message)
        return std::nullopt;
    return AddressLack{AddressPart::ZipCode, lacks, message, "Enter Zip Code"};
}

Lack ZipCodeExtensionLack(const std::string &zip)
{
    if (Blank(zip))
        return std::nullopt;
    const char *lacks = nullptr, *message = nullptr;
    if (!Numeric(zip))
        lacks = "a ZIP code extension of digits", message = "Zip Code Extension Must Be Numeric";
    else if (!DigitsAt(zip, 4))
        lacks = "a four-digit ZIP code extension", message = "Invalid Zip Code Extension";
    if (!message)
        return std::nullopt;
    return AddressLack{AddressPart::ZipCode2, lacks, message, "Enter Zip Code Extension"};
}

// The message comes before the focus moves, so the user lands in the box once it is dismissed.
bool Passes(const Lack &lack, forms::Control &box)
{
    if (!lack)
        return true;
    forms::MsgBox(lack->message, forms::vbOKOnly | forms::vbExclamation, lack->title);
    box.SetFocus();
    return false;
}

std::vector<std::string> ListOf(const forms::ComboBox &box)
{
    std::vector<std::string> entries;
    for (int i = 0; i < box.ListCount(); ++i)
        entries.push_back(box.List(i));
    return entries;
}

} // namespace

bool CheckNameEntered(forms::TextBox &name) { return Passes(NameLack(name.Text()), name); }

bool CheckCityEntered(forms::TextBox &city) { return Passes(CityLack(city.Text()), city); }

bool CheckStreetEntered(forms::TextBox &addr1, forms::TextBox &addr2)
{
    // The focus goes to the first line whichever one the user meant to fill.
    return Passes(StreetLack(addr1.Text(), addr2.Text()), addr1);
}

bool CheckStateEntered(forms::ComboBox &state) { return Passes(StateEnteredLack(state.Text()), state); }

bool CheckZipCode(forms::TextBox &zipCode) { return Passes(ZipCodeLack(zipCode.Text()), zipCode); }

bool CheckZipCodeExtension(forms::TextBox &zipCode2)
{
    return Passes(ZipCodeExtensionLack(zipCode2.Text()), zipCode2);
}

bool CheckStateListed(forms::ComboBox &state)
{
    // Not routed through Passes, because a refused state is also emptied, and only after the
    // message has been answered.
    const Lack lack = StateListedLack(state.Text(), ListOf(state));
    if (!lack)
        return true;
    forms::MsgBox(lack->message, forms::vbOKOnly | forms::vbExclamation, lack->title);
    state.SetText("");
    state.SetFocus();
    return false;
}

std::optional<AddressLack> MailingAddressLacks(const MailingAddress &a, const std::vector<std::string> &states)
{
    // Without a list the width test stands in, and its lack leaves stateRefused false.
    Lack stateKnown = states.empty() ? (FitsColumn(a.state, 2) ? Lack()
                                                               : AddressLack{AddressPart::State, "a state of the list",
                                                                             "Invalid State", "Enter State"})
                                     : StateListedLack(a.state, states);
    // Every rule is evaluated before the loop starts; the order here only decides which lack wins.
    // A blank name with ZIP code "123" reports the name. StateEnteredLack precedes stateKnown so
    // that a blank state is told as missing, not as invalid.
    for (Lack lack : {NameLack(a.name), StreetLack(a.addr1, a.addr2), CityLack(a.city), StateEnteredLack(a.state),
                      stateKnown, ZipCodeLack(a.zipCode), ZipCodeExtensionLack(a.zipCode2)})
        if (lack)
            return lack;
    return std::nullopt;
}

} // namespace core
