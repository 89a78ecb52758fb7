#pragma once
// A hold one program keeps on a key of a database file while it works on what
// the key names, so that another program on the same file can see that it is
// being worked on. The holds live in a file beside the database and are the
// kernel's: a program that ends, however it ends, holds nothing any more.
#include <memory>
#include <string>

namespace db {

class KeyHold {
public:
    // Takes the hold on `key` of the database at `databasePath`; an empty hold
    // (Held() false) when another holder has it or the holds cannot be kept there.
    static KeyHold Take(const std::string &databasePath, const std::string &key);
    // Whether anyone, this program included, holds `key` now.
    static bool HeldByAny(const std::string &databasePath, const std::string &key);

    KeyHold() = default;
    KeyHold(KeyHold &&other) noexcept;
    KeyHold &operator=(KeyHold &&other) noexcept;
    KeyHold(const KeyHold &) = delete;
    KeyHold &operator=(const KeyHold &) = delete;
    ~KeyHold() { Release(); }

    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

} // namespace db
