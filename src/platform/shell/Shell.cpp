#include "Shell.h"
#include "shell/FaultHook.h"
#include "vb/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string_view>
#include <thread>
#include <chrono>
#include <vector>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace shell {

namespace detail {
FileHook fileHook = nullptr;
}

using detail::FileFault;
using detail::FileStep;

namespace {

std::string Env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    return home.empty() ? std::string("/") : home;
}

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop". Only "$HOME/..."
// and absolute paths are meaningful there.
std::optional<std::string> XdgEntry(const fs::path &file, std::string_view key)
{
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] == '#')
            continue;
        if (line.compare(p, key.size(), key) != 0 || line.size() <= p + key.size() || line[p + key.size()] != '=')
            continue;
        std::string value = line.substr(p + key.size() + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = HomeFolder() + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        found = value;
    }
    return found;
}

std::string WithoutTrailingSlash(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string ErrnoText(const std::string &what, const fs::path &path, int err)
{
    return what + " " + path.string() + ": " + vb::SystemErrorText(err);
}

// 0, or the errno of a rename that failed.
int Rename(const fs::path &from, const fs::path &to)
{
    if (FileFault(FileStep::Rename, to))
        return ENOSPC;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

fs::path FolderOf(const fs::path &to) { return to.parent_path().empty() ? fs::path(".") : to.parent_path(); }

constexpr std::string_view kPartialMark = ".partial-";
constexpr std::size_t kPartialSuffix = 6; // mkostemp's XXXXXX

// A new temporary file beside `to`, renamed over it once complete; -1 (errno
// set) when the folder takes none. The file is locked while it is written, so
// the clean-up of leftovers can tell a live copy from one whose writer died.
int TemporaryBeside(const fs::path &to, fs::path &temp)
{
    std::string pattern =
        (FolderOf(to) / ("." + to.filename().string() + std::string(kPartialMark) + "XXXXXX")).string();
    int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out >= 0) {
        temp = pattern;
        ::flock(out, LOCK_EX | LOCK_NB);
    }
    return out;
}

void SyncFolder(const fs::path &folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Deletes `path` when no live process holds the lock a writer keeps on it.
void DeleteIfUnclaimed(const fs::path &path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

constexpr std::string_view kScratchMark = ".scratch-";

// NAME of ".NAME<mark>XXXXXX"; empty for any other name.
std::string_view MarkedOf(std::string_view name, std::string_view mark)
{
    if (name.size() < 2 + mark.size() + kPartialSuffix || name.front() != '.')
        return {};
    std::size_t at = name.size() - kPartialSuffix - mark.size();
    if (name.substr(at, mark.size()) != mark || at <= 1)
        return {};
    return name.substr(1, at - 1);
}

bool IsPartialName(std::string_view name) { return !MarkedOf(name, kPartialMark).empty(); }
bool IsScratchName(std::string_view name) { return !MarkedOf(name, kScratchMark).empty(); }

// Deletes the folder and what it holds when no live process claims it.
void DeleteFolderIfUnclaimed(const fs::path &path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    ::close(fd);
}

// 0, or the errno of a write that failed.
int WriteAll(int out, const char *data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        ssize_t w = ::write(out, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += std::size_t(w);
    }
    return 0;
}

// Flushes the complete temporary file and renames it over `to`, holding its
// lock until it is in place; when any of that fails the temporary file is removed.
std::string PutInPlace(int out, const fs::path &temp, const fs::path &to)
{
    if (::fsync(out) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        ::close(out);
        return ErrnoText("Cannot write", to, err);
    }
    if (int err = Rename(temp, to)) {
        ::unlink(temp.c_str());
        ::close(out);
        return ErrnoText("Cannot replace", to, err);
    }
    ::close(out);
    SyncFolder(FolderOf(to));
    return {};
}

} // namespace

std::string SpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Desktop: {
        std::string config = Env("XDG_CONFIG_HOME");
        if (config.empty() || config.front() != '/')
            config = HomeFolder() + "/.config";
        if (auto dir = XdgEntry(fs::path(config) / "user-dirs.dirs", "XDG_DESKTOP_DIR"))
            return WithoutTrailingSlash(*dir);
        return WithoutTrailingSlash(HomeFolder() + "/Desktop");
    }
    }
    return {};
}

std::string CopyFileSafely(const fs::path &from, const fs::path &to)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ErrnoText("Cannot read", from, errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return "Cannot read " + from.string() + ": not a file";
    }

    fs::path temp;
    int out = TemporaryBeside(to, temp);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return ErrnoText("Cannot write in", FolderOf(to), err);
    }
    auto fail = [&](const std::string &message) {
        ::close(in);
        ::close(out);
        ::unlink(temp.c_str());
        return message;
    };

    if (FileFault(FileStep::Write, to))
        return fail(ErrnoText("Cannot write", to, ENOSPC));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ErrnoText("Cannot read", from, errno));
        }
        if (n == 0)
            break;
        if (int err = WriteAll(out, buffer.data(), std::size_t(n)))
            return fail(ErrnoText("Cannot write", to, err));
    }
    // The office's files are its owner's alone, whatever the source allowed others.
    ::fchmod(out, st.st_mode & S_IRWXU);
    ::close(in);
    return PutInPlace(out, temp, to);
}

