#pragma once
// Zip archives as the programs write them: one archive per run, holding the
// listed files, each under its bare name (or its path as given, when folder names
// are kept), deflated, without directory entries.
#include <filesystem>
#include <string>
#include <vector>

namespace zipfile {

// Writes `archive` afresh from `files`. The archive is built beside its final
// name and renamed into place only when complete, so a failed run leaves the
// previous archive (or nothing) and no partial file. Empty on success, else what
// went wrong, fit to show the user.
std::string WriteArchive(const std::filesystem::path &archive, const std::vector<std::filesystem::path> &files,
                         bool storeFolderNames = false);

// Removes the entries of these names (those present); empty on success.
std::string DeleteEntries(const std::filesystem::path &archive, const std::vector<std::string> &names);

// The names of the entries of an archive, in order; empty when it cannot be read.
std::vector<std::string> EntryNames(const std::filesystem::path &archive);
// The bytes of one entry; empty when the archive or the entry cannot be read.
std::string EntryBytes(const std::filesystem::path &archive, const std::string &entry);

} // namespace zipfile
