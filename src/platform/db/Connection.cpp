#include "Connection.h"

#include "Codec.h"
#include "Failures.h"
#include "db/FaultHook.h"
#include "Internal.h"
#include "OdbcConfig.h"
#include "Recordset.h"
#include "TextMark.h"

#include "../vb/CodePage.h"
#include "../vb/Error.h"
#include "../vb/SystemError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace db {

namespace {

// Beyond this many distinct statements the caches start again: statements that
// carry spliced literals would otherwise grow them without end.
constexpr std::size_t kCacheLimit = 512;

// How long a statement waits for a lock another program holds.
constexpr int kBusyTimeoutMs = 2000;

} // namespace

namespace detail {
StatementHook statementHook = nullptr;
int rollbackPatienceMs = kBusyTimeoutMs;
int busyTimeoutMs = kBusyTimeoutMs;
} // namespace detail

// ---------------------------------------------------------------- ConnectionImpl

void ConnectionImpl::injectFault(detail::StatementKind kind, const std::string &text) const
{
    if (!detail::statementHook || housekeeping) return;
    if (int rc = detail::statementHook(kind, path, text)) raiseCode(rc);
}

void ConnectionImpl::settle()
{
    if (transactionDepth > 0) {
        // SQLite may end a transaction itself on some errors: the rest of the unit
        // would then commit statement by statement.
        if (sqlite3_get_autocommit(db)) unsettled = true;
        if (unsettled) raiseDatabase(kNotEnded);
        return;
    }
    if (!unsettled) return;
    if (!rollBackAll()) raiseDatabase(kNotEnded);
    unsettled = false;
}

bool ConnectionImpl::rollBackAll()
{
    constexpr int kPause = 100;
    for (int waited = 0;; waited += kPause) {
        if (sqlite3_get_autocommit(db)) return true;
        try {
            exec("ROLLBACK", detail::StatementKind::Rollback);
            return true;
        } catch (const vb::Error &) {
            // Refused (busy, an I/O error): tried again below.
        }
        if (waited >= detail::rollbackPatienceMs) return sqlite3_get_autocommit(db) != 0;
        sqlite3_sleep(std::min(kPause, detail::rollbackPatienceMs));
    }
}

void ConnectionImpl::close()
{
    if (db) {
        // A save that could not be ended goes before anything reads on; if it
        // is refused again, closing the file ends it all the same.
        if (unsettled) rollBackAll();
        unsettled = false;
        // Recordsets still open read their remaining rows while the file is at
        // hand. One that cannot keeps the rows it has: the file is let go all
        // the same, and the error raised once it is.
        try {
            settleWindows(true);
        } catch (const vb::Error &) {
            closeFile();
            throw;
        }
    }
    closeFile();
}

