/*
 * Sets up the school query form through its constructor arguments alone and adds no behaviour of
 * its own.
 */
#include "school_interim/query/frmQueryIndividual.h"

namespace school_interim {

frmQueryIndividual::frmQueryIndividual()
    : school::frmQueryIndividual({queries::kNameTrimmed, queries::kControlKey, queries::kMapKey, queries::kBillKey,
                                  10600, 8025, true, false, true, false, true},
                                 false)
{
}

} // namespace school_interim
