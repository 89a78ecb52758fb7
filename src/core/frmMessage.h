#pragma once
// The please-wait form that long operations show (not modal) while they work.
#include "forms/Forms.h"

#include <functional>

namespace core {

inline constexpr const char *kSearchingMessage = "   ***  Searching  ***   ***  Please Wait  ***";
inline constexpr const char *kSavingDataMessage = "   ***  Saving Data  ***   ***  Please Wait  ***";

class frmMessage : public forms::Form {
public:
    frmMessage();

    forms::Label lblMessage{this, "lblMessage"};
    // Shown only while what the form waits for can be stopped (a mail being sent).
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cmdCancel_Click();

    // Cancel shown and enabled; a press calls `cancel` once.
    void OfferCancel(std::function<void()> cancel);
    void WithdrawCancel();

private:
    std::function<void()> cancel_;
};

// The please-wait form shown with `message` and repainted.
void ShowPleaseWait(const char *message);
// Its message put back to the searching text and the form unloaded.
void ClosePleaseWait();

} // namespace core
