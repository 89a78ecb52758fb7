#pragma once
// A distribution file and the batch it was written from: a stamp beside the
// file (".County-130-05.txt.batch") says which batch, how the tables held it
// then, and which bytes were written from it. A transfer sends a file only
// while the tables still hold its batch so and the file holds those bytes; a
// restore or a re-run of the number leaves the file behind otherwise.
#include "core/EditionSettings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace distribution {

std::filesystem::path BatchStampPath(const std::string &file);

// Before the file's new bytes are put in place: `stamp` (ledger::BatchStamper's,
// taken from the very rows the file was written from) and `digest`
// (ledger::TextDigest of the bytes, as they were written) kept beside it. Should
// the batch change after its rows were read, the stamp no longer matches the
// tables and the file is not sent; a file left as it was no longer matches its
// stamp. Empty on success, else why not.
std::string RecordBatchDigest(const std::string &file, const std::string &stamp, const std::string &digest);
// The same for a file whose bytes are at hand.
std::string RecordBatchWritten(const std::string &file, const std::string &stamp, std::string_view bytes);

// Whether `file` holds its batch as the tables hold it now.
bool HoldsBatchAsItStands(const std::string &file);

// Why a distribution file was removed.
enum class StaleBecause {
    BatchChanged, // the tables no longer hold its distribution as they did when it was written
    FileChanged,  // its bytes are no longer those written
    NoRecord,     // no record stands of the distribution it was written from
};

struct RemovedDistributionFile {
    std::string name;   // "County-130-05.txt"
    bool zip = false;   // its zip archive was removed with it
    StaleBecause why = StaleBecause::BatchChanged;
};

// What removes distribution files: a distribution run, or a restore.
enum class RemovedBy { Distribution, Restore };

// Removes each distribution file of the installation on gcnDatabase (with its
// zip and stamp) that does not hold its batch as the tables hold it now: after
// a restore, or after a batch is distributed again under its number. Nothing
// else removes them (the start takes away only what killed runs left). Returns
// the files it removed.
std::vector<RemovedDistributionFile> RemoveStaleDistributionFiles(const core::EditionSettings &settings);

// What to tell the office of the files a run removed, and why; empty when none.
std::string RemovedFilesMessage(const std::vector<RemovedDistributionFile> &removed, RemovedBy by);

} // namespace distribution
