#pragma once
// What the programs on one database file keep of each other, in the kernel's
// locks on one file beside the database (HoldsFileOf): a program that ends,
// however it ends, holds nothing any more.
//  - KeyHold: a hold one program keeps on a key of the file while it works on
//    what the key names, so that another program can see it is being worked on.
//  - DatabaseClaim: every program holds a share of the file's claim while it has
//    the file open; a restore takes the claim alone, so that it never replaces
//    a file another program has read from.
// The holds file is named for the file itself (links, relative paths and
// doubled slashes resolved), and made with the database's own mode and group,
// so that every desk that can write the database can keep holds beside it.
#include <memory>
#include <string>

namespace db {

// The holds file of the database at `databasePath`.
std::string HoldsFileOf(const std::string &databasePath);

enum class HoldState {
    Free,    // nobody holds it
    Held,    // a program holds it (this one included)
    Unknown, // the holds cannot be read: it may be held
};

struct HoldLook {
    HoldState state = HoldState::Free;
    std::string why; // Unknown: why, in the collector's words
    bool MayBeHeld() const { return state != HoldState::Free; }
};

class KeyHold {
public:
    // Takes the hold on `key` of the database at `databasePath`; an empty hold
    // (Held() false) when another holder has it, or when the holds cannot be
    // kept (Why() says why; a hold that cannot be told is never taken as free).
    static KeyHold Take(const std::string &databasePath, const std::string &key);
    // Whether anyone, this program included, holds `key` now.
    static HoldLook Look(const std::string &databasePath, const std::string &key);

    KeyHold() = default;
    KeyHold(KeyHold &&other) noexcept;
    KeyHold &operator=(KeyHold &&other) noexcept;
    KeyHold(const KeyHold &) = delete;
    KeyHold &operator=(const KeyHold &) = delete;
    ~KeyHold() { Release(); }

    bool Held() const { return fd_ >= 0; }
    // Not held because the holds could not be kept: why, in the collector's words.
    const std::string &Why() const { return why_; }
    void Release();

private:
    int fd_ = -1;
    std::string why_;
};

// This program's share of the claim on its database file.
class DatabaseClaim {
public:
    // Takes this program's share of the claim on the file at `databasePath`,
    // named to other desks as `who`; a second call for the same file keeps the
    // first. Waits as long as a statement waits for a lock while a restore has
    // the file alone. Empty when taken, else why not, in the collector's words.
    static std::string Take(const std::string &databasePath, const std::string &who);
    // Lets this program's share go (the program no longer has the file open).
    static void Release();
    // Whether this program holds a share of the claim on the file.
    static bool Holds(const std::string &databasePath);
    // "USER on HOST, PROGRAM": how this program is named to another desk.
    static std::string ThisDesk(const std::string &program);

    // The claim alone, for a restore: taken when no other program holds a share
    // of it (this program's own share becomes the whole claim), tried for as
    // long as a statement waits for a lock and no longer. On its end this
    // program holds its share again, as it did before.
    class Alone {
    public:
        explicit Alone(const std::string &databasePath);
        ~Alone();
        Alone(const Alone &) = delete;
        Alone &operator=(const Alone &) = delete;
        bool Taken() const { return taken_; }
        // Not taken: why, naming the desks that have the file open where known.
        const std::string &Why() const { return why_; }

    private:
        int fd_ = -1;
        bool own_ = false; // fd_ is this program's share
        bool taken_ = false;
        std::string why_;
    };
};

} // namespace db
