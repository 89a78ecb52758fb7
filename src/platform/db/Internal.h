#pragma once
// Shared between the connection and the recordset; not part of the layer's API.
#include "Catalog.h"
#include "Connection.h"
#include "db/FaultHook.h"
#include "Translator.h"

#include "../vb/Error.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {

// One value of a snapshot row, kept compact; a Variant is made when it is read.
struct Cell {
    union {
        int64_t i;
        double d;
        struct {
            uint32_t off, len;
        } s;
    };
    uint8_t kind; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL
};

struct ResultColumn {
    std::string name;
    std::string table; // origin table, for "Table.Column"
    ColumnType type = ColumnType::Unknown;
};

// Looks names up without regard to case and without making a lower-case copy.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (unsigned char c : s) h = (h ^ std::size_t(c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211ull;
        return h;
    }
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x != y && (x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
        }
        return true;
    }
};

// The columns of a result, read once per prepared statement.
struct ResultShape {
    std::vector<ResultColumn> columns;
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> byName; // "name" and "table.name"
    int index(std::string_view name) const;                               // -1 when absent
};

struct Snapshot {
    std::shared_ptr<const ResultShape> shape;
    std::vector<Cell> cells; // rows x width
    std::string arena;       // text of the text cells
    long rows = 0;
    std::size_t width = 0; // cells per row: the shape's columns, then any the reader keeps for itself

    const std::vector<ResultColumn> &columns() const { return shape->columns; }
    vb::Variant value(long row, int col) const;
    int index(std::string_view name) const { return shape->index(name); }
};

// Said when a save could be neither committed nor rolled back: what it did is
// still in the open transaction, and a later save would join it.
inline constexpr const char *kNotEnded =
    "The database is not in a known state: a save could be neither completed nor undone. Nothing more is saved "
    "until it is undone; if this message comes again, close the program and start it again.";

