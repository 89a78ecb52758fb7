#pragma once
// A recordset's rows and its place among them: all rows held, rows read in
// windows around the ones asked for, or a forward-only stream of batches.
#include "Codec.h"
#include "Connection.h"
#include "Internal.h"
#include "RecordsetCriteria.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db {

// What a move or a read without a current row raises.
[[noreturn]] void noCurrentRecord();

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
    void endStream();
    void openStream(const std::shared_ptr<const Translation> &t);
    int failedCode = SQLITE_OK; // the library's code of the last failed read of the stream
    // The next rows in place of those held, once the cursor is past them.
    void readBatch();
    // Every row left, held from now on (before a change the connection makes).
    void takeStream();

    // A forward-only read has let go of the rows before its batch.
    void requireHeld(long p) const
    {
        if (p < base) raiseDatabase("Rowset does not support fetching backward.");
    }

    bool windowed() const { return plan != nullptr; }
    long count() const { return filtered ? long(visible.size()) : windowed() ? total
                                                                             : base + snap->rows; }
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
                                        const std::function<void(sqlite3_stmt *)> &bind, long offset = 0);

    // The rows at positions [offset, offset + limit), counted off from the nearer end.
    std::shared_ptr<Snapshot> readCounted(long offset, long limit);

    // The rows after (reversed: before) one row held, by its keys, from the
    // `skip`-th on. A term's collation goes with its value: the library seeks an
    // index by a row value only when the columns on the left are bare, and an
    // explicit collation on either side of a comparison is the one it uses.
    std::shared_ptr<Snapshot> readBeside(const Snapshot &held, long row, bool reversed, long limit, long skip = 0);

    // A row's keys can be sought from when none is Null (a Null key compares as
    // unknown; ascending, the Nulls come first and a forward read never needs them).
    bool seekable(const Snapshot &held, long row) const;
    // Reading backward from a row also needs every row's keys to be set.
    bool noNullKeys();

    long countWhere(const std::string &condition, const std::vector<ColumnType> &types, const Params &values);

    // The rows meeting "key op ?1" (op ">=" or ">"), counted on the side that
    // holds clearly fewer rows: rows spread over the table by rowid tell which
    // that is. (The rows before are bounded on both sides, which costs a
    // comparison more for each.)
    long countMatching(const std::string &key, const std::string &op, ColumnType type, const vb::Variant &value);

    void openWindowed();

    void hold(long start, std::shared_ptr<const Snapshot> rows);

    // How many rows a read at position p counts off, from the nearer end.
    long counted(long p) const { return std::min(p, total - p); }

    // Reads rows around position p, which no range holds.
    void load(long p);

    // The rows and the row within them at a visible position.
    std::pair<const Snapshot *, long> at(long p);
    vb::Variant value(long p, int col);

    // Every row, held from now on as a snapshot.
    void takeAll();

    void applyFilter();

    // Find by counting through the index of the statement's first order key:
    // for "key >= value" (or ">") on that key, ascending, the first match is
    // the first row after all the rows that do not match.
    bool seek(const Criteria &cr, long from);
};

} // namespace db
