#pragma once
// The mark a restore leaves beside the database from the moment it copies a
// backup in until the collector has been told how it ended: a start that finds
// it says what came of a restore that did not finish, or finished unseen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace distribution {

struct RestoreMark {
    std::string backup; // the backup being restored
    std::string safety; // the safety copy of the database as it was
    std::string when;   // when the copy in began
    std::int32_t stamp = 0; // the header stamp of the file it put in (db::FileStamp)
    bool whole = true;      // false: the mark is there but cannot be read
};

// Beside the file itself, however the database's path is spelt.
std::filesystem::path RestoreMarkOf(const std::filesystem::path &database);
// Empty when written, else why not.
std::string WriteRestoreMark(const std::filesystem::path &database, const RestoreMark &mark);
// nullopt when there is none; `whole` false when one is there that cannot be read.
std::optional<RestoreMark> ReadRestoreMark(const std::filesystem::path &database);
void RemoveRestoreMark(const std::filesystem::path &database);

} // namespace distribution
