#pragma once
// What runs of this installation killed part-way leave behind: partial files of
// the safe writers, working folders, printouts not finished. The start takes them
// away; nothing else in those folders is touched.
#include "core/EditionSettings.h"

#include <filesystem>

namespace ledger {

// Beside the database, in the edition's distribution folder, in the printouts
// folder, and on the desktop the partial copies of the edition's distribution
// files. What a live program still claims stays.
void RemoveLeftovers(const core::EditionSettings &settings, const std::filesystem::path &database,
                     const std::filesystem::path &printouts, const std::filesystem::path &desktop);

} // namespace ledger
