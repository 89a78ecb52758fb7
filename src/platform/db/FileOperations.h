#pragma once
// What is done to an SQLite database file as a whole, beside any connection: its
// online copy, SQLite's integrity check, its structure compared with an expected
// one given as data, the exclusive hold of a file about to be replaced, and
// taking a file's committed state. Nothing here knows what the tables hold.
#include "../vb/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace db {

// As long as a statement of the program waits for another program's lock.
constexpr int kFileLockWaitMs = 2000;

// How a copy of a database file ended: `problem` says why it was not made (a
// lock another program held longer than the wait among them), `failure` what
// kind of failure that was and `file` the file it concerns (the one that could
// not be read, or the one that could not be written).
struct CopyOutcome {
    std::string problem;   // empty: done
    bool notValid = false; // the file is no database, or a damaged one
    bool stopped = false;  // its GoOn said no: nothing was put in place
    vb::Failure failure = vb::Failure::Other;
    std::string file;
    // `file` was left in the middle of a change by a writer that died, and the
    // change cannot be undone where the file lies: it or its folder is read-only.
    bool unfinishedReadOnly = false;
    explicit operator bool() const { return problem.empty(); }
};

// Asked between the steps of a long copy (a few hundred pages, or a stretch of
// the integrity check) whether to go on; no answers stop it. Empty: the copy
// runs to its end in one step.
using GoOn = std::function<bool()>;

// Pages a stepped copy takes between two questions.
constexpr int kPagesPerStep = 256;

// A plain online copy of `source` into `target`, whatever connection is open
// on it. Empty on success, else why not; a failed copy leaves no `target`.
std::string OnlineCopy(const std::string &source, const std::string &target);

// The checked copy of the live database at `database` into `target`: the online
// copy of what is committed (a journal a dead writer left is rolled back first,
// as any connection to the file would), made into a partial file beside
// `target`, checked by the integrity check and only then renamed over it. A
// failed, refused or stopped copy leaves `target` as it was and nothing beside it.
CopyOutcome CheckedCopy(const std::string &database, const std::string &target, const GoOn &goOn = {});

// A copy of the database open on `db`, made through that connection (what it
// reads is what is copied: its committed state, read in one read transaction)
// into a working file beside `target`, checked by the integrity check, and named
// `target` only by PutInPlace. Removed unless put in place, however the program
// goes on; a killed program's working file is cleared away as the shell's
// partial copies are.
class PendingCopy {
public:
    PendingCopy(sqlite3 *db, const std::string &target);
    ~PendingCopy();
    PendingCopy(const PendingCopy &) = delete;
    PendingCopy &operator=(const PendingCopy &) = delete;

    const CopyOutcome &Made() const;
    CopyOutcome PutInPlace();
    // The copy put in place taken away again (what it was a copy for did not happen).
    void Withdraw();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The committed state of the file at `file`, as the library reads it (a dead
// writer's journal beside it rolled back, a WAL's committed changes taken),
// copied by the online copy into the new file `into`, which is locked while it
// is written and left with a rollback journal. A file that is no database or is
// damaged is `notValid`; a lock held longer than the wait is told as another
// program using `called` (how the caller names the file). A stopped copy
// leaves `into` unfinished, for the caller to remove.
CopyOutcome TakeCommittedState(const std::string &file, const std::string &into,
                               const std::string &called = "the file", const GoOn &goOn = {});

// A database file held under the library's exclusive lock: while the hold lives
// no other program reads or writes it, and a journal a dead writer left has been
// rolled back into the old data. Taken() tells whether the lock was had within
// the wait. Close every other connection of this program to the file before
// copying into it.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string &database);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;

    const CopyOutcome &Taken() const { return taken_; }
    // The held database as it stands, copied whole to `target` (a partial file
    // renamed into place).
    CopyOutcome CopyTo(const std::string &target);
    // The file at `source` copied over the held database in one transaction:
    // the database is the old one or the whole new one.
    CopyOutcome CopyFrom(const std::string &source);
    void Release();

private:
    std::string path_;
    sqlite3 *db_ = nullptr;
    CopyOutcome taken_;
};

// A number kept in the file's header, outside every table (the application id):
// a restore marks the file it puts in place, so that a later start can tell
// whether that file went in. False / nullopt when the file cannot be written or read.
bool StampFile(const std::string &path, std::int32_t stamp);
std::optional<std::int32_t> FileStamp(const std::string &path);

// A database file opened read-only, to be judged before it is used: SQLite's
// own statements, values bound to ?1, ?2... Error() says why the last read failed.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path);

    const std::string &Error() const { return error_; }

    // Lower-cased texts of `column` of every row; false on an error.
    bool Names(const std::string &sql, std::set<std::string> &out, int column = 0,
               const std::vector<std::string> &params = {});
    // Every row, each column as text (Null as empty); false on an error.
    bool Rows(const std::string &sql, std::vector<std::vector<std::string>> &out,
              const std::vector<std::string> &params = {});
    // Whether `sql` gives a row; nullopt on an error. Parameters the statement
    // does not have are left out.
    std::optional<bool> Any(const std::string &sql, const std::vector<std::string> &params = {});

    // SQLite's integrity check of every page and index: empty when the file is
    // whole, else its first finding (or why it could not be made). A read-only
    // connection reads the schema without its CHECK constraints, so they are not
    // checked here: what the columns hold is the caller's to judge.
    std::string Damage();

    sqlite3 *Handle() const { return db_.get(); }

private:
    struct Closer {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::string error_;
};

// A table as the file is expected to hold it.
struct ExpectedTable {
    std::string name;
    std::string createSql;                   // its CREATE TABLE text
    std::vector<std::string> uniqueIndexSql; // the CREATE UNIQUE INDEX texts of its keys
    std::set<std::string> addedLater;        // lower-cased columns a later version adds to an older file
    std::set<std::string> keysAddedLater;    // lower-cased unique indexes a later version adds to an older file
    std::vector<std::string> earlierColumns; // column definitions an earlier version made, as good as createSql's
};

// What differs first between a file's structure and the expected one. Only
// tables, their columns and constraints, views, triggers and unique keys count;
// any other index only speeds up the queries, whatever its name.
struct StructureFinding {
    enum class Kind {
        None,
        Unreadable,             // what: the list of tables, or "table NAME"'s indexes; detail: why
        UnknownObject,          // a table, view or trigger not expected (type, name, on)
        TableOtherwise,         // the table's text cannot be read as a table's columns
        ColumnOtherwise,        // a column defined otherwise (type, collation, check, default)
        UnknownColumn,          // a column not expected
        UnknownConstraint,      // a table constraint not expected (detail: its text)
        UnknownUniqueIndex,     // a unique index that keeps unique what no expected key does
        MissingUniqueIndex,     // an expected key no index keeps
    };
    Kind kind = Kind::None;
    std::string type, name, on, detail;
    explicit operator bool() const { return kind != Kind::None; }
};

StructureFinding CompareStructure(ReadOnlyFile &file, const std::vector<ExpectedTable> &expected);

} // namespace db
