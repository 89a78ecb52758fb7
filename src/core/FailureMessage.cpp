#include "FailureMessage.h"

namespace {

struct Wording {
    vb::Failure failure;
    const char *why;
    const char *toDo;
};

const Wording kWordings[] = {
    {vb::Failure::InUse, "Another program is using the database file.", "Wait a moment, then try again."},
    {vb::Failure::DiskFull, "The disk that holds the database file is full.",
     "Free space on the disk, then try again."},
    {vb::Failure::Damaged, "The database file is damaged, or it is not this program's database.",
     "Restore the last backup (Utilities, Restore Database), then try again."},
};

} // namespace

std::string FailureReason(const vb::Error &e, const std::string &between)
{
    for (const Wording &w : kWordings)
        if (w.failure == e.failure())
            return std::string(w.why) + between + w.toDo;
    return e.reason();
}

std::string FailureMessage(const std::string &notDone, const vb::Error &e)
{
    return notDone + "\r\n" + FailureReason(e);
}
