#pragma once
// The school edition's forms live in libraries of their own that do not link
// each other; the program joins them when it starts.
namespace school {
void WireSchoolForms();
// The school interim editions: their own payment, void, adjustment and address
// forms, the interim queries behind the "&Query" buttons, the interim bill.
void WireSchoolInterimForms();
}
