#pragma once
// A recordset with client-side, dynamic-cursor behaviour: opening it takes a
// snapshot of the rows (or reads them by windows, see setShowsLiveRows); Requery
// reads them again. Opened on an INSERT, UPDATE or
// DELETE it runs the statement and stays closed. A shared reference: assigning
// one Recordset to another names the same rows and cursor.
#include "Connection.h"
#include "Reader.h"

#include "../vb/Variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace db {

struct RecordsetImpl;

class Recordset {
public:
    Recordset(); // a new recordset, closed

    // ADO's way: set the connection and the source, then Open().
    void setActiveConnection(const Connection &connection);
    // Through a reader the recordset runs only statements that change nothing.
    void setActiveConnection(const Reader &reader);
    void setSource(const std::string &sql);
    std::string Source() const;
    void Open();
    void Open(const std::string &sql, const Connection &connection, const Params &params = {});
    void Open(const std::string &sql, const Reader &reader, const Params &params = {});
    void Close(); // a no-op when closed
    bool IsOpen() const;
    int State() const { return IsOpen() ? adStateOpen : adStateClosed; }
    void Requery(); // the same statement and values again; the cursor on the first row
    // A grid's rows. Every row of one table in an order is read a window at a
    // time, as it is needed; such a recordset reads as of its opening (it takes
    // its remaining rows before the first change the connection makes), unless
    // it shows live rows: then it reads the database as it stands, and its owner
    // requeries after a change that adds or removes rows.
    void setShowsLiveRows(bool live);

    // Position. EOF and BOF are true together on an empty set. MoveFirst on an
    // empty set stays there; MoveNext at EOF, MovePrevious at BOF and MoveLast on
    // an empty set raise a Database error. A forward-only result (Connection::
    // Execute) refuses MovePrevious and MoveLast.
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    // Fields of the current row by name, without regard to case ("Name",
    // "TCMaster.Name", a computed alias), or by position. Reading at EOF or BOF,
    // or a name the result does not have, raises a Database error.
    vb::Variant Fields(std::string_view name) const;
    vb::Variant Fields(int index) const;
    vb::Variant operator[](std::string_view name) const { return Fields(name); }
    int FieldCount() const;
    // The position of the named field, found as Fields(name) finds it, so a row
    // read many times reads by position; raises as Fields(name) does when absent.
    int FieldIndex(std::string_view name) const;
    std::string FieldName(int index) const;
    bool HasField(std::string_view name) const;

    // Find "Column op value" ("Name >= 'O''NEIL'", "AdjNo=3", "RDate >= '08/01/2019'"),
    // from the current row inclusive, forward; EOF when no row matches. Compares by
    // the column's type: dates as dates, text without regard to case.
    void Find(const std::string &criteria);
    // Only the rows meeting the criteria (one or more comparisons joined by And/Or)
    // stay visible; "" shows all rows again. The cursor goes to the first visible row.
    void setFilter(const std::string &criteria);
    std::string Filter() const;

    // For grids: the visible rows counted and read by position (0-based).
    long RecordCount() const;
    long AbsolutePosition() const; // 1-based; 0 at BOF or EOF
    void setAbsolutePosition(long position);
    vb::Variant ValueAt(long row, int index) const;

    bool operator==(const Recordset &other) const { return impl_ == other.impl_; }

private:
    friend class Connection;
    friend class Reader;
    void openWith(const Params &params, bool forwardOnly);
    std::shared_ptr<RecordsetImpl> impl_;
};

} // namespace db
