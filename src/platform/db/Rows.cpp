// The rows of a statement read into a snapshot.
#include "Internal.h"

#include "../vb/CodePage.h"

#include <algorithm>

namespace db {

std::shared_ptr<const ResultShape> shapeOf(sqlite3_stmt *st, const Translation *t, int columns)
{
    auto shape = std::make_shared<ResultShape>();
    int ncol = sqlite3_column_count(st);
    if (columns >= 0 && columns < ncol) ncol = columns;
    shape->columns.resize(std::size_t(ncol));
    for (int c = 0; c < ncol; ++c) {
        ResultColumn &rc = shape->columns[std::size_t(c)];
        rc.name = sqlite3_column_name(st, c);
        const char *table = sqlite3_column_table_name(st, c);
        if (table) rc.table = table;
        const char *decl = sqlite3_column_decltype(st, c);
        if (decl) rc.type = columnTypeFromDeclared(decl);
        else if (t) {
            auto it = t->computedTypes.find(lowerAscii(rc.name));
            if (it != t->computedTypes.end()) rc.type = it->second;
        }
        shape->byName.emplace(rc.name, c); // the first of equal names answers the bare name
        if (!rc.table.empty()) shape->byName.emplace(rc.table + "." + rc.name, c);
    }
    return shape;
}

void appendRow(sqlite3_stmt *st, Snapshot &snap)
{
    const int ncol = int(snap.width);
    // One allocation for a one-row result; doubling after that.
    if (snap.cells.capacity() < snap.cells.size() + snap.width)
        snap.cells.reserve(std::max(snap.cells.size() * 2, snap.width));
    for (int c = 0; c < ncol; ++c) {
        // One call into the statement per column; the value's own reads cost less.
        sqlite3_value *v = sqlite3_column_value(st, c);
        Cell cell;
        cell.i = 0;
        cell.kind = uint8_t(sqlite3_value_type(v));
        switch (cell.kind) {
        case SQLITE_INTEGER: cell.i = sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: cell.d = sqlite3_value_double(v); break;
        case SQLITE_NULL: break;
        default: {
            const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            int n = sqlite3_value_bytes(v);
            cell.kind = SQLITE_TEXT;
            // A text an older program wrote in its own code page is read as
            // Windows-1252, so that every form, printout and file shows its letters.
            std::string decoded;
            if (p && !isAscii(p, n) && !vb::IsUtf8(std::string_view(p, std::size_t(n)))) {
                decoded = vb::FromWindows1252(std::string_view(p, std::size_t(n)));
                p = decoded.data();
                n = int(decoded.size());
            }
            if (snap.arena.capacity() < snap.arena.size() + std::size_t(n))
                snap.arena.reserve(std::max({snap.arena.size() * 2, snap.arena.size() + std::size_t(n),
                                             std::size_t(256)}));
            cell.s.off = uint32_t(snap.arena.size());
            cell.s.len = uint32_t(n);
            snap.arena.append(p ? p : "", std::size_t(n));
        }
        }
        snap.cells.push_back(cell);
    }
    ++snap.rows;
}

bool readRows(sqlite3_stmt *st, Snapshot &snap, long limit)
{
    int rc = SQLITE_DONE;
    for (long n = 0; n != limit && (rc = sqlite3_step(st)) == SQLITE_ROW; ++n) appendRow(st, snap);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw failureOf(sqlite3_db_handle(st));
    return false;
}

} // namespace db