std::string RenameFile(const fs::path &from, const fs::path &to)
{
    if (int err = Rename(from, to))
        return ErrnoText("Cannot replace", to, err);
    return {};
}

std::string WriteFileSafely(const fs::path &to, const std::string &bytes)
{
    SafeFileWriter file(to);
    file.Write(bytes);
    return file.Commit();
}

SafeFileWriter::SafeFileWriter(const fs::path &to) : to_(to)
{
    out_ = TemporaryBeside(to, temp_);
    if (out_ < 0) {
        int err = errno;
        problem_ = ErrnoText("Cannot write in", FolderOf(to), err);
    } else if (FileFault(FileStep::Write, to)) {
        Fail(ENOSPC);
    }
}

SafeFileWriter::~SafeFileWriter()
{
    if (out_ >= 0) {
        ::close(out_);
        ::unlink(temp_.c_str());
    }
}

void SafeFileWriter::Fail(int err)
{
    ::close(out_);
    ::unlink(temp_.c_str());
    out_ = -1;
    problem_ = ErrnoText("Cannot write", to_, err);
}

bool SafeFileWriter::Flush()
{
    if (out_ < 0)
        return false;
    if (int err = WriteAll(out_, buffer_.data(), buffer_.size()))
        Fail(err);
    buffer_.clear();
    return out_ >= 0;
}

bool SafeFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes)
{
    if (!Flush())
        return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(out_, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO);
            return false;
        }
        done += std::size_t(n);
    }
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    // Later writes go on at the end again.
    if (::lseek(out_, off_t(size_), SEEK_SET) < 0) {
        Fail(errno);
        return false;
    }
    return true;
}

bool SafeFileWriter::Write(std::string_view bytes)
{
    if (out_ < 0)
        return false;
    size_ += bytes.size();
    // Written in pieces of about this size: few calls, little held.
    constexpr std::size_t kPiece = 64 * 1024;
    if (buffer_.size() + bytes.size() < kPiece) {
        buffer_.append(bytes);
        return true;
    }
    if (!Flush())
        return false;
    if (int err = WriteAll(out_, bytes.data(), bytes.size()))
        Fail(err);
    return out_ >= 0;
}

std::string SafeFileWriter::Commit()
{
    if (!Flush())
        return problem_;
    // Left as the temporary file was made, readable and writable by its owner
    // alone: the files the programs write hold taxpayers' names and money.
    const int out = out_;
    out_ = -1;
    problem_ = PutInPlace(out, temp_, to_);
    return problem_;
}

fs::path RestoringName(const fs::path &target)
{
    return FolderOf(target) / ("." + target.filename().string() + ".restoring");
}

