#pragma once
// The backup and the restore forms share one layout (twips), and the captions
// and picture their constructors set alike.
#include "forms/Forms.h"

#include <string>

namespace distribution {

struct DatabaseFileControls {
    forms::Frame &info;
    forms::Image &picture;
    forms::Label &explanation;
    forms::Label &fileNameCaption;
    forms::Label &fileName;
    forms::Label &locationCaption;
    forms::Label &location;
    forms::Label &wait;
    forms::Frame &target;
    forms::Label &targetNameCaption;
    forms::TextBox &targetName;
    forms::Label &targetLocationCaption;
    forms::TextBox &targetLocation;
    forms::CheckBox &desktop;
    forms::CommandButton &go;
    forms::CommandButton &cancel;
};

// Places every control; captions the current database's frame and the Cancel
// button and shows the logo.
void LayOutDatabaseFileForm(const DatabaseFileControls &c);

// Form_Load's part both forms share: the current database's name and folder
// shown, the backup file's name and folder (beside it) offered. Gives the
// database file's path as the connection has it.
std::string ShowDatabaseFile(forms::Label &fileName, forms::Label &location, forms::TextBox &targetName,
                             forms::TextBox &targetLocation);

// The please-wait line shown on `form` and every other form closed but the
// main window's: the database is about to be copied or replaced under them.
void WaitAlone(forms::Form &form, forms::Label &wait, const std::string &caption);

} // namespace distribution
