// The mechanism of a rewrite of texts another program stored in a single-byte
// code page: the SQL functions that tell and read such a text, the file's own
// columns, the file's mark that its texts are one, and a unit of work over the
// whole file. What is rewritten, and how, is the upgrade step's.
#include "Codec.h"
#include "Connection.h"
#include "Failures.h"
#include "Internal.h"
#include "TextMark.h"

#include "../vb/CodePage.h"

namespace db {

namespace {

std::string_view bytesOf(sqlite3_value *v)
{
    // The bytes as stored, a text's without any conversion.
    const void *p = sqlite3_value_blob(v);
    const int n = sqlite3_value_bytes(v);
    // An empty value has no bytes to point at: it is the empty text, never a Null.
    return p ? std::string_view(static_cast<const char *>(p), std::size_t(n)) : std::string_view("", 0);
}

bool isText(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

bool utf8(std::string_view bytes) { return isAscii(bytes.data(), int(bytes.size())) || vb::IsUtf8(bytes); }

void isUtf8Function(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(context, !isText(argv[0]) || utf8(bytesOf(argv[0])) ? 1 : 0);
}

void from1252Function(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (!isText(argv[0])) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const std::string_view bytes = bytesOf(argv[0]);
    if (utf8(bytes)) {
        sqlite3_result_text(context, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    const std::string text = vb::FromWindows1252(bytes);
    sqlite3_result_text(context, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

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

std::optional<long long> dataVersion(sqlite3 *db)
{
    Statement s;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s.st, nullptr) != SQLITE_OK ||
        sqlite3_step(s.st) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(s.st, 0);
}

CopyOutcome failedToBegin(sqlite3 *db, const std::string &why)
{
    const Classified kind = classify(sqlite3_extended_errcode(db), 0);
    CopyOutcome out;
    out.problem = why + ": " + failureText(db);
    out.failure = kind.failure;
    out.file = sqlite3_db_filename(db, "main");
    return out;
}

} // namespace

bool registerTextFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(db, kIsUtf8Function, 1, flags, nullptr, isUtf8Function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, kFrom1252Function, 1, flags, nullptr, from1252Function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

std::vector<Connection::FileTable> Connection::FileTables() const
{
    impl_->requireOpen();
    sqlite3 *db = impl_->db;
    std::vector<std::string> names;
    {
        Statement list;
        if (sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' ORDER BY name",
                               -1, &list.st, nullptr) != SQLITE_OK)
            throw failureOf(db);
        while (sqlite3_step(list.st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(list.st, 0)));
    }
    std::vector<FileTable> tables;
    for (const std::string &name : names) {
        // A table without a rowid is none of the programs': it is left out.
        {
            Statement rowid;
            if (sqlite3_prepare_v2(db, ("SELECT rowid FROM " + quotedName(name)).c_str(), -1, &rowid.st, nullptr) !=
                SQLITE_OK)
                continue;
        }
        FileTable t{name, {}};
        Statement info;
        if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + quotedName(name) + ")").c_str(), -1, &info.st, nullptr) !=
            SQLITE_OK)
            throw failureOf(db);
        while (sqlite3_step(info.st) == SQLITE_ROW) {
            const unsigned char *decl = sqlite3_column_text(info.st, 2);
            t.columns.push_back({reinterpret_cast<const char *>(sqlite3_column_text(info.st, 1)),
                                 columnTypeFromDeclared(decl ? reinterpret_cast<const char *>(decl) : "") ==
                                     ColumnType::Text});
        }
        if (!t.columns.empty()) tables.push_back(std::move(t));
    }
    return tables;
}

std::optional<long long> Connection::NativeInteger(const std::string &sqliteText, const std::vector<long long> &integers)
{
    impl_->requireOpen();
    Statement s;
    if (sqlite3_prepare_v2(impl_->db, sqliteText.c_str(), -1, &s.st, nullptr) != SQLITE_OK) impl_->fail("");
    for (std::size_t i = 0; i < integers.size(); ++i) sqlite3_bind_int64(s.st, int(i + 1), integers[i]);
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW)
        return sqlite3_column_type(s.st, 0) == SQLITE_NULL ? std::nullopt
                                                           : std::optional<long long>(sqlite3_column_int64(s.st, 0));
    if (rc != SQLITE_DONE) impl_->fail("");
    return std::nullopt;
}

bool Connection::TextsMarkedOne() const
{
    impl_->requireOpen();
    return impl_->textsMarkTrusted && detail::textsMarkedOne(impl_->db);
}

void Connection::MarkTextsOne()
{
    impl_->requireOpen();
    if (impl_->transactionDepth == 0) raiseDatabase("The texts of the file are marked inside a unit of work.");
    impl_->markTextsAtCommit = true;
}

bool Connection::LookAndMarkTexts(const std::function<bool()> &found)
{
    impl_->requireOpen();
    sqlite3 *db = impl_->db;
    if (impl_->transactionDepth > 0 || !sqlite3_get_autocommit(db))
        raiseDatabase("The texts of the file are looked through outside any unit of work.");
    // Another program's write lock keeps the unit from beginning: looked for all
    // the same, and marked another time.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return found();
    struct Unit {
        sqlite3 *db;
        bool open = true;
        ~Unit()
        {
            if (open) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } unit{db};
    if (found()) return true;
    const std::optional<uint32_t> counter = detail::changeCounter(db);
    // Unmarked, the next opening looks again: nothing to report.
    if (counter && detail::markTextsOne(db, *counter) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        unit.open = false;
        impl_->textsMarkTrusted = true;
    }
    return false;
}

// ---------------------------------------------------------------- FileRewrite

FileRewrite::FileRewrite(Connection &connection, const std::string &keepAs) : impl_(connection.impl_)
{
    impl_->requireOpen();
    sqlite3 *db = impl_->db;
    if (impl_->transactionDepth > 0 || !sqlite3_get_autocommit(db))
        raiseDatabase("A rewrite of the file is a unit of work of its own.");
    impl_->settleWindows(true);
    // What the copy reads and what the lock then holds must be one state of the
    // file: another program's commit in between moves the data version.
    const std::optional<long long> before = dataVersion(db);
    if (!keepAs.empty()) {
        copy_ = std::make_unique<PendingCopy>(db, keepAs);
        if (!copy_->Made()) {
            begun_ = copy_->Made();
            copy_.reset();
            return;
        }
    }
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        begun_ = failedToBegin(db, "The database could not be held for the change");
        copy_.reset();
        return;
    }
    open_ = true;
    ++impl_->transactionDepth;
    const std::optional<long long> after = dataVersion(db);
    const std::optional<uint32_t> counter = detail::changeCounter(db);
    if (!before || !after || *before != *after || !counter) {
        begun_.problem = "Another program changed the database while it was being copied.";
        begun_.failure = vb::Failure::InUse;
        begun_.file = impl_->path;
        End();
        copy_.reset();
        return;
    }
    counter_ = *counter;
    if (sqlite3_exec(db, "SAVEPOINT quarvel_rewrite", nullptr, nullptr, nullptr) != SQLITE_OK) {
        begun_ = failedToBegin(db, "The database could not be held for the change");
        End();
        copy_.reset();
    }
}

FileRewrite::~FileRewrite() { End(); }

void FileRewrite::End()
{
    if (!open_) return;
    open_ = false;
    --impl_->transactionDepth;
    if (impl_->db && !impl_->rollBackAll()) impl_->unsettled = true;
}

long FileRewrite::Run(const std::string &sqliteText, const std::vector<long long> &integers)
{
    if (!open_) raiseDatabase("The rewrite of the file is not open.");
    sqlite3 *db = impl_->db;
    Statement s;
    if (sqlite3_prepare_v2(db, sqliteText.c_str(), -1, &s.st, nullptr) != SQLITE_OK) impl_->fail("");
    for (std::size_t i = 0; i < integers.size(); ++i) sqlite3_bind_int64(s.st, int(i + 1), integers[i]);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) impl_->fail("");
    return long(sqlite3_changes(db));
}

void FileRewrite::Undo()
{
    if (!open_) return;
    if (sqlite3_exec(impl_->db, "ROLLBACK TO quarvel_rewrite", nullptr, nullptr, nullptr) != SQLITE_OK) impl_->fail("");
}

CopyOutcome FileRewrite::Commit(bool keepCopy)
{
    if (!open_) raiseDatabase("The rewrite of the file is not open.");
    sqlite3 *db = impl_->db;
    // The copy is named before the change can be seen: a run killed after the
    // commit leaves the file as it was kept under its name, never a working file.
    CopyOutcome placed;
    if (copy_ && keepCopy) placed = copy_->PutInPlace();
    // Without the mark the next opening looks through the texts again: no
    // reason to fail the change.
    detail::markTextsOne(db, counter_);
    if (sqlite3_exec(db, "RELEASE quarvel_rewrite; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const vb::Error failed = failureOf(db);
        impl_->noteFailure();
        End();
        if (copy_ && keepCopy && placed) copy_->Withdraw();
        copy_.reset();
        throw failed;
    }
    open_ = false;
    --impl_->transactionDepth;
    impl_->textsMarkTrusted = true;
    copy_.reset();
    return placed;
}

} // namespace db
