#include "Recordset.h"

#include "Codec.h"
#include "Internal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace db {

// ---------------------------------------------------------------- Snapshot

vb::Variant Snapshot::value(long row, int col) const
{
    const Cell &c = cells[std::size_t(row) * width + std::size_t(col)];
    ColumnType t = shape->columns[std::size_t(col)].type;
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
        case ColumnType::Currency: return vb::Currency::fromRaw(static_cast<int64_t>(std::llround(c.d)));
        case ColumnType::YesNo: return c.d != 0;
        case ColumnType::Date: return vb::Null;
        default: return c.d;
        }
    default: {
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

// ---------------------------------------------------------------- criteria

namespace {

struct Condition {
    int column = -1;
    std::string op; // = <> < > <= >= LIKE
    enum Kind { Text, Number, DateLit, NullLit } kind = Text;
    std::string value;
};

// Or of Ands: a row matches when every condition of one group holds.
using Criteria = std::vector<std::vector<Condition>>;

[[noreturn]] void badCriteria(const std::string &c)
{
    raiseDatabase("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another: " +
                  c);
}

Criteria parseCriteria(const Snapshot &snap, const std::string &text)
{
    Criteria out(1);
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto word = [&] {
        skip();
        std::size_t b = i;
        if (i < text.size() && text[i] == '[') {
            std::size_t e = text.find(']', i);
            if (e == std::string::npos) badCriteria(text);
            i = e + 1;
            return text.substr(b + 1, e - b - 1);
        }
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                   text[i] == '.' || text[i] == '$'))
            ++i;
        return text.substr(b, i - b);
    };
    for (;;) {
        Condition c;
        std::string col = word();
        if (col.empty()) badCriteria(text);
        c.column = snap.index(col);
        if (c.column < 0) badCriteria(text);
        skip();
        static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops)
            if (text.compare(i, std::strlen(op), op) == 0) {
                c.op = op;
                i += c.op.size();
                break;
            }
        if (c.op.empty()) {
            std::string w = lowerAscii(word());
            if (w != "like") badCriteria(text);
            c.op = "LIKE";
        }
        skip();
        if (i >= text.size()) badCriteria(text);
        char q = text[i];
        if (q == '\'' || q == '"' || q == '#') {
            c.kind = q == '#' ? Condition::DateLit : Condition::Text;
            ++i;
            for (;;) {
                if (i >= text.size()) badCriteria(text);
                if (text[i] == q) {
                    if (q != '#' && i + 1 < text.size() && text[i + 1] == q) {
                        c.value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                c.value += text[i++];
            }
        } else {
            std::size_t b = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            c.value = text.substr(b, i - b);
            if (lowerAscii(c.value) == "null") c.kind = Condition::NullLit;
            else c.kind = Condition::Number;
        }
        out.back().push_back(std::move(c));
        skip();
        if (i >= text.size()) break;
        std::string join = lowerAscii(word());
        if (join == "and") continue;
        if (join == "or") {
            out.emplace_back();
            continue;
        }
        badCriteria(text);
    }
    return out;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        int x = std::tolower(static_cast<unsigned char>(a[k]));
        int y = std::tolower(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool likeNoCase(std::string_view s, std::string_view p)
{
    if (p.empty()) return s.empty();
    if (p[0] == '*' || p[0] == '%') {
        for (std::size_t k = 0; k <= s.size(); ++k)
            if (likeNoCase(s.substr(k), p.substr(1))) return true;
        return false;
    }
    if (s.empty()) return false;
    bool one = p[0] == '?' || p[0] == '_' ||
               std::tolower(static_cast<unsigned char>(p[0])) == std::tolower(static_cast<unsigned char>(s[0]));
    return one && likeNoCase(s.substr(1), p.substr(1));
}

bool holds(int cmp, const std::string &op)
{
    if (op == "=") return cmp == 0;
    if (op == "<>") return cmp != 0;
    if (op == "<") return cmp < 0;
    if (op == ">") return cmp > 0;
    if (op == "<=") return cmp <= 0;
    return cmp >= 0;
}

template <class T> int order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

bool matches(const Snapshot &snap, long row, const Condition &c)
{
    vb::Variant v = snap.value(row, c.column);
    if (c.kind == Condition::NullLit) return (c.op == "=") == v.isNull();
    if (v.isNull() || v.isEmpty()) return false;
    if (const std::string *s = v.asString()) {
        if (c.op == "LIKE") return likeNoCase(*s, c.value);
        return holds(compareNoCase(*s, c.value), c.op);
    }
    if (const vb::Date *d = v.asDate()) {
        auto lit = vb::Date::parse(c.value);
        if (!lit) raiseTypeMismatch();
        // By day, as the translator compares them.
        return holds(order(d->dateOnly().serial(), lit->dateOnly().serial()), c.op);
    }
    if (const vb::Currency *m = v.asCurrency()) {
        auto lit = vb::Currency::parse(c.value);
        if (!lit) raiseTypeMismatch();
        return holds(order(m->raw(), lit->raw()), c.op);
    }
    char *end = nullptr;
    double lit = std::strtod(c.value.c_str(), &end);
    if (c.value.empty() || (end && *end)) raiseTypeMismatch();
    return holds(order(v.toDouble(), lit), c.op);
}

bool matches(const Snapshot &snap, long row, const Criteria &cr)
{
    for (const auto &group : cr) {
        bool all = true;
        for (const Condition &c : group)
            if (!matches(snap, row, c)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- RecordsetImpl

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

[[noreturn]] void noCurrentRecord()
{
    raiseDatabase("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                  "requires a current record.");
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

struct RecordsetImpl {
    Connection connection;
    bool haveConnection = false;
    bool readOnly = false; // set through a Reader
    std::string source;
    Params params;
    bool open = false;
    bool forwardOnly = false;
    std::shared_ptr<const Snapshot> snap; // all rows; windowed: none, only the shape
    std::string filter;
    bool filtered = false;
    std::vector<long> visible;
    long pos = 0; // among the visible rows; -1 is BOF, count() is EOF

    // Windowed reading: the rows are read by position as they are needed, some
    // around each, through the statement's order. Each row read carries its
    // order keys and rowid after the shown columns, so that the rows next to
    // those held are read by seeking the index from them, not by counting off
    // every row before them.
    struct Range {
        std::shared_ptr<const Snapshot> rows; // positions [start, start + rows->rows)
    };
    std::shared_ptr<const Translation> translation;
    const WindowPlan *plan = nullptr; // set while windowed
    long total = 0;
    bool live = false;
    std::map<long, Range> ranges; // by start position; never overlapping
    long heldRows = 0;
    long lastLo = -1, lastHi = -1, run = 1; // the positions read last
    int onward = 0;                         // reads in a row, each beside the one before
    std::string keyedSelect;                // the select with the keys after the shown columns
    int keys = 0;                           // order terms and rowid: 0 when the keys cannot be sought
    int nullKeys = -1;                      // whether some row has a Null key; -1 until asked
    // The first row meeting the last Find, as counted: the rows from it on are
    // read by that condition.
    struct Anchor {
        long pos = -1;
        std::string condition; // "<first order key> >= ?1"
        ColumnType type = ColumnType::Unknown;
        vb::Variant value;
    } anchor;

    // A forward-only read steps its statement as it goes: it holds a batch of
    // rows, the first at position `base`, and reads the next when it moves past
    // them. A file written from a whole table then costs a batch, not the table.
    sqlite3_stmt *stream = nullptr;
    std::shared_ptr<Snapshot> batch; // the rows held, as snap
    long base = 0;

    ~RecordsetImpl() { endStream(); }
    void endStream()
    {
        if (stream) sqlite3_finalize(stream);
        stream = nullptr;
    }
    void openStream(const std::shared_ptr<const Translation> &t)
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
    int failedCode = SQLITE_OK; // the library's code of the last failed read of the stream
    // The next rows in place of those held, once the cursor is past them.
    void readBatch()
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
    // Every row left, held from now on (before a change the connection makes).
    void takeStream()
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

    // A forward-only read has let go of the rows before its batch.
    void requireHeld(long p) const
    {
        if (p < base) raiseDatabase("Rowset does not support fetching backward.");
    }

    bool windowed() const { return plan != nullptr; }
    long count() const { return filtered ? long(visible.size()) : windowed() ? total : base + snap->rows; }
    const ResultShape &shape() const { return *snap->shape; }
    ConnectionImpl &conn() const { return *connection.impl_; }

    void requireOpen() const
    {
        if (!open) raiseDatabase("Operation is not allowed when the object is closed.");
    }
    void requireCurrent() const
    {
        requireOpen();
        if (pos < 0 || pos >= count()) noCurrentRecord();
    }

    int shown() const { return int(shape().columns.size()); }

    // Rows of the keyed select: `where` with its values bound by `bind`, read
    // forward or backward (then put back in order), at most `limit`.
    std::shared_ptr<Snapshot> readKeyed(const std::string &where, bool reversed, long limit, int params,
                                        const std::function<void(sqlite3_stmt *)> &bind, long offset = 0)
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

    // The rows at positions [offset, offset + limit), counted off from the nearer end.
    std::shared_ptr<Snapshot> readCounted(long offset, long limit)
    {
        bool reversed = offset > total - (offset + limit);
        long skip = offset;
        if (reversed) {
            limit = std::min(limit, total - offset);
            skip = std::max(0L, total - offset - limit);
        }
        return readKeyed("", reversed, limit, 0, nullptr, skip);
    }

    // The rows after (reversed: before) one row held, by its keys, from the
    // `skip`-th on. A term's collation goes with its value: the library seeks an
    // index by a row value only when the columns on the left are bare, and an
    // explicit collation on either side of a comparison is the one it uses.
    std::shared_ptr<Snapshot> readBeside(const Snapshot &held, long row, bool reversed, long limit, long skip = 0)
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

    // A row's keys can be sought from when none is Null (a Null key compares as
    // unknown; ascending, the Nulls come first and a forward read never needs them).
    bool seekable(const Snapshot &held, long row) const
    {
        if (!keys) return false;
        for (std::size_t k = held.width - std::size_t(keys); k < held.width; ++k)
            if (held.cells[std::size_t(row) * held.width + k].kind == SQLITE_NULL) return false;
        return true;
    }
    // Reading backward from a row also needs every row's keys to be set.
    bool noNullKeys()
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

    long countWhere(const std::string &condition, const std::vector<ColumnType> &types, const Params &values)
    {
        std::string sql = "SELECT count(*) FROM " + plan->from;
        if (!condition.empty()) sql += " WHERE " + condition;
        return conn().count(sql, types, values);
    }

    // The rows meeting "key op ?1" (op ">=" or ">"), counted on the side that
    // holds clearly fewer rows: rows spread over the table by rowid tell which
    // that is. (The rows before are bounded on both sides, which costs a
    // comparison more for each.)
    long countMatching(const std::string &key, const std::string &op, ColumnType type, const vb::Variant &value)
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
            "SELECT count(*), coalesce(sum(" + condition + "), 0) FROM s JOIN " + plan->from + " ON " + plan->rowid +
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

    void openWindowed()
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

    void hold(long start, std::shared_ptr<const Snapshot> rows)
    {
        if (rows->rows == 0) return;
        if (heldRows + rows->rows > kMaxHeldRows) {
            ranges.clear();
            heldRows = 0;
        }
        heldRows += rows->rows;
        ranges[start] = {std::move(rows)};
    }

    // How many rows a read at position p counts off, from the nearer end.
    long counted(long p) const { return std::min(p, total - p); }

    // Reads rows around position p, which no range holds.
    void load(long p)
    {
        auto next = ranges.upper_bound(p);
        const long gapHi = next == ranges.end() ? total : next->first;
        const Range *before = next == ranges.begin() ? nullptr : &std::prev(next)->second;
        const long gapLo = before ? std::prev(next)->first + before->rows->rows : 0;
        const Range *after = next == ranges.end() ? nullptr : &next->second;

        // Reading on in one direction (a report's walk, a long scroll): ever larger
        // reads, from the second read on; the screen after a grid's first is one window.
        if (lastHi >= 0 && (p == lastHi || p == lastLo - 1)) run = onward++ ? std::min(run * 2, kMaxRun) : 1;
        else run = 1, onward = 0;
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

    // The rows and the row within them at a visible position.
    std::pair<const Snapshot *, long> at(long p)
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
    vb::Variant value(long p, int col)
    {
        auto [rows, row] = at(p);
        return rows->value(row, col);
    }

    // Every row, held from now on as a snapshot.
    void takeAll()
    {
        takeStream();
        if (!windowed()) return;
        std::shared_ptr<Snapshot> all = conn().step(plan->statement(false), {}, {}, true, translation.get());
        plan = nullptr;
        ranges.clear();
        heldRows = 0;
        snap = std::move(all);
    }

    void applyFilter()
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

    // Find by counting through the index of the statement's first order key:
    // for "key >= value" (or ">") on that key, ascending, the first match is
    // the first row after all the rows that do not match.
    bool seek(const Criteria &cr, long from)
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
};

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
    impl_->readOnly = true;
}
void Recordset::setSource(const std::string &sql) { impl_->source = sql; }
std::string Recordset::Source() const { return impl_->source; }

void Recordset::openWith(const Params &params, bool forwardOnly)
{
    RecordsetImpl &r = *impl_;
    if (!r.haveConnection) raiseDatabase("The connection cannot be used to perform this operation.");
    // Opening again replaces the rows (the object is the same for every holder).
    Close();
    r.params = params;
    r.forwardOnly = forwardOnly;
    ConnectionImpl &c = *r.connection.impl_;
    if (r.readOnly) requireReadOnly(c, r.source);
    if (forwardOnly) {
        c.requireOpen();
        std::shared_ptr<const Translation> t = c.translation(r.source);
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
    std::string filter = r.filter;
    bool live = r.live;
    openWith(r.params, r.forwardOnly);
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
    r.readBatch();
}

void Recordset::MovePrevious()
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (r.forwardOnly) raiseDatabase("Rowset does not support fetching backward.");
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
    Criteria cr = parseCriteria(*r.snap, criteria);
    long from = r.pos < 0 ? 0 : r.pos;
    if (r.seek(cr, from)) return;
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
    if (position > r.count()) r.takeStream(); // a forward-only read that is sent ahead
    if (position < 1 || position > r.count()) raiseDatabase("Arguments are of the wrong type, are out of acceptable range.");
    r.requireHeld(position - 1);
    r.pos = position - 1;
}

vb::Variant Recordset::ValueAt(long row, int index) const
{
    RecordsetImpl &r = *impl_;
    r.requireOpen();
    if (row < 0 || row >= r.count() || index < 0 || std::size_t(index) >= r.shape().columns.size())
        raiseDatabase("Arguments are of the wrong type, are out of acceptable range.");
    r.requireHeld(row);
    return r.value(row, index);
}

} // namespace db
