#include "DatabaseFile.h"

#include "core/Database.h"
#include "ledger/Installation.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "db/Connection.h"

#include "forms/Application.h"
#include "shell/FaultHook.h"
#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace {

const std::string kTitleQuery = "Select * from Millfile";

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
        }
    }
    ~ReadOnlyFile() { sqlite3_close(db_); }
    const std::string &error() const { return error_; }
    sqlite3 *Handle() const { return db_; }

    // Lower-cased texts of `column` of every row; false on an error. `value`,
    // when given, is bound to the statement's one parameter.
    bool Names(const std::string &sql, std::set<std::string> &out, int column = 0, const char *value = nullptr)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        if (value)
            sqlite3_bind_text(st, 1, value, -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char *t = sqlite3_column_text(st, column);
            if (t)
                out.insert(Lower(reinterpret_cast<const char *>(t)));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    // Every row of `sql`, each column as text (Null as empty); false on an error.
    bool Rows(const std::string &sql, std::vector<std::vector<std::string>> &out)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char *t = sqlite3_column_text(st, c);
                row.emplace_back(t ? reinterpret_cast<const char *>(t) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    // Whether `sql` gives a row, with ?1 and ?2 bound to `first` and `second`.
    std::optional<bool> Any(const std::string &sql, const std::string &first, const std::string &second)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return std::nullopt;
        }
        const int parameters = sqlite3_bind_parameter_count(st);
        if (parameters >= 1)
            sqlite3_bind_text(st, 1, first.c_str(), -1, SQLITE_TRANSIENT);
        if (parameters >= 2)
            sqlite3_bind_text(st, 2, second.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            return std::nullopt;
        }
        return rc == SQLITE_ROW;
    }

private:
    sqlite3 *db_ = nullptr;
    std::string error_;
};

// SQLite's own check of every page and index; empty when it finds the file whole.
std::string CheckIntegrity(ReadOnlyFile &file)
{
    std::set<std::string> findings;
    if (!file.Names("PRAGMA integrity_check(20)", findings))
        return "The file is damaged: " + file.error();
    if (findings.size() == 1 && findings.count("ok"))
        return {};
    std::string first = findings.empty() ? std::string("no answer") : *findings.begin();
    return "The file is damaged: " + first;
}

// Lower-cased column names of each table of the file.
using FileColumns = std::map<std::string, std::set<std::string>>;

// Whether the file has every column of the edition and none that only other
// editions carry: the editions differ in their columns (the interims' bill
// numbers, the school and county tax columns), not in their table names.
std::string EditionMismatch(const FileColumns &file, setup::Edition edition)
{
    for (const setup::TableDef &t : setup::tables()) {
        auto present = file.find(Lower(t.name));
        // A column may be defined once per group of editions (its width differs).
        std::set<std::string> ours;
        for (const setup::ColumnDef &c : t.columns)
            if (c.editions & setup::maskOf(edition))
                ours.insert(Lower(c.name));
        for (const setup::ColumnDef &c : t.columns) {
            const bool mine = ours.count(Lower(c.name)) != 0;
            const bool there = present != file.end() && present->second.count(Lower(c.name));
            if (mine && !there && !c.addedByUpgrade && (c.editions & setup::maskOf(edition)))
                return present == file.end() ? "table " + t.name + " is missing"
                                             : "column " + t.name + "." + c.name + " is missing";
            if (!mine && there)
                return "column " + t.name + "." + c.name + " is not one of this edition's";
        }
    }
    return {};
}

// tbl_District.IntNo of each edition's database: 0 in a main database, the
// interim's number in an interim one. What tells the two school interims apart,
// whose tables are the same.
constexpr std::pair<setup::Edition, int> kInterimNumbers[] = {
    {setup::Edition::County, 0},         {setup::Edition::CountyInterim1, 1}, {setup::Edition::School, 0},
    {setup::Edition::SchoolInterim1, 1}, {setup::Edition::SchoolInterim2, 2},
};

int InterimNumberOf(setup::Edition edition)
{
    for (const auto &[e, n] : kInterimNumbers)
        if (e == edition)
            return n;
    return 0;
}

