/*
 * Reads the rows of one SELECT singly, through a prepared SQLite statement that copies of the
 * cursor share. Open translates the text, prepares a statement or takes up the one it holds, binds
 * the values and steps once, so the first row is ready when it returns. Field reads take their
 * values from a snapshot of that one row, which MoveNext replaces. Counters copied from the
 * connection tell the cursor whether its statement can still be used.
 */
#include "Cursor.h"

#include "Codec.h"
#include "Internal.h"

namespace db {

struct CursorImpl {
    Connection connection;
    std::string text; // the SQLite text of the prepared statement
    sqlite3_stmt *st = nullptr;
    unsigned long generation = 0; // of the connection when prepared
    unsigned long fileErrors = 0; // of the connection when opened: a failure of the file since resets the statement
    std::shared_ptr<const ResultShape> shape;
    Snapshot row; // the current row alone
    bool open = false;
    bool eof = true;

    ~CursorImpl() { finalize(); }

    // Leaves open and eof to the caller. With st null, the next Open prepares a new statement.
    void finalize()
    {
        if (st) sqlite3_finalize(st);
        st = nullptr;
        text.clear();
        shape.reset();
    }

    void requireOpen(const ConnectionImpl &c) const
    {
        if (!open) raiseDatabase("Operation is not allowed when the object is closed.");
        // A statement of a connection closed since holds nothing that can be read.
        if (c.generation != generation || !c.db) raiseDatabase("The connection was closed while the cursor read.");
    }

    void step(ConnectionImpl &c)
    {
        row.cells.clear();
        row.arena.clear();
        row.rows = 0;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            appendRow(st, row);
            eof = false;
            return;
        }
        // Set before a failure is raised, so a cursor whose step failed stands at its end and
        // offers no row.
        eof = true;
        // The last row read: the statement lets go of the file.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            // Read before the recovery runs statements of its own.
            const vb::Error failed = failureOf(sqlite3_db_handle(st));
            c.noteFailure();
            throw failed;
        }
    }
};

Cursor::Cursor() : impl_(std::make_shared<CursorImpl>()) {}

void Cursor::Open(const std::string &sql, const Reader &reader, const Params &params)
{
    // Checked first, so a refused statement leaves whatever this cursor had open as it was.
    requireReadOnly(*reader.connection_.impl_, sql);
    Open(sql, reader.connection_, params);
}

void Cursor::Open(const std::string &sql, const Connection &connection, const Params &params)
{
    CursorImpl &r = *impl_;
    ConnectionImpl &c = *connection.impl_;
    c.requireOpen();
    // Closed until the statement is bound, so a failure to translate, prepare or bind leaves no
    // cursor that seems readable.
    r.open = false;
    r.eof = true;
    std::shared_ptr<const Translation> t = c.translation(sql);
    if (t->kind != Translation::Kind::Select) raiseDatabase("A cursor reads the rows of a SELECT.");
    c.injectFault(detail::StatementKind::Read, t->sql);
    // The translated texts are compared, so differently written statements that translate alike
    // share one preparation. The connection is compared too, since two connections can have equal
    // generation numbers.
    if (r.st && (r.text != t->sql || r.generation != c.generation || !(r.connection == connection))) r.finalize();
    if (r.st) {
        // SQLite refuses to bind to a statement still in mid-run, and a reset alone keeps the old
        // values, so both calls are needed.
        sqlite3_reset(r.st);
        sqlite3_clear_bindings(r.st);
    } else {
        if (sqlite3_prepare_v2(c.db, t->sql.c_str(), int(t->sql.size()), &r.st, nullptr) != SQLITE_OK) {
            r.st = nullptr;
            c.failPreparing(t.get());
        }
        r.text = t->sql;
        r.generation = c.generation;
        r.connection = connection;
        r.shape = shapeOf(r.st, t.get(), -1);
    }
    c.bind(r.st, t->paramTypes, params);
    // Taken anew at each Open, also for a reused statement, so that only failures from here on
    // stop MoveNext.
    r.fileErrors = c.fileErrors;
    r.row.shape = r.shape;
    r.row.width = std::size_t(sqlite3_column_count(r.st));
    // Set before the step, so a SELECT without rows gives an open cursor at Eof, not a closed one.
    // A first step that fails leaves it so as well.
    r.open = true;
    r.step(c);
}

void Cursor::Close()
{
    impl_->open = false;
    impl_->eof = true;
    impl_->finalize();
}

bool Cursor::IsOpen() const { return impl_->open; }

// Raises on a closed cursor instead of answering true, so a loop over a cursor that was never
// opened does not pass for an empty result.
bool Cursor::Eof() const
{
    impl_->requireOpen(*impl_->connection.impl_);
    return impl_->eof;
}

void Cursor::MoveNext()
{
    CursorImpl &r = *impl_;
    r.requireOpen(*r.connection.impl_);
    if (r.eof)
        raiseDatabase("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                      "requires a current record.");
    // Its statement was reset when the file failed: stepping it would start again at the first row.
    if (r.fileErrors != r.connection.impl_->fileErrors) {
        // The cursor ends up closed, so later reads raise the closed error and only a new Open
        // reads again, from the first row.
        r.eof = true;
        r.finalize();
        r.open = false;
        raiseDatabase("The rows could not be read on: a read or write of the database file failed meanwhile.");
    }
    r.step(*r.connection.impl_);
}

vb::Variant Cursor::Fields(std::string_view name) const
{
    CursorImpl &r = *impl_;
    r.requireOpen(*r.connection.impl_);
    const int c = r.shape->index(name);
    if (c < 0)
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal: " +
                      std::string(name));
    // Tested after the name, so a wrong name is reported as such even when the result is empty.
    if (r.eof)
        raiseDatabase("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                      "requires a current record.");
    // Row 0 is the only one the snapshot ever holds.
    return r.row.value(0, c);
}

bool Cursor::HasField(std::string_view name) const
{
    // Answers false on a closed cursor where the other reads raise, and needs no current row.
    return impl_->open && impl_->shape && impl_->shape->index(name) >= 0;
}

int Cursor::FieldCount() const
{
    impl_->requireOpen(*impl_->connection.impl_);
    return int(impl_->shape->columns.size());
}

vb::Variant Cursor::Fields(int index) const
{
    CursorImpl &r = *impl_;
    r.requireOpen(*r.connection.impl_);
    // Positions count from 0. The negative test comes first because the cast would turn -1 into a
    // huge number.
    if (index < 0 || std::size_t(index) >= r.shape->columns.size())
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (r.eof)
        raiseDatabase("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                      "requires a current record.");
    return r.row.value(0, index);
}

// Needs no current row: the names come from the statement's shape, so they can be read from an
// empty result.
std::string Cursor::FieldName(int index) const
{
    CursorImpl &r = *impl_;
    r.requireOpen(*r.connection.impl_);
    if (index < 0 || std::size_t(index) >= r.shape->columns.size())
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return r.shape->columns[std::size_t(index)].name;
}

} // namespace db
