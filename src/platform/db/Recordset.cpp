/*
 * Turns a statement and its values into rows that can be walked, searched, filtered and read by
 * field. The state sits in one shared RecordsetImpl, so copies of a Recordset move the same
 * cursor. Opening and requerying end in openWith, which picks how the rows arrive: streamed for a
 * forward-only SELECT, by windows for a SELECT without values whose translation allows it, else as
 * one whole snapshot. The cursor is pos, running from -1 (BOF) through the row numbers to count()
 * (EOF), and Snapshot::value turns a stored cell into a Variant by its column's type.
 */
#include "Recordset.h"

#include "Codec.h"
#include "Internal.h"
#include "RecordsetCriteria.h"
#include "RecordsetImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace db {

// ---------------------------------------------------------------- Snapshot

vb::Variant Snapshot::value(long row, int col) const
{
    // Cells lie row after row in one array: with a width of 5, row 2, column 3 is cell 13. Neither
    // number is checked here, so the caller must have done it.
    const Cell &c = cells[std::size_t(row) * width + std::size_t(col)];
    ColumnType t = shape->columns[std::size_t(col)].type;
    // The cell's own storage class decides first and the column's type second, since SQLite may
    // hold a number or text where the type suggests another.
    switch (c.kind) {
    case SQLITE_NULL: return vb::Null;
    case SQLITE_INTEGER:
        switch (t) {
        // The codec stores a date as text only: a number another tool left there
        // is no date, as the translator's comparisons read it.
        case ColumnType::Date: return vb::Null;
        case ColumnType::Currency: return vb::Currency::fromRaw(c.i);
        case ColumnType::YesNo: return c.i != 0;
        case ColumnType::Double: return double(c.i);
        case ColumnType::Text: return std::to_string(c.i);
        default: return static_cast<long long>(c.i);
        }
    case SQLITE_FLOAT:
        switch (t) {
        // The float already counts raw units, as the integer above does, so it is only rounded,
        // halves away from zero: 12.5 becomes raw 13.
        case ColumnType::Currency: return vb::Currency::fromRaw(static_cast<int64_t>(std::llround(c.d)));
        case ColumnType::YesNo: return c.d != 0;
        case ColumnType::Date: return vb::Null;
        default: return c.d;
        }
    default: {
        // Text and blob cells both end here. The view borrows the arena's bytes; the return below
        // copies them, so the Variant does not depend on the snapshot's life.
        std::string_view s(arena.data() + c.s.off, c.s.len);
        if (t == ColumnType::Date) {
            // A day the calendar lacks, or a text that is no date, is read as a
            // date not given: every reader then treats it as it treats a Null.
            if (auto d = dateFromStorage(s)) return *d;
            return vb::Null;
        }
        return std::string(s);
    }
    }
}

int ResultShape::index(std::string_view name) const
{
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

Recordset::Recordset() : impl_(std::make_shared<RecordsetImpl>()) {}

void Recordset::setActiveConnection(const Connection &c)
{
    impl_->connection = c;
    impl_->haveConnection = true;
    impl_->readOnly = false;
}

void Recordset::setActiveConnection(const Reader &reader)
{
    setActiveConnection(reader.connection_);
    // Set after the call above, which clears it; in the other order the recordset would accept
    // statements that change the file.
    impl_->readOnly = true;
}
void Recordset::setSource(const std::string &sql) { impl_->source = sql; }
std::string Recordset::Source() const { return impl_->source; }

// Each path sets open only once its rows are ready, so a statement that raises leaves the
// recordset closed.
void Recordset::openWith(const Params &params, bool forwardOnly)
{
    RecordsetImpl &r = *impl_;
    if (!r.haveConnection) raiseDatabase("The connection cannot be used to perform this operation.");
    // Opening again replaces the rows (the object is the same for every holder).
    Close();
    // Requery passes r.params itself as params, so Close must leave them as they are.
    r.params = params;
    r.forwardOnly = forwardOnly;
    ConnectionImpl &c = *r.connection.impl_;
    if (r.readOnly) requireReadOnly(c, r.source);
    if (forwardOnly) {
        c.requireOpen();
        std::shared_ptr<const Translation> t = c.translation(r.source);
        // A forward-only statement of any other kind falls through to run() below, as the window
        // branch is closed to it.
        if (t->kind == Translation::Kind::Select) {
            r.pos = 0;
            r.openStream(t);
            // Before the connection changes anything, the rows left are read as they stand.
            if (r.stream) c.windowed.push_back(impl_);
            r.open = true;
            return;
        }
    }
    if (!forwardOnly && params.empty()) {
        c.requireOpen();
        std::shared_ptr<const Translation> t = c.translation(r.source);
        if (t->kind == Translation::Kind::Select && t->window && t->paramTypes.empty()) {
            r.translation = std::move(t);
            r.openWindowed();
            // Drops recordsets that are gone and this one's earlier entry, so that reopening does
            // not list it twice.
            std::erase_if(c.windowed, [&](const std::weak_ptr<RecordsetImpl> &w) {
                auto held = w.lock();
                return !held || held == impl_;
            });
            c.windowed.push_back(impl_);
            r.open = true;
            r.pos = 0;
            return;
        }
    }
    std::shared_ptr<Snapshot> snap = c.run(r.source, params);
    if (!snap) return; // an action statement: run, left closed
    r.snap = std::move(snap);
    r.open = true;
    r.pos = 0;
}

void Recordset::Open() { openWith({}, false); }

void Recordset::Open(const std::string &sql, const Connection &connection, const Params &params)
{
    setActiveConnection(connection);
    setSource(sql);
    openWith(params, false);
}

void Recordset::Open(const std::string &sql, const Reader &reader, const Params &params)
{
    setActiveConnection(reader);
    setSource(sql);
    openWith(params, false);
}

void Recordset::Close()
{
    impl_->endStream();
    impl_->base = 0;
    impl_->open = false;
    impl_->snap.reset();
    impl_->plan = nullptr;
    impl_->ranges.clear();
    impl_->visible.clear();
    impl_->filtered = false;
    impl_->filter.clear();
}

bool Recordset::IsOpen() const { return impl_->open; }

void Recordset::setShowsLiveRows(bool live) { impl_->live = live; }

void Recordset::Requery()
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    // Copied before openWith, whose Close clears the filter.
    std::string filter = r.filter;
    bool live = r.live;
    openWith(r.params, r.forwardOnly);
    // setSource may have put an action statement here since the last opening; it has then run and
    // there are no rows to filter.
    if (!r.open) return;
    r.live = live;
    r.filter = filter;
    r.applyFilter();
}

