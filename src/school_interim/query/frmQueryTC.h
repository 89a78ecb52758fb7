#pragma once
// "Query Taxclaim Master File" of the school interim editions: every bill with its
// school amounts as billed, without regard to adjustments, in ten columns, and
// the five hand-offs to the interim forms.
#include "queries/frmQueryTC.h"

namespace school_interim {

class frmQueryTC : public ::frmQueryTC {
public:
    frmQueryTC();
};

} // namespace school_interim