// Whether the installation row is of the edition's database; a file without
// the row is left to the check of the start-up rows.
std::string InstallationMismatch(ReadOnlyFile &file, setup::Edition edition)
{
    std::set<std::string> found;
    if (!file.Names("select cast(coalesce(IntNo, 0) as integer) from tbl_District limit 1", found))
        return "The file's installation row cannot be read: " + file.error();
    if (found.empty())
        return {};
    const int intNo = std::atoi(found.begin()->c_str());
    if (intNo == InterimNumberOf(edition))
        return {};
    for (const auto &[other, n] : kInterimNumbers)
        if (n == intNo && setup::isSchool(other) == setup::isSchool(edition))
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description +
                   ").";
    return "The file's installation row has interim number " + std::to_string(intNo) + ", not " +
           std::to_string(InterimNumberOf(edition)) + ".";
}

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

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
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
            items.push_back(Trimmed(item));
            item.clear();
            continue;
        }
        item += c;
    }
    items.push_back(Trimmed(item));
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

// Why the file's table `sql` is not the edition's `table`: a column defined
// otherwise (type, collation, check, default), a column it does not have, or a
// table constraint. Missing columns are EditionMismatch's.
std::string TableMismatch(const setup::TableDef &table, setup::Edition edition, const std::string &sql)
{
    const auto expected = TableItems(setup::createTableSql(table, edition));
    const auto found = TableItems(sql);
    if (!found || !expected)
        return "table " + table.name + " is not defined as this edition defines it";
    std::map<std::string, std::string> defined;
    for (const std::string &item : *expected)
        defined[ItemName(item)] = Squeezed(item);
    for (const std::string &item : *found) {
        const std::string name = ItemName(item);
        if (auto d = defined.find(name); d != defined.end()) {
            if (d->second != Squeezed(item))
                return "column " + table.name + "." + item.substr(0, item.find_first_of(" \t")) +
                       " is not defined as this edition defines it";
            continue;
        }
        // The school start-up adds these to an older file, in its own words.
        const bool upgrade = std::any_of(table.columns.begin(), table.columns.end(), [&](const setup::ColumnDef &c) {
            return c.addedByUpgrade && (c.editions & setup::maskOf(edition)) && Lower(c.name) == name;
        });
        if (upgrade)
            continue;
        if (IsConstraintWord(name))
            return "table " + table.name + " has a constraint this edition does not have (" + item + ")";
        return "column " + table.name + "." + item.substr(0, item.find_first_of(" \t")) +
               " is not one of this edition's";
    }
    return {};
}

// What keeps an index's rows unique, whatever its name: each unique index made
// by CREATE INDEX on `table`, as its name and "partial|column collation order,...".
// Expressions have no column name and never match one of the edition's keys.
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

// The edition's own unique keys of each table, read from a database made in
// memory by the set-up's statements: the same pragmas judge both sides.
std::map<std::string, UniqueKeys> EditionUniqueKeys(setup::Edition edition)
{
    std::map<std::string, UniqueKeys> keys;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK) {
        std::string script;
        for (const setup::TableDef &t : setup::tables()) {
            script += setup::createTableSql(t, edition) + ";\n";
            for (const setup::IndexDef &ix : t.indexes)
                if (ix.unique)
                    script += setup::createIndexSql(t, ix, false) + ";\n";
        }
        std::string error;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            for (const setup::TableDef &t : setup::tables())
                ReadUniqueKeys(db, t.name, keys[Lower(t.name)], error);
    }
    sqlite3_close(db);
    return keys;
}

bool HasKey(const UniqueKeys &keys, const std::string &key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const auto &k) { return k.second == key; });
}

