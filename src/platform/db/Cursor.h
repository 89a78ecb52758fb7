#pragma once
// A forward-only cursor: its statement is stepped as the rows are read, so only
// the current row is held, however many the statement yields. For a long run
// that reads each row once, in order (a report of every receipt of a period).
// It reads the database as it stands at each step. A shared reference, as a
// recordset is: assigning one Cursor to another names the same statement.
//
// Opening it again with the same statement text runs the prepared statement
// again with the new values.
#include "Connection.h"
#include "Reader.h"

#include "../vb/Variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace db {

struct CursorImpl;

class Cursor {
public:
    Cursor(); // closed

    void Open(const std::string &sql, const Connection &connection, const Params &params = {});
    // Through a reader: only a SELECT that changes nothing.
    void Open(const std::string &sql, const Reader &reader, const Params &params = {});
    void Close(); // a no-op when closed
    bool IsOpen() const;

    bool Eof() const;
    // Reading on at EOF raises a Database error.
    void MoveNext();

    // Fields of the current row by name, without regard to case; at EOF, or a
    // name the result does not have, raises a Database error.
    vb::Variant Fields(std::string_view name) const;
    vb::Variant operator[](std::string_view name) const { return Fields(name); }
    bool HasField(std::string_view name) const;
    // By position, as a recordset reads them: the statement's columns in order.
    int FieldCount() const;
    vb::Variant Fields(int index) const;
    std::string FieldName(int index) const;

    bool operator==(const Cursor &other) const { return impl_ == other.impl_; }

private:
    std::shared_ptr<CursorImpl> impl_;
};

} // namespace db
