#pragma once
// What the programs take from the desktop shell and the file system: the special
// folders, copying a file so that the target is either the old file or the whole
// new one, existence, deletion and a file's last-change time.
#include "vb/Date.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

enum class SpecialFolder { Desktop };

// The folder as the desktop defines it: for the desktop the XDG_DESKTOP_DIR of
// the user's user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), else ~/Desktop.
// No trailing "/". Read afresh on every call.
std::string SpecialFolderPath(SpecialFolder folder);

// Copies `from` to `to`, replacing `to`. The bytes go to a temporary file in the
// target's folder first (".NAME.partial-XXXXXX") and are renamed into place only
// when complete and flushed, so a failed copy leaves `to` as it was and no partial
// file behind. The copy keeps the owner's permissions of `from` and gives others
// none. Returns the empty text on success, else what went wrong, fit to show the user.
std::string CopyFileSafely(const std::filesystem::path &from, const std::filesystem::path &to);

// Writes `bytes` as the whole of `to` in the same way: the old file or the whole
// new one, never a part, readable and writable by its owner only. Empty on
// success, else what went wrong.
std::string WriteFileSafely(const std::filesystem::path &to, const std::string &bytes);

// The same for a file written piece by piece: the pieces go to a temporary file
// beside `to`, which Commit flushes and renames over it; a writer dropped before
// Commit, or one whose write failed, leaves `to` as it was and nothing beside it.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::filesystem::path &to);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // False once a write failed; Problem() says what went wrong.
    bool Write(std::string_view bytes);
    // Writes over (or on past) what is written from `offset` on, for a writer
    // that goes back to fill in what it knows only later.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    // How many bytes the file holds so far.
    std::uint64_t Size() const { return size_; }
    // Empty when the whole file is in place, else what went wrong.
    std::string Commit();
    const std::string &Problem() const { return problem_; }

private:
    bool Flush();
    void Fail(int err);
    std::filesystem::path to_, temp_;
    int out_ = -1;
    std::string buffer_;
    std::uint64_t size_ = 0;
    std::string problem_;
};

// Renames `from` to `to` in one step, replacing `to` (both in one file system).
// Empty on success, else what went wrong.
std::string RenameFile(const std::filesystem::path &from, const std::filesystem::path &to);

// The claim of the one restore of `target` under way: ".NAME.restoring".
std::filesystem::path RestoringName(const std::filesystem::path &target);

// Whether `name` is a working file of a restore of `target` (".NAME.restoring-XXXXXX"),
// or the journal or WAL the library keeps beside one.
bool IsRestoringFileOf(const std::filesystem::path &target, std::string_view name);

// One restore of `target` at a time: RestoringName(target), made if it is not
// there, claimed for as long as this lives. Busy() when a live process claims
// it already (another desk's restore under way). A folder that takes no new
// file leaves it unclaimed and not busy: no restore can write there either.
class RestoreClaim {
public:
    explicit RestoreClaim(const std::filesystem::path &target);
    ~RestoreClaim();
    RestoreClaim(const RestoreClaim &) = delete;
    RestoreClaim &operator=(const RestoreClaim &) = delete;
    bool Busy() const { return busy_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool busy_ = false;
};

// A restore's own working file beside `target`: a new ".NAME.restoring-XXXXXX",
// claimed from the moment it is made and removed, with its journal, when this
// ends. When none could be made, Path() is the name it would have had: writing
// it says why, in the system's words.
class RestoringFile {
public:
    explicit RestoringFile(const std::filesystem::path &target);
    ~RestoringFile();
    RestoringFile(const RestoringFile &) = delete;
    RestoringFile &operator=(const RestoringFile &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Removes what copies and restores killed part-way left in the folder of
// `target`: every ".NAME.partial-XXXXXX", every ".NAME.scratch-XXXXXX" folder,
// RestoringName(target), every restore's working file and the journal or WAL
// beside one whose file is gone; and on the desktop,
// where a copy of `target`'s backup goes, every ".NAME.partial-XXXXXX" that is
// empty or the start of a database file. A file that a live process is still
// writing, or holds with a FileClaim, stays.
void RemoveLeftoversBeside(const std::filesystem::path &target);

// Removes from `folder` each leftover of a killed run that `leftover` accepts
// by its name: ".NAME.partial-XXXXXX" files of the safe writers, ScratchFolder's
// ".NAME.scratch-XXXXXX" folders, or whatever else the caller names. What a
// live process still claims stays. Nothing else in the folder is touched.
void RemoveLeftoversIn(const std::filesystem::path &folder, const std::function<bool(std::string_view)> &leftover);

// NAME of ".NAME.partial-XXXXXX", the name a safe writer gives its temporary
// file; empty for any other name.
std::string_view PartialOf(std::string_view leftoverName);

// A folder for a run's working files beside `beside`, ".NAME.scratch-XXXXXX",
// its owner's alone; claimed while it lives and removed with what it holds when
// it goes. A killed run's one is taken away by RemoveLeftoversBeside(beside).
// Path() is empty when none could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path &beside);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Marks a file as in use for as long as the claim lives, so that
// RemoveLeftoversBeside of another process leaves it alone.
class FileClaim {
public:
    explicit FileClaim(const std::filesystem::path &path);
    ~FileClaim();
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;

private:
    int fd_;
};

// A write past the file-size limit (ulimit -f) then fails with EFBIG, reported
// like a full disk, instead of ending the program by SIGXFSZ. Called first
// thing by every program.
void IgnoreFileSizeSignal();

// The signals by which the desktop and the system ask a program to end (SIGTERM
// at a log-out or a shut-down, SIGHUP when its terminal goes, SIGINT for Ctrl+C).
// The first no longer ends the program at once: it writes a byte to a pipe,
// whose reading end is returned for the event loop to watch, so the program can
// end its work without asking anyone (nobody is there to answer); a second one
// ends the program at once. -1 when no pipe could be made (the signals then keep
// their default). Called once, first thing, by every program.
int CatchEndSignals();
// Reads what the signals wrote to the pipe; how many came since the last call.
int TakeEndSignals(int fd);
// The end signal that came, 0 while none has. Safe to ask from any thread and
// from a long step that does not return to the event loop.
int EndSignal();
// The status a program ended by `signal` returns: as a shell reports it.
constexpr int EndSignalStatus(int signal) { return 128 + signal; }
// From now on, a program still running `seconds` after the first end signal
// ends at once, without any cleanup, saying so on stderr, with kEndedLate: the
// desktop gives a program a few seconds only before it kills it. Called once,
// after CatchEndSignals.
void EndLateAfter(int seconds);
inline constexpr int kEndedLate = 70;

bool FileExists(const std::filesystem::path &path);
// False when the file could not be deleted (a missing file counts as deleted).
bool DeleteFile(const std::filesystem::path &path);
// Creates the folder and its parents when missing, each owner-only (0700);
// false when that fails.
bool EnsureFolder(const std::filesystem::path &folder);

// The file's last change in local time; nullopt when it cannot be read.
std::optional<vb::Date> FileDateTime(const std::filesystem::path &path);

// The folder of the running program's executable.
std::string ProgramFolder();


// A name typed for a file inside a fixed folder: not empty, no folder parts
// ("/", "\"), not "." or "..". Blanks at its ends are no part of it (see
// TypedFileName): a name of blanks only is empty.
bool IsBareFileName(const std::string &name);

// A typed file name as it is taken: without the blanks and tabs at its ends,
// which no one means and which would make a second file beside the first.
std::string TypedFileName(const std::string &typed);

} // namespace shell
