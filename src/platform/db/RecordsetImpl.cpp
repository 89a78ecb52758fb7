#include "RecordsetImpl.h"

#include "Codec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace db {

void noCurrentRecord()
{
    raiseDatabase("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                  "requires a current record.");
}

namespace {

constexpr long kWindowRows = 25; // one read: a screen of a grid (17 or 18 rows) and a few
constexpr long kMaxRun = 256;    // reads of that many rows at once while reading on in one direction
constexpr long kMaxHeldRows = 65536;
constexpr long kSampleFrom = 512; // rows from which a Find counts the smaller side
constexpr long kSample = 16;      // rows read to tell which side that is

// "Name COLLATE NOCASE" -> {"Name", " COLLATE NOCASE"}; a term without one -> {term, ""}.
std::pair<std::string, std::string> splitCollation(const std::string &term)
{
    static const std::string kCollate = " collate ";
    const std::string lower = lowerAscii(term);
    const std::size_t at = lower.rfind(kCollate);
    // Only a collation of the whole term: a name follows it and nothing else.
    if (at == std::string::npos || term.find_first_of("() ", at + kCollate.size()) != std::string::npos)
        return {term, ""};
    return {term.substr(0, at), term.substr(at)};
}

void bindCell(sqlite3_stmt *st, int n, const Snapshot &rows, long row, std::size_t col)
{
    const Cell &c = rows.cells[std::size_t(row) * rows.width + col];
    switch (c.kind) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, n, c.i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, n, c.d); break;
    case SQLITE_NULL: sqlite3_bind_null(st, n); break;
    default: sqlite3_bind_text(st, n, rows.arena.data() + c.s.off, int(c.s.len), SQLITE_TRANSIENT);
    }
}

// Rows read last to first put in the statement's order.
void reverseRows(Snapshot &rows)
{
    const long width = long(rows.width);
    for (long a = 0, b = rows.rows - 1; a < b; ++a, --b)
        std::swap_ranges(rows.cells.begin() + a * width, rows.cells.begin() + (a + 1) * width,
                         rows.cells.begin() + b * width);
}

} // namespace

void RecordsetImpl::endStream()
{
    if (stream) sqlite3_finalize(stream);
    stream = nullptr;
}

void RecordsetImpl::openStream(const std::shared_ptr<const Translation> &t)
{
    ConnectionImpl &c = conn();
    // A save left neither committed nor undone is settled first, as for every statement.
    c.settle();
    c.injectFault(detail::StatementKind::Read, t->sql);
    if (sqlite3_prepare_v2(c.db, t->sql.c_str(), int(t->sql.size()), &stream, nullptr) != SQLITE_OK) {
        endStream();
        c.failPreparing(t.get());
    }
    try {
        c.bind(stream, t->paramTypes, params);
        batch = std::make_shared<Snapshot>();
        batch->shape = shapeOf(stream, t.get(), -1);
        batch->width = std::size_t(sqlite3_column_count(stream));
        base = 0;
        snap = batch;
        failedCode = SQLITE_OK;
        readBatch();
    } catch (const vb::Error &e) {
        endStream();
        // A statement refused at its first step may name what the file lacks.
        c.raiseJudged(e, failedCode, t.get());
    } catch (...) {
        endStream();
        throw;
    }
}

void RecordsetImpl::readBatch()
{
    constexpr long kBatchRows = 64;
    if (!stream || pos < base + batch->rows) return;
    base += batch->rows;
    batch->cells.clear();
    batch->arena.clear();
    batch->rows = 0;
    bool more = false;
    try {
        more = readRows(stream, *batch, kBatchRows);
    } catch (...) {
        failedCode = sqlite3_errcode(conn().db);
        endStream();
        conn().noteFailure();
        throw;
    }
    if (!more) endStream();
}

void RecordsetImpl::takeStream()
{
    if (!stream) return;
    try {
        readRows(stream, *batch);
    } catch (...) {
        endStream();
        throw;
    }
    endStream();
}

