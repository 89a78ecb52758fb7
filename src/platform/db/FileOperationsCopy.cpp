// The online copies: the plain one, the checked copy of the live database and
// the copy made through an open connection that waits to be put in place.
#include "FileOperationsInternal.h"

#include "shell/FaultHook.h"
#include "vb/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace db {

using namespace files;

CopyOutcome CheckedCopy(const std::string &database, const std::string &target, const GoOn &goOn)
{
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return NoSpaceFor(target);
    PartialFile partial(target);
    if (CopyOutcome made = partial.Problem(); !made)
        return made;
    CopyOutcome out;
    {
        Source source(database);
        if (!source.Outcome())
            return source.Outcome();
        out = CopyPages(source.Db(), partial.Path(), target, true, goOn);
    }
    if (!out)
        return out;
    // The last moment to stop: once renamed, the copy is the target.
    if (goOn && !goOn())
        return Stopped();
    return partial.PutInPlace(ModeOf(database));
}

struct PendingCopy::Impl {
    explicit Impl(const std::string &target) : target(target), partial(target) {}
    std::string target;
    PartialFile partial;
    bool placed = false;
    CopyOutcome made;
    mode_t mode = 0600;
};

PendingCopy::PendingCopy(sqlite3 *db, const std::string &target) : impl_(std::make_unique<Impl>(target))
{
    const char *file = sqlite3_db_filename(db, "main");
    impl_->mode = ModeOf(file ? file : "");
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        impl_->made = NoSpaceFor(target);
    else if (CopyOutcome problem = impl_->partial.Problem(); !problem)
        impl_->made = problem;
    else
        // The file as it stands, values another program wrote past its checks included.
        impl_->made = CopyPages(db, impl_->partial.Path(), target, true, {}, false);
}

PendingCopy::~PendingCopy() = default;

const CopyOutcome &PendingCopy::Made() const { return impl_->made; }

CopyOutcome PendingCopy::PutInPlace()
{
    if (!impl_->made)
        return impl_->made;
    CopyOutcome placed = impl_->partial.PutInPlace(impl_->mode);
    impl_->placed = bool(placed);
    return placed;
}

void PendingCopy::Withdraw()
{
    if (impl_->placed)
        std::remove(impl_->target.c_str());
    impl_->placed = false;
}

std::string OnlineCopy(const std::string &source, const std::string &target)
{
    // A file the program writes like any other: a full disk can stop it too.
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return vb::SystemErrorText(ENOSPC);
    sqlite3 *from = nullptr, *to = nullptr;
    std::string error;
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        error = from ? sqlite3_errmsg(from) : "cannot open " + source;
    else if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        error = to ? sqlite3_errmsg(to) : "cannot create " + target;
    else if (sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main")) {
        int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            error = sqlite3_errstr(rc);
    } else {
        error = sqlite3_errmsg(to);
    }
    sqlite3_close(to);
    sqlite3_close(from);
    if (!error.empty())
        std::remove(target.c_str());
    return error;
}

} // namespace db
