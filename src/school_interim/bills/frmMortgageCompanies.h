#pragma once
// "Diskette Update From Mortgage Companies" of the school interim editions: the
// school form on the interim bills, its file picked with frmSelectFile, without
// installments and without the second lookup by control number.
#include "school/bills/frmMortgageCompanies.h"

namespace school_interim {

class frmMortgageCompanies : public school::frmMortgageCompanies {
public:
    frmMortgageCompanies();
};

} // namespace school_interim