inline bool isAscii(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// What SQLite says of the last failure on `db`, and for a failed read or write of
// the file the system's own reason too ("disk I/O error: File too large"): the
// collector learns that the disk is full, not only that something failed.
std::string failureText(sqlite3 *db, const char *said = nullptr);
// The last failure on `db` (or `said` of it) as the database error that tells
// it: that text, its kind and a short reason for a person.
vb::Error failureOf(sqlite3 *db, const char *said = nullptr);
// Raises SQLite's result code `rc` as the library would have failed with it.
[[noreturn]] void raiseCode(int rc);

// The rows of a prepared, bound statement appended to `snap` (whose width is
// set): every row, or at most `limit`. True when rows are left to read.
bool readRows(sqlite3_stmt *st, Snapshot &snap, long limit = -1);
// The statement's current row appended to `snap`.
void appendRow(sqlite3_stmt *st, Snapshot &snap);
std::shared_ptr<const ResultShape> shapeOf(sqlite3_stmt *st, const Translation *t, int columns);

// Reader.cpp: raises, running nothing, unless `sql` is a SELECT SQLite finds
// changes nothing.
void requireReadOnly(ConnectionImpl &c, const std::string &sql);

struct RecordsetImpl;
// Recordset.cpp: a windowed recordset reads the rest of its rows and holds them.
void takeRemainingRows(RecordsetImpl &r);
bool showsLiveRows(const RecordsetImpl &r);

// A prepared statement and the shape of its result, kept per connection.
struct Prepared {
    sqlite3_stmt *st = nullptr;
    std::shared_ptr<const ResultShape> shape; // made on the first run of a SELECT
};

struct ConnectionImpl {
    sqlite3 *db = nullptr;
    std::string path;
    std::string connectionString;
    Catalog catalog;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> translations;
    std::unordered_map<std::string, Prepared> statements;
    // Recordsets reading their rows a window at a time: before the data or the
    // structure changes, or the file is closed, each takes its remaining rows.
    std::vector<std::weak_ptr<RecordsetImpl>> windowed;
    long recordsAffected = 0;
    int transactionDepth = 0;
    // A unit that could not be ended (its commit and its rollback refused), or
    // a transaction SQLite ended under an open unit: until the whole transaction
    // is rolled back, no statement runs (see settle()).
    bool unsettled = false;
    unsigned long generation = 0; // bumped on every open and close
    unsigned long savepoints = 0;
    // Answers that stand while the file is unchanged (a table's count, whether
    // an order key is ever Null), by the statement asked: asked again after any
    // change, here or by another connection, and never kept inside a
    // transaction, which may be undone. A search then does not count a
    // large table again, which would push the screens' pages out of the cache.
    struct Stamp {
        unsigned version = 0;
        int64_t changes = -1;
        bool operator==(const Stamp &) const = default;
    };
    std::unordered_map<std::string, std::pair<Stamp, long>> standing;
    // Call right after a statement has read the file: the stamp is as of its read.
    Stamp stamp() const;
    long standingAnswer(const std::string &sqliteText, const std::function<long()> &ask);
    // A count through much of a large table reads many pages: outside a
    // transaction it runs on a read-only connection of its own, so this one's
    // cache keeps the pages of the screens. Inside one it runs here, where the
    // unit's own changes are seen.
    sqlite3 *counter = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> counts;
    long count(const std::string &sqliteText, const std::vector<ColumnType> &paramTypes, const Params &params);
    void closeCounter();

    ~ConnectionImpl() { close(); }
    void close();
    void closeFile(); // close's end: the statements finalized and the file let go
    void requireOpen() const;
    std::shared_ptr<const Translation> translation(const std::string &sql);
    // `t`: what the text was translated from, to tell a refusal for the file's structure.
    Prepared &prepare(const std::string &sqliteText, const Translation *t = nullptr);
    void bind(sqlite3_stmt *st, const std::vector<ColumnType> &types, const Params &params);
    // Runs an Access-dialect statement: a snapshot for a SELECT, nullptr for anything else.
    std::shared_ptr<Snapshot> run(const std::string &sql, const Params &params);
    // Every statement is stepped here, whatever its source: SQLite text, the
    // types its ? take, the values. A snapshot when it yields rows (select), else nullptr.
    std::shared_ptr<Snapshot> step(const std::string &sqliteText, const std::vector<ColumnType> &paramTypes,
                                   const Params &params, bool select, const Translation *t);
    // A SELECT whose values the caller binds itself (`bind` may be empty). The
    // rows carry every column of the statement; the shape names only the first
    // `shown` of them (all when negative).
    std::shared_ptr<Snapshot> select(const std::string &sqliteText, const std::function<void(sqlite3_stmt *)> &bind,
                                     int shown, const Translation *t);
    // The windowed recordsets take their rows before a change (they read as of their opening).
    void settleWindows(bool all); // all: the grids' live recordsets too

    void exec(const std::string &sqliteText, detail::StatementKind kind = detail::StatementKind::Write);
    // Before a statement: raises while the connection is unsettled and cannot be
    // brought back to its last commit.
    void settle();
    // Rolls the whole transaction back, trying again for a while when refused;
    // true when no transaction is left open.
    bool rollBackAll();
    void injectFault(detail::StatementKind kind, const std::string &sqliteText) const;
    // Set while the connection begins or ends a unit of its own housekeeping (the
    // text mark's), which no program's action waits on: a failure there is no
    // failure of the program's, so no statement hook sees it.
    bool housekeeping = false;
    void execSchema(const std::string &sqliteText); // and read the structure again
    [[noreturn]] void fail(const std::string &what);
    // The last failure, of a statement translated as `t` (nullptr: none): a
    // damaged file's failure when the library refused it and the file lacks a
    // table or a column it names, else as fail("") raises it.
    [[noreturn]] void failPreparing(const Translation *t);
    // `failed`, the library's refusal (`code`) of a statement translated as `t`,
    // raised as a damaged file's when the file lacks a table or column it names.
    [[noreturn]] void raiseJudged(const vb::Error &failed, int code, const Translation *t);

    // After a read or write of the file failed (a full disk, a file-size limit):
    // SQLite keeps the connection failing while any statement of it is still
    // reading, even once the cause is gone. So every read still open lets go:
    // the recordsets that read in steps take the rest of their rows or close,
    // and the cursors, reset, say so at their next read instead of reading on
    // from their first row (fileErrors moves). The next statement then finds
    // the file as its last commit left it.
    void afterFileError();
    // Calls afterFileError when the connection's last failure was one of the file.
    void noteFailure();
    unsigned long fileErrors = 0;
    bool recovering = false;

    // The file's mark that its texts are one (TextMark.h), kept by the
    // outermost Transaction. Not trusted for a file another program left in WAL
    // mode, whose commits need not move the counter, until a check marks it again.
    bool textsMarkTrusted = true;
    // How many changes of the structure this connection made: a unit that made
    // one wrote, though it changed no row.
    unsigned long structureChanges = 0;
};

// ConnectionString.cpp: what a connection string names. Its key=value pairs are
// split at ';'; a value in braces holds ';' and '}}' stands for '}', so that any
// path can be given. Keys other than DSN, Database and DBQ are ignored.
struct ConnectionTarget {
    std::string dsn, path;
    bool havePath = false;
};
ConnectionTarget parseConnectionString(const std::string &connectionString);

// SingleByteText.cpp: the SQL functions of the single-byte texts, on `db`.
bool registerTextFunctions(sqlite3 *db);

} // namespace db
