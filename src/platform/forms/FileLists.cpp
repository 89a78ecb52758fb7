/*
 * Gives the drive, folder and file lists their contents and selection, read through the
 * application's FileSystem, with the local disk as the fallback. Drives and folders are listed on
 * first use and then kept, while files are read when a path or a new pattern is set. Setters put
 * the new state in place before they notify the view and fire events, so a handler reads the new
 * values. The lists don't call one another: linking drive to folder to file is left to the Change
 * and PathChange handlers. User input ends in the same setters that code uses.
 */
#include "FileLists.h"

#include "Application.h"
#include "Form.h"

#include "vb/Error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sstream>

namespace forms {

namespace {

namespace fs = std::filesystem;

// Where a list's keys move its selection among `count` entries from `index`
// (-1: none); -1 for a key that moves nothing.
int MovedIndex(NavKey key, int index, int count)
{
    if (count == 0)
        return -1;
    // With nothing selected (-1), both directions land on the first entry: Up gives max(0, -2) = 0
    // and Down gives min(count - 1, 0) = 0. At either end the index stays where it is.
    switch (key) {
    case NavKey::Up:
    case NavKey::Left: return std::max(0, index - 1);
    case NavKey::Down:
    case NavKey::Right: return std::min(count - 1, index + 1);
    case NavKey::Home: return 0;
    case NavKey::End: return count - 1;
    case NavKey::Delete: return -1;
    }
    return -1;
}

// The next entry after `index` whose name starts with the typed letter, round
// the end; -1 when none does.
int EntryByLetter(const std::vector<std::string> &names, int index, int key)
{
    if (key <= 32 || key >= 127)
        return -1;
    const int n = int(names.size());
    const char wanted = char(std::tolower(key));
    // Starts one past the selection and tries the selected entry last, so a repeated letter cycles
    // through its matches. With 3 names and index 2, step 1 gives (2 + 1 + 3) % 3 = 0; with index
    // -1 it also gives 0, since adding n keeps the sum from going negative. An empty list never
    // reaches the modulo.
    for (int step = 1; step <= n; ++step) {
        int i = (index + step + n) % n;
        if (!names[i].empty() && std::tolower(static_cast<unsigned char>(names[i][0])) == wanted)
            return i;
    }
    return -1;
}

vb::Error ListError(int number)
{
    return vb::Error(static_cast<vb::ErrorNumber>(number),
                     number == kErrPathNotFound ? "Path not found" : "Device unavailable");
}

// /proc/mounts writes blanks and a few other characters as octal escapes.
std::string Unescape(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash counts as an escape only when three more characters follow. In "My\040Disk"
        // the digits 040 are octal for 32, a blank; i then moves past them and the loop's own step
        // passes the last one.
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            out += char(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

class Local : public FileSystem {
public:
    std::vector<std::string> Drives() override
    {
        // The root is listed first and is there even when /proc/mounts can't be read, so the list
        // is not empty.
        std::vector<std::string> drives{"/"};
        std::ifstream mounts("/proc/mounts");
        std::string line;
        while (std::getline(mounts, line)) {
            std::istringstream fields(line);
            std::string device, point;
            fields >> device >> point;
            // Decoded only after the line is split: the escapes are what keep a blank inside a
            // mount point from ending the field early.
            point = Unescape(point);
            for (const char *root : {"/media/", "/run/media/", "/mnt/"})
                if (point.starts_with(root) && std::find(drives.begin(), drives.end(), point) == drives.end())
                    drives.push_back(point);
        }
        return drives;
    }
    int Folders(const std::string &path, std::vector<std::string> &names) override { return List(path, names, true); }
    int Files(const std::string &path, std::vector<std::string> &names) override { return List(path, names, false); }

private:
    // Appends bare names in the order the directory gives them, and returns 0 or an error number;
    // sorting is left to the lists. A path that exists but is no folder, or a folder that can't be
    // opened, counts as unavailable rather than not found.
    static int List(const std::string &path, std::vector<std::string> &names, bool folders)
    {
        std::error_code ec;
        if (!fs::is_directory(path, ec))
            return fs::exists(path, ec) ? kErrDeviceUnavailable : kErrPathNotFound;
        fs::directory_iterator it(path, ec);
        if (ec)
            return kErrDeviceUnavailable;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec)
                return kErrDeviceUnavailable;
            std::string name = it->path().filename().string();
            if (name.starts_with("."))
                continue; // hidden, as the lists' default shows them not
            // An entry whose type can't be read, such as a dangling link, makes both tests false
            // and is left out without failing the whole listing. Links are followed, so a link to
            // a folder is listed as a folder. Sockets and devices appear in neither list.
            std::error_code kind;
            bool isDir = it->is_directory(kind);
            if (folders ? isDir : (!isDir && it->is_regular_file(kind)))
                names.push_back(name);
        }
        return 0;
    }
};

std::string Join(const std::string &folder, const std::string &name)
{
    // The root already ends in a slash: "/" and "usr" give "/usr", while "/usr" and "lib" need one
    // put between them.
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string Normalize(std::string path)
{
    // Makes "/mnt/disk/" and "/mnt/disk" compare equal, which the drive lookup and the tests for a
    // changed path rely on. The size check keeps "/" from becoming empty.
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

bool Matches(const std::string &pattern, const std::string &name)
{
    // The pattern is a list split at semicolons, as in "*.txt;*.csv", and one matching part is
    // enough. Parts are not trimmed and case matters.
    std::istringstream parts(pattern);
    std::string p;
    while (std::getline(parts, p, ';')) {
        // "*.*" has to match names without a dot too, such as "README", which fnmatch would
        // refuse.
        if (p == "*.*" || p == "*" || p.empty())
            return true;
        if (fnmatch(p.c_str(), name.c_str(), 0) == 0)
            return true;
    }
    return false;
}

} // namespace

FileSystem &LocalFileSystem()
{
    static Local local;
    return local;
}

// ---- DriveListBox ----------------------------------------------------------

DriveListBox::DriveListBox(Place place, std::string name, int index)
    : Control(ControlKind::DriveListBox, place, std::move(name), index) {}

void DriveListBox::EnsureListed() const
{
    // Listing waits for the first use, so a file system given to the application before then is
    // the one that is read. The first drive starts out selected.
    if (listed_)
        return;
    drives_ = App().Files().Drives();
    index_ = drives_.empty() ? -1 : 0;
    listed_ = true;
}

void DriveListBox::RefreshList()
{
    Touch();
    // The selection is remembered by name because positions shift when drives come and go. With
    // "/", "/media/a" and "/mnt/b" listed and the last selected, losing "/media/a" moves the index
    // from 2 to 1. If the selected drive itself is gone, the first one is selected.
    std::string current = index_ >= 0 && listed_ ? drives_[index_] : std::string();
    listed_ = false;
    EnsureListed();
    auto it = std::find(drives_.begin(), drives_.end(), current);
    if (it != drives_.end())
        index_ = int(it - drives_.begin());
    Notify(Prop::List);
}

int DriveListBox::ListCount() const { Touch(); EnsureListed(); return int(drives_.size()); }

std::string DriveListBox::List(int index) const
{
    Touch();
    EnsureListed();
    return index >= 0 && index < int(drives_.size()) ? drives_[index] : std::string();
}

int DriveListBox::ListIndex() const { Touch(); EnsureListed(); return index_; }

void DriveListBox::SetListIndex(int index)
{
    Touch();
    EnsureListed();
    if (index < 0 || index >= int(drives_.size()))
        throw ListError(kErrDeviceUnavailable);
    SetDrive(drives_[index]);
}

std::string DriveListBox::Drive() const
{
    Touch();
    EnsureListed();
    return index_ >= 0 ? drives_[index_] : std::string();
}

void DriveListBox::SetDrive(const std::string &drive)
{
    Touch();
    EnsureListed();
    auto it = std::find(drives_.begin(), drives_.end(), Normalize(drive));
    if (it == drives_.end())
        throw ListError(kErrDeviceUnavailable);
    int index = int(it - drives_.begin());
    // Choosing the drive that is already selected is no change, so neither the view nor the Change
    // handler hears of it.
    if (index == index_)
        return;
    index_ = index;
    Notify(Prop::Text);
    Fire(Change);
}

void DriveListBox::InputNav(NavKey key)
{
    if (key != NavKey::Up && key != NavKey::Down)
        return;
    EnsureListed();
    int i = MovedIndex(key, index_, int(drives_.size()));
    if (i >= 0 && i != index_)
        SetListIndex(i);
}

void DriveListBox::RestoreDesign()
{
    Control::RestoreDesign();
    listed_ = false;
    drives_.clear();
    index_ = -1;
}

// ---- DirListBox ------------------------------------------------------------

DirListBox::DirListBox(Place place, std::string name, int index)
    : Control(ControlKind::DirListBox, place, std::move(name), index) {}

void DirListBox::EnsureListed() const
{
    if (listed_)
        return;
    folders_.clear();
    // A folder that can't be read shows as empty, since reading a property here must not raise an
    // error; names gathered before the failure are dropped. The result is kept, so the folder is
    // not tried again until the path is set or the design restored.
    if (App().Files().Folders(path_, folders_) != 0)
        folders_.clear();
    std::sort(folders_.begin(), folders_.end());
    listed_ = true;
}

std::string DirListBox::Path() const { Touch(); return path_; }

void DirListBox::SetPath(const std::string &path)
{
    Touch();
    std::string p = Normalize(path);
    // Read into a local list first, so that a failure throws with the old path, entries and
    // selection untouched.
    std::vector<std::string> names;
    if (int err = App().Files().Folders(p, names))
        throw ListError(err);
    std::sort(names.begin(), names.end());
    bool changed = p != path_;
    path_ = p;
    folders_ = std::move(names);
    listed_ = true;
    index_ = -1;
    Notify(Prop::List);
    // Setting the same path again works as a refresh: the folders are read anew and the selection
    // is cleared, but Change doesn't fire.
    if (changed) {
        Notify(Prop::Path);
        Fire(Change);
    }
}

int DirListBox::ListCount() const { Touch(); EnsureListed(); return int(folders_.size()); }

std::string DirListBox::List(int index) const
{
    Touch();
    EnsureListed();
    // Index -1 stands for the open folder itself. Other entries come back as full paths, so a
    // handler can pass one straight to SetPath.
    if (index == -1)
        return path_;
    return index >= 0 && index < int(folders_.size()) ? Join(path_, folders_[index]) : std::string();
}

int DirListBox::ListIndex() const { Touch(); return index_; }

void DirListBox::SetListIndex(int index)
{
    Touch();
    EnsureListed();
    if (index < -1 || index >= int(folders_.size()))
        throw vb::Error(static_cast<vb::ErrorNumber>(380), "Invalid property value");
    if (index == index_)
        return;
    // This only moves the highlight; the folder is opened by InputOpen, which goes through
    // SetPath.
    index_ = index;
    Notify(Prop::ListIndex);
}

void DirListBox::InputOpen(int index)
{
    EnsureListed();
    if (index < 0 || index >= int(folders_.size()))
        return;
    try {
        SetPath(Join(path_, folders_[index]));
    } catch (const vb::Error &) {
        // An unreadable folder is not opened; the list stays as it was.
    }
}

void DirListBox::InputNav(NavKey key)
{
    EnsureListed();
    int i = MovedIndex(key, index_, int(folders_.size()));
    if (i >= 0)
        SetListIndex(i);
}

void DirListBox::InputKey(int key)
{
    // What follows acts on k and not on key, so a handler that takes it by reference can replace
    // the key. A key set to 0 does nothing, as EntryByLetter refuses codes up to 32.
    int k = key;
    if (KeyPress)
        KeyPress(k);
    if (k == vbKeySpace) {
        InputEnter();
        return;
    }
    EnsureListed();
    int i = EntryByLetter(folders_, index_, k);
    if (i >= 0)
        SetListIndex(i);
}

bool DirListBox::InputEnter()
{
    // False tells the caller that Enter was not used here. True means only that opening was tried,
    // since InputOpen swallows the error of an unreadable folder.
    if (index_ < 0)
        return false;
    InputOpen(index_);
    return true;
}

void DirListBox::RestoreDesign()
{
    Control::RestoreDesign();
    path_.assign(1, '/'); // (assigning the literal trips a false -Wrestrict in GCC 12)
    listed_ = false;
    folders_.clear();
    index_ = -1;
}

// ---- FileListBox -----------------------------------------------------------

FileListBox::FileListBox(Place place, std::string name, int index)
    : Control(ControlKind::FileListBox, place, std::move(name), index) {}

std::string FileListBox::Path() const { Touch(); return path_; }

void FileListBox::SetPath(const std::string &path)
{
    Touch();
    std::string p = Normalize(path);
    std::vector<std::string> names;
    if (int err = App().Files().Files(p, names))
        throw ListError(err);
    bool changed = p != path_;
    path_ = p;
    // Only the names that pass the pattern are kept, so a later change of pattern has to read the
    // folder again.
    files_.clear();
    for (auto &n : names)
        if (Matches(pattern_, n))
            files_.push_back(n);
    std::sort(files_.begin(), files_.end());
    index_ = -1;
    Notify(Prop::List);
    if (changed) {
        Notify(Prop::Path);
        Fire(PathChange);
    }
}

void FileListBox::Reload()
{
    // Until a path is set there is no folder to read, and a new pattern is just stored for the
    // first SetPath.
    if (path_.empty())
        return;
    std::vector<std::string> names;
    // Unlike SetPath, a failed read doesn't throw here but leaves the list empty, with the path
    // kept.
    if (App().Files().Files(path_, names) != 0)
        names.clear();
    files_.clear();
    for (auto &n : names)
        if (Matches(pattern_, n))
            files_.push_back(n);
    std::sort(files_.begin(), files_.end());
    index_ = -1;
    Notify(Prop::List);
}

std::string FileListBox::Pattern() const { Touch(); return pattern_; }

void FileListBox::SetPattern(std::string value)
{
    Touch();
    if (value == pattern_)
        return;
    pattern_ = std::move(value);
    Reload();
}

int FileListBox::ListCount() const { Touch(); return int(files_.size()); }

std::string FileListBox::List(int index) const
{
    Touch();
    return index >= 0 && index < int(files_.size()) ? files_[index] : std::string();
}

int FileListBox::ListIndex() const { Touch(); return index_; }

void FileListBox::SetListIndex(int index)
{
    Touch();
    if (index < -1 || index >= int(files_.size()))
        throw vb::Error(static_cast<vb::ErrorNumber>(380), "Invalid property value");
    // There is no test for an unchanged index: selecting the same file again, or setting -1, fires
    // Click as well.
    index_ = index;
    Notify(Prop::ListIndex);
    Fire(Click);
}

std::string FileListBox::FileName() const
{
    Touch();
    return index_ >= 0 ? files_[index_] : std::string();
}

void FileListBox::InputSelect(int index, bool doubleClick)
{
    // Input outside the list is ignored, where SetListIndex would throw.
    if (index < 0 || index >= int(files_.size()))
        return;
    SetListIndex(index);
    // A double click fires Click first and DblClick after it, with the file already selected for
    // both.
    if (doubleClick)
        Fire(DblClick);
}

void FileListBox::InputNav(NavKey key)
{
    int i = MovedIndex(key, index_, int(files_.size()));
    if (i >= 0)
        InputSelect(i, false);
}

void FileListBox::InputKey(int key)
{
    int k = key;
    if (KeyPress)
        KeyPress(k);
    if (k == vbKeySpace) {
        // Space selects the current file again, or the first one when none is selected, and so
        // fires Click.
        if (!files_.empty())
            InputSelect(std::max(0, index_), false);
        return;
    }
    int i = EntryByLetter(files_, index_, k);
    if (i >= 0)
        InputSelect(i, false);
}

bool FileListBox::InputEnter()
{
    // Enter acts as a double click, but only if there is a DblClick handler and a selected file;
    // otherwise the caller learns that the key was not used.
    if (!DblClick || index_ < 0)
        return false;
    InputSelect(index_, true);
    return true;
}

void FileListBox::SaveDesign()
{
    Control::SaveDesign();
    // Only the pattern belongs to the design. Path, files and selection come from running code, so
    // RestoreDesign empties them and the list stays empty until SetPath is called.
    designPattern_ = pattern_;
}

void FileListBox::RestoreDesign()
{
    Control::RestoreDesign();
    pattern_ = designPattern_;
    path_.clear();
    files_.clear();
    index_ = -1;
}

// What the application does with the lists lives beside them, so that the
// application's own code knows nothing of files and folders.
FileSystem &Application::Files() { return fileSystem_ ? *fileSystem_ : LocalFileSystem(); }

bool Application::SelectFile(FileListBox &list, int index, bool doubleClick)
{
    InputScope input(*this);
    if (!AcceptsInput(list))
        return false;
    // The focus has to arrive before the file is selected, and if the transfer fails the click is
    // dropped. The result tells whether the click reached the list, not whether the index was a
    // valid one.
    if (focus_ != &list && !TransferFocus(&list.Parent(), &list))
        return false;
    list.InputSelect(index, doubleClick);
    return true;
}

bool Application::OpenFolder(DirListBox &list, int index)
{
    InputScope input(*this);
    if (!AcceptsInput(list))
        return false;
    if (focus_ != &list && !TransferFocus(&list.Parent(), &list))
        return false;
    list.InputOpen(index);
    return true;
}

bool Application::SelectDrive(DriveListBox &list, int index)
{
    InputScope input(*this);
    if (!AcceptsInput(list))
        return false;
    if (focus_ != &list && !TransferFocus(&list.Parent(), &list))
        return false;
    // An index outside the list throws here, because this goes through the setter that code uses,
    // while the file and folder lists ignore such an index.
    list.SetListIndex(index);
    return true;
}

} // namespace forms
