/*
 * Fills and arranges the controls that the backup and restore windows have in common, and readies
 * such a window for a long copy. The controls arrive as references in one struct and the names
 * shown come from the open connection, so nothing is kept here between calls. The wait label links
 * the steps: the layout hides it, and WaitAlone later captions and shows it.
 */
#include "DatabaseFileLayout.h"

#include "core/Database.h"
#include "core/frmZendral.h"
#include "distribution/backup/BackupService.h"

using core::gcnDatabase;
using core::kLogoPicture;

namespace distribution {

using namespace forms;

std::string ShowDatabaseFile(Label &fileName, Label &location, TextBox &targetName, TextBox &targetLocation)
{
    // A database at /data/Taxcoll gives Folder "/data/" and Name "Taxcoll", so Taxcoll.mdb is
    // shown and Taxcoll.bkp offered in the same folder.
    const DatabaseLocation where = LocationOf(gcnDatabase.DefaultDatabase());
    fileName.SetCaption(where.Name + ".mdb");
    location.SetCaption(where.Folder);
    targetName.SetText(where.Name + ".bkp");
    targetLocation.SetText(where.Folder);
    return gcnDatabase.DatabasePath();
}

void LayOutDatabaseFileForm(const DatabaseFileControls &c)
{
    c.info.SetCaption("Current Database Information");
    c.cancel.SetCaption("&Cancel");
    c.picture.SetPicture(kLogoPicture);
    c.info.Move(120, 120, 6375, 2895);
    c.picture.Move(240, 360, 735, 735);
    c.picture.SetStretch(true);
    c.explanation.Move(1200, 300, 5000, 855);
    c.explanation.SetWordWrap(true);
    c.fileNameCaption.SetCaption("File Name:");
    c.fileNameCaption.SetAlignment(Alignment::RightJustify);
    c.fileNameCaption.Move(240, 1320, 1095, 255);
    c.fileName.Move(1440, 1320, 4755, 255);
    c.locationCaption.SetCaption("Location:");
    c.locationCaption.SetAlignment(Alignment::RightJustify);
    c.locationCaption.Move(240, 1680, 1095, 255);
    c.location.Move(1440, 1680, 4755, 495);
    c.location.SetWordWrap(true);
    c.wait.Move(240, 2220, 5955, 555);
    c.wait.SetFont({"MS Sans Serif", 12, true});
    c.wait.SetBorderStyle(BorderStyle::FixedSingle);
    c.wait.SetAlignment(Alignment::Center);
    c.wait.SetWordWrap(true);
    c.wait.SetVisible(false);

    c.target.Move(120, 3120, 6375, 1935);
    c.targetNameCaption.SetCaption("File Name:");
    c.targetNameCaption.SetAlignment(Alignment::RightJustify);
    c.targetNameCaption.Move(240, 390, 1095, 255);
    c.targetName.Move(1440, 360, 4755, 315);
    c.targetLocationCaption.SetCaption("Location:");
    c.targetLocationCaption.SetAlignment(Alignment::RightJustify);
    c.targetLocationCaption.Move(240, 810, 1095, 255);
    c.targetLocation.Move(1440, 780, 4755, 315);
    c.targetLocation.SetLocked(true);
    c.targetLocation.SetBackColor(vbButtonFace);
    c.targetLocation.SetTabStop(false);
    c.desktop.Move(240, 1200, 5955, 615);

    c.go.Move(3840, 5160, 1215, 375);
    // Ends at 5280 + 1215 = 6495, the right edge of both frames (120 + 6375).
    c.cancel.Move(5280, 5160, 1215, 375);
    c.targetName.SetTabIndex(0);
    c.desktop.SetTabIndex(1);
    c.go.SetTabIndex(2);
    c.cancel.SetTabIndex(3);
}

void WaitAlone(Form &form, Label &wait, const std::string &caption)
{
    wait.SetCaption(caption);
    wait.SetVisible(true);
    // Painted now, since a new caption otherwise waits for the next paint, which a long copy would
    // hold up.
    wait.Refresh();
    // The calling form is spared by name because its own code is still running.
    App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral", form.Name()});
    // Closing the others can uncover parts of this form.
    form.Refresh();
}

} // namespace distribution
