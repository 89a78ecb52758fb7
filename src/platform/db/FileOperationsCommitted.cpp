// A file's committed state, as the library reads it, taken into a new file.
#include "FileOperationsInternal.h"

#include "shell/FaultHook.h"
#include "vb/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace db {

using namespace files;

CopyOutcome TakeCommittedState(const std::string &file, const std::string &into, const std::string &called,
                               const GoOn &goOn)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, into))
        return NoSpaceFor(into);
    // Opened as any program opens it: the library rolls back the journal of a
    // writer that died on the file, or takes the committed changes of its WAL,
    // and waits for a writer still at work. One it cannot open so (a journal to
    // roll back on a CD) it refuses, with its reason.
    sqlite3 *from = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, kFileLockWaitMs);
        rc = sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    CopyOutcome out;
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        const int extended = from ? sqlite3_extended_errcode(from) : rc;
        const int err = from ? sqlite3_system_errno(from) : 0;
        out = Failed(primary == SQLITE_NOTADB    ? "The file is not an SQLite database: " + Reason(from, rc)
                     : primary == SQLITE_CORRUPT ? "The file is damaged: " + Reason(from, rc)
                     : IsBusy(rc)                ? "Another program is using " + called + ": " + Reason(from, rc) + "."
                                                 : "Cannot read " + file + ": " + Reason(from, rc),
                     KindOf(from, rc), file);
        out.notValid = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        // The journal of a writer that died on it is rolled back before the
        // first read: refused by a read-only file, or by a folder the journal
        // cannot be deleted from.
        out.unfinishedReadOnly = extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY ||
                                 (primary == SQLITE_IOERR && (err == EACCES || err == EPERM || err == EROFS));
        sqlite3_close(from);
        return out;
    }
    // Locked while it is written, so that the clean-up of another program's
    // start leaves it; closed only once the library has let go of it.
    const int fd = ::open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        out = Failed("Cannot write " + into + ": " + vb::SystemErrorText(errno), KindOfErrno(errno), into);
    } else {
        ::flock(fd, LOCK_EX | LOCK_NB);
        out = CopyPages(from, into, into, false, goOn);
        out.notValid = false;
    }
    sqlite3_exec(from, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(from);
    if (out) {
        // The page copy keeps the file's journal kind; the copy has a rollback
        // journal, with no WAL to lose beside it.
        sqlite3 *copy = nullptr;
        rc = sqlite3_open_v2(into.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            out = Failed("Cannot write " + into + ": " + Reason(copy, rc), KindOf(copy, rc), into);
        sqlite3_close(copy);
    }
    if (fd >= 0)
        ::close(fd);
    return out;
}

} // namespace db
