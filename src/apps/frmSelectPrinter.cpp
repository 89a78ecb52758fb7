/*
 * Assigns a printer to each of three roles: report, tax bill and receipt. Loading puts the stored
 * names in the combos, remembers them in mShown and fills the lists from the system's printers. OK
 * insists on all three, then hands the shown and the current name of each role to the ledger to
 * save. Roles() is the one place that ties a combo to its role key, and loading and saving both go
 * through it.
 */
#include "apps/frmSelectPrinter.h"

#include "core/frmMessage.h"
#include "ledger/Printers.h"

#include "printing/Printer.h"
#include "vb/Error.h"
#include "core/FailureMessage.h"

using core::CommonForm;
using core::FailureReason;
using core::UpperCaseKey;
using core::frmMessage;
using core::kSavingDataMessage;
using core::kSearchingMessage;

using namespace forms;

frmSelectPrinter::frmSelectPrinter() : CommonForm("frmSelectPrinter")
{
    SetMDIChild(true);
    SetCaption("Select Printer");
    SetWidth(5220);
    SetHeight(3195);

    lblReport.SetCaption("Laser Report Printer:");
    lblReport.SetAlignment(Alignment::RightJustify);
    lblReport.Move(360, 360, 1695, 255);
    cboReport.Move(2160, 360, 2655, 315);
    lblTaxBill.SetCaption("Tax Bill Printer:");
    lblTaxBill.SetAlignment(Alignment::RightJustify);
    lblTaxBill.Move(360, 840, 1575, 255);
    cboTaxBill.Move(2160, 840, 2655, 315);
    lblReceipt.SetCaption("Receipt Printer:");
    lblReceipt.SetAlignment(Alignment::RightJustify);
    lblReceipt.Move(360, 1320, 1575, 255);
    cboReceipt.Move(2160, 1320, 2655, 315);
    cmdOK.SetCaption("&OK");
    cmdOK.Move(2160, 1920, 975, 495);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.Move(3600, 1920, 975, 495);
    cboReport.SetTabIndex(0);
    cboTaxBill.SetTabIndex(1);
    cboReceipt.SetTabIndex(2);
    cmdOK.SetTabIndex(3);
    cmdCancel.SetTabIndex(4);

    cboReport.DropDown = [this] { cboReport_DropDown(); };
    cboTaxBill.DropDown = [this] { cboTaxBill_DropDown(); };
    cboReceipt.DropDown = [this] { cboReceipt_DropDown(); };
    cboReport.KeyPress = [this](int &k) { cboReport_KeyPress(k); };
    cboTaxBill.KeyPress = [this](int &k) { cboTaxBill_KeyPress(k); };
    cboReceipt.KeyPress = [this](int &k) { cboReceipt_KeyPress(k); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSelectPrinter::Form_Load()
{
    SizeAndCentre(5220, 3195);

    // A later row of the same role overwrites an earlier one; a stored name shows
    // even when that printer is gone from the system.
    const std::map<std::string, std::string> stored = ledger::ReadPrinterRoles();
    // A role with no stored row leaves its combo's text alone, and OK then refuses to go on while
    // that text is empty.
    for (auto [combo, role] : Roles())
        if (auto name = stored.find(role); name != stored.end())
            combo->SetText(name->second);
    // Taken after the stored names are in and before the user can choose, so mShown holds what the
    // form first showed; OK needs it to tell a changed role from an untouched one.
    for (auto [combo, role] : Roles())
        mShown[role] = combo->Text();

    for (printing::PrinterObject *p : printing::Printers()) {
        cboReport.AddItem(p->DeviceName());
        cboTaxBill.AddItem(p->DeviceName());
        cboReceipt.AddItem(p->DeviceName());
    }
    // Only a choice from the list changes a text: the list unlocks, typing locks.
    cboReport.SetLocked(true);
    cboTaxBill.SetLocked(true);
    cboReceipt.SetLocked(true);
}

void frmSelectPrinter::cboReport_DropDown() { cboReport.SetLocked(false); }
void frmSelectPrinter::cboTaxBill_DropDown() { cboTaxBill.SetLocked(false); }
void frmSelectPrinter::cboReceipt_DropDown() { cboReceipt.SetLocked(false); }

void frmSelectPrinter::cboReport_KeyPress(int &KeyAscii)
{
    UpperCaseKey(KeyAscii);
    cboReport.SetLocked(true);
}

void frmSelectPrinter::cboTaxBill_KeyPress(int &KeyAscii)
{
    UpperCaseKey(KeyAscii);
    cboTaxBill.SetLocked(true);
}

void frmSelectPrinter::cboReceipt_KeyPress(int &KeyAscii)
{
    UpperCaseKey(KeyAscii);
    cboReceipt.SetLocked(true);
}

void frmSelectPrinter::cmdOK_Click()
{
    struct Required {
        ComboBox &combo;
        const char *message;
    };
    // The first empty combo ends the check: with the report printer set and the other two empty,
    // only the tax bill message appears and the focus goes there. Nothing has been written by
    // then.
    for (const Required &r : {Required{cboReport, "Report Printer Must Be Specified"},
                              Required{cboTaxBill, "Tax Bill Printer Must Be Specified"},
                              Required{cboReceipt, "Receipt Printer Must Be Specified"}}) {
        if (r.combo.Text().empty()) {
            MsgBox(r.message, vbOKOnly | vbExclamation, "Select Printers");
            r.combo.SetFocus();
            return;
        }
    }

    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.lblMessage.SetCaption(kSavingDataMessage);
    wait.Refresh();

    // Only the roles the collector changed are his to write: the others stay as
    // they stand, another program's choice meanwhile included.
    std::string failure;
    // Only vb::Error is turned into a message; another kind of exception leaves this method with
    // the wait window still up.
    try {
        std::vector<ledger::RoleChoice> choices;
        // All three roles are passed, changed or not. If Report showed "A" and now reads "B", its
        // entry is {"Report", "A", "B"}; an untouched role carries the same name twice.
        for (auto [combo, role] : Roles())
            choices.push_back({role, mShown[role], combo->Text()});
        ledger::SavePrinterRoles(choices);
    } catch (const vb::Error &e) {
        failure = FailureReason(e);
    }

    wait.lblMessage.SetCaption(kSearchingMessage);
    wait.Unload();
    // An empty failure text stands for success. Otherwise the form stays open with the choices
    // still in the combos, so OK can be tried again.
    if (!failure.empty()) {
        MsgBox("The printer assignment was not saved; the printers stay as they were.\r\n" + failure,
               vbOKOnly | vbCritical, "Select Printers");
        return;
    }
    Unload();
}

void frmSelectPrinter::cmdCancel_Click() { Unload(); }

// The pointers lead to this form's own members and hold only while it exists. The strings are the
// keys looked up in the stored roles and written back, so changing one would lose sight of names
// already stored.
std::vector<std::pair<ComboBox *, std::string>> frmSelectPrinter::Roles()
{
    return {{&cboReport, "Report"}, {&cboTaxBill, "TaxBill"}, {&cboReceipt, "Receipt"}};
}
