#include "db/KeyHold.h"

#include "db/FileOperations.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace db {

namespace {

// The holds file's bytes: the claim's one byte, then one slot per program
// holding a share (its name, locked while it holds it), then one byte per key.
constexpr off_t kClaimByte = 0;
constexpr off_t kSlotBase = 4096;
constexpr off_t kSlotSize = 256;
constexpr int kSlots = 64;
constexpr off_t kKeyBase = off_t(1) << 24;

off_t OffsetOf(const std::string &key)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return kKeyBase + off_t(h & ((std::uint64_t(1) << 40) - 1));
}

struct flock Bytes(off_t start, off_t length, short type)
{
    struct flock l{};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    return l;
}

// Locks of the open file, not of the process: a second hold taken by this
// program on the same key is refused as another program's would be.
bool SetLock(int fd, struct flock l)
{
    int rc;
    while ((rc = ::fcntl(fd, F_OFD_SETLK, &l)) < 0 && errno == EINTR) {
    }
    return rc == 0;
}

// Whether another open file than `fd` holds a lock in the way of `l`: 1 yes,
// 0 no, -1 when the kernel cannot say.
int Conflict(int fd, struct flock l)
{
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0)
        return -1;
    return l.l_type != F_UNLCK ? 1 : 0;
}

std::string CannotKeep(const std::string &holds, int error)
{
    return "The file " + holds + ", which keeps what each desk has open in the database, cannot be " +
           (error == EACCES || error == EPERM || error == EROFS ? "written here" : "used here") + " (" +
           std::strerror(error) +
           "). Until every desk that works on the database can write it, nothing that another desk may have open "
           "is given out here.";
}

// Opens the holds file, making it with the database's own mode and group when
// it is not there yet: the creator's umask does not narrow it. -1 with `why` set
// when it cannot be opened.
int OpenHolds(const std::string &databasePath, std::string &why)
{
    const std::string holds = HoldsFileOf(databasePath);
    for (int tries = 0; tries < 3; ++tries) {
        int fd = ::open(holds.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0)
            return fd;
        if (errno != ENOENT) {
            why = CannotKeep(holds, errno);
            return -1;
        }
        fd = ::open(holds.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue; // another desk made it meanwhile
            why = CannotKeep(holds, errno);
            return -1;
        }
        struct stat database{};
        if (::stat(databasePath.c_str(), &database) == 0) {
            // As the database library gives its journal: the owner only where
            // root makes it; a group the maker is not in stays the maker's.
            (void)!::fchown(fd, ::geteuid() == 0 ? database.st_uid : uid_t(-1), database.st_gid);
            (void)!::fchmod(fd, database.st_mode & 0666);
        }
        return fd;
    }
    why = CannotKeep(holds, EEXIST);
    return -1;
}

struct ProgramClaim {
    int fd = -1;
    std::string holds; // the holds file it is on
    pid_t pid = 0;     // the process that took it
    bool Here(const std::string &on) const { return fd >= 0 && pid == ::getpid() && holds == on; }
};

// A process forked from a program shares its open files, and so its share:
// the child's claim is a share of its own.
ProgramClaim &Program()
{
    static ProgramClaim claim;
    if (claim.fd >= 0 && claim.pid != ::getpid()) {
        ::close(claim.fd); // the parent's share stays the parent's
        claim = {};
    }
    return claim;
}

// The names in the slots that another program holds.
std::string OtherDesks(int fd)
{
    std::string names;
    for (int i = 0; i < kSlots; ++i) {
        const off_t at = kSlotBase + i * kSlotSize;
        if (Conflict(fd, Bytes(at, kSlotSize, F_WRLCK)) != 1)
            continue;
        char text[kSlotSize + 1] = {};
        if (::pread(fd, text, kSlotSize, at) <= 0 || !text[0])
            continue;
        names += (names.empty() ? "" : "; ") + std::string(text);
    }
    return names;
}

