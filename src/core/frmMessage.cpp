/*
 * Shows a waiting message while long work runs, with a Cancel button that stays hidden until the
 * work offers a way to stop. ShowPleaseWait and ClosePleaseWait work on the one instance
 * forms::Instance gives, so the message set by one is what the other puts back. OfferCancel stores
 * the callback that a press uses up, and WithdrawCancel drops it.
 */
#include "frmMessage.h"

#include "CommonForm.h"

#include <utility>

namespace core {

frmMessage::frmMessage() : forms::Form("frmMessage")
{
    SetCaption("Searching");
    lblMessage.SetCaption(kSearchingMessage);
    lblMessage.SetBackColor(forms::vbWindowBackground);
    lblMessage.SetBorderStyle(forms::BorderStyle::FixedSingle);
    lblMessage.SetAlignment(forms::Alignment::Center);
    lblMessage.SetWordWrap(true);
    lblMessage.SetFont({"MS Sans Serif", 18, true});
    lblMessage.Move(240, 480, 4095, 975);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.Move(1740, 1560, 1215, 375);
    cmdCancel.SetVisible(false);
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmMessage::cmdCancel_Click()
{
    // Once: the send ends at its next look, and a second press has nothing to stop.
    cmdCancel.SetEnabled(false);
    // The callback is taken out before it runs, so it may itself call OfferCancel without the new
    // one being cleared afterwards.
    if (auto cancel = std::exchange(cancel_, {}))
        cancel();
}

void frmMessage::OfferCancel(std::function<void()> cancel)
{
    cancel_ = std::move(cancel);
    cmdCancel.SetEnabled(true);
    cmdCancel.SetVisible(true);
    Refresh();
}

void frmMessage::WithdrawCancel()
{
    // Also releases whatever the callback had captured.
    cancel_ = {};
    cmdCancel.SetVisible(false);
}

void frmMessage::Form_Load() { SizeAndCentreForm(*this, 4740, 2475); }

void ShowPleaseWait(const char *message)
{
    frmMessage &wait = forms::Instance<frmMessage>();
    wait.Show();
    wait.lblMessage.SetCaption(message);
    wait.Refresh();
}

void ClosePleaseWait()
{
    frmMessage &wait = forms::Instance<frmMessage>();
    wait.lblMessage.SetCaption(kSearchingMessage);
    wait.Unload();
}

} // namespace core
