#pragma once
// The checks of a mailing address as typed, one way for every form that takes
// one (a change of address, an added bill, a refund's payee). Each says what is
// wrong, puts the focus back into its box and returns false.
#include "forms/Forms.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

// A name and a street, post-office box or care-of line: what nothing is mailed without.
bool CheckNameEntered(forms::TextBox &name);
bool CheckCityEntered(forms::TextBox &city);
// Either line holds the street or box.
bool CheckStreetEntered(forms::TextBox &addr1, forms::TextBox &addr2);
bool CheckStateEntered(forms::ComboBox &state);
bool CheckZipCode(forms::TextBox &zipCode);
bool CheckZipCodeExtension(forms::TextBox &zipCode2); // empty is allowed
// Empty, or one of the state list's entries exactly; a state refused is emptied.
bool CheckStateListed(forms::ComboBox &state);

// The same rules without a form, for an address no one is typing (the owner's,
// read from the bill): the first part it lacks, in the order the boxes are
// checked, with the words the box's own check says.
struct MailingAddress {
    std::string name, addr1, addr2, city, state, zipCode, zipCode2;
};
enum class AddressPart { Name, Street, City, State, ZipCode, ZipCode2 };
struct AddressLack {
    AddressPart part;
    const char *lacks; // "a city": what the address is said to lack
    const char *message, *title;
    bool stateRefused = false; // a state not on the list, which its box drops
};
// `states` is the state list; without one (it could not be read) a state only
// has to fit its two letters.
std::optional<AddressLack> MailingAddressLacks(const MailingAddress &address, const std::vector<std::string> &states);

} // namespace core
