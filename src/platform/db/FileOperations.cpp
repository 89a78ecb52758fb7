#include "vb/SystemError.h"
#include "FileOperations.h"
#include "TextMark.h"
#include "TextTrim.h"

#include "shell/FaultHook.h"
#include "shell/Shell.h"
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
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

namespace db {

namespace {

std::string Lower(const std::string &s) { return vb::LCase(s); }

bool IsBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure of the kind `failure` concerning `file`.
CopyOutcome Failed(std::string problem, vb::Failure failure, const std::string &file)
{
    CopyOutcome out;
    out.problem = std::move(problem);
    out.failure = failure;
    out.file = file;
    return out;
}

vb::Failure KindOfErrno(int err)
{
    // A file-size limit is no full disk: its own words say it.
    return err == ENOSPC || err == EDQUOT ? vb::Failure::DiskFull : vb::Failure::Other;
}

// What kind of failure the result `rc` of a step on `db` was.
vb::Failure KindOf(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (IsBusy(rc))
        return vb::Failure::InUse;
    if (primary == SQLITE_FULL)
        return vb::Failure::DiskFull;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return vb::Failure::Damaged;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db)
        return KindOfErrno(sqlite3_system_errno(db));
    return vb::Failure::Other;
}

CopyOutcome InUse(int rc, const std::string &file)
{
    return Failed(std::string("Another program is using the database: ") + sqlite3_errstr(rc) + ".",
                  vb::Failure::InUse, file);
}

// The file was written past a full disk (the file seam's stand-in for one).
CopyOutcome NoSpaceFor(const std::string &file)
{
    return Failed("Cannot write " + file + ": " + vb::SystemErrorText(ENOSPC), vb::Failure::DiskFull, file);
}

// What stopped a step on `db`, in the system's words where it has some (a full
// disk, a file-size limit).
std::string Reason(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL)
        return vb::SystemErrorText(ENOSPC);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db && sqlite3_system_errno(db) != 0)
        return vb::SystemErrorText(sqlite3_system_errno(db));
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
            failure_ = KindOfErrno(errno);
            problem_ = "Cannot write in " + FolderOf(target).string() + ": " + vb::SystemErrorText(errno);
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

    // Why it could not be made, as a copy's outcome; done when it was.
    CopyOutcome Problem() const
    {
        return problem_.empty() ? CopyOutcome{} : Failed(problem_, failure_, FolderOf(target_).string());
    }
    const std::string &Path() const { return path_; }

    // Renamed over the target with `mode`.
    CopyOutcome PutInPlace(mode_t mode)
    {
        ::fchmod(fd_, mode);
        if (::fsync(fd_) != 0)
            return Failed("Cannot write " + target_.string() + ": " + vb::SystemErrorText(errno), KindOfErrno(errno),
                          target_.string());
        if (std::string failed = shell::RenameFile(path_, target_); !failed.empty())
            return Failed(failed, vb::Failure::Other, target_.string());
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
    vb::Failure failure_ = vb::Failure::Other;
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
            sqlite3_busy_timeout(db_, kFileLockWaitMs);
            rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK)
            outcome_ = IsBusy(rc) ? InUse(rc, path) : Failed("Cannot read " + path + ": " + Reason(db_, rc), KindOf(db_, rc), path);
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

CopyOutcome Stopped()
{
    CopyOutcome out;
    out.problem = "The copy was stopped before it was finished.";
    out.stopped = true;
    return out;
}

// The pages of `from`'s main database copied over `to`'s in one transaction of
// `to`'s: a failure part-way, or a stop, rolls back. With `goOn` the pages go in
// steps, the source's read transaction keeping them one committed state. What
// stopped it is worded for `shown`.
CopyOutcome Pages(sqlite3 *to, sqlite3 *from, const std::string &shown, const GoOn &goOn = {})
{
    // The copy's commit moves its counter past the source's mark: a source
    // whose texts were marked one gives a copy marked so.
    const bool marked = detail::textsMarkedOne(from);
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return Failed("Cannot write " + shown + ": " + sqlite3_errmsg(to), KindOf(to, sqlite3_errcode(to)), shown);
    int rc;
    while ((rc = sqlite3_backup_step(b, goOn ? kPagesPerStep : -1)) == SQLITE_OK)
        if (!goOn()) {
            // An unfinished backup's finish rolls the destination back.
            sqlite3_backup_finish(b);
            return Stopped();
        }
    const int finished = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = finished;
    if (rc == SQLITE_OK) {
        if (marked)
            detail::markCopyTextsOne(to);
        return {};
    }
    return IsBusy(rc) ? InUse(rc, shown) : Failed("Cannot write " + shown + ": " + Reason(to, rc), KindOf(to, rc), shown);
}

