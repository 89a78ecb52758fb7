#pragma once
// The connection to an edition's database: an SQLite file reached by a data-source
// name of the ODBC configuration ("DSN=TC2019-R"), with the statements written
// in the Access dialect (see Translator.h) and values bound to ? placeholders.
//
// Connection and Recordset are shared references, as the objects they stand for
// are: copying one gives a second name for the same object, never a copy of its
// rows or cursor.
#include "../vb/Variant.h"

#include "FileOperations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db {

class Recordset;
struct ConnectionImpl;

using Params = std::vector<vb::Variant>;

enum ObjectState { adStateClosed = 0, adStateOpen = 1 };

class Connection {
public:
    Connection(); // a new connection, not yet open

    // "DSN=NAME" (the data source's Database= names the file), or "Database=PATH"
    // for a file named directly; other keys (UID, PWD, ...) are ignored. The file
    // must exist and be a writable SQLite database; it is never created here.
    // Raises a Database error the caller can report.
    void Open(const std::string &connectionString, const std::string &user = "", const std::string &password = "");
    void Close(); // a no-op when closed; an open transaction is rolled back
    bool IsOpen() const;
    int State() const { return IsOpen() ? adStateOpen : adStateClosed; }

    // A SELECT gives a forward-only, read-only recordset; any other statement runs
    // and gives a closed one (RecordsAffected tells how many rows it changed).
    Recordset Execute(const std::string &sql, const Params &params = {});
    long RecordsAffected() const;

    // The database file's full path without its ".mdb", as the backup expects.
    std::string DefaultDatabase() const;
    std::string DatabasePath() const;
    std::string ConnectionString() const;

    // The file's tables that have a rowid, each with its columns and whether each
    // is declared a text column (as the file itself declares them).
    struct FileColumn {
        std::string name;
        bool text = false;
    };
    struct FileTable {
        std::string name;
        std::vector<FileColumn> columns;
    };
    std::vector<FileTable> FileTables() const;

    // The first column of the first row of SQLite's own `sqliteText` as an
    // integer; nullopt when it gives no row or a Null. `integers` are bound to
    // ?1, ?2... For the upgrade's checks and steps.
    std::optional<long long> NativeInteger(const std::string &sqliteText, const std::vector<long long> &integers = {});

    // Whether the file's texts are known to be UTF-8: the mark the last check of
    // them left still matches the file, every write since being this program's
    // (a Transaction keeps the mark; a write by any other program, or a file
    // another program left in WAL mode, ends it).
    bool TextsMarkedOne() const;
    // `found` (the caller's look through the texts) asked in a unit of its own,
    // which, when it finds nothing, marks the texts as one: nothing can be written
    // between the look and the mark. The unit is the connection's own, beside the
    // program's units of work. When another program holds the write lock the
    // look runs outside any unit and marks nothing. What `found` raises is raised.
    bool LookAndMarkTexts(const std::function<bool()> &found);

    // SQLite's own statements, untranslated: for the set-up tool's tables and indexes.
    void ExecuteNative(const std::string &sqliteText);
    // The SQLite text an Access-dialect statement becomes (for tests and diagnostics).
    std::string Translate(const std::string &sql) const;

    bool operator==(const Connection &other) const { return impl_ == other.impl_; }

private:
    friend class Recordset;
    friend struct RecordsetImpl;
    friend class Cursor;
    friend class Transaction;
    friend class FileRewrite;
    std::shared_ptr<ConnectionImpl> impl_;
};

// SQL functions every connection has, for a text another program stored in a
// single-byte code page: quarvel_is_utf8(x) is 1 unless x is a text or blob
// whose bytes are not UTF-8; quarvel_from_1252(x) gives a text or blob as the
// text the recordsets read it as (its bytes when UTF-8, else read as
// Windows-1252) and any other value as it is.
inline constexpr const char *kIsUtf8Function = "quarvel_is_utf8";
inline constexpr const char *kFrom1252Function = "quarvel_from_1252";

