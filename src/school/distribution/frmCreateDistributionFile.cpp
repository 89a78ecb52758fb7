/*
 * Supplies only the window size; the inherited county form does the rest.
 */
#include "school/distribution/frmCreateDistributionFile.h"

using distribution::frmCreateDistributionFile;

namespace school {

std::pair<int, int> frmCreateDistributionFile::FormSize() const
{
    return {4920, 3737};
}

} // namespace school
