#pragma once
// The five editions as the set-up tool needs them: data source and file name.
#include "edition/Edition.h"

#include <optional>
#include <string>
#include <string_view>

namespace setup {

using ::Edition;

struct EditionFiles {
    Edition edition;
    const char *code;           // "R", "R1", "S", "S1", "S2"
    const char *dataSourceName; // the connection string, "DSN=TC2019-R"
    const char *dsn;            // the data source's name, "TC2019-R"
    const char *fileName;       // "Taxcoll-R.mdb"
    const char *description;
};

const EditionFiles &filesFor(Edition e);
inline std::optional<Edition> editionFromCode(std::string_view code) { return EditionFromCode(code); }

inline bool isSchool(Edition e)
{
    return e == Edition::School || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
}
inline bool isInterim(Edition e)
{
    return e == Edition::CountyInterim1 || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
}

} // namespace setup
