// The holds and the claim beside a database file: one file however its path is
// spelt, made with the database's mode and group whatever the maker's umask,
// never "free" when they cannot be read, and let go when a holder dies.
#include "db/KeyHold.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using db::DatabaseClaim;
using db::HoldState;
using db::KeyHold;

namespace {

struct Folder {
    Folder()
    {
        char name[] = "/tmp/quarvel-holds-XXXXXX";
        path = ::mkdtemp(name);
        ::chmod(path.c_str(), 0755);
        database = path + "/TC2019-R.mdb";
        std::ofstream(database) << "x";
    }
    ~Folder() { fs::remove_all(path); }
    std::string path, database;
};

// Every way a desk may spell its way to the same file.
struct Spelling {
    const char *name;
    std::string (*of)(const Folder &);
};
const Spelling kSpellings[] = {
    {"the path itself", [](const Folder &f) { return f.database; }},
    {"a link to the file",
     [](const Folder &f) {
         fs::create_symlink(f.database, f.path + "/link.mdb");
         return f.path + "/link.mdb";
     }},
    {"a link to its folder",
     [](const Folder &f) {
         fs::create_directory_symlink(f.path, f.path + "-folder");
         return f.path + "-folder/TC2019-R.mdb";
     }},
    {"a doubled slash and a dot", [](const Folder &f) { return f.path + "//./TC2019-R.mdb"; }},
    {"a relative path",
     [](const Folder &f) {
         fs::current_path(f.path);
         return std::string("../") + fs::path(f.path).filename().string() + "/TC2019-R.mdb";
     }},
};

TEST(Holds, OneFileHoweverItsPathIsSpelt)
{
    const fs::path before = fs::current_path();
    for (const Spelling &s : kSpellings) {
        SCOPED_TRACE(s.name);
        Folder f;
        const std::string other = s.of(f);
        KeyHold hold = KeyHold::Take(f.database, "refund 1");
        ASSERT_TRUE(hold.Held()) << hold.Why();
        EXPECT_EQ(KeyHold::Look(other, "refund 1").state, HoldState::Held);
        KeyHold second = KeyHold::Take(other, "refund 1");
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Why(), "") << "refused as held, not as unreadable";
        EXPECT_EQ(KeyHold::Look(other, "refund 2").state, HoldState::Free);
        hold.Release();
        EXPECT_EQ(KeyHold::Look(other, "refund 1").state, HoldState::Free);
        fs::current_path(before);
        fs::remove(f.path + "-folder");
    }
}

TEST(Holds, TheHoldsFileHasTheDatabasesModeAndGroupWhateverTheUmask)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the file another group needs root";
    Folder f;
    const group *users = ::getgrnam("users");
    const gid_t gid = users ? users->gr_gid : 100;
    ASSERT_EQ(::chown(f.database.c_str(), 0, gid), 0);
    ASSERT_EQ(::chmod(f.database.c_str(), 0664), 0);
    const mode_t umask = ::umask(077);
    KeyHold hold = KeyHold::Take(f.database, "refund 1");
    ::umask(umask);
    ASSERT_TRUE(hold.Held()) << hold.Why();
    struct stat st{};
    ASSERT_EQ(::stat(db::HoldsFileOf(f.database).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_gid, gid);
}

// Holds that cannot be opened: nothing is taken as free, and the why names the file.
TEST(Holds, HoldsThatCannotBeReadAreNeverFree)
{
    struct Unreadable {
        const char *name;
        bool needsRoot;
        void (*make)(const Folder &);
        std::string (*check)(const Folder &); // run where the holds are unreadable
    };
    const auto look = [](const Folder &f) {
        const db::HoldLook l = KeyHold::Look(f.database, "refund 1");
        KeyHold h = KeyHold::Take(f.database, "refund 1");
        const std::string claim = DatabaseClaim::Take(f.database, "desk");
        DatabaseClaim::Alone alone(f.database);
        std::string faults;
        if (l.state != HoldState::Unknown || !l.MayBeHeld())
            faults += "looked free; ";
        if (l.why.find(db::HoldsFileOf(f.database)) == std::string::npos)
            faults += "the why does not name the file: " + l.why + "; ";
        if (h.Held() || h.Why().empty())
            faults += "a hold was taken or refused as held; ";
        if (claim.empty() || alone.Taken() || alone.Why().empty())
            faults += "the claim was had; ";
        return faults;
    };
    const Unreadable kCases[] = {
        {"a folder where the file should be", false,
         [](const Folder &f) { fs::create_directory(db::HoldsFileOf(f.database)); }, look},
        {"a file another OS user may not write", true,
         [](const Folder &f) {
             std::ofstream(db::HoldsFileOf(f.database)) << "";
             ::chmod(db::HoldsFileOf(f.database).c_str(), 0600);
         },
         look},
    };
    for (const Unreadable &c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped: " << c.name << " needs root to become another user\n";
            continue;
        }
        Folder f;
        c.make(f);
        const std::string faults = fixtures::OutputOfChild([&] {
            if (c.needsRoot) {
                const passwd *nobody = ::getpwnam("nobody");
                if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                    return std::string("could not become nobody");
            }
            return c.check(f);
        });
        EXPECT_EQ(faults, "");
    }
}

// The claim: shared by every program, taken alone by a restore only when no
// other holds it, named by the desk that holds it, gone with its holder
// however it ends, and never waited for beyond a lock's wait.
TEST(Holds, TheClaimIsHadAloneOnlyWhenNoOtherProgramHasTheFileOpen)
{
    Folder f;
    {
        ASSERT_EQ(DatabaseClaim::Take(f.database, "desk A"), "");
        DatabaseClaim::Alone alone(f.database);
        EXPECT_TRUE(alone.Taken()) << "its own share alone is the whole claim: " << alone.Why();
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        // The forked copy's share is a share of its own.
        const std::string why = DatabaseClaim::Take(f.database, "clerk on desk-2, Tax Collector");
        (void)!::write(ready[1], why.empty() ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        const auto began = std::chrono::steady_clock::now();
        DatabaseClaim::Alone alone(f.database);
        EXPECT_FALSE(alone.Taken());
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10)) << "it waited on";
        EXPECT_EQ(alone.Why(), "The database " + f.database +
                                   " is open at another desk (clerk on desk-2, Tax Collector). Close the tax "
                                   "collector programs there, then restore again.");
    }
    // This program's share is as it was after the refusal.
    EXPECT_TRUE(DatabaseClaim::Holds(f.database));
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    {
        DatabaseClaim::Alone alone(f.database);
        EXPECT_TRUE(alone.Taken()) << "a killed desk still held it: " << alone.Why();
    }
    DatabaseClaim::Release();
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
