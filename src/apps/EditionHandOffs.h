#pragma once
// Each program's hand-offs between its forms: which payment, adjustment,
// address, void and tax bill forms its queries hand a bill or a receipt to, and
// which queries and bill forms those forms show, refresh and print.
#include "core/EditionSettings.h"

class FormHandOffs;

// The edition's hand-offs; the same object on every call.
FormHandOffs &EditionHandOffs(Edition edition);

// The edition's forms connected to each other, as the program starts (again
// after the form model was reset).
void ConnectForms(Edition edition);
