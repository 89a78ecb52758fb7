#pragma once
// What the collector reads when a read or a save of the records fails: what was
// not done (the form's own first line), why in the office's words, and what to
// do about it. The database library's own text is kept for the log; it is said
// only when nothing plainer is known.
#include "vb/Error.h"

#include <exception>
#include <string>

namespace core {

// The lines after the first: why, and what to do, `between` them. A job a
// printer did not print says which printer, why, that nothing was printed and
// what to do; another error that is not the database's (a file's) says its own words.
std::string FailureReason(const std::exception &e, const std::string &between = "\r\n");

// The same for a failure known by its kind: `otherwise` for a kind without words
// of its own (Other).
std::string FailureReason(vb::Failure failure, const std::string &otherwise, const std::string &between = "\r\n");

// Whether the error is a printer's that did not print a job (a refused job, a
// removed queue, a page it cannot print): the run was whole, the printer said no.
bool IsPrintRefusal(const std::exception &e);

// `notDone` ("The payment was not saved."), then why and what to do, a line each.
std::string FailureMessage(const std::string &notDone, const std::exception &e);

// What a job's EndDoc said of its fit (where the printer fitted it to its
// margins, and by how much), told under `title`: once for the job, before its
// "Printing Complete."; nothing when it printed as drawn.
void SayPrinterFit(const std::string &notice, const std::string &title);

} // namespace core
