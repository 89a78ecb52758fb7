// A database file held under the exclusive lock while it is copied and replaced.
#include "FileOperationsInternal.h"

#include "TextMark.h"
#include "shell/FaultHook.h"

namespace db {

using namespace files;

ExclusiveHold::ExclusiveHold(const std::string &database) : path_(database)
{
    int rc = sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kFileLockWaitMs);
        // In exclusive locking mode the lock outlives the transaction that took
        // it: the safety copy and the copy in are made under the one lock. The
        // journal is the program's own kind, and a commit as durable.
        rc = sqlite3_exec(db_,
                          "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                          "BEGIN EXCLUSIVE; COMMIT;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        taken_ = IsBusy(rc) ? InUse(rc, database)
                            : Failed("Cannot open " + database + ": " + Reason(db_, rc), KindOf(db_, rc), database);
        Release();
    }
}

ExclusiveHold::~ExclusiveHold() { Release(); }

void ExclusiveHold::Release()
{
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

CopyOutcome ExclusiveHold::CopyTo(const std::string &target)
{
    if (!db_)
        return taken_.problem.empty() ? Failed("The database is not held.", vb::Failure::Other, path_) : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return NoSpaceFor(target);
    PartialFile partial(target);
    if (CopyOutcome made = partial.Problem(); !made)
        return made;
    if (CopyOutcome out = CopyPages(db_, partial.Path(), target, false); !out)
        return out;
    return partial.PutInPlace(ModeOf(path_));
}

CopyOutcome ExclusiveHold::CopyFrom(const std::string &source)
{
    if (!db_)
        return taken_.problem.empty() ? Failed("The database is not held.", vb::Failure::Other, path_) : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, path_))
        return NoSpaceFor(path_);
    sqlite3 *from = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        out = Failed("Cannot read " + source + ": " + Reason(from, rc), KindOf(from, rc), source);
    else
        out = Pages(db_, from, path_);
    sqlite3_close(from);
    return out;
}

bool StampFile(const std::string &path, std::int32_t stamp)
{
    sqlite3 *file = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(file, kFileLockWaitMs);
        // The header is written the way the database's own commits are, and
        // a texts mark that stood before stands after: the stamp is no text.
        rc = sqlite3_exec(file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN IMMEDIATE;", nullptr,
                          nullptr, nullptr);
        const std::optional<uint32_t> counter = detail::changeCounter(file);
        const bool marked = rc == SQLITE_OK && detail::textsMarkedOne(file);
        const std::string sql = "PRAGMA application_id = " + std::to_string(stamp);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && marked && counter && !detail::markTextsOne(file, *counter))
            rc = SQLITE_ERROR;
        rc = sqlite3_exec(file, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK
                 ? rc
                 : SQLITE_ERROR;
    }
    sqlite3_close(file);
    return rc == SQLITE_OK;
}

std::optional<std::int32_t> FileStamp(const std::string &path)
{
    sqlite3 *file = nullptr;
    std::optional<std::int32_t> stamp;
    if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(file, kFileLockWaitMs);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(file, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            stamp = std::int32_t(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(file);
    return stamp;
}

} // namespace db
