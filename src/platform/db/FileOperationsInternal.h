#pragma once
// The steps the file operations share: the words of a failed step, the partial
// file a copy is made into, the live file opened to be copied, the page copy and
// the integrity check. Not part of the layer's API.
#include "FileOperations.h"

#include "../vb/Error.h"

#include <sqlite3.h>

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace db::files {

bool IsBusy(int rc);
// A failure of the kind `failure` concerning `file`.
CopyOutcome Failed(std::string problem, vb::Failure failure, const std::string &file);
vb::Failure KindOfErrno(int err);
// What kind of failure the result `rc` of a step on `db` was.
vb::Failure KindOf(sqlite3 *db, int rc);
CopyOutcome InUse(int rc, const std::string &file);
// The file was written past a full disk (the file seam's stand-in for one).
CopyOutcome NoSpaceFor(const std::string &file);
// What stopped a step on `db`, in the system's words where it has some (a full
// disk, a file-size limit).
std::string Reason(sqlite3 *db, int rc);
std::filesystem::path FolderOf(const std::filesystem::path &file);
mode_t ModeOf(const std::string &path);
std::string Lower(const std::string &s);

// A new file beside `target` that becomes it once whole: named as the shell's
// partial copies are, so that one a killed run left is cleared away, and locked
// while it is written, so that a live one is not.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path &target);
    // Closed only once the library has let go of the file: closing a descriptor
    // of a file drops every lock the process holds on it.
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    // Why it could not be made, as a copy's outcome; done when it was.
    CopyOutcome Problem() const;
    const std::string &Path() const { return path_; }

    // Renamed over the target with `mode`.
    CopyOutcome PutInPlace(mode_t mode);

private:
    std::filesystem::path target_;
    std::string path_, problem_;
    vb::Failure failure_ = vb::Failure::Other;
    int fd_ = -1;
    bool placed_ = false;
};

// The live database opened to be copied: read-write, so that the library rolls
// back a journal a dead writer left before anything is read, and with a read
// transaction begun within the wait, so that what is copied is one committed state.
class Source {
public:
    explicit Source(const std::string &path);
    ~Source();
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    sqlite3 *Db() const { return db_; }
    const CopyOutcome &Outcome() const { return outcome_; }

private:
    sqlite3 *db_ = nullptr;
    CopyOutcome outcome_;
};

// SQLite's own check of the file open on `db`; empty when it finds it whole.
std::string Damage(sqlite3 *db);
// The integrity check of `db`, asking `goOn` every stretch of its work; a no
// interrupts it. Empty when whole and not stopped.
std::string Damage(sqlite3 *db, const GoOn &goOn, bool &stopped);

CopyOutcome Stopped();

// The pages of `from`'s main database copied over `to`'s in one transaction of
// `to`'s: a failure part-way, or a stop, rolls back. With `goOn` the pages go in
// steps, the source's read transaction keeping them one committed state. What
// stopped it is worded for `shown`.
CopyOutcome Pages(sqlite3 *to, sqlite3 *from, const std::string &shown, const GoOn &goOn = {});

// The pages of `from`'s main database copied into the new file `to` (shown as
// `shown`); `check`: the copy must pass the integrity check as well.
// `constraints`: the check also holds the rows to the tables' CHECK constraints;
// without, it judges only that the pages and indexes are whole.
CopyOutcome CopyPages(sqlite3 *from, const std::string &to, const std::string &shown, bool check,
                      const GoOn &goOn = {}, bool constraints = true);

} // namespace db::files
