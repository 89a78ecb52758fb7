#include "school_interim/query/frmQueryIndividual.h"

#include "InterimHandOffs.h"

namespace school_interim {

frmQueryIndividual::frmQueryIndividual()
    : school::frmQueryIndividual({queries::kNameTrimmed, queries::kControlKey, queries::kMapKey, queries::kBillKey,
                                  10600, 8025, true, false, true, false, true},
                                 QueryHandOffs(false), false)
{
}

} // namespace school_interim