std::shared_ptr<Snapshot> RecordsetImpl::readKeyed(const std::string &where, bool reversed, long limit, int params,
                                                   const std::function<void(sqlite3_stmt *)> &bind, long offset)
{
    std::string sql = keyedSelect + where + plan->orderBy(reversed) + " LIMIT ?" + std::to_string(params + 1);
    if (offset) sql += " OFFSET ?" + std::to_string(params + 2);
    std::shared_ptr<Snapshot> rows = conn().select(
        sql,
        [&](sqlite3_stmt *st) {
            if (bind) bind(st);
            sqlite3_bind_int64(st, params + 1, limit);
            if (offset) sqlite3_bind_int64(st, params + 2, offset);
        },
        shown(), translation.get());
    if (reversed) reverseRows(*rows);
    return rows;
}

std::shared_ptr<Snapshot> RecordsetImpl::readCounted(long offset, long limit)
{
    bool reversed = offset > total - (offset + limit);
    long skip = offset;
    if (reversed) {
        limit = std::min(limit, total - offset);
        skip = std::max(0L, total - offset - limit);
    }
    return readKeyed("", reversed, limit, 0, nullptr, skip);
}

std::shared_ptr<Snapshot> RecordsetImpl::readBeside(const Snapshot &held, long row, bool reversed, long limit, long skip)
{
    std::string left, right;
    for (std::size_t i = 0; i < plan->order.size(); ++i) {
        const auto [expr, collation] = splitCollation(plan->order[i]);
        left += expr + ", ";
        right += "?" + std::to_string(i + 1) + collation + ", ";
    }
    const std::string where = " WHERE (" + left + plan->rowid + (reversed ? ") < (" : ") > (") + right + "?" +
                              std::to_string(keys) + ")";
    const std::size_t first = held.width - std::size_t(keys);
    return readKeyed(
        where, reversed, limit, keys,
        [&](sqlite3_stmt *st) {
            for (int k = 0; k < keys; ++k) bindCell(st, k + 1, held, row, first + std::size_t(k));
        },
        skip);
}

bool RecordsetImpl::seekable(const Snapshot &held, long row) const
{
    if (!keys) return false;
    for (std::size_t k = held.width - std::size_t(keys); k < held.width; ++k)
        if (held.cells[std::size_t(row) * held.width + k].kind == SQLITE_NULL) return false;
    return true;
}

bool RecordsetImpl::noNullKeys()
{
    if (nullKeys < 0) {
        std::string sql = "SELECT 1 FROM " + plan->from + " WHERE ";
        for (std::size_t i = 0; i < plan->order.size(); ++i)
            sql += (i ? " OR " : "") + plan->order[i] + " IS NULL";
        sql += " LIMIT 1";
        nullKeys = int(conn().standingAnswer(sql, [&] { return conn().select(sql, nullptr, -1, nullptr)->rows; }));
    }
    return nullKeys == 0;
}

long RecordsetImpl::countWhere(const std::string &condition, const std::vector<ColumnType> &types, const Params &values)
{
    std::string sql = "SELECT count(*) FROM " + plan->from;
    if (!condition.empty()) sql += " WHERE " + condition;
    return conn().count(sql, types, values);
}

long RecordsetImpl::countMatching(const std::string &key, const std::string &op, ColumnType type, const vb::Variant &value)
{
    const std::string condition = key + " " + op + " ?1";
    if (total < kSampleFrom) return countWhere(condition, {type}, {value});
    std::shared_ptr<Snapshot> ends = conn().select(
        "SELECT (SELECT min(rowid) FROM " + plan->from + "), (SELECT max(rowid) FROM " + plan->from + ")",
        nullptr, -1, nullptr);
    const int64_t lowest = ends->cells[0].i, highest = ends->cells[1].i;
    if (ends->cells[0].kind != SQLITE_INTEGER || ends->cells[1].kind != SQLITE_INTEGER)
        return countWhere(condition, {type}, {value});
    std::shared_ptr<Snapshot> sample = conn().select(
        "WITH RECURSIVE s(r) AS (SELECT ?2 UNION ALL SELECT r + ?3 FROM s WHERE r + ?3 <= ?4) "
        "SELECT count(*), coalesce(sum(" +
            condition + "), 0) FROM s JOIN " + plan->from + " ON " + plan->rowid +
            " = s.r",
        [&](sqlite3_stmt *st) {
            conn().bind(st, {type}, {value});
            sqlite3_bind_int64(st, 2, lowest);
            sqlite3_bind_int64(st, 3, std::max<int64_t>(1, (highest - lowest) / kSample));
            sqlite3_bind_int64(st, 4, highest);
        },
        -1, nullptr);
    const int64_t seen = sample->cells[0].i, meeting = sample->cells[1].i;
    if (5 * meeting <= 3 * seen) return countWhere(condition, {type}, {value});
    // Most rows meet it: those before them do not, and the Nulls, which sort first.
    const long before = countWhere(key + (op == ">=" ? " < ?1" : " <= ?1"), {type}, {value});
    return total - before - countWhere(key + " IS NULL", {}, {});
}

