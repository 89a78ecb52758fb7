// A file opened read-only to be judged, and SQLite's integrity check of it.
#include "FileOperationsInternal.h"

#include <set>
#include <vector>

namespace db {

using files::Lower;

namespace {

// Binds `params` to ?1, ?2...; those the statement does not have are left out.
void Bind(sqlite3_stmt *st, const std::vector<std::string> &params)
{
    // The shorter of the two lists sets the end: with three parameters and two values, ?3 stays
    // unbound and SQLite reads it as NULL.
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 0; i < count && i < int(params.size()); ++i)
        sqlite3_bind_text(st, i + 1, params[i].c_str(), -1, SQLITE_TRANSIENT);
}

// A NULL column comes back as an empty string, so callers cannot tell the two apart.
std::string Text(sqlite3_stmt *st, int column)
{
    const unsigned char *t = sqlite3_column_text(st, column);
    return t ? reinterpret_cast<const char *>(t) : "";
}

} // namespace

void ReadOnlyFile::Closer::operator()(sqlite3 *db) const { sqlite3_close(db); }

ReadOnlyFile::ReadOnlyFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands back a handle even when the open fails; owning it before `rc` is judged
    // gets it closed on either path and keeps it there for the error text.
    db_.reset(db);
    // A writer's commit holds readers off for a moment: waited out as a statement waits.
    if (db)
        sqlite3_busy_timeout(db, kFileLockWaitMs);
    if (rc != SQLITE_OK)
        error_ = db ? sqlite3_errmsg(db) : "cannot open";
}

bool ReadOnlyFile::Names(const std::string &sql, std::set<std::string> &out, int column,
                         const std::vector<std::string> &params)
{
    // Rows are gathered apart first, so a query that fails half-way adds nothing to `out`. Names
    // go in lower-cased: "Items" and "ITEMS" become one entry.
    std::vector<std::vector<std::string>> rows;
    if (!Rows(sql, rows, params))
        return false;
    for (const std::vector<std::string> &row : rows)
        if (column < int(row.size()))
            out.insert(Lower(row[column]));
    return true;
}

// Appends to `out` without clearing it; after a failure part-way, the rows read before it are
// still there.
bool ReadOnlyFile::Rows(const std::string &sql, std::vector<std::vector<std::string>> &out,
                        const std::vector<std::string> &params)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_.get());
        return false;
    }
    Bind(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row.push_back(Text(st, c));
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    // The loop also ends on an error, and only SQLITE_DONE means that the rows are complete.
    if (rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

// Takes a single step: true for a first row, false for none, and nullopt when the query failed,
// which must not be read as "no".
std::optional<bool> ReadOnlyFile::Any(const std::string &sql, const std::vector<std::string> &params)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    Bind(st, params);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    return rc == SQLITE_ROW;
}

std::string ReadOnlyFile::Damage()
{
    // Pages and records only: a value past a CHECK is named by the readers, not damage.
    std::vector<std::vector<std::string>> findings, none;
    Rows("PRAGMA ignore_check_constraints = ON", none);
    if (!Rows("PRAGMA integrity_check(20)", findings))
        return error_;
    std::set<std::string> distinct;
    for (const std::vector<std::string> &f : findings)
        distinct.insert(Lower(f.empty() ? std::string() : f[0]));
    // A whole file answers with the single row "ok".
    if (distinct.size() == 1 && distinct.count("ok"))
        return {};
    // The set is sorted, so of the findings "row b" and "page a" the second is returned, whichever
    // SQLite reported first.
    return distinct.empty() ? std::string("no answer") : *distinct.begin();
}

} // namespace db
