/*
 * Builds a small child window around a sentence made from the caption it is given, so caption
 * "Query Receipts" reads "Query Receipts is not available in this version yet."; its one button
 * leaves through ExitForm.
 */
#include "PlaceholderForm.h"

PlaceholderForm::PlaceholderForm(std::string name, std::string caption) : CommonForm(std::move(name))
{
    SetMDIChild(true);
    SetCaption(caption);
    lblNotYet.SetCaption(caption + " is not available in this version yet.");
    lblNotYet.SetAlignment(forms::Alignment::Center);
    lblNotYet.SetWordWrap(true);
    lblNotYet.Move(240, 360, 5400, 615);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(2280, 1200, 1215, 435);
    cmdExit.Click = [this] { cmdExit_Click(); };
    BusyOnMouseDown();
}

void PlaceholderForm::Form_Load() { SizeAndCentre(6000, 2400); }

void PlaceholderForm::cmdExit_Click() { ExitForm(); }
