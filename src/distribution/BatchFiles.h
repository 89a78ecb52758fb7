#pragma once
// A distribution file and the batch it was written from: a stamp beside the
// file (".County-130-05.txt.batch") says which batch, and how the tables held
// it then. A transfer sends a file only while the tables still hold its batch
// so; a restore or a re-run of the number leaves the file behind otherwise.
#include "core/EditionSettings.h"

#include <filesystem>
#include <string>

std::filesystem::path BatchStampPath(const std::string &file);

// Before a file is written again: its old stamp goes, so that a run that fails
// part-way leaves nothing said of the file.
void ForgetBatchWritten(const std::string &file);
// Once the file is whole: `stamp` (ledger::BatchStamp, read before the rows
// were) kept beside it, when the batch is still so now. Empty on success.
std::string RecordBatchWritten(const std::string &file, const std::string &stamp);

// Whether `file` holds its batch as the tables hold it now.
bool HoldsBatchAsItStands(const std::string &file);

// Removes each distribution file of the installation on gcnDatabase (with its
// zip and stamp) whose batch the tables no longer hold as it was written: after
// a restore, or after a batch is distributed again under its number.
void RemoveStaleDistributionFiles(const EditionSettings &settings);
