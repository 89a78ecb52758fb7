#pragma once
// Where an edition's files live: the program folder (the database's own) and the
// edition's paths under it.
#include "core/EditionSettings.h"
#include "ledger/Installation.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace distribution {

// The folder of the edition's database: distribution files, archives and the
// installation's settings file live there.
std::filesystem::path ProgramFolder();

// An edition's path text ("\Dist-R\County-", "\Taxcoll-R.mdb") appended to the
// program folder, its backslashes read as folder separators.
std::string UnderProgramFolder(std::string_view editionPath);

// "<program folder>/Dist-R/County-130-05.txt" with the edition's folder and prefix.
std::string DistributionFilePath(const core::EditionSettings &settings, const ledger::Installation &inst, const std::string &nn);

} // namespace distribution