// One unit of work: begun on construction, committed by Commit(), rolled back when
// the scope ends without a commit (a statement that threw included). A Transaction
// begun while another is open on the same connection nests inside it as a savepoint:
// its rollback undoes only its own part, and its commit hands its work to the outer
// one, which still decides. Never keep one open across a dialog that waits for the
// collector: commit each action before the next dialog.
//
// The outermost one takes the write lock when it begins, so a lock held by another
// program is waited for (the busy timeout) before anything is read. A commit that
// fails is rolled back before its error is raised. When the rollback is refused as
// well, the connection refuses every statement, each first trying the rollback
// again, until it succeeds or the connection is closed: no later save joins the
// failed one, and nothing said to be saved is lost at close.
//
// The outermost one's mode says which lock it takes as it begins: Immediate (every
// save: the write lock), Exclusive (a rewrite of the file: no program reads a
// change half made), Deferred (none until its first read or write). A unit inside
// another takes its outer one's lock.
//
// The outermost one keeps the file's text mark (TextMark.h): begun on a file whose
// mark stands, its commit moves the mark along when it wrote, since this program
// writes only UTF-8 text; MarkTextsOne has its commit mark the texts whatever
// stood before (the caller has just found them so, inside the unit).
class Transaction {
public:
    enum class Mode { Deferred, Immediate, Exclusive };
    explicit Transaction(Connection &connection, Mode mode = Mode::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();
    void Rollback();
    bool active() const { return active_; }
    // The outermost unit only.
    void MarkTextsOne();

private:
    bool Undo(); // false: refused, and the connection is left unsettled
    void BeganUnit();
    void CommittingUnit();
    std::shared_ptr<ConnectionImpl> impl_;
    std::string name_; // the savepoint of a unit inside another; empty for the outermost
    unsigned long generation_ = 0;
    bool active_ = false;
    // The outermost unit's text mark: whether it stood as the unit began, the
    // file's change counter then (none read: nothing is marked), what had been
    // changed before it, and whether its commit marks the texts as one.
    bool keepsMark_ = false;
    std::optional<uint32_t> counter_;
    int64_t changes_ = 0;
    unsigned long structureChanges_ = 0;
    bool markAtCommit_ = false;
};

// One unit of work over much of the file (a rewrite of many rows), not inside
// any other: a Transaction in the Exclusive mode. When `keepAs` is given, the
// file as it stands is first copied whole through this connection (checked,
// under a working name beside `keepAs`); then the file is held under the
// exclusive lock, so that what the unit changes goes to the file as the cache fills (its memory stays the cache's) and no program
// reads a change half made. Begun() says why it could not begin (another
// program reading or writing the file within the wait, or having written it
// between the copy and the lock; the copy not made); nothing is changed then
// and no copy is left. Rolled back, its copy removed, unless committed.
class FileRewrite {
public:
    FileRewrite(Connection &connection, const std::string &keepAs);
    ~FileRewrite();
    FileRewrite(const FileRewrite &) = delete;
    FileRewrite &operator=(const FileRewrite &) = delete;

    const CopyOutcome &Begun() const { return begun_; }
    // SQLite's own statement with `integers` bound to ?1, ?2...: the rows it
    // changed. Raises a Database error on a failure (the unit stays to be rolled back).
    long Run(const std::string &sqliteText, const std::vector<long long> &integers = {});
    // Everything the unit changed undone; the unit stays open.
    void Undo();
    // Committed with the file's texts marked as one; the copy named `keepAs` just before
    // when `keepCopy`, else removed. Raises a Database error when the commit
    // fails (everything rolled back, the copy removed); the outcome tells
    // whether the copy was put in place.
    CopyOutcome Commit(bool keepCopy);

private:
    void End();
    Connection connection_;
    std::unique_ptr<PendingCopy> copy_;
    CopyOutcome begun_;
    std::optional<Transaction> unit_; // the exclusive unit
    std::optional<Transaction> step_; // inside it, what Undo takes back
};

} // namespace db
