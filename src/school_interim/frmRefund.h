#pragma once
// "Apply Refunds" of the school interim editions: the school form as it stands.
#include "school/payments/frmRefund.h"

namespace school_interim {

class frmRefund : public school::frmRefund {};

} // namespace school_interim
