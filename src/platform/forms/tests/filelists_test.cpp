// The drive, folder and file lists of the file picker, over a temporary folder
// and a drive that is not ready.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace forms;
using forms::testing::FormTest;
namespace fs = std::filesystem;

// The machine's files, plus a removable drive without a medium.
class WithAbsentDrive : public FileSystem {
public:
    std::string root;
    std::vector<std::string> Drives() override { return {root, "/media/usb0"}; }
    int Folders(const std::string &path, std::vector<std::string> &names) override
    {
        return path.starts_with("/media/usb0") ? kErrDeviceUnavailable : LocalFileSystem().Folders(path, names);
    }
    int Files(const std::string &path, std::vector<std::string> &names) override
    {
        return path.starts_with("/media/usb0") ? kErrDeviceUnavailable : LocalFileSystem().Files(path, names);
    }
};

class frmSelectFile : public Form {
public:
    DriveListBox Drive1{this, "Drive1"};
    DirListBox Dir1{this, "Dir1"};
    FileListBox File1{this, "File1"};
    std::string chosen;

    frmSelectFile() : Form("frmSelectFile")
    {
        Drive1.Change = [this] {
            try {
                Dir1.SetPath(Drive1.Drive());
            } catch (const vb::Error &) {
                MsgBox("Drive is unavailable.", vbCritical, "Select Drive");
            }
        };
        Dir1.Change = [this] { File1.SetPath(Dir1.Path()); };
        File1.DblClick = [this] { chosen = Dir1.Path() + "/" + File1.FileName(); };
    }
    void Form_Load() override
    {
        Dir1.SetPath(Drive1.Drive());
        File1.SetPath(Dir1.Path());
    }
};

class FileLists : public FormTest {
protected:
    WithAbsentDrive files;
    fs::path root;
    FileLists()
    {
        root = fs::temp_directory_path() / ("quarvel-filelists-" + std::to_string(::getpid()));
        fs::create_directories(root / "mortgage" / "2026");
        fs::create_directories(root / "archive");
        std::ofstream(root / "readme.txt") << "x";
        std::ofstream(root / "mortgage" / "PAY0412.TXT") << "x";
        std::ofstream(root / "mortgage" / "PAY0413.TXT") << "x";
        std::ofstream(root / "mortgage" / ".hidden") << "x";
        files.root = root.string();
        App().SetFileSystem(&files);
    }
    ~FileLists() override { fs::remove_all(root); }
};

TEST_F(FileLists, OpensOnTheFirstDriveAndFollowsTheFolder)
{
    auto &form = Instance<frmSelectFile>();
    form.Show();
    EXPECT_EQ(form.Drive1.Drive(), root.string());
    EXPECT_EQ(form.Dir1.ListCount(), 2);
    EXPECT_EQ(form.Dir1.List(0), (root / "archive").string());
    EXPECT_EQ(form.File1.ListCount(), 1);
    driver.OpenFolder(form.Dir1, "mortgage");
    EXPECT_EQ(form.File1.Path(), (root / "mortgage").string());
    EXPECT_EQ(form.File1.ListCount(), 2); // hidden files are not listed
    driver.SelectFile(form.File1, "PAY0413.TXT", true);
    EXPECT_EQ(form.chosen, (root / "mortgage" / "PAY0413.TXT").string());
    form.File1.SetPattern("*0412*");
    EXPECT_EQ(form.File1.ListCount(), 1);
}

TEST_F(FileLists, ADriveNotReadySaysSoAndTheListsStay)
{
    auto &form = Instance<frmSelectFile>();
    form.Show();
    dialogs.ExpectMessage({"Drive is unavailable.", "Select Drive", vbCritical});
    driver.SelectDrive(form.Drive1, "/media/usb0");
    EXPECT_EQ(form.Dir1.Path(), root.string());
    EXPECT_EQ(form.File1.Path(), root.string());
    EXPECT_THROW(form.Dir1.SetPath((root / "missing").string()), vb::Error);
    EXPECT_THROW(form.Drive1.SetDrive("/nowhere"), vb::Error);
}

// Every choice of the lists by keys alone, each as its click or double click.
TEST_F(FileLists, TheKeysChooseAFolderAndAFileAsTheMouseDoes)
{
    auto &form = Instance<frmSelectFile>();
    form.Show();
    driver.Focus(form.Dir1);
    driver.Nav(NavKey::Down); // archive
    EXPECT_EQ(form.Dir1.ListIndex(), 0);
    driver.Keys("m"); // the first folder after it with an M
    EXPECT_EQ(form.Dir1.ListIndex(), 1);
    EXPECT_EQ(form.Dir1.Path(), root.string()); // moved to, not opened
    driver.Enter(); // as a double click: opened
    EXPECT_EQ(form.Dir1.Path(), (root / "mortgage").string());
    EXPECT_EQ(form.File1.Path(), (root / "mortgage").string());
    driver.Nav(NavKey::End);
    driver.Keys(" "); // Space opens too
    EXPECT_EQ(form.Dir1.Path(), (root / "mortgage" / "2026").string());

    form.Dir1.SetPath((root / "mortgage").string());
    driver.Focus(form.File1);
    int clicks = 0;
    form.File1.Click = [&] { ++clicks; };
    driver.Nav(NavKey::Down);
    EXPECT_EQ(form.File1.FileName(), "PAY0412.TXT");
    driver.Nav(NavKey::End);
    EXPECT_EQ(form.File1.FileName(), "PAY0413.TXT");
    driver.Nav(NavKey::Down); // the last stays
    driver.Nav(NavKey::Home);
    driver.Keys("p"); // the next entry with a P, round the end
    EXPECT_EQ(form.File1.FileName(), "PAY0413.TXT");
    EXPECT_EQ(clicks, 5); // each move a click, as the runtime's file list gives
    EXPECT_EQ(form.chosen, "");
    driver.Enter(); // the double click's action
    EXPECT_EQ(form.chosen, (root / "mortgage" / "PAY0413.TXT").string());

    // Up and Down go through the drives; the one not ready says so.
    dialogs.ExpectMessage({"Drive is unavailable.", "Select Drive", vbCritical});
    driver.Focus(form.Drive1);
    driver.Nav(NavKey::Down);
    EXPECT_EQ(form.Drive1.Drive(), "/media/usb0");
    driver.Nav(NavKey::Up);
    EXPECT_EQ(form.Drive1.Drive(), root.string());
}

TEST(LocalFileSystem, ListsTheRootDriveFirst)
{
    auto drives = LocalFileSystem().Drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
}

} // namespace
