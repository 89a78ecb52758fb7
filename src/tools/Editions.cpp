#include "Editions.h"

#include <array>

namespace setup {

namespace {

const std::array<EditionFiles, 5> kEditions{{
    {Edition::County, "R", "DSN=TC2019-R", "TC2019-R", "Taxcoll-R.mdb", "Tax collector, county edition"},
    {Edition::CountyInterim1, "R1", "DSN=TC2019-R1", "TC2019-R1", "Taxcoll-R1.mdb",
     "Tax collector, county interim #1 edition"},
    {Edition::School, "S", "DSN=TC2019-S", "TC2019-S", "Taxcoll-S.mdb", "Tax collector, school district edition"},
    {Edition::SchoolInterim1, "S1", "DSN=TC2019-S1", "TC2019-S1", "Taxcoll-S1.mdb",
     "Tax collector, school interim #1 edition"},
    {Edition::SchoolInterim2, "S2", "DSN=TC2019-S2", "TC2019-S2", "Taxcoll-S2.mdb",
     "Tax collector, school interim #2 edition"},
}};

} // namespace

const EditionFiles &filesFor(Edition e) { return kEditions[std::size_t(e)]; }

std::optional<Edition> editionFromCode(std::string_view code)
{
    for (const EditionFiles &f : kEditions)
        if (code == f.code) return f.edition;
    return std::nullopt;
}

} // namespace setup
