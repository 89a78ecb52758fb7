// The file's structure compared with the expected one, given as data.
#include "FileOperationsInternal.h"
#include "TextTrim.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace db {

using files::Lower;

namespace {

// Lower-cased and without blanks: two texts of one definition compare equal
// however they were spaced.
std::string Squeezed(const std::string &text)
{
    std::string out;
    for (unsigned char c : text)
        if (!std::isspace(c))
            out += char(std::tolower(c));
    return out;
}

// The items of a CREATE TABLE text (its columns and table constraints), split
// at the commas between its outer parentheses; nullopt when anything follows
// them (WITHOUT ROWID, STRICT) or the text has no such parentheses.
std::optional<std::vector<std::string>> TableItems(const std::string &sql)
{
    const std::size_t open = sql.find('('), close = sql.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        !Squeezed(sql.substr(close + 1)).empty())
        return std::nullopt;
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            items.push_back(detail::Trimmed(item));
            item.clear();
            continue;
        }
        item += c;
    }
    items.push_back(detail::Trimmed(item));
    return items;
}

// The column an item defines (its first word, lower-cased, unquoted), or the
// keyword that begins a table constraint.
std::string ItemName(const std::string &item)
{
    std::string name = item.substr(0, item.find_first_of(" \t\r\n("));
    if (name.size() >= 2 && std::strchr("\"`[", name.front()))
        name = name.substr(1, name.size() - 2);
    return Lower(name);
}

bool IsConstraintWord(const std::string &word)
{
    return word == "constraint" || word == "primary" || word == "unique" || word == "check" || word == "foreign";
}

using Finding = StructureFinding::Kind;

// Why the file's table `sql` is not the expected `table`: a column defined
// otherwise (type, collation, check, default), a column it does not have, or a
// table constraint. Missing columns are left to the caller.
StructureFinding TableMismatch(const ExpectedTable &table, const std::string &sql)
{
    const auto expected = TableItems(table.createSql);
    const auto found = TableItems(sql);
    if (!found || !expected)
        return {Finding::TableOtherwise, "table", table.name, {}, {}};
    std::map<std::string, std::set<std::string>> defined;
    for (const std::string &item : *expected)
        defined[ItemName(item)].insert(Squeezed(item));
    for (const std::string &item : table.earlierColumns)
        defined[ItemName(item)].insert(Squeezed(item));
    for (const std::string &item : *found) {
        const std::string name = ItemName(item);
        const std::string column = item.substr(0, item.find_first_of(" \t"));
        if (auto d = defined.find(name); d != defined.end()) {
            if (!d->second.count(Squeezed(item)))
                return {Finding::ColumnOtherwise, "column", column, table.name, {}};
            continue;
        }
        if (table.addedLater.count(name))
            continue;
        if (IsConstraintWord(name))
            return {Finding::UnknownConstraint, "table", table.name, {}, item};
        return {Finding::UnknownColumn, "column", column, table.name, {}};
    }
    return {};
}

// What keeps an index's rows unique, whatever its name: each unique index made
// by CREATE INDEX on `table`, as its name and "partial|column collation order,...".
// Expressions have no column name and never match an expected key.
constexpr const char *kUniqueKeys =
    "select il.name, il.partial || '|' || coalesce((select group_concat(k, ',') from "
    "(select lower(coalesce(x.name, '(expression)')) || ' ' || lower(coalesce(x.coll, '')) || ' ' || x.\"desc\" as k "
    "from pragma_index_xinfo(il.name) x where x.key order by x.seqno)), '') "
    "from pragma_index_list(?1) il where il.\"unique\" and il.origin = 'c'";

using UniqueKeys = std::vector<std::pair<std::string, std::string>>; // index name, key

bool ReadUniqueKeys(sqlite3 *db, const std::string &table, UniqueKeys &out, std::string &error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, kUniqueKeys, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int c) {
            const unsigned char *t = sqlite3_column_text(st, c);
            return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
        };
        out.emplace_back(text(0), text(1));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// The expected unique keys of each table, read from a database made in memory
// by the expected statements: the same pragmas judge both sides.
std::map<std::string, UniqueKeys> ExpectedUniqueKeys(const std::vector<ExpectedTable> &expected)
{
    std::map<std::string, UniqueKeys> keys;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK) {
        std::string script;
        for (const ExpectedTable &t : expected) {
            script += t.createSql + ";\n";
            for (const std::string &index : t.uniqueIndexSql)
                script += index + ";\n";
        }
        std::string error;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            for (const ExpectedTable &t : expected)
                ReadUniqueKeys(db, t.name, keys[Lower(t.name)], error);
    }
    sqlite3_close(db);
    return keys;
}

bool HasKey(const UniqueKeys &keys, const std::string &key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const auto &k) { return k.second == key; });
}

} // namespace

StructureFinding CompareStructure(ReadOnlyFile &file, const std::vector<ExpectedTable> &expected)
{
    std::vector<std::vector<std::string>> objects;
    if (!file.Rows("select type, name, tbl_name, coalesce(sql, '') from sqlite_master", objects))
        return {Finding::Unreadable, {}, {}, {}, file.Error()};
    std::map<std::string, const ExpectedTable *> tables;
    for (const ExpectedTable &t : expected)
        tables[Lower(t.name)] = &t;
    for (const std::vector<std::string> &o : objects) {
        const std::string &type = o[0], &name = o[1], &on = o[2], &sql = o[3];
        // The library's own (statistics, sequences); an automatic index comes
        // with a table constraint, which the table's text shows.
        if (Lower(name).rfind("sqlite_", 0) == 0)
            continue;
        if (type == "table") {
            auto t = tables.find(Lower(name));
            if (t == tables.end())
                return {Finding::UnknownObject, type, name, {}, {}};
            if (StructureFinding why = TableMismatch(*t->second, sql))
                return why;
        } else if (type != "index") {
            return {Finding::UnknownObject, type, name, Lower(on) == Lower(name) ? std::string() : on, {}};
        }
    }
    const std::map<std::string, UniqueKeys> ours = ExpectedUniqueKeys(expected);
    for (const ExpectedTable &t : expected) {
        UniqueKeys there;
        std::string error;
        if (!ReadUniqueKeys(file.Handle(), t.name, there, error))
            return {Finding::Unreadable, "table", t.name, {}, error};
        const auto found = ours.find(Lower(t.name));
        const UniqueKeys none;
        const UniqueKeys &mine = found == ours.end() ? none : found->second;
        // A unique index of its own would refuse rows the programs write.
        for (const auto &[name, key] : there)
            if (!HasKey(mine, key))
                return {Finding::UnknownUniqueIndex, "index", name, t.name, {}};
        for (const auto &[name, key] : mine)
            if (!HasKey(there, key) && !t.keysAddedLater.count(Lower(name)))
                return {Finding::MissingUniqueIndex, "index", name, t.name, {}};
    }
    return {};
}

} // namespace db
