/*
 * Clears unfinished files from up to four places in turn: beside the database, the distribution
 * folder, the printouts folder and the desktop. The last three are searched with a test of each
 * name, and are skipped when their path is empty.
 */
#include "ledger/Leftovers.h"

#include "shell/Shell.h"

#include <string_view>

using core::EditionSettings;

namespace fs = std::filesystem;

namespace ledger {

namespace {

// "\Dist-R\County-" gives the folder "Dist-R".
fs::path DistributionFolder(const EditionSettings &settings, const fs::path &installation)
{
    std::string_view prefix = settings.DistributionFilePrefix;
    while (!prefix.empty() && (prefix.front() == '\\' || prefix.front() == '/'))
        prefix.remove_prefix(1);
    const std::size_t end = prefix.find_first_of("\\/");
    // With no separator after the first name there is no folder: "\County-" gives an empty path,
    // which the caller skips.
    return end == std::string_view::npos ? fs::path() : installation / std::string(prefix.substr(0, end));
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

void RemoveLeftovers(const EditionSettings &settings, const fs::path &database, const fs::path &printouts,
                     const fs::path &desktop)
{
    shell::RemoveLeftoversBeside(database);
    const auto partial = [](std::string_view name) { return !shell::PartialOf(name).empty(); };
    if (fs::path dist = DistributionFolder(settings, database.parent_path()); !dist.empty())
        shell::RemoveLeftoversIn(dist, partial);
    if (!printouts.empty())
        shell::RemoveLeftoversIn(printouts, [](std::string_view name) { return EndsWith(name, ".pdf.part"); });
    // On the desktop only the copies of this edition's own distribution files.
    const std::string prefix = settings.DistributionZipPrefix;
    // An empty prefix would match every name on the desktop, so nothing is removed there without
    // one.
    if (!desktop.empty() && !prefix.empty())
        shell::RemoveLeftoversIn(desktop, [&prefix](std::string_view name) {
            return shell::PartialOf(name).substr(0, prefix.size()) == prefix;
        });
}

} // namespace ledger