void RecordsetImpl::openWindowed()
{
    plan = translation->window.get();
    // No row is read yet: the shape comes from the statement itself. Its read
    // also brings the file's stamp up to date for the standing count.
    auto shapeOnly = std::make_shared<Snapshot>();
    shapeOnly->shape = conn().select(plan->statement(false) + " LIMIT 0", nullptr, -1, translation.get())->shape;
    shapeOnly->width = shapeOnly->shape->columns.size();
    snap = std::move(shapeOnly);
    total = conn().standingAnswer("SELECT count(*) FROM " + plan->from, [&] { return countWhere("", {}, {}); });
    ranges.clear();
    heldRows = 0;
    lastLo = lastHi = -1;
    run = 1;
    onward = 0;
    anchor = Anchor{};
    nullKeys = -1;
    // The keys can be sought when the order is ascending throughout.
    keys = std::find(plan->desc.begin(), plan->desc.end(), true) == plan->desc.end()
               ? int(plan->order.size()) + 1
               : 0;
    std::string list = plan->select.substr(0, plan->select.size() - plan->from.size() - 6);
    keyedSelect = list;
    for (const std::string &term : plan->order) keyedSelect += ", " + term;
    keyedSelect += ", " + plan->rowid + " FROM " + plan->from;
}

void RecordsetImpl::hold(long start, std::shared_ptr<const Snapshot> rows)
{
    if (rows->rows == 0) return;
    if (heldRows + rows->rows > kMaxHeldRows) {
        ranges.clear();
        heldRows = 0;
    }
    heldRows += rows->rows;
    ranges[start] = {std::move(rows)};
}

void RecordsetImpl::load(long p)
{
    auto next = ranges.upper_bound(p);
    const long gapHi = next == ranges.end() ? total : next->first;
    const Range *before = next == ranges.begin() ? nullptr : &std::prev(next)->second;
    const long gapLo = before ? std::prev(next)->first + before->rows->rows : 0;
    const Range *after = next == ranges.end() ? nullptr : &next->second;

    // Reading on in one direction (a report's walk, a long scroll): ever larger
    // reads, from the second read on; the screen after a grid's first is one window.
    if (lastHi >= 0 && (p == lastHi || p == lastLo - 1))
        run = onward++ ? std::min(run * 2, kMaxRun) : 1;
    else
        run = 1, onward = 0;
    const long chunk = run * kWindowRows;

    long lo, hi;
    std::shared_ptr<Snapshot> rows;
    if (anchor.pos >= gapLo && anchor.pos <= p && p < anchor.pos + chunk && anchor.pos < gapHi) {
        lo = anchor.pos;
        hi = std::min(gapHi, lo + chunk);
        rows = readKeyed(" WHERE " + anchor.condition, false, hi - lo, 1, [&](sqlite3_stmt *st) {
            conn().bind(st, {anchor.type}, {anchor.value});
        });
    } else if (before && p - gapLo < std::max(chunk, counted(p)) && seekable(*before->rows, before->rows->rows - 1)) {
        // Beside the rows held before: the rows between them and p are skipped
        // in the index (a grid's jump of a few hundred rows), not counted off
        // from an end of the table.
        lo = p - gapLo < chunk ? gapLo : std::max(gapLo, p - p % kWindowRows);
        hi = std::min(gapHi, lo + chunk);
        rows = readBeside(*before->rows, before->rows->rows - 1, false, hi - lo, lo - gapLo);
    } else if (after && gapHi - p <= std::max(chunk, counted(p)) && seekable(*after->rows, 0) && noNullKeys()) {
        hi = gapHi - p <= chunk ? gapHi : std::min(gapHi, p - p % kWindowRows + chunk);
        lo = std::max(gapLo, hi - chunk);
        rows = readBeside(*after->rows, 0, true, hi - lo, gapHi - hi);
        lo = hi - rows->rows; // fewer when rows went since the count
    } else {
        lo = std::max(gapLo, p - p % kWindowRows);
        hi = std::min(gapHi, lo + chunk);
        rows = readCounted(lo, hi - lo);
    }
    lastLo = lo;
    lastHi = lo + rows->rows;
    hold(lo, std::move(rows));
}

