// What a failure of the library was, in the words a person is told.
#include "Failures.h"
#include "Internal.h"

#include "../vb/Error.h"
#include "../vb/SystemError.h"

#include <cerrno>

namespace db {

namespace {

// The error of the last failed read or write of the database file or of its
// journal, as the system gave it; 0 when none is known. (The library's own
// sqlite3_system_errno reads errno after the fact, when other calls have
// changed it.)
int lastFileErrno(sqlite3 *db)
{
    int err = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK && err) return err;
    sqlite3_file *journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
        journal->pMethods && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK &&
        err)
        return err;
    return sqlite3_system_errno(db);
}

// The kinds of SQLite's result codes, with a reason in plain words where the
// library's own would say little to a person. Extended codes come before the
// primary code they refine.
struct CodeKind {
    int code;
    vb::Failure failure;
    const char *reason;
};
const CodeKind kCodeKinds[] = {
    {SQLITE_BUSY, vb::Failure::InUse, nullptr},
    {SQLITE_LOCKED, vb::Failure::InUse, nullptr},
    {SQLITE_FULL, vb::Failure::DiskFull, nullptr},
    {SQLITE_CORRUPT, vb::Failure::Damaged, nullptr},
    {SQLITE_NOTADB, vb::Failure::Damaged, nullptr},
    {SQLITE_READONLY, vb::Failure::Other, "The database file cannot be written."},
    {SQLITE_CANTOPEN, vb::Failure::Other, "The database file cannot be opened."},
    {SQLITE_PERM, vb::Failure::Other, "The program may not use the database file."},
    {SQLITE_AUTH, vb::Failure::Other, "The program may not use the database file."},
    {SQLITE_NOMEM, vb::Failure::Other, "The computer has no memory left for it."},
    {SQLITE_TOOBIG, vb::Failure::Other, "A value is too large for the database file."},
    {SQLITE_CONSTRAINT_UNIQUE, vb::Failure::Other, "The database file already holds a record with the same key."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, vb::Failure::Other,
     "The database file already holds a record with the same key."},
    {SQLITE_CONSTRAINT_NOTNULL, vb::Failure::Other, "A value the database file requires is missing."},
};

// The kind alone, by the code's table.
Classified classifyKind(int code, int err)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_IOERR) {
        if (err == ENOSPC || err == EDQUOT) return {vb::Failure::DiskFull, {}};
        return {vb::Failure::Other, "The database file could not be read or written" +
                                        (err ? " (" + vb::SystemErrorText(err) + ")" : std::string()) + "."};
    }
    for (int wanted : {code, primary})
        for (const CodeKind &k : kCodeKinds)
            if (k.code == wanted) return {k.failure, k.reason ? k.reason : std::string()};
    return {vb::Failure::Other, {}};
}

} // namespace

Classified classify(int code, int err)
{
    Classified c = classifyKind(code, err);
    c.sameKey = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
    return c;
}

namespace {

// The last failure on `db`.
Classified classifyLast(sqlite3 *db)
{
    const int code = sqlite3_extended_errcode(db);
    return classify(code, (code & 0xff) == SQLITE_IOERR ? lastFileErrno(db) : 0);
}

} // namespace

[[noreturn]] void raiseClassified(const std::string &text, const Classified &c)
{
    throw vb::Error(vb::ErrorNumber::Database, text, c.failure, c.reason, c.sameKey);
}

std::string failureText(sqlite3 *db, const char *said)
{
    std::string text = said ? said : sqlite3_errmsg(db);
    const int code = sqlite3_errcode(db);
    if (code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_CANTOPEN)
        return text;
    int err = lastFileErrno(db);
    // A disk that filled gives the library no system error of its own.
    if (err == 0 && code == SQLITE_FULL) err = ENOSPC;
    if (err == 0)
        return text;
    const std::string reason = vb::SystemErrorText(err);
    return text.find(reason) == std::string::npos ? text + ": " + reason : text;
}

vb::Error failureOf(sqlite3 *db, const char *said)
{
    const Classified kind = classifyLast(db);
    return vb::Error(vb::ErrorNumber::Database, failureText(db, said), kind.failure, kind.reason, kind.sameKey);
}

void raiseCode(int rc)
{
    raiseClassified(sqlite3_errstr(rc), classify(rc, 0));
}

} // namespace db