// Whether every table, view and trigger of the file is the edition's own and
// defined as the edition defines it, and the file keeps unique exactly what the
// edition keeps unique (bill, adjustment, address and receipt numbers). Any other
// index only changes how fast the queries are, whatever its name: an earlier
// set-up made other ones, and the restore adds today's where they are missing.
std::string StructureMismatch(ReadOnlyFile &file, setup::Edition edition)
{
    std::vector<std::vector<std::string>> objects;
    if (!file.Rows("select type, name, tbl_name, coalesce(sql, '') from sqlite_master", objects))
        return "its list of tables cannot be read: " + file.error();
    std::map<std::string, const setup::TableDef *> tables;
    for (const setup::TableDef &t : setup::tables())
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
                return "table " + name + " is not one of this edition's";
            if (std::string why = TableMismatch(*t->second, edition, sql); !why.empty())
                return why;
        } else if (type != "index") {
            return type + " " + name + (on.empty() || Lower(on) == Lower(name) ? "" : " on " + on) +
                   " is not one of this edition's";
        }
    }
    const std::map<std::string, UniqueKeys> ours = EditionUniqueKeys(edition);
    for (const setup::TableDef &t : setup::tables()) {
        UniqueKeys there;
        std::string error;
        if (!ReadUniqueKeys(file.Handle(), t.name, there, error))
            return "the indexes of table " + t.name + " cannot be read: " + error;
        const auto found = ours.find(Lower(t.name));
        const UniqueKeys none;
        const UniqueKeys &mine = found == ours.end() ? none : found->second;
        // A unique index of its own would refuse rows the programs write.
        for (const auto &[name, key] : there)
            if (!HasKey(mine, key))
                return "unique index " + name + " on " + t.name + " is not one of this edition's";
        // One newer than some files is added when a program opens it.
        const auto addedByUpgrade = [&t](const std::string &name) {
            for (const setup::IndexDef &ix : t.indexes)
                if (ix.name == name)
                    return ix.addedByUpgrade;
            return false;
        };
        for (const auto &[name, key] : mine)
            if (!HasKey(there, key) && !addedByUpgrade(name))
                return "index " + name + " on " + t.name + " is missing";
    }
    return {};
}

std::string CheckSchema(ReadOnlyFile &file, const std::set<std::string> &tables, const EditionSettings &settings)
{
    FileColumns columns;
    for (const std::string &t : tables)
        if (!file.Names("select * from pragma_table_info(?)", columns[t], 1, t.c_str()))
            return "table " + t + " cannot be read: " + file.error();

    auto edition = setup::editionFromCode(settings.Code);
    if (!edition)
        return "unknown edition " + settings.Code;
    std::string mismatch = EditionMismatch(columns, *edition);
    if (mismatch.empty()) {
        if (std::string structure = StructureMismatch(file, *edition); !structure.empty())
            return "The file is not this edition's database: " + structure + ".";
        return InstallationMismatch(file, *edition);
    }
    // Name the edition the file is of, when it is one of ours.
    for (setup::Edition other : {setup::Edition::County, setup::Edition::CountyInterim1, setup::Edition::School,
                                 setup::Edition::SchoolInterim1, setup::Edition::SchoolInterim2})
        if (other != *edition && EditionMismatch(columns, other).empty())
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description + ").";
    return "The file is not this edition's database: " + mismatch;
}

std::string MissingNeededRow(ReadOnlyFile &file, const EditionSettings &settings)
{
    std::vector<std::vector<std::string>> installation;
    if (!file.Rows("select District, Ward from tbl_District limit 1", installation))
        return "The file's installation row cannot be read: " + file.error();
    const std::string district = installation.empty() ? "" : installation[0][0];
    const std::string ward = installation.empty() ? "" : installation[0][1];
    for (const NeededRow &row : NeededRows(settings, district, ward)) {
        std::optional<bool> there =
            file.Any("select 1 from " + row.table + " where " + row.condition + " limit 1", district, ward);
        if (!there)
            return "The file's table " + row.table + " cannot be read: " + file.error();
        if (!*there)
            return row.what;
    }
    return {};
}

} // namespace

