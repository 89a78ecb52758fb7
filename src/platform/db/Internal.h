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

struct Snapshot {
    std::vector<ResultColumn> columns;
    std::unordered_map<std::string, int> byName; // lower-case "name" and "table.name"
    std::vector<Cell> cells;                     // rows x columns
    std::string arena;                           // text of the text cells
    long rows = 0;

    vb::Variant value(long row, int col) const;
    int index(std::string_view name) const; // -1 when absent
};

struct ConnectionImpl {
    sqlite3 *db = nullptr;
    std::string path;
    std::string connectionString;
    Catalog catalog;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> translations;
    std::unordered_map<std::string, sqlite3_stmt *> statements;
    long recordsAffected = 0;
    int transactionDepth = 0;
    unsigned long generation = 0; // bumped on every open and close
    unsigned long savepoints = 0;

    ~ConnectionImpl() { close(); }
    void close();
    void requireOpen() const;
    std::shared_ptr<const Translation> translation(const std::string &sql);
    sqlite3_stmt *prepare(const std::string &sqliteText);
    void bind(sqlite3_stmt *st, const Translation &t, const Params &params);
    // Runs the statement: a snapshot for a SELECT, nullptr for anything else.
    std::shared_ptr<Snapshot> run(const std::string &sql, const Params &params);
    void exec(const std::string &sqliteText, detail::StatementKind kind = detail::StatementKind::Write);
    void injectFault(detail::StatementKind kind, const std::string &sqliteText) const;
    void execSchema(const std::string &sqliteText); // and read the structure again
    [[noreturn]] void fail(const std::string &what) const;
};

} // namespace db
