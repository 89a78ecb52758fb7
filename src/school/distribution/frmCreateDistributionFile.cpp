#include "school/distribution/frmCreateDistributionFile.h"

#include "SchoolDistributionFile.h"

#include "vb/Runtime.h"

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

namespace {

// Each group in receipt-number order, so a file written twice is the same file;
// Districts "06" and "11" take the comma-separated file beside it.
const DistributionFileEdition kSchoolFile{&kSchoolLayout, true,
                                          {WritesCommaSeparatedFile, CommaSeparatedFilePath, SchoolCommaSeparatedLine}};

} // namespace

const DistributionFileEdition &frmCreateDistributionFile::FileEdition() const { return kSchoolFile; }

} // namespace school