void ConnectionImpl::closeFile()
{
    for (auto &[text, p] : statements) sqlite3_finalize(p.st);
    statements.clear();
    translations.clear();
    standing.clear();
    closeCounter();
    if (db) {
        // Close rolls back whatever transaction is still open.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    transactionDepth = 0;
    unsettled = false;
    ++generation;
}

void ConnectionImpl::requireOpen() const
{
    if (!db) raiseDatabase("Operation is not allowed when the object is closed.");
}


void ConnectionImpl::fail(const std::string &what)
{
    if (!db) raiseDatabase(what.empty() ? "no connection" : what + ": no connection");
    // Read before the recovery below runs statements of its own.
    const vb::Error failed = failureOf(db);
    noteFailure();
    if (what.empty()) throw failed;
    throw vb::Error(failed.number(), what + ": " + failed.description(), failed.failure(), failed.reason(),
                    failed.SameKey());
}

void ConnectionImpl::failPreparing(const Translation *t)
{
    if (!db) fail("");
    const int code = sqlite3_errcode(db);
    const vb::Error failed = failureOf(db);
    noteFailure();
    raiseJudged(failed, code, t);
}

void ConnectionImpl::raiseJudged(const vb::Error &failed, int code, const Translation *t)
{
    if (!db || !t || (code & 0xff) != SQLITE_ERROR) throw failed;
    // Another program may have changed the structure since it was read: the
    // statement judged against the file as it is now. (The connection keeps
    // the structure it read: what was taken away may come back.)
    Catalog now;
    now.load(db);
    bool missing = false;
    try {
        missing = translate(t->source, now).namesMissing;
    } catch (const vb::Error &) {
        // Not read as a statement at all: no table or column to judge.
    }
    if (missing) throw vb::Error(failed.number(), failed.description(), vb::Failure::Damaged);
    throw failed;
}

namespace {

bool isFileError(int code) { return code == SQLITE_IOERR || code == SQLITE_FULL; }

} // namespace

void ConnectionImpl::noteFailure()
{
    if (db && isFileError(sqlite3_errcode(db))) afterFileError();
}

void ConnectionImpl::afterFileError()
{
    if (recovering) return; // a read on below failed as well
    recovering = true;
    ++fileErrors;
    // Reading on may itself fail here; a recordset that cannot is closed. (The
    // grids' recordsets hold no statement between their reads.)
    settleWindows(false);
    recovering = false;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (sqlite3_stmt_busy(st)) sqlite3_reset(st);
    // The counting connection reads the same file: it starts afresh as well.
    closeCounter();
}

std::shared_ptr<const Translation> ConnectionImpl::translation(const std::string &sql)
{
    auto it = translations.find(sql);
    if (it != translations.end()) return it->second;
    if (translations.size() >= kCacheLimit) translations.clear();
    auto t = std::make_shared<const Translation>(translate(sql, catalog));
    translations.emplace(sql, t);
    return t;
}

Prepared &ConnectionImpl::prepare(const std::string &text, const Translation *t)
{
    auto it = statements.find(text);
    if (it != statements.end()) {
        sqlite3_reset(it->second.st);
        sqlite3_clear_bindings(it->second.st);
        return it->second;
    }
    if (statements.size() >= kCacheLimit) {
        for (auto &[k, p] : statements) sqlite3_finalize(p.st);
        statements.clear();
    }
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), int(text.size()), &st, &tail) != SQLITE_OK) failPreparing(t);
    if (!st) raiseDatabase("Empty statement.");
    while (tail && *tail && (*tail == ' ' || *tail == ';' || *tail == '\n' || *tail == '\t' || *tail == '\r')) ++tail;
    if (tail && *tail) {
        sqlite3_finalize(st);
        raiseDatabase("Characters found after end of SQL statement.");
    }
    return statements.emplace(text, Prepared{st, nullptr}).first->second;
}

void ConnectionImpl::bind(sqlite3_stmt *st, const std::vector<ColumnType> &types, const Params &params)
{
    if (params.size() != types.size())
        raiseDatabase("Wrong number of parameters: the statement takes " + std::to_string(types.size()) + ", " +
                      std::to_string(params.size()) + " given.");
    for (std::size_t i = 0; i < params.size(); ++i) {
        StoredValue v = toStorage(params[i], types[i]);
        int n = int(i + 1);
        switch (v.kind) {
        case StoredValue::Null: sqlite3_bind_null(st, n); break;
        case StoredValue::Integer: sqlite3_bind_int64(st, n, v.i); break;
        case StoredValue::Real: sqlite3_bind_double(st, n, v.d); break;
        case StoredValue::Text: sqlite3_bind_text(st, n, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
        }
    }
}

namespace {

struct ResetOnExit {
    sqlite3_stmt *st;
    ~ResetOnExit() { sqlite3_reset(st); }
};

} // namespace


namespace {

// Every row of a prepared, bound SELECT, its shape made on the first run.
std::shared_ptr<Snapshot> rowsOf(Prepared &prepared, const Translation *t, int shown)
{
    if (!prepared.shape) prepared.shape = shapeOf(prepared.st, t, shown);
    auto snap = std::make_shared<Snapshot>();
    snap->shape = prepared.shape;
    snap->width = std::size_t(sqlite3_column_count(prepared.st));
    readRows(prepared.st, *snap);
    return snap;
}

} // namespace

std::shared_ptr<Snapshot> ConnectionImpl::run(const std::string &sql, const Params &params)
{
    requireOpen();
    std::shared_ptr<const Translation> t = translation(sql);
    if (t->kind == Translation::Kind::Schema) {
        if (!params.empty()) raiseDatabase("A structure statement takes no parameters.");
        execSchema(t->sql);
        recordsAffected = 0;
        return nullptr;
    }
    return step(t->sql, t->paramTypes, params, t->kind == Translation::Kind::Select, t.get());
}

std::shared_ptr<Snapshot> ConnectionImpl::step(const std::string &text, const std::vector<ColumnType> &paramTypes,
                                               const Params &params, bool select, const Translation *t)
{
    requireOpen();
    settle();
    if (!select) settleWindows(false);
    injectFault(select ? detail::StatementKind::Read : detail::StatementKind::Write, text);
    Prepared &prepared = prepare(text, t);
    sqlite3_stmt *st = prepared.st;
    ResetOnExit reset{st};
    bind(st, paramTypes, params);
    int ncol = sqlite3_column_count(st);
    if (!select || ncol == 0) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) failPreparing(t);
        recordsAffected = long(sqlite3_changes(db));
        return nullptr;
    }
    try {
        return rowsOf(prepared, t, -1);
    } catch (const vb::Error &e) {
        const int code = sqlite3_errcode(db);
        noteFailure();
        raiseJudged(e, code, t);
    }
}

