#pragma once
// "Query Individual Taxpayers" of the school interim editions: the school form
// without installments and the homestead/farmstead mark, with the interim
// payment information, the name trimmed in its searches and steps, and its
// bill handed to the interim forms.
#include "school/shell/frmQueryIndividual.h"

namespace school_interim {

class frmQueryIndividual : public school::frmQueryIndividual {
public:
    frmQueryIndividual();
};

} // namespace school_interim
