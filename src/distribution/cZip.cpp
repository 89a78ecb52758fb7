/*
 * Turns the listed file specs into paths and hands them to the zipfile functions, which write the
 * archive or delete entries from it. Zip and Delete both resolve the specs first and leave their
 * outcome in lastError_, where empty means success.
 */
#include "cZip.h"

#include "zip/Zip.h"

#include <algorithm>
#include <filesystem>

namespace distribution {

namespace fs = std::filesystem;

int cZip::MessageLevel() const { return verbose_ ? 0 : quiet_ ? 1 : 2; }

void cZip::SetMessageLevel(int level)
{
    if (level < 0 || level > 2)
        return;
    verbose_ = level == 0;
    quiet_ = level == 1;
}

std::vector<std::string> cZip::Resolved() const
{
    // Leading blanks are dropped, and a base of blanks alone becomes empty, which leaves every
    // spec as given. With base "/work", "a.txt" becomes "/work/a.txt", while an absolute spec is
    // kept.
    std::string base = BasePath;
    base.erase(0, base.find_first_not_of(' '));
    std::vector<std::string> files;
    for (const std::string &spec : specs_) {
        fs::path p = spec;
        files.push_back(!base.empty() && p.is_relative() ? (fs::path(base) / p).string() : spec);
    }
    return files;
}

int cZip::Zip()
{
    lastError_.clear();
    if (Encrypt) {
        lastError_ = "Encrypted archives are not written.";
        return 1;
    }
    std::vector<fs::path> files;
    // Cancel is asked about every file before the archive is touched, so a stop midway leaves
    // nothing half done.
    for (const std::string &f : Resolved()) {
        if (Cancel) {
            bool cancel = false;
            Cancel(f, cancel);
            if (cancel) {
                lastError_ = "The zip run was cancelled.";
                return 1;
            }
        }
        files.emplace_back(f);
    }
    lastError_ = zipfile::WriteArchive(ZipFile, files, StoreFolderNames);
    if (!lastError_.empty())
        return 1;
    // Reported only after the whole archive is written. With folder names "/data/a.txt" shows as
    // "data/a.txt", otherwise as "a.txt".
    if (Progress)
        for (const fs::path &f : files)
            Progress(1, "  adding: " + (StoreFolderNames ? f.relative_path().generic_string() : f.filename().string()));
    return 0;
}

int cZip::Delete()
{
    std::vector<std::string> names;
    // Entry names follow the same StoreFolderNames choice that Zip passes on, so the switch should
    // stand as it did when the archive was made.
    for (const std::string &f : Resolved())
        names.push_back(StoreFolderNames ? fs::path(f).relative_path().generic_string() : fs::path(f).filename().string());
    lastError_ = zipfile::DeleteEntries(ZipFile, names);
    return lastError_.empty() ? 0 : 1;
}

} // namespace distribution
