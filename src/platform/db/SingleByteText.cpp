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
#include "shell/Shell.h"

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

bool Connection::LookAndMarkTexts(const std::function<bool()> &found)
{
    impl_->requireOpen();
    sqlite3 *db = impl_->db;
    if (impl_->transactionDepth > 0 || !sqlite3_get_autocommit(db))
        raiseDatabase("The texts of the file are looked through outside any unit of work.");
    // The unit's own steps are the connection's housekeeping; the look is not.
    struct Housekeeping {
        ConnectionImpl &impl;
        explicit Housekeeping(ConnectionImpl &impl) : impl(impl) { impl.housekeeping = true; }
        ~Housekeeping() { impl.housekeeping = false; }
    };
    // Another program's write lock keeps the unit from beginning: looked for all
    // the same, and marked another time.
    std::optional<Transaction> unit;
    try {
        Housekeeping own(*impl_);
        unit.emplace(*this, Transaction::Mode::Immediate);
    } catch (const vb::Error &) {
        return found();
    }
    bool any = true;
    try {
        any = found();
    } catch (...) {
        Housekeeping own(*impl_);
        unit.reset();
        throw;
    }
    Housekeeping own(*impl_);
    if (any) {
        unit.reset();
        return true;
    }
    unit->MarkTextsOne();
    try {
        unit->Commit();
    } catch (const vb::Error &) {
        // Unmarked, the next opening looks again: nothing to report.
    }
    return false;
}

// ---------------------------------------------------------------- FileRewrite

FileRewrite::FileRewrite(Connection &connection, const std::string &keepAs) : connection_(connection)
{
    const std::shared_ptr<ConnectionImpl> &impl = connection_.impl_;
    impl->requireOpen();
    sqlite3 *db = impl->db;
    if (impl->transactionDepth > 0 || !sqlite3_get_autocommit(db))
        raiseDatabase("A rewrite of the file is a unit of work of its own.");
    impl->settleWindows(true);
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
    try {
        unit_.emplace(connection_, Transaction::Mode::Exclusive);
    } catch (const vb::Error &) {
        begun_ = failedToBegin(db, "The database could not be held for the change");
        copy_.reset();
        return;
    }
    const std::optional<long long> after = dataVersion(db);
    if (!before || !after || *before != *after || !detail::changeCounter(db)) {
        begun_.problem = "Another program changed the database while it was being copied.";
        begun_.failure = vb::Failure::InUse;
        begun_.file = impl->path;
        End();
        copy_.reset();
        return;
    }
    try {
        step_.emplace(connection_);
    } catch (const vb::Error &) {
        begun_ = failedToBegin(db, "The database could not be held for the change");
        End();
        copy_.reset();
    }
}

FileRewrite::~FileRewrite() { End(); }

void FileRewrite::End()
{
    step_.reset();
    unit_.reset();
}

long FileRewrite::Run(const std::string &sqliteText, const std::vector<long long> &integers)
{
    if (!step_) raiseDatabase("The rewrite of the file is not open.");
    ConnectionImpl &impl = *connection_.impl_;
    Statement s;
    if (sqlite3_prepare_v2(impl.db, sqliteText.c_str(), -1, &s.st, nullptr) != SQLITE_OK) impl.fail("");
    for (std::size_t i = 0; i < integers.size(); ++i) sqlite3_bind_int64(s.st, int(i + 1), integers[i]);
    // A step of a long rewrite stops within moments of an end signal (a log-out
    // waits a few seconds only); the unit is then rolled back whole.
    sqlite3_progress_handler(impl.db, 10000, [](void *) { return shell::EndSignal() != 0 ? 1 : 0; }, nullptr);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
    sqlite3_progress_handler(impl.db, 0, nullptr, nullptr);
    if (rc == SQLITE_INTERRUPT || (rc != SQLITE_DONE && shell::EndSignal() != 0))
        raiseDatabase("The program was asked to end: the rewrite was stopped and none of it was kept.");
    if (rc != SQLITE_DONE) impl.fail("");
    return long(sqlite3_changes(impl.db));
}

void FileRewrite::Undo()
{
    if (!step_) return;
    step_->Rollback();
    step_.reset();
    step_.emplace(connection_);
}

CopyOutcome FileRewrite::Commit(bool keepCopy)
{
    if (!step_) raiseDatabase("The rewrite of the file is not open.");
    // The copy is named before the change can be seen: a run killed after the
    // commit leaves the file as it was kept under its name, never a working file.
    CopyOutcome placed;
    if (copy_ && keepCopy) placed = copy_->PutInPlace();
    try {
        step_->Commit();
        step_.reset();
        // Without the mark the next opening looks through the texts again: no
        // reason to fail the change.
        unit_->MarkTextsOne();
        unit_->Commit();
    } catch (const vb::Error &) {
        End();
        if (copy_ && keepCopy && placed) copy_->Withdraw();
        copy_.reset();
        throw;
    }
    unit_.reset();
    copy_.reset();
    return placed;
}

} // namespace db
