/*
 * Holds one row of data source and file names per edition and finds it by using the edition's
 * value as the index.
 */
#include "Editions.h"

#include <array>

namespace setup {

namespace {

constexpr std::array<EditionFiles, kEveryEdition.size()> kEditions{{
    {Edition::County, "R", "DSN=TC2019-R", "TC2019-R", "Taxcoll-R.mdb", "Tax collector, county edition"},
    {Edition::CountyInterim1, "R1", "DSN=TC2019-R1", "TC2019-R1", "Taxcoll-R1.mdb",
     "Tax collector, county interim #1 edition"},
    {Edition::School, "S", "DSN=TC2019-S", "TC2019-S", "Taxcoll-S.mdb", "Tax collector, school district edition"},
    {Edition::SchoolInterim1, "S1", "DSN=TC2019-S1", "TC2019-S1", "Taxcoll-S1.mdb",
     "Tax collector, school interim #1 edition"},
    {Edition::SchoolInterim2, "S2", "DSN=TC2019-S2", "TC2019-S2", "Taxcoll-S2.mdb",
     "Tax collector, school interim #2 edition"},
}};

// In the order of the editions, each with its code.
static_assert([] {
    // A row that is missing, misplaced or given another edition's code stops the build here,
    // before a lookup could return the wrong names.
    for (std::size_t i = 0; i < kEditions.size(); ++i)
        if (kEditions[i].edition != kEveryEdition[i] || EditionCode(kEditions[i].edition) != kEditions[i].code)
            return false;
    return true;
}());

} // namespace

// No search and no range check: the enumerators must count up from 0 in the order of the table.
const EditionFiles &filesFor(Edition e) { return kEditions[std::size_t(e)]; }

} // namespace setup