std::vector<NeededRow> NeededRows(const EditionSettings &settings, const std::string &district,
                                  const std::string &ward)
{
    const std::string installation = "District " + district + ", Ward " + ward;
    auto missing = [&](MissingRow kind) {
        TitleRows rows;
        rows.missing = kind;
        rows.District = district;
        rows.Ward = ward;
        return MissingRowMessage(rows, settings.TaxYearQuery);
    };
    std::vector<NeededRow> rows;
    // The start-up's tax year and title.
    if (settings.TaxYearQuery.find("'000'") != std::string::npos)
        rows.push_back({"Millfile", "District = '00' and Ward = '0'", missing(MissingRow::Millfile)});
    else
        rows.push_back({"Millfile", "1", missing(MissingRow::Millfile)});
    rows.push_back({"tbl_District", "1", missing(MissingRow::District)});
    const std::string noTwpboro = settings.ReadsBTFlag
                                      ? missing(MissingRow::Twpboro)
                                      : "The database has no tbl_Twpboro row for " + installation + ".";
    // The counters are read as the first row's number; a Null stops every
    // receipt ("Invalid use of Null") and every added bill.
    const std::string firstRow = " and rowid = (select min(rowid) from ";
    // The rest, by their readers (grep the forms for the table's name):
    //   Millfile of the installation   payment (periods, tolerance), adjustment, bill print
    //   tbl_Twpboro of the installation start (title), payment, adjustment, bill print
    //   TCReceiptNum                   payment (the receipt's number)
    //   TCBillNum                      adjustment (an added bill's number)
    //   tbl_States                     adjustment, address change (the state must be listed)
    //   tbl_LandUse                    adjustment (the land use must be listed)
    //   tbl_County                     bill print (the county's name and address)
    const NeededRow rest[] = {
        {"Millfile", "District = ?1 and Ward = ?2", "The database has no Millfile row for " + installation + "."},
        {"tbl_Twpboro", "District = ?1 and Ward = ?2", noTwpboro},
        {"TCReceiptNum", "1", "The receipt counter (TCReceiptNum) has no row."},
        {"TCReceiptNum", "typeof(ReceiptNum) = 'integer'" + firstRow + "TCReceiptNum)",
         "The receipt counter (TCReceiptNum) is not a number."},
        {"TCBillNum", "1", "The added-bill counter (TCBillNum) has no row."},
        {"TCBillNum", "typeof(BillNum) = 'integer'" + firstRow + "TCBillNum)",
         "The added-bill counter (TCBillNum) is not a number."},
        {"tbl_States", "1", "The list of states (tbl_States) has no row."},
        {"tbl_LandUse", "1", "The list of land uses (tbl_LandUse) has no row."},
        {"tbl_County", "1", "The county's row (tbl_County) is missing."},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

DatabaseLocation LocationOf(const std::string &defaultDatabase)
{
    size_t slash = defaultDatabase.find_last_of('/');
    if (slash == std::string::npos)
        return {"", defaultDatabase};
    return {defaultDatabase.substr(0, slash + 1), defaultDatabase.substr(slash + 1)};
}

namespace {

// As long as a statement of the program waits for another program's lock.
constexpr int kLockWaitMs = 2000;

bool IsBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

CopyOutcome InUse(int rc)
{
    return {std::string("Another program is using the database: ") + sqlite3_errstr(rc) + "."};
}

// What stopped a step on `db`, in the system's words where it has some (a full
// disk, a file-size limit).
std::string Reason(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL)
        return std::strerror(ENOSPC);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db && sqlite3_system_errno(db) != 0)
        return std::strerror(sqlite3_system_errno(db));
    if (db && sqlite3_errcode(db) != SQLITE_OK)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

std::filesystem::path FolderOf(const std::filesystem::path &file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? mode_t(st.st_mode & 0777) : mode_t(0600);
}

// A new file beside `target` that becomes it once whole: named as the shell's
// partial copies are, so that one a killed run left is cleared away, and locked
// while it is written, so that a live one is not.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path &target) : target_(target)
    {
        std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".partial-XXXXXX")).string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) {
            problem_ = "Cannot write in " + FolderOf(target).string() + ": " + std::strerror(errno);
            return;
        }
        path_ = pattern;
        ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    // Closed only once the library has let go of the file: closing a descriptor
    // of a file drops every lock the process holds on it.
    ~PartialFile()
    {
        if (fd_ < 0)
            return;
        if (!placed_)
            ::unlink(path_.c_str());
        ::close(fd_);
    }
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    const std::string &Problem() const { return problem_; }
    const std::string &Path() const { return path_; }

    // Renamed over the target with `mode`; empty on success.
    std::string PutInPlace(mode_t mode)
    {
        ::fchmod(fd_, mode);
        if (::fsync(fd_) != 0)
            return "Cannot write " + target_.string() + ": " + std::strerror(errno);
        if (std::string failed = shell::RenameFile(path_, target_); !failed.empty())
            return failed;
        placed_ = true;
        int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return {};
    }

