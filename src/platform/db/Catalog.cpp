/*
 * Keeps a SQLite schema in memory and finds tables and columns by name, ignoring ASCII case. load
 * gathers table and view names, reads the columns of each, and passes the result to add, which
 * indexes it under lowercased keys. Lookups return null for an unknown name, otherwise a pointer
 * into the catalog, which a later load invalidates.
 */
#include "Catalog.h"

#include <sqlite3.h>

#include <cctype>

namespace db {

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const CatalogColumn *CatalogTable::column(std::string_view n) const
{
    auto it = byName.find(lowerAscii(n));
    return it == byName.end() ? nullptr : &columns[it->second];
}

const CatalogTable *Catalog::table(std::string_view name) const
{
    auto it = tables_.find(lowerAscii(name));
    return it == tables_.end() ? nullptr : &it->second;
}

void Catalog::add(CatalogTable t)
{
    t.byName.clear();
    // emplace keeps the first of two columns whose names differ only in case.
    for (std::size_t i = 0; i < t.columns.size(); ++i) t.byName.emplace(lowerAscii(t.columns[i].name), i);
    std::string key = lowerAscii(t.name);
    tables_[key] = std::move(t);
}

void Catalog::load(sqlite3 *db)
{
    tables_.clear();
    std::vector<std::string> names;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type IN ('table','view')", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    // Also reached when prepare failed; st is then null and finalize does nothing.
    sqlite3_finalize(st);
    for (const std::string &name : names) {
        CatalogTable t;
        t.name = name;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?)", -1, &st, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            CatalogColumn c;
            c.name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            const unsigned char *decl = sqlite3_column_text(st, 1);
            c.type = columnTypeFromDeclared(decl ? reinterpret_cast<const char *>(decl) : "");
            t.columns.push_back(std::move(c));
        }
        sqlite3_finalize(st);
        add(std::move(t));
    }
}

} // namespace db
