#include "frmZendral.h"

#include <cmath>

namespace core {

frmZendral::frmZendral() : forms::Form("frmZendral")
{
    SetMDIChild(true);
    SetEnabled(false);
    SetPicture(kLogoPicture);
    imgZendralLarge.Move(0, 0, 15000, 9000);
    imgZendralLarge.SetStretch(true);
    imgZendralLarge.SetPicture(kLogoPicture);
    imgZendral.Move(0, 0, 3000, 2250);
    imgZendral.SetStretch(true);
    imgZendral.SetBorderStyle(forms::BorderStyle::FixedSingle);
    imgZendral.SetPicture(kLogoPicture);
    imgZendral.SetVisible(false);
}

void frmZendral::Form_Load()
{
    SetLeft(0);
    SetTop(0);
    // The client area as the main window has it now; the backdrop keeps this size
    // when the main window is resized later.
    imgZendralLarge.SetWidth(std::round(forms::App().ClientWidth()));
    imgZendralLarge.SetHeight(forms::App().ClientHeight());
    SetWidth(imgZendralLarge.Width());
    SetHeight(imgZendralLarge.Height());
}

} // namespace core
