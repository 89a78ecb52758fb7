#pragma once
// Where the school interim editions' queries hand their bill: the interim
// payment, adjustment and tax bill forms and the interim payment information,
// linked here; and the interim change of address, which the program connects
// through school::Targets().addressChange (unconnected, the button throws).
#include "queries/QueryHandOffs.h"

namespace school_interim {

// `taxpayerQuery`: the taxpayer query's tax bill hand-off holds gbFromQuery
// while it runs; the individual query's leaves it alone.
queries::BillHandOffs QueryHandOffs(bool taxpayerQuery);

} // namespace school_interim
