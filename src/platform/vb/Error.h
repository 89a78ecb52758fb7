#pragma once
// Runtime errors, numbered as the language runtime numbers them, so callers can
// catch them the way the forms expect ("On Error" around opening files and data).
#include <stdexcept>
#include <string>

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

class Error : public std::runtime_error {
public:
    Error(ErrorNumber number, const std::string &description)
        : std::runtime_error(description), number_(number) {}
    ErrorNumber number() const { return number_; }
    std::string description() const { return what(); }

private:
    ErrorNumber number_;
};

} // namespace vb
