#pragma once
// A read-only view of a connection: what every form, report and the shell are
// given of the edition's database. It runs a statement only when SQLite itself
// finds it changes nothing, so no text of a form can write a row, and it offers
// neither a transaction nor the file's structure: those are its owner's.
#include "Connection.h"

#include <string>

namespace db {

class Recordset;
class Cursor;

class Reader {
public:
    // Reads through `connection` (a shared reference: the same file, open or
    // closed as the connection is, and inside any unit of work it has open).
    Reader(const Connection &connection) : connection_(connection) {} // NOLINT: implicit, a narrowing

    // The forward-only, read-only rows of a SELECT; any statement that would
    // change the file raises a Database error and runs not at all.
    Recordset Execute(const std::string &sql, const Params &params = {}) const;

    bool IsOpen() const { return connection_.IsOpen(); }
    int State() const { return connection_.State(); }
    std::string DefaultDatabase() const { return connection_.DefaultDatabase(); }
    std::string DatabasePath() const { return connection_.DatabasePath(); }
    std::string ConnectionString() const { return connection_.ConnectionString(); }
    std::string Translate(const std::string &sql) const { return connection_.Translate(sql); }

    bool operator==(const Reader &other) const { return connection_ == other.connection_; }

private:
    friend class Recordset;
    friend class Cursor;
    Connection connection_;
};

} // namespace db
