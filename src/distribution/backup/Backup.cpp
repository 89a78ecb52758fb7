#include "BackupService.h"

#include "core/FailureMessage.h"

#include "db/FileOperations.h"

#include "shell/Shell.h"

#include <algorithm>

using core::EditionSettings;
using core::FailureReason;

namespace distribution {

namespace fs = std::filesystem;

DatabaseLocation LocationOf(const std::string &defaultDatabase)
{
    size_t slash = defaultDatabase.find_last_of('/');
    if (slash == std::string::npos)
        return {"", defaultDatabase};
    return {defaultDatabase.substr(0, slash + 1), defaultDatabase.substr(slash + 1)};
}

namespace {

// One file, by its real path: a link, a second name or another spelling of
// the folder names the same file.
bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    const auto ra = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return false;
    const auto rb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ra == rb;
}

} // namespace

std::string BackupNameProblem(const std::string &typed, const std::filesystem::path &folder,
                              const std::filesystem::path &database, const NameRefusals &say)
{
    const std::string name = shell::TypedFileName(typed);
    if (name.empty())
        return "The backup file name is empty: type the name of the backup file.";
    if (!shell::IsBareFileName(name))
        return "The backup file name must be a name only, without a folder.";
    const std::filesystem::path file = folder / name;
    if (SameFile(file, database))
        return say.itself;
    // The files the library and the backup and restore keep beside the
    // database: a backup under such a name is deleted at the next write or start.
    if (!SameFile(folder, database.parent_path().empty() ? std::filesystem::path(".") : database.parent_path()))
        return {};
    const std::string base = database.filename().string();
    const std::string companions[] = {base + "-journal", base + "-wal", base + "-shm",
                                      shell::RestoringName(database).filename().string()};
    if (std::find(std::begin(companions), std::end(companions), name) != std::end(companions) ||
        !shell::PartialOf(name).empty() || shell::IsRestoringFileOf(database, name))
        return say.companion;
    return {};
}

BackupOutcome BackUp(const BackupRequest &request, const EditionSettings &settings,
                     const std::function<void()> &starting, const db::GoOn &goOn)
{
    // The name stays inside the backup folder (and the desktop) and never names
    // the database itself or a file kept beside it.
    const std::string name = shell::TypedFileName(request.name);
    std::string why = BackupNameProblem(name, request.folder, request.database, request.say);
    if (why.empty() && !request.desktop.empty())
        why = BackupNameProblem(name, request.desktop, request.database, request.say);
    if (!why.empty())
        return {BackupResult::NameRefused, why, {}, false, {}};
    if (starting)
        starting();

    // The library's online copy reads the committed data under its own lock,
    // beside the connection, which stays open.
    shell::RemoveLeftoversBeside(request.database);
    const fs::path target = request.folder / name;
    if (db::CopyOutcome made = db::CheckedCopy(request.database.string(), target.string(), goOn); !made)
        return {made.stopped ? BackupResult::Stopped : BackupResult::NotMade, FailureReason(made.failure, made.problem), {}, false, {}};
    BackupOutcome outcome;
    if (!request.desktop.empty()) {
        const std::string desktop = request.desktop.string();
        std::string copy = shell::EnsureFolder(desktop) ? shell::CopyFileSafely(target, request.desktop / name)
                                                        : "The folder " + desktop + " cannot be created.";
        if (!copy.empty())
            outcome = {BackupResult::NotCopiedToDesktop, copy, {}, false, {}};
    }
    // What the restore of this backup would refuse, said now, while the office can mend it.
    outcome.notRestorable = CannotBeWorkedOn(target.string(), settings);
    // The title as start-up sets it, from the data just backed up; a read
    // refused now leaves the one the same database gave before.
    outcome.titleRead = ReadTitleAgain(settings, outcome.title).empty();
    return outcome;
}

} // namespace distribution
