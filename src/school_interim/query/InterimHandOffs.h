#pragma once
// Where the school interim editions' queries hand their bill: the interim
// payment, adjustment, change-of-address and tax bill forms and the interim
// payment information. The forms are linked here, so that a hand-off without
// its form does not build.
#include "queries/QueryHandOffs.h"

namespace school_interim {

// `taxpayerQuery`: the taxpayer query's tax bill hand-off holds gbFromQuery
// while it runs; the individual query's leaves it alone.
queries::BillHandOffs QueryHandOffs(bool taxpayerQuery);

} // namespace school_interim
