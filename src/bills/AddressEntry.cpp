#include "AddressEntry.h"

#include "FormSupport.h"

#include "vb/Runtime.h"

#include <string>

using core::CheckStateListed;
using core::CheckZipCode;
using core::CheckZipCodeExtension;

namespace bills {

void ShowAddress(const AddressBoxes &boxes, const db::Recordset &rs)
{
    boxes.name.SetText(Trimmed(rs, "Name"));
    boxes.addr1.SetText(Trimmed(rs, "Addr1"));
    boxes.addr2.SetText(Trimmed(rs, "Addr2"));
    boxes.city.SetText(Trimmed(rs, "City"));
    boxes.state.SetText(Trimmed(rs, "State"));
    boxes.zipCode.SetText(Trimmed(rs, "ZipCode"));
    boxes.zipCode2.SetText(Trimmed(rs, "ZipCode2"));
}

void CopyAddress(const AddressBoxes &from, const AddressBoxes &to)
{
    to.name.SetText(from.name.Text());
    to.addr1.SetText(from.addr1.Text());
    to.addr2.SetText(from.addr2.Text());
    to.city.SetText(from.city.Text());
    to.state.SetText(from.state.Text());
    to.zipCode.SetText(from.zipCode.Text());
    to.zipCode2.SetText(from.zipCode2.Text());
}

void ChooseLookup(bool &busy, forms::OptionButton &chosen, forms::OptionButton &other, forms::TextBox &chosenBox,
                  forms::TextBox &otherBox)
{
    busy = true;
    chosen.SetValue(true);
    other.SetValue(false);
    chosenBox.SetEnabled(true);
    otherBox.SetEnabled(false);
    busy = false;
}

bool CheckAddedBillAddress(const AddressBoxes &boxes)
{
    // The name has the added bill's own check; a city, a state or a ZIP code
    // may be left out there (blank: the blank a refused save left in the box).
    if (!vb::Trim(boxes.state.Text()).empty() && !CheckStateListed(boxes.state))
        return false;
    if (!vb::Trim(boxes.zipCode.Text()).empty() && !CheckZipCode(boxes.zipCode))
        return false;
    return CheckZipCodeExtension(boxes.zipCode2);
}

} // namespace bills