// The integrity check of `db`, asking `goOn` every stretch of its work; a no
// interrupts it. Empty when whole and not stopped.
std::string Damage(sqlite3 *db, const GoOn &goOn, bool &stopped)
{
    constexpr int kStretch = 100000; // virtual machine steps between two questions
    struct Asked {
        const GoOn &goOn;
        bool &stopped;
    } asked{goOn, stopped};
    if (goOn)
        sqlite3_progress_handler(
            db, kStretch,
            [](void *p) {
                auto *a = static_cast<Asked *>(p);
                a->stopped = a->stopped || !a->goOn();
                return a->stopped ? 1 : 0;
            },
            &asked);
    std::string damage = Damage(db);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return damage;
}

// The pages of `from`'s main database copied into the new file `to` (shown as
// `shown`); `check`: the copy must pass the integrity check as well.
// `constraints`: the check also holds the rows to the tables' CHECK constraints;
// without, it judges only that the pages and indexes are whole.
CopyOutcome CopyPages(sqlite3 *from, const std::string &to, const std::string &shown, bool check,
                      const GoOn &goOn = {}, bool constraints = true)
{
    sqlite3 *dest = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        // No journal: the file is nothing until it is whole, checked and renamed.
        rc = sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        out = Failed("Cannot write " + shown + ": " + Reason(dest, rc), KindOf(dest, rc), shown);
    else
        out = Pages(dest, from, shown, goOn);
    if (out && check) {
        if (!constraints)
            sqlite3_exec(dest, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
        bool stopped = false;
        if (std::string damage = Damage(dest, goOn, stopped); stopped)
            out = Stopped();
        else if (!damage.empty())
            out = Failed("The copy is damaged: " + damage, vb::Failure::Damaged, shown);
    }
    sqlite3_close(dest);
    return out;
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

namespace {

// Binds `params` to ?1, ?2...; those the statement does not have are left out.
void Bind(sqlite3_stmt *st, const std::vector<std::string> &params)
{
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 0; i < count && i < int(params.size()); ++i)
        sqlite3_bind_text(st, i + 1, params[i].c_str(), -1, SQLITE_TRANSIENT);
}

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
    db_.reset(db);
    if (rc != SQLITE_OK)
        error_ = db ? sqlite3_errmsg(db) : "cannot open";
}

bool ReadOnlyFile::Names(const std::string &sql, std::set<std::string> &out, int column,
                         const std::vector<std::string> &params)
{
    std::vector<std::vector<std::string>> rows;
    if (!Rows(sql, rows, params))
        return false;
    for (const std::vector<std::string> &row : rows)
        if (column < int(row.size()))
            out.insert(Lower(row[column]));
    return true;
}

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
    if (rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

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
    std::vector<std::vector<std::string>> findings;
    if (!Rows("PRAGMA integrity_check(20)", findings))
        return error_;
    std::set<std::string> distinct;
    for (const std::vector<std::string> &f : findings)
        distinct.insert(Lower(f.empty() ? std::string() : f[0]));
    if (distinct.size() == 1 && distinct.count("ok"))
        return {};
    return distinct.empty() ? std::string("no answer") : *distinct.begin();
}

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

CopyOutcome CheckedCopy(const std::string &database, const std::string &target, const GoOn &goOn)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return NoSpaceFor(target);
    PartialFile partial(target);
    if (CopyOutcome made = partial.Problem(); !made)
        return made;
    CopyOutcome out;
    {
        Source source(database);
        if (!source.Outcome())
            return source.Outcome();
        out = CopyPages(source.Db(), partial.Path(), target, true, goOn);
    }
    if (!out)
        return out;
    // The last moment to stop: once renamed, the copy is the target.
    if (goOn && !goOn())
        return Stopped();
    return partial.PutInPlace(ModeOf(database));
}

struct PendingCopy::Impl {
    explicit Impl(const std::string &target) : partial(target) {}
    PartialFile partial;
    CopyOutcome made;
    mode_t mode = 0600;
};

PendingCopy::PendingCopy(sqlite3 *db, const std::string &target) : impl_(std::make_unique<Impl>(target))
{
    const char *file = sqlite3_db_filename(db, "main");
    impl_->mode = ModeOf(file ? file : "");
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        impl_->made = NoSpaceFor(target);
    else if (CopyOutcome problem = impl_->partial.Problem(); !problem)
        impl_->made = problem;
    else
        // The file as it stands, values another program wrote past its checks included.
        impl_->made = CopyPages(db, impl_->partial.Path(), target, true, {}, false);
}

