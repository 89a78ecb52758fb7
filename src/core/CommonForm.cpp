/*
 * Gives forms their shared behaviour: size and position, upper-case typing, a busy flag, screen
 * printing and closing. The free functions do the sizing and key conversion, and the CommonForm
 * methods apply them to the form and its controls. Failures in printing or opening end in a
 * message to the user, and a failed opening also closes the form.
 */
#include "CommonForm.h"

#include "PrinterRoles.h"
#include "ProgramEdition.h"
#include "frmZendral.h"

#include "vb/Error.h"
#include "FailureMessage.h"

namespace core {

const char *const kFormNotRead =
    "The data of this form could not be read; nothing was changed. The form was closed: open it again to try once "
    "more.";

namespace {

struct Reference {
    double width, height;
};

// Backdrop means the backdrop form except in the two SchoolInterim editions, which centre on the
// main window instead.
Reference ReferenceFor(CentreOn on)
{
    bool mainWindow = on == CentreOn::MainWindow;
    if (on == CentreOn::Backdrop) {
        Edition e = ProgramEdition().EditionId;
        mainWindow = e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
    }
    // The main window's outer size, as the view reports it.
    if (mainWindow)
        return {forms::App().MainWindowWidth(), forms::App().MainWindowHeight()};
    frmZendral &backdrop = forms::Instance<frmZendral>();
    return {backdrop.Width(), backdrop.Height()};
}

} // namespace

void SizeAndCentreForm(forms::Form &form, double width, double height, bool higher, CentreOn on)
{
    form.SetHeight(height);
    form.SetWidth(width);
    // Size is set before position because the centring reads the form's width and height back. A
    // form 400 wide in a reference 1000 wide gets Left 300.
    Reference ref = ReferenceFor(on);
    form.SetLeft((ref.width - form.Width()) / 2);
    form.SetTop((ref.height - form.Height()) / 2 - (higher ? kHigherLift : 0));
}

void UpperCaseKey(int &KeyAscii)
{
    int k = KeyAscii;
    // Works on character codes: 0xE9 becomes 0xC9. 0xF7 is the division sign, not a letter, and
    // 0xFF less 0x20 would give sharp s, so its capital is taken from outside Latin-1.
    if (k >= 'a' && k <= 'z')
        KeyAscii = k - 'a' + 'A';
    else if (k >= 0xE0 && k <= 0xFE && k != 0xF7) // Latin-1 small letters
        KeyAscii = k - 0x20;
    else if (k == 0xFF)
        KeyAscii = 0x178; // y with diaeresis
}

void CommonForm::SizeAndCentre(double width, double height, bool higher, CentreOn on)
{
    mbBusy = false;
    SizeAndCentreForm(*this, width, height, higher, on);
}

void CommonForm::UpperCaseTyping()
{
    for (forms::Control *c : Controls()) {
        // A handler already set is kept, so a control with its own key rules must have them before
        // this runs.
        if (c->KeyPress)
            continue;
        if (c->Kind() == forms::ControlKind::TextBox || c->Kind() == forms::ControlKind::ComboBox)
            c->KeyPress = [](int &KeyAscii) { UpperCaseKey(KeyAscii); };
    }
}

void CommonForm::BusyOnMouseDown()
{
    for (forms::Control *c : Controls()) {
        if (c->Kind() != forms::ControlKind::CommandButton || c->MouseDown)
            continue;
        // The handler holds `this`, so it must not outlive the form.
        c->MouseDown = [this](int, int, double, double) { mbBusy = true; };
    }
}

void CommonForm::PrintScreen()
{
    Busy busy(*this);
    // Nothing is printed unless the "Report" printer could be selected.
    if (SelectPrinterByRole("Report", PrinterCheck::RowOnly))
        PrintFormOrTell();
}

void CommonForm::PrintFormOrTell()
{
    try {
        PrintForm();
    } catch (const std::exception &e) {
        forms::MsgBox(FailureMessage("The screen was not printed.", e), forms::vbOKOnly | forms::vbCritical,
                      Caption());
    }
}

void CommonForm::ExitForm()
{
    Busy busy(*this);
    Unload();
}

bool CommonForm::OpeningFailed(const std::exception &error)
{
    // A read that failed, or a stored number the form cannot work with (the
    // ledger names its column and row): the form says so and closes.
    const auto *failed = dynamic_cast<const vb::Error *>(&error);
    // Any other exception returns false untouched, with no message and the form still open,
    // leaving it to the caller.
    if (!failed || (failed->number() != vb::ErrorNumber::Database && failed->number() != vb::ErrorNumber::Overflow))
        return false;
    forms::MsgBox(FailureMessage(kFormNotRead, *failed), forms::vbOKOnly | forms::vbCritical,
                  Caption());
    // Unloading follows the message, which still takes its title from the form's caption. True
    // tells the caller that the form is closed.
    Unload();
    return true;
}

} // namespace core
