#pragma once
// The checks of a mailing address as typed, one way for every form that takes
// one (a change of address, an added bill, a refund's payee). Each says what is
// wrong, puts the focus back into its box and returns false.
#include "forms/Forms.h"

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
