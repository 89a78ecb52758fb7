#include "shell/Shell.h"

#include "ChildProcess.h"
#include "EnvScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>
#include <cmath>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A folder of its own for one test, removed with its contents at the end of the scope. Objects
// declared after it are destroyed before it, so a scratch folder inside it goes first.
class TempFolder {
public:
    TempFolder()
    {
        std::string t = (fs::temp_directory_path() / "quarvel-shell-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside t itself, so it needs the writable buffer of a string
        // and not a literal.
        path = ::mkdtemp(t.data());
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A folder without owner write permission would not let its entries be removed, so full
        // rights come back first. The error code keeps both calls from throwing inside a
        // destructor.
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next step reads it. An existing file is cut to nothing first.
void Write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

// Counts hidden entries too, which matters because the safe writers' temporary names begin with a
// dot. Subfolders count as one and are not entered.
size_t EntriesIn(const fs::path &folder)
{
    size_t n = 0;
    for ([[maybe_unused]] auto &e : fs::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

TEST(CopyFileSafely, ReplacesTheTargetWholeAndLeavesNoTemporaryFile)
{
    TempFolder t;
    Write(t.path / "a.mdb", std::string(200000, 'x') + "end");
    Write(t.path / "a.bkp", "old backup");
    EXPECT_EQ(shell::CopyFileSafely(t.path / "a.mdb", t.path / "a.bkp"), "");
    EXPECT_EQ(FileBytes(t.path / "a.bkp"), FileBytes(t.path / "a.mdb"));
    // Just a.mdb and a.bkp: a third entry would be a temporary file left behind.
    EXPECT_EQ(EntriesIn(t.path), 2u);
}

TEST(CopyFileSafely, AFailedCopyKeepsTheOldTargetAndSaysWhy)
{
    TempFolder t;
    Write(t.path / "a.bkp", "old backup");
    std::string missing = shell::CopyFileSafely(t.path / "no-such.mdb", t.path / "a.bkp");
    // The message has to name the file that could not be read, as it is meant to be shown to the
    // user.
    EXPECT_NE(missing.find("no-such.mdb"), std::string::npos) << missing;
    EXPECT_EQ(FileBytes(t.path / "a.bkp"), "old backup");

    // A folder that cannot be written: nothing half-written anywhere.
    fs::create_directory(t.path / "locked");
    Write(t.path / "a.mdb", "data");
    // Replaces the mode with 0500: the folder can be listed and entered, but takes no new file.
    fs::permissions(t.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not held back by permission bits, so the copy would succeed and the check is left
    // out there.
    if (::geteuid() != 0) {
        EXPECT_NE(shell::CopyFileSafely(t.path / "a.mdb", t.path / "locked" / "a.bkp"), "");
        EXPECT_EQ(EntriesIn(t.path / "locked"), 0u);
    }
    // A target folder that does not exist.
    EXPECT_NE(shell::CopyFileSafely(t.path / "a.mdb", t.path / "missing" / "a.bkp"), "");
}

TEST(CopyFileSafely, KeepsTheSourcePermissions)
{
    TempFolder t;
    Write(t.path / "a.mdb", "data");
    fs::permissions(t.path / "a.mdb", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(shell::CopyFileSafely(t.path / "a.mdb", t.path / "b.mdb"), "");
    EXPECT_EQ(fs::status(t.path / "b.mdb").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SpecialFolderPath, DesktopFromTheUserDirsFileElseHomeDesktop)
{
    TempFolder t;
    EnvScope home("HOME", t.path.string());
    EnvScope config("XDG_CONFIG_HOME", (t.path / "cfg").string());
    // The cfg folder does not exist yet, so the answer must be the fallback under HOME.
    EXPECT_EQ(shell::SpecialFolderPath(shell::SpecialFolder::Desktop), (t.path / "Desktop").string());

    fs::create_directory(t.path / "cfg");
    // The wanted key stands after a comment and another XDG key, its value needs $HOME filled in,
    // and its trailing slash must go.
    Write(t.path / "cfg" / "user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                              "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch/\"\n");
    EXPECT_EQ(shell::SpecialFolderPath(shell::SpecialFolder::Desktop), (t.path / "Schreibtisch").string());

    // An absolute value is taken as it is. The change is seen at once only because the file is
    // read afresh on each call.
    Write(t.path / "cfg" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    EXPECT_EQ(shell::SpecialFolderPath(shell::SpecialFolder::Desktop), "/srv/desk");
}

TEST(IsBareFileName, RefusesFolderParts)
{
    struct Case {
        const char *name;
        bool bare;
    } cases[] = {
        {"Taxcoll-R.bkp", true}, {"MY BACKUP.BKP", true}, {"", false},          {".", false},
        {"..", false},           {"../x.bkp", false},     {"sub/x.bkp", false}, {"C:\\x.bkp", false},
        {"/tmp/x.bkp", false},
    };
    // The backslash case matters because Linux itself allows that character in a file name; the
    // refusal has to come from the function.
    for (const Case &c : cases)
        EXPECT_EQ(shell::IsBareFileName(c.name), c.bare) << c.name;
}

TEST(FileDateTime, IsTheLastChangeInLocalTime)
{
    TempFolder t;
    Write(t.path / "a", "x");
    auto when = shell::FileDateTime(t.path / "a");
    ASSERT_TRUE(when);
    // Serials count days, so the difference times 24 * 60 is in minutes. A time wrongly left in
    // UTC would be off by the zone's offset, 60 for one hour, far beyond the 2 allowed for a slow
    // run.
    double minutes = (vb::Date::now().serial() - when->serial()) * 24 * 60;
    EXPECT_LT(std::abs(minutes), 2.0);
    EXPECT_FALSE(shell::FileDateTime(t.path / "missing"));
}

namespace {

// The process's umask for one scope.
class UmaskScope {
public:
    // umask sets the new mask and returns the old one in the same call. The mask belongs to the
    // whole process, so it must be put back for later tests.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

fs::perms ModeOf(const fs::path &p) { return fs::status(p).permissions() & fs::perms::all; }

} // namespace

// What the programs write holds taxpayers' names and money: the owner's alone
// however open the umask (Debian's 022 among them) or the source file.
TEST(WriteFileSafely, NewFilesCopiesAndFoldersAreTheOwnersWhateverTheUmask)
{
    // Mask 0 takes no bits away, so there 0600 and 0700 can come only from the modes the functions
    // ask for.
    for (mode_t mask : {mode_t(077), mode_t(022), mode_t(027), mode_t(0)}) {
        SCOPED_TRACE(mask);
        TempFolder t;
        UmaskScope scope(mask);
        ASSERT_EQ(shell::WriteFileSafely(t.path / "County-130-05.txt", "LINE\r\n"), "");
        EXPECT_EQ(ModeOf(t.path / "County-130-05.txt"), fs::perms(0600));
        // Opens the source to group and others, so that the copy must narrow it: of 0644 the
        // owner's 6 stays and both 4s go, giving 0600.
        fs::permissions(t.path / "County-130-05.txt", fs::perms(0644));
        ASSERT_EQ(shell::CopyFileSafely(t.path / "County-130-05.txt", t.path / "copy.txt"), "");
        EXPECT_EQ(ModeOf(t.path / "copy.txt"), fs::perms(0600)) << "others lose what the source gave them";
        ASSERT_TRUE(shell::EnsureFolder(t.path / "Dist-R" / "inner"));
        EXPECT_EQ(ModeOf(t.path / "Dist-R"), fs::perms(0700));
        EXPECT_EQ(ModeOf(t.path / "Dist-R" / "inner"), fs::perms(0700));
        shell::ScratchFolder scratch(t.path / "Taxcoll-R.mdb");
        ASSERT_FALSE(scratch.Path().empty());
        EXPECT_EQ(ModeOf(scratch.Path()), fs::perms(0700));
    }
}

TEST(RemoveLeftoversBeside, RemovesDeadPartialAndRestoringFilesOnly)
{
    TempFolder t;
    const fs::path database = t.path / "Taxcoll-R.mdb";
    // The partial files carry different names on purpose: any NAME before ".partial-" qualifies,
    // while the restoring names must belong to this database.
    const char *leftovers[] = {
        ".Taxcoll-R.bkp.partial-Ab12Cd",
        ".Taxcoll 2019-12-01 09-05-07 AM.tmp.partial-x9Y8z7",
        ".Taxcoll-R.mdb.partial-000000",
        ".MONDAY.BKP.partial-qwerty",
        ".Taxcoll-R.mdb.restoring",
        ".Taxcoll-R.mdb.restoring.partial-zzzzzz",
    };
    const char *kept[] = {
        "Taxcoll-R.mdb", "Taxcoll-R.bkp", "Taxcoll 2019-12-01 09-05-07 AM.tmp",
        "Taxcoll-R.bkp.partial-Ab12Cd",  // not hidden: not a name the copies make
        ".Taxcoll-R.bkp.partial-Ab12",   // not six characters
        ".Taxcoll-S.mdb.restoring",      // another database's
        ".partial-abcdef",
    };
    for (const char *n : leftovers)
        Write(t.path / n, "half");
    for (const char *n : kept)
        Write(t.path / n, "whole");
    Write(t.path / ".Taxcoll-R.bkp.partial-LIVE01", "being written");
    {
        // The child opens the file and keeps the descriptor, so its flock lasts until the process
        // ends with this block.
        fixtures::HoldingProcess writer(
            [&] { return ::flock(::open((t.path / ".Taxcoll-R.bkp.partial-LIVE01").c_str(), O_RDWR), LOCK_EX) == 0; });
        shell::RemoveLeftoversBeside(database);
        EXPECT_TRUE(fs::exists(t.path / ".Taxcoll-R.bkp.partial-LIVE01")) << "a live copy stays";
    }
    for (const char *n : leftovers)
        EXPECT_FALSE(fs::exists(t.path / n)) << n;
    // Comparing the contents also catches a file that was kept but emptied or rewritten.
    for (const char *n : kept)
        EXPECT_EQ(FileBytes(t.path / n), "whole") << n;
    shell::RemoveLeftoversBeside(database);
    EXPECT_FALSE(fs::exists(t.path / ".Taxcoll-R.bkp.partial-LIVE01")) << "its writer has gone";

    // A claimed restoring copy stays while the claim lives.
    Write(shell::RestoringName(database), "checking");
    {
        shell::FileClaim claim(shell::RestoringName(database));
        // The clean-up runs in a child so that the claim held here is another process's, which is
        // the case a claim protects against.
        fixtures::OutputOfChild([&] {
            shell::RemoveLeftoversBeside(database);
            return std::string();
        });
        EXPECT_TRUE(fs::exists(shell::RestoringName(database)));
    }
    shell::RemoveLeftoversBeside(database);
    EXPECT_FALSE(fs::exists(shell::RestoringName(database)));
}

// Under a file-size limit the copy and the write fail as on a full disk: the
// program goes on, says why, and leaves the old file and no partial one.
TEST(IgnoreFileSizeSignal, AWriteOverTheLimitFailsInsteadOfEndingTheProgram)
{
    TempFolder t;
    Write(t.path / "a.mdb", std::string(300000, 'x'));
    Write(t.path / "a.bkp", "old backup");
    // Runs both writes in a child under the limit, with or without the signal ignored, and hands
    // back their messages joined by a line break.
    auto overTheLimit = [&](bool ignore, int &status) {
        return fixtures::OutputOfChild(
            [&] {
                if (ignore)
                    shell::IgnoreFileSizeSignal();
                // Sets the soft and the hard limit alike. An ordinary process cannot raise its
                // hard limit again, so this must not happen in the test process. Both the
                // 300000-byte copy and the 200000-byte write pass 100000.
                rlimit limit{100000, 100000};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                return shell::CopyFileSafely(t.path / "a.mdb", t.path / "a.bkp") + "\n" +
                       shell::WriteFileSafely(t.path / "dist.txt", std::string(200000, 'y'));
            },
            &status);
    };
    int status = 0;
    std::string said = overTheLimit(true, status);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // Both messages name the target the user knows, not the temporary file where the write really
    // failed.
    EXPECT_EQ(said, "Cannot write " + (t.path / "a.bkp").string() + ": File too large\nCannot write " +
                        (t.path / "dist.txt").string() + ": File too large");
    EXPECT_EQ(FileBytes(t.path / "a.bkp"), "old backup");
    EXPECT_FALSE(fs::exists(t.path / "dist.txt"));
    EXPECT_EQ(EntriesIn(t.path), 2u) << "no partial file";

    // Without it the limit ends the process, as it would end the program.
    overTheLimit(false, status);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

namespace {

// The end signals in a process of their own: the first is told through the
// pipe and kept, the second ends the process at once, and a process still
// running after the first signal's grace ends by itself, saying so.
TEST(EndSignals, TheFirstIsKeptTheSecondEndsAtOnceAndALateEndIsCutShort)
{
    struct Case {
        const char *what;
        std::vector<int> sent;
        int watch; // EndLateAfter's seconds, 0 for none
        bool signalled;
        int status;
    };
    // In the second case the status comes from the later signal: SIGHUP is 1, so 128 + 1 = 129,
    // although SIGINT came first. It is an ordinary exit with that status, not a death by signal.
    const Case cases[] = {
        {"one signal, kept", {SIGTERM}, 0, false, 0},
        {"two signals", {SIGINT, SIGHUP}, 0, false, shell::EndSignalStatus(SIGHUP)},
        {"one signal, then the program hangs", {SIGTERM}, 1, false, shell::kEndedLate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int status = 0;
        const std::string said = fixtures::OutputOfChild(
            [&c] {
                // The handlers must be in place before the first raise, or the signal's default
                // action would end the child.
                const int fd = shell::CatchEndSignals();
                if (fd < 0)
                    return std::string("no pipe");
                if (c.watch)
                    shell::EndLateAfter(c.watch);
                // raise returns only after the handler has run, so the byte is already in the pipe
                // when it is read below. With two signals the second raise does not return.
                for (int s : c.sent)
                    ::raise(s);
                // pause returns whenever a handled signal arrives, hence the loop; only the late
                // end gets the child out of it.
                while (c.watch)
                    ::pause(); // as a program whose end is held up
                return std::to_string(shell::TakeEndSignals(fd)) + " " + std::to_string(shell::EndSignal());
            },
            &status);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << said;
        // The other two cases end before the child can return its text. For SIGTERM, which is 15,
        // the text is "1 15": one signal read from the pipe, and its number.
        if (c.status == 0) {
            EXPECT_EQ(said, "1 " + std::to_string(c.sent.front()));
        }
    }
}

} // namespace
