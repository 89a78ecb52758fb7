#pragma once
// The connection to an edition's database: an SQLite file reached by a data-source
// name of the ODBC configuration ("DSN=TC2019-R"), with the statements written
// in the Access dialect (see Translator.h) and values bound to ? placeholders.
//
// Connection and Recordset are shared references, as the objects they stand for
// are: copying one gives a second name for the same object, never a copy of its
// rows or cursor.
#include "../vb/Variant.h"

#include <functional>
#include <memory>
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

    // The texts another program stored in a single-byte code page (bytes that are
    // not UTF-8, or any blob in a text column) rewritten in the file as the UTF-8
    // text the recordsets read them as, so that what a statement compares, orders
    // and finds is what a form shows. Under the write lock and before the first
    // change, `beforeChange` is asked once (to keep a copy of the file as it was);
    // false leaves the file untouched. A value the file's own rules refuse in its
    // new form (a check, a unique index) stays as it is. Returns how many values
    // were rewritten; 0 when another program holds the lock. Raises on a failed
    // write, everything rolled back. Not inside a Transaction.
    long ConvertSingleByteText(const std::function<bool()> &beforeChange);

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
    std::shared_ptr<ConnectionImpl> impl_;
};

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
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();
    void Rollback();
    bool active() const { return active_; }

private:
    bool Undo(); // false: refused, and the connection is left unsettled
    std::shared_ptr<ConnectionImpl> impl_;
    std::string name_; // the savepoint of a unit inside another; empty for the outermost
    unsigned long generation_ = 0;
    bool active_ = false;
};

} // namespace db