private:
    std::filesystem::path target_;
    std::string path_, problem_;
    int fd_ = -1;
    bool placed_ = false;
};

// The live database opened to be copied: read-write, so that the library rolls
// back a journal a dead writer left before anything is read, and with a read
// transaction begun within the wait, so that what is copied is one committed state.
class Source {
public:
    explicit Source(const std::string &path)
    {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kLockWaitMs);
            rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK)
            outcome_ = IsBusy(rc) ? InUse(rc) : CopyOutcome{"Cannot read " + path + ": " + Reason(db_, rc)};
    }
    ~Source()
    {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    sqlite3 *Db() const { return db_; }
    const CopyOutcome &Outcome() const { return outcome_; }

private:
    sqlite3 *db_ = nullptr;
    CopyOutcome outcome_;
};

// SQLite's own check of the file open on `db`; empty when it finds it whole.
std::string Damage(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(20)", -1, &st, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string first;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char *t = sqlite3_column_text(st, 0);
        first = t ? reinterpret_cast<const char *>(t) : "";
    } else {
        first = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return first == "ok" ? std::string() : first;
}

// The pages of `from`'s main database copied into the new file `to` (shown as
// `shown`); `check`: the copy must pass the integrity check as well.
CopyOutcome CopyPages(sqlite3 *from, const std::string &to, const std::string &shown, bool check)
{
    sqlite3 *dest = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        // No journal: the file is nothing until it is whole, checked and renamed.
        rc = sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        out.problem = "Cannot write " + shown + ": " + Reason(dest, rc);
    } else if (sqlite3_backup *b = sqlite3_backup_init(dest, "main", from, "main")) {
        rc = sqlite3_backup_step(b, -1);
        const int finished = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = finished;
        if (rc != SQLITE_OK)
            out = IsBusy(rc) ? InUse(rc) : CopyOutcome{"Cannot write " + shown + ": " + Reason(dest, rc)};
    } else {
        out.problem = "Cannot write " + shown + ": " + sqlite3_errmsg(dest);
    }
    if (out && check)
        if (std::string damage = Damage(dest); !damage.empty())
            out.problem = "The copy is damaged: " + damage;
    sqlite3_close(dest);
    return out;
}

// Once a restore lets go of its lock, another program that waited for it may
// have it for a moment: the reopening waits as a statement would.
std::string ReopenOnce(const EditionSettings &settings);

} // namespace

CopyOutcome BackUpDatabase(const std::string &database, const std::string &target)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return {"Cannot write " + target + ": " + std::strerror(ENOSPC)};
    PartialFile partial(target);
    if (!partial.Problem().empty())
        return {partial.Problem()};
    CopyOutcome out;
    {
        Source source(database);
        if (!source.Outcome())
            return source.Outcome();
        out = CopyPages(source.Db(), partial.Path(), target, true);
    }
    if (!out)
        return out;
    if (std::string failed = partial.PutInPlace(ModeOf(database)); !failed.empty())
        return {failed};
    return {};
}

ExclusiveHold::ExclusiveHold(const std::string &database) : path_(database)
{
    int rc = sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kLockWaitMs);
        // In exclusive locking mode the lock outlives the transaction that took
        // it: the safety copy and the copy in are made under the one lock. The
        // journal is the program's own kind, and a commit as durable.
        rc = sqlite3_exec(db_,
                          "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                          "BEGIN EXCLUSIVE; COMMIT;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        taken_ = IsBusy(rc) ? InUse(rc) : CopyOutcome{"Cannot open " + database + ": " + Reason(db_, rc)};
        Release();
    }
}

ExclusiveHold::~ExclusiveHold() { Release(); }