PendingCopy::~PendingCopy() = default;

const CopyOutcome &PendingCopy::Made() const { return impl_->made; }

CopyOutcome PendingCopy::PutInPlace()
{
    if (!impl_->made)
        return impl_->made;
    return impl_->partial.PutInPlace(impl_->mode);
}

ExclusiveHold::ExclusiveHold(const std::string &database) : path_(database)
{
    int rc = sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kFileLockWaitMs);
        // In exclusive locking mode the lock outlives the transaction that took
        // it: the safety copy and the copy in are made under the one lock. The
        // journal is the program's own kind, and a commit as durable.
        rc = sqlite3_exec(db_,
                          "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                          "BEGIN EXCLUSIVE; COMMIT;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        taken_ = IsBusy(rc) ? InUse(rc, database)
                            : Failed("Cannot open " + database + ": " + Reason(db_, rc), KindOf(db_, rc), database);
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
        return taken_.problem.empty() ? Failed("The database is not held.", vb::Failure::Other, path_) : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return NoSpaceFor(target);
    PartialFile partial(target);
    if (CopyOutcome made = partial.Problem(); !made)
        return made;
    if (CopyOutcome out = CopyPages(db_, partial.Path(), target, false); !out)
        return out;
    return partial.PutInPlace(ModeOf(path_));
}

CopyOutcome ExclusiveHold::CopyFrom(const std::string &source)
{
    if (!db_)
        return taken_.problem.empty() ? Failed("The database is not held.", vb::Failure::Other, path_) : taken_;
    if (shell::detail::FileFault(shell::detail::FileStep::Write, path_))
        return NoSpaceFor(path_);
    sqlite3 *from = nullptr;
    CopyOutcome out;
    int rc = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        out = Failed("Cannot read " + source + ": " + Reason(from, rc), KindOf(from, rc), source);
    else
        out = Pages(db_, from, path_);
    sqlite3_close(from);
    return out;
}

CopyOutcome TakeCommittedState(const std::string &file, const std::string &into, const std::string &called,
                               const GoOn &goOn)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, into))
        return NoSpaceFor(into);
    // Opened as any program opens it: the library rolls back the journal of a
    // writer that died on the file, or takes the committed changes of its WAL,
    // and waits for a writer still at work. One it cannot open so (a journal to
    // roll back on a CD) it refuses, with its reason.
    sqlite3 *from = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, kFileLockWaitMs);
        rc = sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    CopyOutcome out;
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        const int extended = from ? sqlite3_extended_errcode(from) : rc;
        const int err = from ? sqlite3_system_errno(from) : 0;
        out = Failed(primary == SQLITE_NOTADB    ? "The file is not an SQLite database: " + Reason(from, rc)
                     : primary == SQLITE_CORRUPT ? "The file is damaged: " + Reason(from, rc)
                     : IsBusy(rc)                ? "Another program is using " + called + ": " + Reason(from, rc) + "."
                                                 : "Cannot read " + file + ": " + Reason(from, rc),
                     KindOf(from, rc), file);
        out.notValid = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        // The journal of a writer that died on it is rolled back before the
        // first read: refused by a read-only file, or by a folder the journal
        // cannot be deleted from.
        out.unfinishedReadOnly = extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY ||
                                 (primary == SQLITE_IOERR && (err == EACCES || err == EPERM || err == EROFS));
        sqlite3_close(from);
        return out;
    }
    // Locked while it is written, so that the clean-up of another program's
    // start leaves it; closed only once the library has let go of it.
    const int fd = ::open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        out = Failed("Cannot write " + into + ": " + vb::SystemErrorText(errno), KindOfErrno(errno), into);
    } else {
        ::flock(fd, LOCK_EX | LOCK_NB);
        out = CopyPages(from, into, into, false, goOn);
        out.notValid = false;
    }
    sqlite3_exec(from, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(from);
    if (out) {
        // The page copy keeps the file's journal kind; the copy has a rollback
        // journal, with no WAL to lose beside it.
        sqlite3 *copy = nullptr;
        rc = sqlite3_open_v2(into.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            out = Failed("Cannot write " + into + ": " + Reason(copy, rc), KindOf(copy, rc), into);
        sqlite3_close(copy);
    }
    if (fd >= 0)
        ::close(fd);
    return out;
}

std::string OnlineCopy(const std::string &source, const std::string &target)
{
    // A file the program writes like any other: a full disk can stop it too.
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return vb::SystemErrorText(ENOSPC);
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
} // namespace db
