#include "db/KeyHold.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

std::string HoldsFile(const std::string &databasePath) { return databasePath + ".holds"; }

// One byte of the holds file per key.
off_t OffsetOf(const std::string &key)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return off_t(h & ((std::uint64_t(1) << 40) - 1));
}

struct flock ByteOf(const std::string &key, short type)
{
    struct flock l{};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = OffsetOf(key);
    l.l_len = 1;
    return l;
}

} // namespace

KeyHold KeyHold::Take(const std::string &databasePath, const std::string &key)
{
    KeyHold hold;
    const int fd = ::open(HoldsFile(databasePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return hold;
    // Locks of the open file, not of the process: a second hold taken by this
    // program on the same key is refused as another program's would be.
    struct flock l = ByteOf(key, F_WRLCK);
    int rc;
    while ((rc = ::fcntl(fd, F_OFD_SETLK, &l)) < 0 && errno == EINTR) {
    }
    if (rc < 0) {
        ::close(fd);
        return hold;
    }
    hold.fd_ = fd;
    return hold;
}

bool KeyHold::HeldByAny(const std::string &databasePath, const std::string &key)
{
    const int fd = ::open(HoldsFile(databasePath).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false; // no holds file: nobody has held anything
    struct flock l = ByteOf(key, F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

KeyHold::KeyHold(KeyHold &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

KeyHold &KeyHold::operator=(KeyHold &&other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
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

} // namespace db
