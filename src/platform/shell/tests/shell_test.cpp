#include "shell/Shell.h"

#include "EnvScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <cmath>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder()
    {
        std::string t = (fs::temp_directory_path() / "quarvel-shell-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void Write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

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
    EXPECT_EQ(EntriesIn(t.path), 2u);
}

TEST(CopyFileSafely, AFailedCopyKeepsTheOldTargetAndSaysWhy)
{
    TempFolder t;
    Write(t.path / "a.bkp", "old backup");
    std::string missing = shell::CopyFileSafely(t.path / "no-such.mdb", t.path / "a.bkp");
    EXPECT_NE(missing.find("no-such.mdb"), std::string::npos) << missing;
    EXPECT_EQ(FileBytes(t.path / "a.bkp"), "old backup");

    // A folder that cannot be written: nothing half-written anywhere.
    fs::create_directory(t.path / "locked");
    Write(t.path / "a.mdb", "data");
    fs::permissions(t.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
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
    EXPECT_EQ(shell::SpecialFolderPath(shell::SpecialFolder::Desktop), (t.path / "Desktop").string());

    fs::create_directory(t.path / "cfg");
    Write(t.path / "cfg" / "user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                              "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch/\"\n");
    EXPECT_EQ(shell::SpecialFolderPath(shell::SpecialFolder::Desktop), (t.path / "Schreibtisch").string());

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
    for (const Case &c : cases)
        EXPECT_EQ(shell::IsBareFileName(c.name), c.bare) << c.name;
}

TEST(FileDateTime, IsTheLastChangeInLocalTime)
{
    TempFolder t;
    Write(t.path / "a", "x");
    auto when = shell::FileDateTime(t.path / "a");
    ASSERT_TRUE(when);
    double minutes = (vb::Date::now().serial() - when->serial()) * 24 * 60;
    EXPECT_LT(std::abs(minutes), 2.0);
    EXPECT_FALSE(shell::FileDateTime(t.path / "missing"));
}
