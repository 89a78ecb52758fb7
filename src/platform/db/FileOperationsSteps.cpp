// The steps every file operation takes: a failure's words, the partial file,
// the live file opened for a copy, the page copy and the integrity check.
#include "FileOperationsInternal.h"
#include "TextMark.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"
#include "vb/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace db::files {

std::string Lower(const std::string &s) { return vb::LCase(s); }

bool IsBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure of the kind `failure` concerning `file`.
CopyOutcome Failed(std::string problem, vb::Failure failure, const std::string &file)
{
    CopyOutcome out;
    out.problem = std::move(problem);
    out.failure = failure;
    out.file = file;
    return out;
}

vb::Failure KindOfErrno(int err)
{
    // A file-size limit is no full disk: its own words say it.
    return err == ENOSPC || err == EDQUOT ? vb::Failure::DiskFull : vb::Failure::Other;
}

// What kind of failure the result `rc` of a step on `db` was.
vb::Failure KindOf(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (IsBusy(rc))
        return vb::Failure::InUse;
    if (primary == SQLITE_FULL)
        return vb::Failure::DiskFull;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return vb::Failure::Damaged;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db)
        return KindOfErrno(sqlite3_system_errno(db));
    return vb::Failure::Other;
}

CopyOutcome InUse(int rc, const std::string &file)
{
    return Failed(std::string("Another program is using the database: ") + sqlite3_errstr(rc) + ".",
                  vb::Failure::InUse, file);
}

// The file was written past a full disk (the file seam's stand-in for one).
CopyOutcome NoSpaceFor(const std::string &file)
{
    return Failed("Cannot write " + file + ": " + vb::SystemErrorText(ENOSPC), vb::Failure::DiskFull, file);
}

// What stopped a step on `db`, in the system's words where it has some (a full
// disk, a file-size limit).
std::string Reason(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL)
        return vb::SystemErrorText(ENOSPC);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db && sqlite3_system_errno(db) != 0)
        return vb::SystemErrorText(sqlite3_system_errno(db));
    if (db && sqlite3_errcode(db) != SQLITE_OK)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

std::filesystem::path FolderOf(const std::filesystem::path &file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? mode_t(st.st_mode & 0777) : mode_t(0600);
}

PartialFile::PartialFile(const std::filesystem::path &target) : target_(target)
{
    std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".partial-XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        failure_ = KindOfErrno(errno);
        problem_ = "Cannot write in " + FolderOf(target).string() + ": " + vb::SystemErrorText(errno);
        return;
    }
    path_ = pattern;
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

PartialFile::~PartialFile()
{
    if (fd_ < 0)
        return;
    if (!placed_)
        ::unlink(path_.c_str());
    ::close(fd_);
}

CopyOutcome PartialFile::Problem() const
{
    return problem_.empty() ? CopyOutcome{} : Failed(problem_, failure_, FolderOf(target_).string());
}

CopyOutcome PartialFile::PutInPlace(mode_t mode)
{
    ::fchmod(fd_, mode);
    if (::fsync(fd_) != 0)
        return Failed("Cannot write " + target_.string() + ": " + vb::SystemErrorText(errno), KindOfErrno(errno),
                      target_.string());
    if (std::string failed = shell::RenameFile(path_, target_); !failed.empty())
        return Failed(failed, vb::Failure::Other, target_.string());
    placed_ = true;
    int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

Source::Source(const std::string &path)
{
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kFileLockWaitMs);
        rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        outcome_ = IsBusy(rc) ? InUse(rc, path) : Failed("Cannot read " + path + ": " + Reason(db_, rc), KindOf(db_, rc), path);
}

Source::~Source()
{
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

// SQLite's own check of the file open on `db`; empty when it finds it whole.
// Its pages and records only: a value past a column's CHECK (another tool
// that switched the checks off) is a value, not damage, and the file's own
// readers name it; the check leaves CHECKs aside for that.
std::string Damage(sqlite3 *db)
{
    struct ChecksAside {
        sqlite3 *db;
        explicit ChecksAside(sqlite3 *db) : db(db)
        {
            sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
        }
        ~ChecksAside() { sqlite3_exec(db, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr); }
    } aside(db);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(20)", -1, &st, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string first;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char *t = sqlite3_column_text(st, 0);
        first = t ? reinterpret_cast<const char *>(t) : "";
    } else {
        first = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return first == "ok" ? std::string() : first;
}

CopyOutcome Stopped()
{
    CopyOutcome out;
    out.problem = "The copy was stopped before it was finished.";
    out.stopped = true;
    return out;
}

CopyOutcome Pages(sqlite3 *to, sqlite3 *from, const std::string &shown, const GoOn &goOn)
{
    // The copy's commit moves its counter past the source's mark: a source
    // whose texts were marked one gives a copy marked so.
    const bool marked = detail::textsMarkedOne(from);
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return Failed("Cannot write " + shown + ": " + sqlite3_errmsg(to), KindOf(to, sqlite3_errcode(to)), shown);
    int rc;
    while ((rc = sqlite3_backup_step(b, goOn ? kPagesPerStep : -1)) == SQLITE_OK)
        if (!goOn()) {
            // An unfinished backup's finish rolls the destination back.
            sqlite3_backup_finish(b);
            return Stopped();
        }
    const int finished = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = finished;
    if (rc == SQLITE_OK) {
        if (marked)
            detail::markCopyTextsOne(to);
        return {};
    }
    return IsBusy(rc) ? InUse(rc, shown) : Failed("Cannot write " + shown + ": " + Reason(to, rc), KindOf(to, rc), shown);
}

std::string Damage(sqlite3 *db, const GoOn &goOn, bool &stopped)
{
    constexpr int kStretch = 100000; // virtual machine steps between two questions
    struct Asked {
        const GoOn &goOn;
        bool &stopped;
    } asked{goOn, stopped};
    if (goOn)
        sqlite3_progress_handler(
            db, kStretch,
            [](void *p) {
                auto *a = static_cast<Asked *>(p);
                a->stopped = a->stopped || !a->goOn();
                return a->stopped ? 1 : 0;
            },
            &asked);
    std::string damage = Damage(db);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return damage;
}

CopyOutcome CopyPages(sqlite3 *from, const std::string &to, const std::string &shown, bool check,
                      const GoOn &goOn, bool constraints)
{
    sqlite3 *dest = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        // No journal: the file is nothing until it is whole, checked and renamed.
        rc = sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        out = Failed("Cannot write " + shown + ": " + Reason(dest, rc), KindOf(dest, rc), shown);
    else
        out = Pages(dest, from, shown, goOn);
    if (out && check) {
        if (!constraints)
            sqlite3_exec(dest, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
        bool stopped = false;
        if (std::string damage = Damage(dest, goOn, stopped); stopped)
            out = Stopped();
        else if (!damage.empty())
            out = Failed("The copy is damaged: " + damage, vb::Failure::Damaged, shown);
    }
    sqlite3_close(dest);
    return out;
}

} // namespace db::files
