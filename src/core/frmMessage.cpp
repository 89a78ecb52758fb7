#include "frmMessage.h"

#include "CommonForm.h"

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