bool Recordset::Eof() const
{
    impl_->requireOpen();
    return impl_->pos >= impl_->count();
}

bool Recordset::Bof() const
{
    impl_->requireOpen();
    return impl_->pos < 0 || impl_->count() == 0;
}

void Recordset::MoveFirst()
{
    impl_->requireOpen();
    impl_->requireHeld(0);
    impl_->pos = 0;
}

void Recordset::MoveNext()
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (r.pos >= r.count()) noCurrentRecord();
    ++r.pos;
    // Read after the step, so that Eof compares the new position with a count that includes the
    // rows just fetched.
    r.readBatch();
}

void Recordset::MovePrevious()
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (r.forwardOnly) raiseDatabase("Rowset does not support fetching backward.");
    // EOF is allowed: with three rows, pos 3 steps back to 2, the last row, and pos 0 steps to -1,
    // which is BOF.
    if (r.pos < 0 || r.count() == 0) noCurrentRecord();
    --r.pos;
}

void Recordset::MoveLast()
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (r.forwardOnly) raiseDatabase("Rowset does not support fetching backward.");
    if (r.count() == 0) noCurrentRecord();
    r.pos = r.count() - 1;
}

vb::Variant Recordset::Fields(std::string_view name) const
{
    // Looked up first, so an unknown name is reported as such even at EOF or BOF.
    const int c = FieldIndex(name);
    RecordsetImpl &r = *impl_;
    r.requireCurrent();
    return r.value(r.pos, c);
}

vb::Variant Recordset::Fields(int index) const
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (index < 0 || std::size_t(index) >= r.shape().columns.size())
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    r.requireCurrent();
    return r.value(r.pos, index);
}

int Recordset::FieldIndex(std::string_view name) const
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    int c = r.snap->index(name);
    if (c < 0)
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal: " +
                      std::string(name));
    return c;
}

int Recordset::FieldCount() const
{
    impl_->requireOpen();
    return int(impl_->shape().columns.size());
}

std::string Recordset::FieldName(int index) const
{
    impl_->requireOpen();
    if (index < 0 || std::size_t(index) >= impl_->shape().columns.size())
        raiseDatabase("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return impl_->shape().columns[std::size_t(index)].name;
}

bool Recordset::HasField(std::string_view name) const
{
    impl_->requireOpen();
    return impl_->snap->index(name) >= 0;
}

void Recordset::Find(const std::string &criteria)
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    // Parsed before the cursor moves, so criteria that cannot be parsed leave it where it was.
    Criteria cr = parseCriteria(*r.snap, criteria);
    long from = r.pos < 0 ? 0 : r.pos;
    if (r.seek(cr, from)) return;
    // Without a match pos ends at count(), which is EOF. The current row is tested too, so a
    // caller looking for the next match must call MoveNext first.
    for (r.pos = from; r.pos < r.count(); ++r.pos, r.readBatch()) {
        auto [rows, row] = r.at(r.pos);
        if (matches(*rows, row, cr))
            return;
    }
}

void Recordset::setFilter(const std::string &criteria)
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    std::string keep = r.filter;
    r.filter = criteria;
    try {
        r.applyFilter();
    } catch (...) {
        r.filter = keep;
        // The failed attempt may have changed the visible rows, so they are built again from the
        // earlier criteria before the error goes on.
        r.applyFilter();
        throw;
    }
}

std::string Recordset::Filter() const { return impl_->filter; }

long Recordset::RecordCount() const
{
    impl_->requireOpen();
    impl_->takeStream(); // the count of a forward-only read is known at its end
    return impl_->count();
}

long Recordset::AbsolutePosition() const
{
    impl_->requireOpen();
    if (impl_->pos < 0 || impl_->pos >= impl_->count()) return 0;
    return impl_->pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    // Only then is the rest read: with 100 rows counted so far, position 250 takes the remaining
    // ones, and the check below uses the new count. Position 250 becomes pos 249.
    if (position > r.count()) r.takeStream(); // a forward-only read that is sent ahead
    if (position < 1 || position > r.count()) raiseDatabase("Arguments are of the wrong type, are out of acceptable range.");
    r.requireHeld(position - 1);
    r.pos = position - 1;
}

vb::Variant Recordset::ValueAt(long row, int index) const
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    // Leaves the cursor alone and takes no further rows of a stream, so a forward-only read
    // answers only for rows counted so far.
    if (row < 0 || row >= r.count() || index < 0 || std::size_t(index) >= r.shape().columns.size())
        raiseDatabase("Arguments are of the wrong type, are out of acceptable range.");
    r.requireHeld(row);
    return r.value(row, index);
}

} // namespace db
