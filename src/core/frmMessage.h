#pragma once
// The please-wait form that long operations show (not modal) while they work.
#include "forms/Forms.h"

inline constexpr const char *kSearchingMessage = "   ***  Searching  ***   ***  Please Wait  ***";
inline constexpr const char *kSavingDataMessage = "   ***  Saving Data  ***   ***  Please Wait  ***";

class frmMessage : public forms::Form {
public:
    frmMessage();

    forms::Label lblMessage{this, "lblMessage"};

    void Form_Load() override;
};

// The please-wait form shown with `message` and repainted.
void ShowPleaseWait(const char *message);
// Its message put back to the searching text and the form unloaded.
void ClosePleaseWait();