std::pair<const Snapshot *, long> RecordsetImpl::at(long p)
{
    if (filtered) p = visible[std::size_t(p)];
    if (!windowed()) return {snap.get(), p - base};
    auto locate = [&]() -> std::pair<const Snapshot *, long> {
        auto it = ranges.upper_bound(p);
        if (it == ranges.begin()) return {nullptr, 0};
        --it;
        if (p >= it->first + it->second.rows->rows) return {nullptr, 0};
        return {it->second.rows.get(), p - it->first};
    };
    auto found = locate();
    if (!found.first) {
        load(p);
        found = locate();
    }
    // A row gone since the count (the grid's rows follow the database).
    if (!found.first) noCurrentRecord();
    return found;
}

vb::Variant RecordsetImpl::value(long p, int col)
{
    auto [rows, row] = at(p);
    return rows->value(row, col);
}

void RecordsetImpl::takeAll()
{
    takeStream();
    if (!windowed()) return;
    std::shared_ptr<Snapshot> all = conn().step(plan->statement(false), {}, {}, true, translation.get());
    plan = nullptr;
    ranges.clear();
    heldRows = 0;
    snap = std::move(all);
}

void RecordsetImpl::applyFilter()
{
    visible.clear();
    filtered = !filter.empty();
    if (filtered) {
        takeAll();
        Criteria cr = parseCriteria(*snap, filter);
        for (long r = 0; r < snap->rows; ++r)
            if (matches(*snap, r, cr)) visible.push_back(base + r);
    }
    pos = 0;
}

bool RecordsetImpl::seek(const Criteria &cr, long from)
{
    if (!windowed() || filtered || cr.size() != 1 || cr[0].size() != 1 || plan->desc[0]) return false;
    const Condition &c = cr[0][0];
    if (c.op != ">=" && c.op != ">") return false;
    const ResultColumn &col = shape().columns[std::size_t(c.column)];
    std::string key = lowerAscii(plan->order[0]);
    // Text orders without regard to case, as Find compares: the collation is no difference.
    static const std::string kNoCase = " collate nocase";
    if (key.size() > kNoCase.size() && key.ends_with(kNoCase)) key.resize(key.size() - kNoCase.size());
    auto e = plan->exprs.find(lowerAscii(col.name));
    std::string expr = e != plan->exprs.end() ? lowerAscii(e->second) : lowerAscii(col.name);
    // Upper-casing keeps the order of a case-blind comparison.
    bool sameKey = expr == key || expr == "upper(" + key + ")" || expr == "lower(" + key + ")";
    if (!sameKey) return false;
    vb::Variant value;
    if (col.type == ColumnType::Text && c.kind == Condition::Text) {
        value = c.value;
    } else if (col.type == ColumnType::Date && (c.kind == Condition::Text || c.kind == Condition::DateLit)) {
        auto d = vb::Date::parse(c.value);
        if (!d) return false;
        value = *d;
    } else {
        return false;
    }
    std::string condition = plan->order[0] + " " + c.op + " ?1";
    long matching = countMatching(plan->order[0], c.op, col.type, value);
    pos = matching == 0 ? total : std::max(total - matching, from);
    if (matching > 0 && pos == total - matching) anchor = {pos, std::move(condition), col.type, std::move(value)};
    return true;
}

void takeRemainingRows(RecordsetImpl &r)
{
    if (!r.open) return;
    try {
        r.takeAll();
    } catch (...) {
        // Rows that can no longer be read as they were are not shown as if they could.
        r.open = false;
        r.plan = nullptr;
        r.ranges.clear();
    }
}

bool showsLiveRows(const RecordsetImpl &r) { return r.live; }

} // namespace db
