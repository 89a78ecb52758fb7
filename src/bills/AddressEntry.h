#pragma once
// The mailing address boxes the change of address forms share: showing an
// address from a row, copying one set of boxes into another, and the checks of
// the new address as typed.
#include "core/AddressChecks.h"
#include "db/Recordset.h"
#include "forms/Forms.h"

namespace bills {

struct AddressBoxes {
    forms::TextBox &name;
    forms::TextBox &addr1;
    forms::TextBox &addr2;
    forms::TextBox &city;
    forms::ComboBox &state;
    forms::TextBox &zipCode;
    forms::TextBox &zipCode2;
};

// The row's Name, Addr1, Addr2, City, State, ZipCode and ZipCode2, trimmed.
void ShowAddress(const AddressBoxes &boxes, const db::Recordset &rs);
void CopyAddress(const AddressBoxes &from, const AddressBoxes &to);

// Looking a bill up by number or by control number: the chosen option is set and
// its box opened, the other cleared and closed. Busy meanwhile, so that the box
// left does not look up.
void ChooseLookup(bool &busy, forms::OptionButton &chosen, forms::OptionButton &other, forms::TextBox &chosenBox,
                  forms::TextBox &otherBox);

// The checks of a typed address are every address form's (core/AddressChecks.h).
using ::core::CheckCityEntered;
using ::core::CheckNameEntered;
using ::core::CheckStateListed;
using ::core::CheckZipCode;
using ::core::CheckZipCodeExtension;

// The address of a bill added by hand, checked box by box as a change of
// address checks the new address, so that the bill's address columns take the
// same texts whichever form writes them. A box left empty (or blank) stays
// allowed: the added bill stores a blank there.
bool CheckAddedBillAddress(const AddressBoxes &boxes);

} // namespace bills
