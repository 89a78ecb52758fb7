#pragma once
// The zip archive object the forms pack a file with: an archive path, a list of
// files and the switches of a run. Zip writes a standard archive of the listed
// files; the forms list one file and keep no folder names.
#include <functional>
#include <string>
#include <vector>

namespace distribution {

class cZip {
public:
    std::string ZipFile;
    // Relative file specs are taken from here when it is not blank (the process's
    // own current folder is left alone).
    std::string BasePath;
    bool Encrypt = false;
    bool IncludeSystemAndHiddenFiles = false;
    bool StoreVolumeLabel = false;
    bool StoreDirectories = false;
    bool StoreFolderNames = false;
    bool RecurseSubDirs = false;
    bool UpdateOnlyIfNewer = false;
    bool FreshenFiles = false;
    bool ConvertCRLFToLF = false;
    bool ConvertLFToCRLF = false;
    bool AllowAppend = false;

    // 0 verbose, 1 quiet, 2 normal; any other value keeps the level.
    int MessageLevel() const;
    void SetMessageLevel(int level);

    void ClearFileSpecs() { specs_.clear(); }
    void AddFileSpec(const std::string &path) { specs_.push_back(path); }
    int FileSpecCount() const { return static_cast<int>(specs_.size()); }
    const std::string &FileSpec(int index) const { return specs_.at(static_cast<std::size_t>(index - 1)); } // 1-based

    // Writes ZipFile afresh from the listed files. 0 when the archive was written;
    // otherwise non-zero, LastError says why and ZipFile is as it was before.
    int Zip();
    // Removes the listed files' entries (by bare name) from ZipFile.
    int Delete();
    const std::string &LastError() const { return lastError_; }

    // Events of a run: Progress for each file packed; Cancel before each, and a
    // handler that sets the flag stops the run (nothing is written).
    std::function<void(int, const std::string &)> Progress;
    std::function<void(const std::string &, bool &)> Cancel;
    std::function<void(std::string &, bool &)> PasswordRequest;

private:
    std::vector<std::string> Resolved() const;
    std::vector<std::string> specs_;
    bool verbose_ = false;
    bool quiet_ = false;
    std::string lastError_;
};

} // namespace distribution
