/*
 * Builds file paths as plain text on ProgramFolder, which is worked out anew on each call and so
 * follows the database open at that moment.
 */
#include "ProgramPaths.h"

#include "core/Database.h"

#include "shell/Shell.h"

using core::EditionSettings;
using core::gcnDatabase;

namespace distribution {

namespace fs = std::filesystem;

fs::path ProgramFolder()
{
    if (gcnDatabase.IsOpen()) {
        std::string path = gcnDatabase.DatabasePath();
        if (!path.empty())
            return fs::path(path).parent_path();
    }
    return shell::ProgramFolder();
}

std::string UnderProgramFolder(std::string_view editionPath)
{
    std::string tail(editionPath);
    for (char &c : tail)
        if (c == '\\')
            c = '/';
    std::string folder = ProgramFolder().string();
    // The edition's text brings its own leading separator: "/data/" and "/Dist-R" give
    // "/data/Dist-R", without a doubled slash.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + tail;
}

std::string DistributionFilePath(const EditionSettings &settings, const ledger::Installation &inst, const std::string &nn)
{
    // District and Ward are joined unpadded: "1" and "30" give "130".
    return UnderProgramFolder(settings.DistributionFilePrefix) + inst.District + inst.Ward + "-" + nn + ".txt";
}

} // namespace distribution
