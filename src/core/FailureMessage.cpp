#include "FailureMessage.h"

#include "vb/Error.h"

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

std::string FailureReason(vb::Failure failure, const std::string &otherwise, const std::string &between)
{
    for (const Wording &w : kWordings)
        if (w.failure == failure)
            return std::string(w.why) + between + w.toDo;
    return otherwise;
}

std::string FailureReason(const std::exception &e, const std::string &between)
{
    const auto *error = dynamic_cast<const vb::Error *>(&e);
    if (!error)
        return e.what();
    return FailureReason(error->failure(), error->reason(), between);
}

std::string FailureMessage(const std::string &notDone, const std::exception &e)
{
    return notDone + "\r\n" + FailureReason(e);
}