std::shared_ptr<Snapshot> ConnectionImpl::select(const std::string &text,
                                                 const std::function<void(sqlite3_stmt *)> &bindValues, int shown,
                                                 const Translation *t)
{
    requireOpen();
    settle();
    injectFault(detail::StatementKind::Read, text);
    Prepared &prepared = prepare(text, t);
    sqlite3_stmt *st = prepared.st;
    ResetOnExit reset{st};
    if (bindValues) bindValues(st);
    try {
        return rowsOf(prepared, t, shown);
    } catch (const vb::Error &e) {
        const int code = sqlite3_errcode(db);
        noteFailure();
        raiseJudged(e, code, t);
    }
}

ConnectionImpl::Stamp ConnectionImpl::stamp() const
{
    Stamp s;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &s.version);
    // The version moves at a commit; the changes count the rows this connection
    // changed inside a transaction not yet committed.
    s.changes = sqlite3_total_changes64(db);
    return s;
}

long ConnectionImpl::standingAnswer(const std::string &text, const std::function<long()> &ask)
{
    // Inside a transaction the answer may yet be undone: asked, and not kept.
    if (!sqlite3_get_autocommit(db)) return ask();
    const Stamp now = stamp();
    auto it = standing.find(text);
    if (it != standing.end() && it->second.first == now) return it->second.second;
    const long value = ask();
    standing[text] = {stamp(), value};
    return value;
}

