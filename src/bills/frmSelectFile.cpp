#include "frmSelectFile.h"

#include "core/Database.h"
#include "FormLayout.h"

#include "shell/Shell.h"
#include "vb/Error.h"

#include <filesystem>

using core::CommonForm;
using core::gcnDatabase;

using namespace forms;

frmSelectFile::frmSelectFile() : CommonForm("frmSelectFile")
{
    using bills::Put;
    SetCaption("Select Data File");
    lblDrive.SetCaption("Drive:");
    Put(lblDrive, 360, 240, 615, 255);
    Put(Drive1, 360, 480, 3975, 315);
    lblFolder.SetCaption("Folder:");
    Put(lblFolder, 360, 1080, 615, 255);
    Put(Dir1, 360, 1320, 3975, 2565);
    lblFileName.SetCaption("File Name:");
    Put(lblFileName, 4560, 1080, 855, 255);
    Put(File1, 4560, 1320, 3615, 2625);
    File1.SetPattern("*");
    cmdOK.SetCaption("&OK");
    Put(cmdOK, 5040, 480, 1095, 375);
    cmdCancel.SetCaption("&Cancel");
    Put(cmdCancel, 6480, 480, 1095, 375);

    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    File1.DblClick = [this] { cmdOK_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

namespace {

std::string InstallationFolder()
{
    const std::string database = gcnDatabase.IsOpen() ? gcnDatabase.DatabasePath() : std::string();
    return database.empty() ? shell::ProgramFolder() : std::filesystem::path(database).parent_path().string();
}

// The listed drive that holds the folder: the longest root it lies under.
int DriveOf(const forms::DriveListBox &drives, const std::string &folder)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < drives.ListCount(); ++i) {
        const std::string root = drives.List(i);
        const bool under = root == "/" || folder == root || folder.starts_with(root + "/");
        if (under && root.size() >= bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace

void frmSelectFile::Form_Load()
{
    SizeAndCentre(8670, 4515, true);
    // The installation's folder (the database's own), where the collector keeps
    // the office's files. A mounted medium is only offered in the drive list: a
    // mount may as well be a network share or the backup disk.
    const std::string folder = InstallationFolder();
    mbOpening = true;
    try {
        if (const int drive = DriveOf(Drive1, folder); drive >= 0)
            Drive1.SetListIndex(drive);
    } catch (const vb::Error &) {
        // A drive root that cannot be read still holds a folder that can.
    }
    try {
        Dir1.SetPath(folder);
        File1.SetPath(Dir1.Path());
    } catch (const vb::Error &) {
        // Without a readable folder the lists stay on the drive shown first.
    }
    mbOpening = false;
}

void frmSelectFile::Drive1_Change()
{
    try {
        Dir1.SetPath(Drive1.Drive());
    } catch (const vb::Error &) {
        if (mbOpening)
            throw; // the opening's own handler keeps the first choice quiet
        MsgBox("Drive is unavailable.", vbOKOnly | vbCritical, "Select Drive");
    }
}

void frmSelectFile::Dir1_Change()
{
    try {
        File1.SetPath(Dir1.Path());
    } catch (const vb::Error &) {
        // An unreadable folder leaves the file list as it was.
    }
}

void frmSelectFile::cmdOK_Click()
{
    std::string folder = Dir1.Path();
    mstrFullPath = folder.ends_with('/') ? folder + File1.FileName() : folder + "/" + File1.FileName();
    if (mpFileNameBox)
        mpFileNameBox->SetText(mstrFullPath);
    Unload();
}

void frmSelectFile::cmdCancel_Click() { Unload(); }
