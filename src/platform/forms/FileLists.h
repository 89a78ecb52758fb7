#pragma once
// The drive, folder and file lists of the file pickers. On this platform the
// "drives" are the roots of the mounted file systems: "/" and the mount points
// of removable media. What the lists read comes from a FileSystem, so tests can
// stand in a drive that is not ready.
#include "Control.h"

#include <string>
#include <vector>

namespace forms {

// Error numbers the runtime raises for these lists.
inline constexpr int kErrDeviceUnavailable = 68;
inline constexpr int kErrPathNotFound = 76;

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual std::vector<std::string> Drives() = 0;
    // Names (not paths) of the entries of a folder; 0, or the runtime's error
    // number when the folder cannot be read (kErrPathNotFound, kErrDeviceUnavailable).
    virtual int Folders(const std::string &path, std::vector<std::string> &names) = 0;
    virtual int Files(const std::string &path, std::vector<std::string> &names) = 0;
};

// The machine's own file system; removable media are the mounts under
// /media, /run/media and /mnt.
FileSystem &LocalFileSystem();

class DriveListBox : public Control {
public:
    DriveListBox(Place place, std::string name, int index = -1);

    int ListCount() const;
    std::string List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
    std::string Drive() const;
    // One of the listed drives; another text raises "Device unavailable".
    // Change fires when the drive changes.
    void SetDrive(const std::string &drive);
    void RefreshList();

    std::function<void()> Change;

    void InputNav(NavKey key) override; // Up and Down: the drive before or after
    void RestoreDesign() override;

private:
    void EnsureListed() const;
    mutable std::vector<std::string> drives_;
    mutable int index_ = -1;
    mutable bool listed_ = false;
};

class DirListBox : public Control {
public:
    DirListBox(Place place, std::string name, int index = -1);

    std::string Path() const;
    // An unreadable folder raises "Device unavailable" and changes nothing;
    // Change fires when the folder changes.
    void SetPath(const std::string &path);
    int ListCount() const;
    std::string List(int index) const; // full paths of the subfolders, sorted
    int ListIndex() const;
    void SetListIndex(int index);

    std::function<void()> Change;

    // A double click on a subfolder opens it.
    void InputOpen(int index);
    // The keys move the selected subfolder (the arrows, Home/End, a typed
    // letter); Space or Enter opens it, as a double click does.
    void InputNav(NavKey key) override;
    void InputKey(int key) override;
    bool InputEnter() override;
    void RestoreDesign() override;

private:
    void EnsureListed() const;
    std::string path_ = "/";
    mutable std::vector<std::string> folders_;
    mutable bool listed_ = false;
    int index_ = -1;
};

class FileListBox : public Control {
public:
    FileListBox(Place place, std::string name, int index = -1);

    std::string Path() const;
    void SetPath(const std::string &path); // unreadable: "Path not found", nothing changes
    std::string Pattern() const;
    void SetPattern(std::string value);    // "*.*" or "*" for all; several joined by ";"
    int ListCount() const;
    std::string List(int index) const;     // file names, sorted
    int ListIndex() const;
    void SetListIndex(int index);
    std::string FileName() const;          // the selected name, "" when none

    std::function<void()> PathChange;

    // The user clicks a file (select, Click) or double-clicks it (select, Click, DblClick).
    void InputSelect(int index, bool doubleClick);
    // The keys choose a file as a click does: the arrows, Home/End and a typed
    // letter move to it, Space chooses the entry; Enter is a double click on it
    // where the list has a DblClick (InputEnter).
    void InputNav(NavKey key) override;
    void InputKey(int key) override;
    bool InputEnter() override;
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    void Reload();
    std::string path_;
    std::string pattern_ = "*.*", designPattern_ = "*.*";
    std::vector<std::string> files_;
    int index_ = -1;
};

} // namespace forms