namespace {

constexpr std::string_view kRestoringMark = ".restoring-";
constexpr std::string_view kLibraryCompanions[] = {"-journal", "-wal", "-shm"};

// The name without the library's companion suffix it carries, if any.
std::string_view WithoutCompanion(std::string_view name)
{
    for (std::string_view suffix : kLibraryCompanions)
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

} // namespace

bool IsRestoringFileOf(const fs::path &target, std::string_view name)
{
    return MarkedOf(WithoutCompanion(name), kRestoringMark) == target.filename().string();
}

RestoreClaim::RestoreClaim(const fs::path &target) : path_(RestoringName(target))
{
    // Another start may clear an unclaimed one away between its making and its
    // claim: the claim holds only on the file that still has the name.
    for (int tries = 0; tries < 3; ++tries) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            busy_ = errno == EWOULDBLOCK;
            ::close(fd);
            return;
        }
        if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

RestoreClaim::~RestoreClaim()
{
    if (fd_ < 0)
        return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

RestoringFile::RestoringFile(const fs::path &target)
{
    std::string pattern =
        (FolderOf(target) / ("." + target.filename().string() + std::string(kRestoringMark) + "XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    path_ = pattern;
    if (fd_ >= 0)
        ::flock(fd_, LOCK_EX | LOCK_NB);
}

RestoringFile::~RestoringFile()
{
    if (fd_ < 0)
        return;
    for (std::string_view companion : kLibraryCompanions)
        ::unlink((path_.string() + std::string(companion)).c_str());
    ::unlink(path_.c_str());
    ::close(fd_);
}

std::string_view PartialOf(std::string_view leftoverName) { return MarkedOf(leftoverName, kPartialMark); }

void RemoveLeftoversIn(const fs::path &folder, const std::function<bool(std::string_view)> &leftover)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent *e = ::readdir(dir))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != ".." && leftover(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(dir);
    for (const std::string &name : names) {
        struct stat st {};
        if (::lstat((folder / name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            DeleteFolderIfUnclaimed(folder / name);
        else
            DeleteIfUnclaimed(folder / name);
    }
}

namespace {

// Empty, or the start of a database file: what a copy of one killed part-way
// leaves. Other programs' partial files there look otherwise.
bool HoldsPartOfADatabase(const fs::path &path)
{
    static constexpr char kHeader[] = "SQLite format 3";
    char head[sizeof kHeader] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    return got == 0 || std::memcmp(head, kHeader, std::size_t(std::min<std::streamsize>(got, sizeof head))) == 0;
}

} // namespace

void RemoveLeftoversBeside(const fs::path &target)
{
    const fs::path folder = FolderOf(target);
    RemoveLeftoversIn(folder, [](std::string_view name) { return IsPartialName(name) || IsScratchName(name); });
    // The restore's working file, and the journal or WAL the library keeps
    // beside it while it is read and checked.
    const fs::path restoring = RestoringName(target);
    for (const char *companion : {"", "-journal", "-wal", "-shm"})
        DeleteIfUnclaimed(restoring.string() + companion);
    // A restore's working file once no live restore claims it; the journal or
    // WAL beside one only once the file itself is gone (it may be a live one's).
    RemoveLeftoversIn(folder, [&](std::string_view name) {
        return IsRestoringFileOf(target, name) &&
               (WithoutCompanion(name) == name || !fs::exists(folder / std::string(WithoutCompanion(name))));
    });
    // A backup's copy to the desktop, under whatever name the collector gave it.
    const fs::path desktop = SpecialFolderPath(SpecialFolder::Desktop);
    std::error_code ec;
    if (!desktop.empty() && !fs::equivalent(desktop, folder, ec))
        RemoveLeftoversIn(desktop, [&desktop](std::string_view name) {
            return IsPartialName(name) && HoldsPartOfADatabase(desktop / std::string(name));
        });
}

ScratchFolder::ScratchFolder(const fs::path &beside)
{
    std::string pattern =
        (FolderOf(beside) / ("." + beside.filename().string() + std::string(kScratchMark) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) // 0700
        return;
    fd_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
        ::flock(fd_, LOCK_EX | LOCK_NB);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
    if (fd_ >= 0)
        ::close(fd_);
}

FileClaim::FileClaim(const fs::path &path) : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
{
    if (fd_ >= 0)
        ::flock(fd_, LOCK_EX | LOCK_NB);
}

FileClaim::~FileClaim()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

int gEndSignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t gEndSignal = 0;
sem_t gEndSignalCame; // posted by the first signal, for EndLateAfter's watch
bool gEndWatched = false;

// Only what is safe in a signal handler: one write, errno kept. The second
// signal is not waited on: whoever sends it wants the program gone now.
extern "C" void OnEndSignal(int signal)
{
    if (gEndSignal != 0)
        ::_exit(EndSignalStatus(signal));
    gEndSignal = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gEndSignalPipe[1], &byte, 1);
    if (gEndWatched)
        ::sem_post(&gEndSignalCame);
    errno = saved;
}

} // namespace

int CatchEndSignals()
{
    if (gEndSignalPipe[0] >= 0)
        return gEndSignalPipe[0];
    if (::pipe2(gEndSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gEndSignalPipe[0] = gEndSignalPipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    return gEndSignalPipe[0];
}

int EndSignal() { return gEndSignal; }

void EndLateAfter(int seconds)
{
    if (gEndWatched || ::sem_init(&gEndSignalCame, 0, 0) != 0)
        return;
    gEndWatched = true;
    std::thread([seconds] {
        while (::sem_wait(&gEndSignalCame) != 0) {
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        static const char said[] = "The program did not end in time after the end signal; it ends now.\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
        ::_exit(kEndedLate);
    }).detach();
}

int TakeEndSignals(int fd)
{
    int count = 0;
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        count += int(n);
    return count;
}

bool FileExists(const fs::path &path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DeleteFile(const fs::path &path)
{
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

bool EnsureFolder(const fs::path &folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    // Each folder made here is its owner's alone, whatever the umask: what the
    // programs put in them concerns the office.
    fs::path made;
    for (const fs::path &part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return fs::is_directory(folder, ec);
}

std::optional<vb::Date> FileDateTime(const fs::path &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    std::tm local {};
    time_t t = st.st_mtime;
    if (!::localtime_r(&t, &local))
        return std::nullopt;
    return vb::Date::fromYMDHMS(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec);
}

std::string ProgramFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string TypedFileName(const std::string &typed)
{
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

bool IsBareFileName(const std::string &typed)
{
    const std::string name = TypedFileName(typed);
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace shell
