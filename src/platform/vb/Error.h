#pragma once
// Runtime errors, numbered as the language runtime numbers them, so callers can
// catch them the way the forms expect ("On Error" around opening files and data).
#include <stdexcept>
#include <string>
#include <utility>

namespace vb {

enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
    TypeMismatch = 13,
    InvalidUseOfNull = 94,
    // Raised by the database layer (no current record, statement failed, ...).
    Database = 3021,
};

// What kind of failure a database error was, so that a person can be told what
// to do about it.
enum class Failure {
    Other,
    InUse,    // another program holds the file (busy, locked)
    DiskFull, // the disk that holds the file is full
    Damaged,  // the file is damaged or is not the database the program expects
    NotSetUp, // the data source is not configured, or the database file it names is not there
};

class Error : public std::runtime_error {
public:
    Error(ErrorNumber number, const std::string &description, Failure failure = Failure::Other,
          std::string reason = {}, bool sameKey = false)
        : std::runtime_error(description), number_(number), failure_(failure), reason_(std::move(reason)),
          sameKey_(sameKey) {}
    ErrorNumber number() const { return number_; }
    // Everything that is known, the database library's own words included: for the log.
    std::string description() const { return what(); }
    Failure failure() const { return failure_; }
    // The reason in a few plain words for a person, where there are better ones
    // than the description's.
    std::string reason() const { return reason_.empty() ? description() : reason_; }
    // The statement was refused because the file already holds a record with the
    // same key (a unique index or primary key); the file itself is fine.
    bool SameKey() const { return sameKey_; }

private:
    ErrorNumber number_;
    Failure failure_;
    std::string reason_;
    bool sameKey_;
};

} // namespace vb