namespace {

// The count's statement on the counting connection, opened when first needed;
// nullptr when it cannot be had there.
sqlite3_stmt *countStatement(ConnectionImpl &c, const std::string &text)
{
    if (!c.counter) {
        if (sqlite3_open_v2(c.path.c_str(), &c.counter, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(c.counter, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(c.counter);
            c.counter = nullptr;
            return nullptr;
        }
        sqlite3_busy_timeout(c.counter, detail::busyTimeoutMs);
    }
    sqlite3_stmt *&st = c.counts[text];
    if (!st && sqlite3_prepare_v2(c.counter, text.c_str(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        c.counts.erase(text);
        return nullptr;
    }
    return st;
}

} // namespace

void ConnectionImpl::closeCounter()
{
    for (auto &[text, st] : counts) sqlite3_finalize(st);
    counts.clear();
    sqlite3_close_v2(counter);
    counter = nullptr;
}

long ConnectionImpl::count(const std::string &text, const std::vector<ColumnType> &paramTypes, const Params &params)
{
    requireOpen();
    settle();
    if (sqlite3_get_autocommit(db)) {
        injectFault(detail::StatementKind::Read, text);
        if (sqlite3_stmt *st = countStatement(*this, text)) {
            ResetOnExit reset{st};
            bind(st, paramTypes, params);
            if (sqlite3_step(st) == SQLITE_ROW) return long(sqlite3_column_int64(st, 0));
        }
        // Refused there (the file busy, say): counted here, where a failure is reported as for any read.
    }
    std::shared_ptr<Snapshot> n = step(text, paramTypes, params, true, nullptr);
    return n->rows ? long(n->value(0, 0).toDouble()) : 0;
}

void ConnectionImpl::settleWindows(bool all)
{
    if (windowed.empty()) return;
    std::vector<std::weak_ptr<RecordsetImpl>> keep;
    std::vector<std::shared_ptr<RecordsetImpl>> settle;
    for (auto &w : windowed)
        if (auto r = w.lock()) {
            if (!all && showsLiveRows(*r)) keep.push_back(w);
            else settle.push_back(std::move(r));
        }
    windowed = std::move(keep);
    for (auto &r : settle) takeRemainingRows(*r);
}

void ConnectionImpl::exec(const std::string &text, detail::StatementKind kind)
{
    requireOpen();
    // The statements that end a unit run whatever state it is in.
    if (kind != detail::StatementKind::Commit && kind != detail::StatementKind::Rollback) settle();
    injectFault(kind, text);
    char *err = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string said = err ? err : "statement failed";
        sqlite3_free(err);
        const vb::Error failed = failureOf(db, said.c_str());
        noteFailure();
        throw failed;
    }
}

void ConnectionImpl::execSchema(const std::string &text)
{
    requireOpen();
    settleWindows(true);
    exec(text);
    ++structureChanges;
    // A change of structure: column types and prepared statements are read again.
    for (auto &[k, p] : statements) sqlite3_finalize(p.st);
    statements.clear();
    translations.clear();
    standing.clear();
    closeCounter();
    catalog.load(db);
}

namespace {

// Whether the file was left in WAL mode: another program's commits there need
// not move the header's change counter.
bool leftInWal(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char *mode = sqlite3_column_text(st, 0);
        wal = mode && lowerAscii(reinterpret_cast<const char *>(mode)) == "wal";
    }
    sqlite3_finalize(st);
    return wal;
}

} // namespace

// ---------------------------------------------------------------- Connection

Connection::Connection() : impl_(std::make_shared<ConnectionImpl>()) {}

void Connection::Open(const std::string &connectionString, const std::string &, const std::string &)
{
    if (impl_->db) raiseDatabase("Operation is not allowed when the object is open.");
    const ConnectionTarget target = parseConnectionString(connectionString);
    const std::string &dsn = target.dsn;
    std::string path = target.path;
    const bool havePath = target.havePath;
    // What is not set up yet: the data source, or the file it names.
    const Classified notSetUp{vb::Failure::NotSetUp, {}};
    if (!havePath) {
        if (dsn.empty()) raiseClassified("Data source name not found and no default driver specified", notSetUp);
        auto found = lookupDataSource(dsn);
        if (!found) raiseClassified("Data source name not found and no default driver specified: " + dsn, notSetUp);
        path = *found;
        if (path.empty()) raiseClassified("The data source " + dsn + " names no database file.", notSetUp);
    }
    struct stat sb;
    if (::stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))
        raiseClassified("Could not find file '" + path + "'.", notSetUp);
    if (::access(path.c_str(), R_OK | W_OK) != 0)
        raiseDatabase("The database file '" + path + "' cannot be opened for reading and writing.");
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        raiseClassified("Could not open '" + path + "': " + msg, classify(rc, 0));
    }
    impl_->db = db;
    impl_->path = path;
    impl_->connectionString = connectionString;
    ++impl_->generation;
    // In force from the first statement: one that meets another program's lock
    // waits for it, as every later one does.
    sqlite3_busy_timeout(db, detail::busyTimeoutMs);
    try {
        // Date columns are compared through the codec's own reading of a stored date.
        if (!registerStoredDay(db) || !registerTextFunctions(db))
            raiseDatabase("Could not open '" + path + "': " + sqlite3_errmsg(db));
        // A rollback journal keeps the database one whole file between statements,
        // so backup, restore and the data-file mail can copy it once closed. In
        // that mode the journal's deletion is the commit: EXTRA syncs its folder
        // too, so a commit survives a power cut. A search counts its rows through
        // an index: with the library's 2 MB of cached pages each count pushes out
        // the pages of the screens read before it, which a requery after a save
        // reads again. 8 MB holds a duplicate of 100,000 bills' indexes beside
        // them, and stays 8 MB at any size.
        impl_->textsMarkTrusted = !leftInWal(db);
        const char *const first = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-8192; "
                                  "SELECT count(*) FROM sqlite_master;";
        impl_->injectFault(detail::StatementKind::Open, first);
        char *err = nullptr;
        rc = sqlite3_exec(db, first, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : "";
            sqlite3_free(err);
            const Classified kind = classify(rc, 0);
            if (rc == SQLITE_NOTADB) raiseClassified("Unrecognized database format '" + path + "'.", kind);
            raiseClassified("Could not open '" + path + "': " + msg, kind);
        }
        impl_->catalog.load(db);
    } catch (...) {
        impl_->close();
        throw;
    }
}

void Connection::Close() { impl_->close(); }
bool Connection::IsOpen() const { return impl_->db != nullptr; }

Recordset Connection::Execute(const std::string &sql, const Params &params)
{
    Recordset rs;
    rs.setActiveConnection(*this);
    rs.setSource(sql);
    rs.openWith(params, true);
    return rs;
}

long Connection::RecordsAffected() const { return impl_->recordsAffected; }

std::string Connection::DatabasePath() const { return impl_->path; }

std::string Connection::DefaultDatabase() const
{
    const std::string &p = impl_->path;
    if (p.size() >= 4 && lowerAscii(p.substr(p.size() - 4)) == ".mdb") return p.substr(0, p.size() - 4);
    return p;
}

std::string Connection::ConnectionString() const { return impl_->connectionString; }

void Connection::ExecuteNative(const std::string &text) { impl_->execSchema(text); }

std::string Connection::Translate(const std::string &sql) const
{
    impl_->requireOpen();
    return impl_->translation(sql)->sql;
}


} // namespace db
