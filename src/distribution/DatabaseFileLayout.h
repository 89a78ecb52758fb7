#pragma once
// The backup and the restore forms share one layout (twips).
#include "forms/Forms.h"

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

void LayOutDatabaseFileForm(const DatabaseFileControls &c);
