#pragma once
// Shared between the connection and the recordset; not part of the layer's API.
#include "Catalog.h"
#include "Connection.h"
#include "FaultHook.h"
#include "Translator.h"

#include <sqlite3.h>

#include <cstdint>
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

// The columns of a result, read once per prepared statement.
struct ResultShape {
    std::vector<ResultColumn> columns;
    std::unordered_map<std::string, int> byName; // lower-case "name" and "table.name"
    int index(std::string_view name) const;      // -1 when absent
};

struct Snapshot {
    std::shared_ptr<const ResultShape> shape;
    std::vector<Cell> cells; // rows x columns
    std::string arena;       // text of the text cells
    long rows = 0;

    const std::vector<ResultColumn> &columns() const { return shape->columns; }
    vb::Variant value(long row, int col) const;
    int index(std::string_view name) const { return shape->index(name); }
};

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
    unsigned long generation = 0; // bumped on every open and close
    unsigned long savepoints = 0;

    ~ConnectionImpl() { close(); }
    void close();
    void requireOpen() const;
    std::shared_ptr<const Translation> translation(const std::string &sql);
    Prepared &prepare(const std::string &sqliteText);
    void bind(sqlite3_stmt *st, const std::vector<ColumnType> &types, const Params &params);
    // Runs an Access-dialect statement: a snapshot for a SELECT, nullptr for anything else.
    std::shared_ptr<Snapshot> run(const std::string &sql, const Params &params);
    // Every statement is stepped here, whatever its source: SQLite text, the
    // types its ? take, the values. A snapshot when it yields rows (select), else nullptr.
    std::shared_ptr<Snapshot> step(const std::string &sqliteText, const std::vector<ColumnType> &paramTypes,
                                   const Params &params, bool select, const Translation *t);
    // The windowed recordsets take their rows before a change (they read as of their opening).
    void settleWindows(bool all); // all: the grids' live recordsets too

    void exec(const std::string &sqliteText, detail::StatementKind kind = detail::StatementKind::Write);
    void injectFault(detail::StatementKind kind, const std::string &sqliteText) const;
    void execSchema(const std::string &sqliteText); // and read the structure again
    [[noreturn]] void fail(const std::string &what) const;
};

} // namespace db