void ExclusiveHold::Release()
{
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

CopyOutcome ExclusiveHold::CopyTo(const std::string &target)
{
    if (!db_)
        return taken_.problem.empty() ? CopyOutcome{"The database is not held."} : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return {"Cannot write " + target + ": " + std::strerror(ENOSPC)};
    PartialFile partial(target);
    if (!partial.Problem().empty())
        return {partial.Problem()};
    if (CopyOutcome out = CopyPages(db_, partial.Path(), target, false); !out)
        return out;
    if (std::string failed = partial.PutInPlace(ModeOf(path_)); !failed.empty())
        return {failed};
    return {};
}

CopyOutcome ExclusiveHold::CopyFrom(const std::string &source)
{
    if (!db_)
        return taken_.problem.empty() ? CopyOutcome{"The database is not held."} : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, path_))
        return {"Cannot write " + path_ + ": " + std::strerror(ENOSPC)};
    sqlite3 *from = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        out.problem = "Cannot read " + source + ": " + Reason(from, rc);
    } else if (sqlite3_backup *b = sqlite3_backup_init(db_, "main", from, "main")) {
        // One transaction of the held database's: a failure part-way rolls back.
        rc = sqlite3_backup_step(b, -1);
        const int finished = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = finished;
        if (rc != SQLITE_OK)
            out = IsBusy(rc) ? InUse(rc) : CopyOutcome{"Cannot write " + path_ + ": " + Reason(db_, rc)};
    } else {
        out.problem = "Cannot write " + path_ + ": " + sqlite3_errmsg(db_);
    }
    sqlite3_close(from);
    return out;
}

CopyOutcome TakeCommittedState(const std::string &backup, const std::string &candidate)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, candidate))
        return {"Cannot write " + candidate + ": " + std::strerror(ENOSPC)};
    // Opened as any program opens it: the library rolls back the journal of a
    // writer that died on the backup, or takes the committed changes of its WAL,
    // and waits for a writer still at work. One it cannot open so (a journal to
    // roll back on a CD) it refuses, with its reason.
    sqlite3 *from = nullptr;
    int rc = sqlite3_open_v2(backup.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, kLockWaitMs);
        rc = sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    CopyOutcome out;
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        out.problem = primary == SQLITE_NOTADB    ? "The file is not an SQLite database: " + Reason(from, rc)
                      : primary == SQLITE_CORRUPT ? "The file is damaged: " + Reason(from, rc)
                      : IsBusy(rc)                ? "Another program is using the backup: " + Reason(from, rc) + "."
                                                  : "Cannot read " + backup + ": " + Reason(from, rc);
        out.notValid = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        sqlite3_close(from);
        return out;
    }
    // Locked while it is written, so that the clean-up of another program's
    // start leaves it; closed only once the library has let go of it.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        out.problem = "Cannot write " + candidate + ": " + std::strerror(errno);
    } else {
        ::flock(fd, LOCK_EX | LOCK_NB);
        out = CopyPages(from, candidate, candidate, false);
        out.notValid = false;
    }
    sqlite3_exec(from, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(from);
    if (out) {
        // The page copy keeps the backup's journal kind; the database is the
        // programs' own kind again, with no WAL to lose beside it.
        sqlite3 *copy = nullptr;
        rc = sqlite3_open_v2(candidate.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            out.problem = "Cannot write " + candidate + ": " + Reason(copy, rc);
        sqlite3_close(copy);
    }
    if (fd >= 0)
        ::close(fd);
    return out;
}

std::string AddSpeedIndexes(const std::string &path)
{
    try {
        db::Connection c;
        c.Open("Database=" + path);
        setup::addMissingIndexes(c);
        c.Close();
        return {};
    } catch (const std::exception &e) {
        return e.what();
    }
}

std::string ReopenDatabase(const EditionSettings &settings)
{
    constexpr int kPause = 100;
    for (int waited = 0;; waited += kPause) {
        std::string why = ReopenOnce(settings);
        if (why.empty() || why.find(sqlite3_errstr(SQLITE_BUSY)) == std::string::npos || waited >= kLockWaitMs)
            return why;
        sqlite3_sleep(kPause);
    }
}

namespace {

std::string ReopenOnce(const EditionSettings &settings)
{
    try {
        gcnDatabase.Close();
        gcnDatabase.Open(settings.DataSourceName, "", "");
        TitleRows rows = ReadTitleRows(gcnDatabase, settings, kTitleQuery);
        if (rows.missing != MissingRow::None) {
            gcnDatabase.Close();
            return MissingRowMessage(rows, kTitleQuery);
        }
        ApplyTitle(settings, rows);
        return {};
    } catch (const vb::Error &e) {
        try {
            gcnDatabase.Close();
        } catch (const vb::Error &) {
        }
        return e.description();
    }
}

} // namespace

std::string SetTitleAgain(const EditionSettings &settings)
{
    try {
        TitleRows rows = ReadTitleRows(gcnDatabase, settings, kTitleQuery);
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, kTitleQuery);
        ApplyTitle(settings, rows);
        return {};
    } catch (const vb::Error &e) {
        return e.description();
    }
}

