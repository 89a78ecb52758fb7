/*
 * Lays out the sample forms in twips and wires their events to the shared log, so that tests can
 * compare the exact order of events. Constructors set design values and handlers, and the Load
 * handlers place windows and bind the grid's rows. frmSample first gives every control plain
 * logging handlers and then replaces some of them, so the specific ones must stay below the loop.
 * Its handlers also work through shared state: mbBusy silences the date check, and the printer
 * combo's lock is set by a key and lifted when its list opens.
 */
#include "SampleForms.h"

namespace sample {

namespace {

// Backspace and Return get names to keep the log readable; any other code becomes its character,
// so 97 gives "a".
std::string KeyName(int k)
{
    switch (k) {
    case vbKeyBack: return "BS";
    case vbKeyReturn: return "CR";
    default: return std::string(1, char(k));
    }
}

// Changes the key in place, which is how a KeyPress handler decides the character the box
// receives: 97 ('a') becomes 65 ('A').
void UpperCase(int &k)
{
    if (k >= 'a' && k <= 'z')
        k = k - 'a' + 'A';
}

} // namespace

frmSampleMain::frmSampleMain() : MdiForm("frmSampleMain")
{
    SetCaption("Sample Main Window");
    SetBackColor(vbApplicationWorkspace);
    mnuFileSample.Click = [] { Note("mnuFileSample.Click"); Instance<frmSample>().Show(); };
    mnuFileExit.Click = [this] { Unload(); };
    mnuPrinters.Click = [] { Note("mnuPrinters.Click"); };
}

void frmSampleMain::MDIForm_Load()
{
    // The backdrop's Form_Load reads this window's client size, so the window is shown first.
    Show();
    Instance<frmBackdrop>().Show();
}

frmSample::frmSample() : Form("frmSample")
{
    SetMDIChild(true);
    SetCaption("Sample Form");
    lblName.SetCaption("&Name:");
    lblName.SetAlignment(Alignment::RightJustify);
    lblName.Move(120, 120, 1000, 255);
    txtName.Move(1200, 120, 2400, 315);
    txtName.SetMaxLength(10);
    txtName.SetToolTipText("The taxpayer's name");
    lblDate.SetCaption("&Date:");
    lblDate.Move(120, 540, 1000, 255);
    txtDate.Move(1200, 540, 1400, 315);
    txtNotes.SetMultiLine(true);
    txtNotes.Move(3800, 120, 3000, 735);
    txtNotes.SetText("FIRST LINE\r\nSECOND LINE");
    cboPrinter.Move(1200, 960, 2400, 315);
    cboPrinter.AddItem("LASER 1");
    cboPrinter.AddItem("LASER 2");
    cboKind.SetStyle(ComboStyle::DropdownList);
    cboKind.Move(3800, 960, 2000, 315);
    cboKind.AddItem("Bill");
    cboKind.AddItem("Receipt");
    chkPrint.SetCaption("&Print A New Tax Bill");
    chkPrint.Move(1200, 1380, 2400, 255);
    fraSearch.SetCaption("Search &Type");
    fraSearch.Move(3800, 1380, 3000, 900);
    optName.SetCaption("N&ame");
    // Measured from the frame, not the form, because fraSearch is the parent.
    optName.Move(120, 300, 1200, 255);
    optBill.SetCaption("&Bill #");
    optBill.Move(1500, 300, 1200, 255);
    imgLogo.Move(7000, 120, 1200, 1200);
    imgLogo.SetBorderStyle(BorderStyle::FixedSingle);
    imgLogo.SetStretch(true);
    dtgList.SetCaption("Search Master File");
    dtgList.Move(120, 2400, 6700, 1500);
    // Caption, field, alignment, number format and width in twips; the field is the name passed to
    // Rows::Value.
    dtgList.AddColumn({"Bill #", "BillNo", Alignment::RightJustify, "", 800});
    dtgList.AddColumn({"Name", "Name", Alignment::LeftJustify, "", 2500});
    dtgList.AddColumn({"Face", "Face", Alignment::RightJustify, "$#,##0.00", 1200});
    drvDrive.Move(7000, 1400, 1800, 315);
    dirFolder.Move(7000, 1800, 1800, 1000);
    filFiles.Move(7000, 2900, 1800, 1000);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(1200, 4100, 1200, 495);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(2600, 4100, 1200, 495);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(4000, 4100, 1200, 495);
    cmdAsk.SetCaption("As&k");
    cmdAsk.Move(5400, 4100, 1200, 495);
    cmdRefund.SetCaption("&Refund");
    cmdRefund.Move(6800, 4100, 1200, 495);
    // Tab order: name, date, notes, then the rest as declared.
    txtName.SetTabIndex(0);
    txtDate.SetTabIndex(1);
    txtNotes.SetTabIndex(2);

    for (Control *c : Controls()) {
        std::string n = c->Name();
        // The name is captured by value, since the handlers outlive the loop.
        c->GotFocus = [n] { Note(n + ".GotFocus"); };
        c->LostFocus = [n] { Note(n + ".LostFocus"); };
        c->Click = [n] { Note(n + ".Click"); };
        c->MouseDown = [n](int, int, double, double) { Note(n + ".MouseDown"); };
    }
    for (TextBox *t : {&txtName, &txtDate}) {
        std::string n = t->Name();
        t->KeyPress = [n, t](int &k) {
            // Logged before the key is changed, so the line has the typed letter and the text as
            // it was: "a" in an empty box gives KeyPress(a,).
            Note(n + ".KeyPress(" + KeyName(k) + "," + t->Text() + ")");
            UpperCase(k);
        };
        t->Change = [n, t] { Note(n + ".Change(" + t->Text() + ")"); };
    }
    cmdExit.MouseDown = [this](int, int, double, double) {
        Note("cmdExit.MouseDown");
        // Set at MouseDown because txtDate loses the focus before Click comes; set only in Click
        // it would be too late to stop the message.
        mbBusy = true;
    };
    cmdExit.Click = [this] {
        Note("cmdExit.Click");
        mbBusy = true;
        Unload();
    };
    txtDate.LostFocus = [this] {
        Note("txtDate.LostFocus");
        // Only the length is looked at: "12/31/2019" has 10 characters and passes, "12/3" has 4
        // and brings the message and the focus back.
        if (mbBusy || txtDate.Text().empty() || txtDate.Text().size() == 10)
            return;
        MsgBox("Invalid Date", vbExclamation, "Enter Date Received");
        txtDate.SetFocus();
    };
    cmdAsk.Click = [this] {
        Note("cmdAsk.Click");
        lastAnswer = MsgBox("Payment NOT applied.\n\rTry again?", vbYesNo | vbQuestion, "Receive Payment");
    };
    cmdRefund.Click = [] {
        Note("cmdRefund.Click");
        // Returns only once the modal form is closed, so the AfterModal line follows everything
        // the form logged.
        Instance<frmModal>().Show(vbModal);
        Note("cmdRefund.AfterModal");
    };
    cboPrinter.DropDown = [this] {
        Note("cboPrinter.DropDown");
        // Unlocked as the list opens, so that a choice from it is taken.
        cboPrinter.SetLocked(false);
    };
    cboPrinter.KeyPress = [this](int &k) {
        UpperCase(k);
        // Locked before the character goes in, so a typed "x" leaves the text as it was.
        cboPrinter.SetLocked(true);
    };
    dtgList.Click = [] { Note("dtgList.Click"); };
}

void frmSample::Form_Load()
{
    Note("frmSample.Form_Load");
    // The outer size: 620 by 360 pixels at 15 twips to the pixel.
    Move(300, 200, 9300, 5400);
    dtgList.SetDataSource(&rows);
}

frmOther::frmOther() : Form("frmOther")
{
    SetMDIChild(true);
    SetCaption("Other Form");
    txtOther.Move(120, 120, 2000, 315);
    txtOther.GotFocus = [] { Note("txtOther.GotFocus"); };
    txtOther.LostFocus = [] { Note("txtOther.LostFocus"); };
}

frmBackdrop::frmBackdrop() : Form("frmBackdrop")
{
    SetMDIChild(true);
    SetEnabled(false);
    SetBackColor(0x00FFE0C0);
    lblLogo.SetCaption("QUARVEL");
    lblLogo.SetBackColor(0x00FFE0C0);
    lblLogo.SetFont({"Arial", 36, true});
    lblLogo.SetAlignment(Alignment::Center);
}

void frmBackdrop::Form_Load()
{
    auto &main = Instance<frmSampleMain>();
    Move(0, 0, main.ScaleWidth(), main.ScaleHeight());
    // Half the label's height of 1200 above the middle: a form 6000 high puts it from 2400 to
    // 3600. Height() is right only after the Move above.
    lblLogo.Move(0, Height() / 2 - 600, Width(), 1200);
}

frmModal::frmModal() : Form("frmModal")
{
    SetCaption("Apply Refunds");
    Move(3000, 3000, 4800, 2400);
    txtAmount.Move(240, 240, 2000, 315);
    txtAmount.GotFocus = [] { Note("txtAmount.GotFocus"); };
    cmdDone.SetCaption("&Done");
    cmdDone.Move(240, 900, 1200, 495);
    cmdDone.Click = [this] {
        Note("cmdDone.Click");
        Unload();
    };
}

} // namespace sample