// Polls for `l` on `fd` for as long as a statement waits for a lock.
bool LockWithinTheWait(int fd, struct flock l)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFileLockWaitMs);
    for (;;) {
        if (SetLock(fd, l))
            return true;
        if (errno != EAGAIN && errno != EACCES)
            return false;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

std::string HoldsFileOf(const std::string &databasePath)
{
    // The file itself, however a desk spells its way to it.
    char resolved[PATH_MAX];
    if (::realpath(databasePath.c_str(), resolved))
        return std::string(resolved) + ".holds";
    return databasePath + ".holds";
}

KeyHold KeyHold::Take(const std::string &databasePath, const std::string &key)
{
    KeyHold hold;
    const int fd = OpenHolds(databasePath, hold.why_);
    if (fd < 0)
        return hold;
    if (!SetLock(fd, Bytes(OffsetOf(key), 1, F_WRLCK))) {
        if (errno != EAGAIN && errno != EACCES)
            hold.why_ = CannotKeep(HoldsFileOf(databasePath), errno);
        ::close(fd);
        return hold;
    }
    hold.fd_ = fd;
    return hold;
}

HoldLook KeyHold::Look(const std::string &databasePath, const std::string &key)
{
    HoldLook look;
    const int fd = OpenHolds(databasePath, look.why);
    if (fd < 0) {
        look.state = HoldState::Unknown;
        return look;
    }
    const int held = Conflict(fd, Bytes(OffsetOf(key), 1, F_WRLCK));
    if (held < 0) {
        look.state = HoldState::Unknown;
        look.why = CannotKeep(HoldsFileOf(databasePath), errno);
    } else {
        look.state = held ? HoldState::Held : HoldState::Free;
    }
    ::close(fd);
    return look;
}

KeyHold::KeyHold(KeyHold &&other) noexcept : fd_(other.fd_), why_(std::move(other.why_)) { other.fd_ = -1; }

KeyHold &KeyHold::operator=(KeyHold &&other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        why_ = std::move(other.why_);
        other.fd_ = -1;
    }
    return *this;
}

void KeyHold::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// ---- The claim -------------------------------------------------------------

std::string DatabaseClaim::ThisDesk(const std::string &program)
{
    std::string user;
    if (const passwd *pw = ::getpwuid(::geteuid()))
        user = pw->pw_name;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return (user.empty() ? "user " + std::to_string(::geteuid()) : user) + " on " + host + ", " + program;
}

std::string DatabaseClaim::Take(const std::string &databasePath, const std::string &who)
{
    ProgramClaim &claim = Program();
    const std::string holds = HoldsFileOf(databasePath);
    if (claim.Here(holds))
        return {};
    Release();
    std::string why;
    const int fd = OpenHolds(databasePath, why);
    if (fd < 0)
        return why;
    if (!LockWithinTheWait(fd, Bytes(kClaimByte, 1, F_RDLCK))) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES)
            return "The database " + databasePath + " is being restored at another desk. Start again once the "
                   "restore there has ended.";
        return CannotKeep(holds, error);
    }
    // A slot that names this desk to a restore elsewhere; with none free the
    // share holds all the same, unnamed.
    for (int i = 0; i < kSlots; ++i) {
        const off_t at = kSlotBase + i * kSlotSize;
        if (!SetLock(fd, Bytes(at, kSlotSize, F_WRLCK)))
            continue;
        std::string text = who.substr(0, kSlotSize - 1);
        text.resize(kSlotSize, '\0');
        (void)::pwrite(fd, text.data(), text.size(), at);
        break;
    }
    claim.fd = fd;
    claim.holds = holds;
    claim.pid = ::getpid();
    return {};
}

void DatabaseClaim::Release()
{
    ProgramClaim &claim = Program();
    if (claim.fd >= 0)
        ::close(claim.fd);
    claim = {};
}

bool DatabaseClaim::Holds(const std::string &databasePath)
{
    return Program().Here(HoldsFileOf(databasePath));
}

DatabaseClaim::Alone::Alone(const std::string &databasePath)
{
    ProgramClaim &claim = Program();
    const std::string holds = HoldsFileOf(databasePath);
    if (claim.Here(holds)) {
        fd_ = claim.fd;
        own_ = true;
    } else if ((fd_ = OpenHolds(databasePath, why_)) < 0) {
        return;
    }
    // The share becomes the whole claim in one step: no moment without either.
    if (LockWithinTheWait(fd_, Bytes(kClaimByte, 1, F_WRLCK))) {
        taken_ = true;
        return;
    }
    const int error = errno;
    if (error != EAGAIN && error != EACCES) {
        why_ = CannotKeep(holds, error);
    } else {
        const std::string desks = OtherDesks(fd_);
        why_ = "The database " + databasePath + " is open at another desk" +
               (desks.empty() ? std::string() : " (" + desks + ")") +
               ". Close the tax collector programs there, then restore again.";
    }
    if (!own_)
        ::close(fd_);
    fd_ = -1;
}

DatabaseClaim::Alone::~Alone()
{
    if (fd_ < 0)
        return;
    if (own_)
        SetLock(fd_, Bytes(kClaimByte, 1, F_RDLCK)); // the share again
    else
        ::close(fd_);
}

} // namespace db
