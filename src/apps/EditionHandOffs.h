#pragma once
// Each program's hand-offs between its forms: which payment, adjustment,
// address, void and tax bill forms its queries hand a bill or a receipt to, and
// which queries and bill forms those forms show, refresh and print.
#include "core/EditionSettings.h"

namespace core {
class FormHandOffs;
} // namespace core

// The edition's hand-offs; the same object on every call.
core::FormHandOffs &EditionHandOffs(Edition edition);

// The edition's forms connected to each other, as the program starts (again
// after the form model was reset).
void ConnectForms(Edition edition);
