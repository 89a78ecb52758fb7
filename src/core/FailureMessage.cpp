/*
 * Turns a caught exception into the lines the user reads: why it failed and what to do. The
 * exception's dynamic type decides the path: a print failure is worded from the printer table, a
 * database error from the table by its kind, and anything else speaks with its own what().
 * FailureMessage puts the caller's first line before that text.
 */
#include "FailureMessage.h"

#include "forms/Application.h"
#include "printing/Printer.h"
#include "vb/Error.h"

#include <string_view>

namespace core {

namespace {

struct Wording {
    vb::Failure failure;
    const char *why;
    const char *toDo;
};

// A kind without a row here falls through to the `otherwise` text of FailureReason, so a new kind
// is still reported, only in less plain words.
const Wording kWordings[] = {
    {vb::Failure::InUse, "Another program is using the database file.", "Wait a moment, then try again."},
    {vb::Failure::DiskFull, "The disk that holds the database file is full.",
     "Free space on the disk, then try again."},
    {vb::Failure::Damaged, "The database file is damaged, or it is not this program's database.",
     "Restore the last backup (Utilities, Restore Database), then try again."},
};

// A job a printer did not print: which printer, why, that nothing of it was
// printed, and what to do. "{printer}" and "{why}" stand for the failure's own.
struct PrintWording {
    printing::Refusal kind;
    const char *what;
    const char *toDo;
};

const PrintWording kPrintWordings[] = {
    {printing::Refusal::Refused, "The printer \"{printer}\" refused the job: {why}.",
     "Check the printer (paper, power, a paused or stopped queue) or choose another in Printers, then print again."},
    {printing::Refusal::Removed, "The printer \"{printer}\" is no longer installed on this computer.",
     "Choose another printer in Printers, then print again."},
    {printing::Refusal::Spool, "The job could not be made ready for the printer \"{printer}\": {why}.",
     "Free space on the computer's disk, then print again."},
    {printing::Refusal::OutsideArea,
     "The printer \"{printer}\" cannot print where this document prints on the paper: {why}.",
     "Choose in Printers a printer that prints nearer the edge of the paper, then print again."},
    {printing::Refusal::File, "The PDF printer could not write the printout: {why}.",
     "Make sure the printouts folder can be written to and its disk has free space, then print again."},
};

// Replaces the first occurrence only and leaves the text alone when the name is absent, as with
// the Removed wording, which has no "{why}".
void Substitute(std::string &text, std::string_view name, const std::string &value)
{
    if (const auto at = text.find(name); at != std::string::npos)
        text.replace(at, name.size(), value);
}

std::string PrintReason(const printing::PrintFailure &failure, const std::string &between)
{
    for (const PrintWording &w : kPrintWordings) {
        if (w.kind != failure.kind())
            continue;
        // The wordings put their own full stop after "{why}", so closing dots and blanks are taken
        // off first: "Out of paper. " becomes "Out of paper" and the sentence ends in one stop.
        std::string why = failure.why();
        while (!why.empty() && (why.back() == '.' || why.back() == ' '))
            why.pop_back();
        std::string what = w.what;
        Substitute(what, "{printer}", failure.printer());
        Substitute(what, "{why}", why);
        return what + between + "Nothing was printed." + between + w.toDo;
    }
    // Reached when the refusal's kind has no row in the table: the failure's own reason stands
    // alone, without the "Nothing was printed." line.
    return failure.reason();
}

} // namespace

std::string FailureReason(vb::Failure failure, const std::string &otherwise, const std::string &between)
{
    for (const Wording &w : kWordings)
        if (w.failure == failure)
            return std::string(w.why) + between + w.toDo;
    return otherwise;
}

// The test needs the exception as it was thrown, so catch it by reference; a copy made as
// std::exception has lost its type and gives false.
bool IsPrintRefusal(const std::exception &e) { return dynamic_cast<const printing::PrintFailure *>(&e) != nullptr; }

std::string FailureReason(const std::exception &e, const std::string &between)
{
    // The pointer form of dynamic_cast gives null for another type instead of throwing, so the
    // types can be tried in turn.
    if (const auto *printed = dynamic_cast<const printing::PrintFailure *>(&e))
        return PrintReason(*printed, between);
    const auto *error = dynamic_cast<const vb::Error *>(&e);
    if (!error)
        return e.what();
    // The library's own reason goes along as the fallback for a kind without wording.
    return FailureReason(error->failure(), error->reason(), between);
}

std::string FailureMessage(const std::string &notDone, const std::exception &e)
{
    return notDone + "\r\n" + FailureReason(e);
}

void SayPrinterFit(const std::string &notice, const std::string &title)
{
    if (!notice.empty())
        forms::MsgBox(notice, forms::vbOKOnly | forms::vbInformation, title);
}

} // namespace core
