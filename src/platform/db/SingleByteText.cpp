// The texts another program stored in a single-byte code page, rewritten in the file.
#include "Codec.h"
#include "Connection.h"
#include "Internal.h"

#include "../vb/CodePage.h"

#include <optional>

namespace db {

namespace {

std::string quotedName(std::string_view name)
{
    std::string q = "\"";
    for (char ch : name) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + "\"";
}

struct Statement {
    sqlite3_stmt *st = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

// One stored value to be written as the text a recordset reads it as.
struct TextToMend {
    sqlite3_int64 rowid;
    std::size_t column;
    bool blob;
    std::string stored, text;
};

struct TableToMend {
    std::string name;
    std::vector<std::string> columns;
    std::vector<TextToMend> values;
};

// What a recordset reads a stored text or blob as, when that differs from what
// the file holds (a text of its own), given whether the column is a text column.
std::optional<std::string> textToWrite(int type, const char *p, int n, bool textColumn)
{
    const std::string_view bytes(p ? p : "", std::size_t(n));
    const bool utf8 = isAscii(bytes.data(), n) || vb::IsUtf8(bytes);
    if (type == SQLITE_TEXT && !utf8) return vb::FromWindows1252(bytes);
    if (type == SQLITE_BLOB && (textColumn || !utf8)) return utf8 ? std::string(bytes) : vb::FromWindows1252(bytes);
    return std::nullopt;
}

std::vector<TableToMend> singleByteTexts(sqlite3 *db)
{
    std::vector<TableToMend> found;
    std::vector<std::string> tables;
    {
        Statement list;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &list.st, nullptr) != SQLITE_OK)
            throw failureOf(db);
        while (sqlite3_step(list.st) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(list.st, 0)));
    }
    for (const std::string &table : tables) {
        TableToMend t{table, {}, {}};
        std::vector<bool> textColumn;
        {
            Statement info;
            if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + quotedName(table) + ")").c_str(), -1, &info.st, nullptr) !=
                SQLITE_OK)
                throw failureOf(db);
            while (sqlite3_step(info.st) == SQLITE_ROW) {
                t.columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(info.st, 1)));
                const unsigned char *decl = sqlite3_column_text(info.st, 2);
                textColumn.push_back(columnTypeFromDeclared(decl ? reinterpret_cast<const char *>(decl) : "") ==
                                     ColumnType::Text);
            }
        }
        if (t.columns.empty()) continue;
        std::string select = "SELECT rowid";
        for (const std::string &c : t.columns) select += ", " + quotedName(c);
        select += " FROM " + quotedName(table);
        Statement rows;
        // A table without a rowid is none of the programs': it is left as it is.
        if (sqlite3_prepare_v2(db, select.c_str(), -1, &rows.st, nullptr) != SQLITE_OK) continue;
        int rc;
        while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                const int col = int(c) + 1;
                const int type = sqlite3_column_type(rows.st, col);
                if (type != SQLITE_TEXT && type != SQLITE_BLOB) continue;
                const char *p = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(rows.st, col))
                                                    : static_cast<const char *>(sqlite3_column_blob(rows.st, col));
                const int n = sqlite3_column_bytes(rows.st, col);
                if (auto text = textToWrite(type, p, n, textColumn[c]))
                    t.values.push_back({sqlite3_column_int64(rows.st, 0), c, type == SQLITE_BLOB,
                                        std::string(p ? p : "", std::size_t(n)), std::move(*text)});
            }
        }
        if (rc != SQLITE_DONE) throw failureOf(db);
        if (!t.values.empty()) found.push_back(std::move(t));
    }
    return found;
}

} // namespace

long Connection::ConvertSingleByteText(const std::function<bool()> &beforeChange)
{
    impl_->requireOpen();
    sqlite3 *db = impl_->db;
    if (impl_->transactionDepth > 0 || !sqlite3_get_autocommit(db))
        raiseDatabase("The texts of the file are converted outside any unit of work.");
    // Found first without the lock, so that a file with nothing to convert is
    // never locked nor copied; each value is written only where it still stands
    // as it was found.
    const std::vector<TableToMend> found = singleByteTexts(db);
    if (found.empty()) return 0;
    impl_->settleWindows(true);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (sqlite3_errcode(db) == SQLITE_BUSY) return 0;
        impl_->fail("The texts of the file could not be converted");
    }
    struct Undo {
        sqlite3 *db;
        bool done = false;
        ~Undo()
        {
            if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } undo{db};
    // Each value is tried first and the trial undone: a value the file's rules
    // refuse in its new form is found again at every opening, and alone it
    // must not have the file copied each time.
    std::vector<std::vector<std::unique_ptr<Statement>>> updates(found.size());
    const auto write = [&](std::size_t table, const TextToMend &v) {
        const TableToMend &t = found[table];
        auto &of = updates[table];
        if (of.empty()) of.resize(t.columns.size());
        auto &update = of[v.column];
        if (!update) {
            update = std::make_unique<Statement>();
            const std::string c = quotedName(t.columns[v.column]);
            const std::string sql = "UPDATE " + quotedName(t.name) + " SET " + c + " = ?1 WHERE rowid = ?2 AND " + c +
                                    " IS ?3 COLLATE BINARY";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &update->st, nullptr) != SQLITE_OK)
                impl_->fail("The texts of the file could not be converted");
        }
        sqlite3_stmt *st = update->st;
        sqlite3_bind_text(st, 1, v.text.data(), int(v.text.size()), SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, v.rowid);
        if (v.blob) sqlite3_bind_blob(st, 3, v.stored.data(), int(v.stored.size()), SQLITE_STATIC);
        else sqlite3_bind_text(st, 3, v.stored.data(), int(v.stored.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return sqlite3_changes(db) > 0;
        if ((rc & 0xff) != SQLITE_CONSTRAINT) impl_->fail("The texts of the file could not be converted");
        return false;
    };
    std::vector<std::pair<std::size_t, const TextToMend *>> taken;
    if (sqlite3_exec(db, "SAVEPOINT text_trial", nullptr, nullptr, nullptr) != SQLITE_OK)
        impl_->fail("The texts of the file could not be converted");
    for (std::size_t t = 0; t < found.size(); ++t)
        for (const TextToMend &v : found[t].values)
            if (write(t, v)) taken.emplace_back(t, &v);
    if (sqlite3_exec(db, "ROLLBACK TO text_trial; RELEASE text_trial", nullptr, nullptr, nullptr) != SQLITE_OK)
        impl_->fail("The texts of the file could not be converted");
    if (taken.empty() || (beforeChange && !beforeChange())) return 0;
    long written = 0;
    for (const auto &[t, v] : taken) written += write(t, *v);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        impl_->fail("The texts of the file could not be converted");
    undo.done = true;
    return written;
}

} // namespace db
