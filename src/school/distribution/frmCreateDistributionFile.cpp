#include "school/distribution/frmCreateDistributionFile.h"

#include "vb/Runtime.h"

using distribution::frmCreateDistributionFile;

namespace school {

std::pair<int, int> frmCreateDistributionFile::FormSize() const
{
    return {4920, 3737};
}

std::string frmCreateDistributionFile::TaxYear()
{
    rsMillfile.MoveFirst();
    return vb::FixedLength(rsMillfile.Eof() ? std::string() : rsMillfile["TaxYear"].text(), 4);
}

} // namespace school