void DatabaseLost(const std::string &reason)
{
    SayDatabaseNotAvailable(reason);
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->Unload();
}

std::string SafetyCopyName(const vb::Date &now)
{
    return "Taxcoll " + vb::Format(now, "yyyy-mm-dd") + " " + vb::Format(now, "hh-mm-ss AMPM") + ".tmp";
}

std::string CheckRestorable(const std::string &path, const EditionSettings &settings)
{
    {
        ReadOnlyFile file(path);
        std::set<std::string> tables;
        if (!file.error().empty() || !file.Names("select name from sqlite_master where type = 'table'", tables))
            return "The file is not an SQLite database: " + file.error();
        if (std::string damage = CheckIntegrity(file); !damage.empty())
            return damage;
        if (std::string schema = CheckSchema(file, tables, settings); !schema.empty())
            return schema;
        if (std::string missing = MissingNeededRow(file, settings); !missing.empty())
            return missing;
    }
    try {
        db::Connection candidate;
        candidate.Open("Database=" + path);
        TitleRows rows = ReadTitleRows(candidate, settings, settings.TaxYearQuery);
        bool installation = rows.missing != MissingRow::None || settings.ReadsBTFlag ||
                            ledger::ReadInstallation(candidate).found;
        candidate.Close();
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, settings.TaxYearQuery);
        if (!installation) {
            TitleRows none;
            none.missing = MissingRow::District;
            return MissingRowMessage(none, settings.TaxYearQuery);
        }
    } catch (const vb::Error &e) {
        return e.description();
    }
    return {};
}

std::string OnlineCopy(const std::string &source, const std::string &target)
{
    // A file the program writes like any other: a full disk can stop it too.
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return std::strerror(ENOSPC);
    sqlite3 *from = nullptr, *to = nullptr;
    std::string error;
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        error = from ? sqlite3_errmsg(from) : "cannot open " + source;
    else if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        error = to ? sqlite3_errmsg(to) : "cannot create " + target;
    else if (sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main")) {
        int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            error = sqlite3_errstr(rc);
    } else {
        error = sqlite3_errmsg(to);
    }
    sqlite3_close(to);
    sqlite3_close(from);
    if (!error.empty())
        std::remove(target.c_str());
    return error;
}

TemporaryFolder::TemporaryFolder()
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quarvel-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()))
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

namespace {

// One file, by its real path: a link, a second name or another spelling of
// the folder names the same file.
bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    const auto ra = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return false;
    const auto rb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ra == rb;
}

} // namespace

std::string BackupNameProblem(const std::string &name, const std::filesystem::path &folder,
                              const std::filesystem::path &database, const NameRefusals &say)
{
    if (!shell::IsBareFileName(name))
        return "The backup file name must be a name only, without a folder.";
    const std::filesystem::path file = folder / name;
    if (SameFile(file, database))
        return say.itself;
    // The files the library and the backup and restore keep beside the
    // database: a backup under such a name is deleted at the next write or start.
    if (!SameFile(folder, database.parent_path().empty() ? std::filesystem::path(".") : database.parent_path()))
        return {};
    const std::string base = database.filename().string();
    const std::string companions[] = {base + "-journal", base + "-wal", base + "-shm",
                                      shell::RestoringName(database).filename().string()};
    if (std::find(std::begin(companions), std::end(companions), name) != std::end(companions) ||
        !shell::PartialOf(name).empty())
        return say.companion;
    return {};
}
