#pragma once
// The school tax bill as a query or a bill form asks for it: the coupon bill at
// the two coupon districts, else the school bill form with the option the
// button calls for. The program's hand-offs (core/FormHandOffs.h) use it.
#include <string>

namespace school {

// What a tax bill button asks of the school bill form's options before it prints.
enum class BillOption {
    AsTheFormHasIt, // the individual query: "Print Bill Only" on a form just opened
    NotAddressOnly, // "Print &Tax Bill" of the taxpayer query: optAddress turned off
    BillAndAddress, // "Print Tax Bill with Add&ress Page": optBillAddress turned on
};

// At District "06" and "11" the coupon bill form is shown with the bill number
// and prints nothing; elsewhere the school bill form gets the number and the
// option, prints and is closed.
void HandOffPrintTaxBill(const std::string &billNo, const std::string &district, BillOption option);

} // namespace school
