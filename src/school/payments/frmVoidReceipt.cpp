/*
 * Builds the school district's void form and supplies the parts of a void that depend on the
 * school's columns. The constructor places the controls and wires the buttons; Form_Load then puts
 * the form into its starting state. ShowReceipt, ReadReceiptBill, Shown, AmountBoxes and
 * AcceptButton are overrides through which the base form reaches these controls and the bill
 * record. Accept checks the reason here and hands the void itself to AcceptVoid with the school's
 * settings.
 */
#include "school/payments/frmVoidReceipt.h"

#include "core/FormHandOffs.h"

#include "ledger/BillVersions.h"
#include "ledger/Voids.h"

#include "ledger/AmountsDue.h"
#include "payments/PaymentForms.h"

#include "ledger/MdlPaymentInfo.h"
#include "core/Database.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using core::HandOffs;
using core::gcnDatabase;

using namespace forms;
using vb::Currency;

namespace school {

// Small local tables pair references to the member controls with their positions, so one loop can
// place a whole group. The controls are members and exist before this body runs, which is what
// makes the references valid.
frmVoidReceipt::frmVoidReceipt()
{
    using payments::CaptionBefore;
    SetMDIChild(true);
    SetCaption("Void Receipt");
    SetWidth(9850);
    SetHeight(6425);

    struct Entry {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, width, labelWidth;
        int length;
    };
    // The lengths fit what the boxes hold: 12 characters for a receipt number of eight date digits
    // and a four-digit counter, 10 for a date as mm/dd/yyyy. Left plus width keeps the boxes
    // apart: 1200 + 1335 ends at 2535, well before the next box at 3360.
    for (const Entry &e : {Entry{txtRecnum, lblRecnum, "Receipt #:", 1200, 1335, 900, 12},
                           Entry{txtReason, lblReason, "Reason:", 3360, 3255, 660, 30},
                           Entry{txtVDate, lblVDate, "Void Date:", 7920, 1095, 900, 10}}) {
        e.box.Move(e.left, 240, e.width, 285);
        e.box.SetMaxLength(e.length);
        CaptionBefore(e.label, e.caption, e.left, 240, e.labelWidth);
    }

    fraAccountInfo.SetCaption("Account Information");
    fraAccountInfo.Move(240, 720, 6375, 1455);
    fraPaymentInfo.SetCaption("Payment Information");
    fraPaymentInfo.Move(240, 2280, 8055, 1455);
    fraAmounts.Move(240, 3840, 4095, 1575);
    for (Frame *f : {&fraAccountInfo, &fraPaymentInfo, &fraAmounts})
        f->SetFontBold(true);
    payments::LayOutVoidReceiptShown(*this);
    lblTendered.SetBorderStyle(BorderStyle::FixedSingle);
    lblTendered.SetAlignment(Alignment::Center);
    lblTendered.Move(1440, 1060, 5000, 255);

    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double top;
    };
    // The amounts are worked out from the receipt in ShowReceipt, so the boxes are both disabled
    // and locked against typing. School1 appears to the user as "Debt".
    for (const Amount &a : {Amount{txtSchool, lblSchool, "School:", 300}, Amount{txtSchool1, lblSchool1, "Debt:", 660},
                            Amount{txtTotal, lblTotal, "Total:", 1080}}) {
        a.box.Move(1440, a.top, 1575, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        a.box.SetEnabled(false);
        a.box.SetLocked(true);
        a.box.SetFontBold(true);
        CaptionBefore(a.label, a.caption, 1440, a.top, 975);
    }

    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top;
    };
    // Two columns of buttons: 6960 + 1215 ends at 8175, leaving a gap of 105 before the column at
    // 8280.
    for (const Button &b : {Button{cmdAccept, "&Accept", 6960, 840}, Button{cmdPrintScreen, "&Print Screen", 8280, 840},
                            Button{cmdClearScreen, "Clea&r Screen", 6960, 1440}, Button{cmdExit, "E&xit", 8280, 1440},
                            Button{cmdQuery, "&Query", 8280, 3960}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, 1215, 495);
    }
    cmdAccept.SetFontBold(true);
    // Accept starts disabled because no receipt has been looked up yet; the base form gets at the
    // button through AcceptButton().
    cmdAccept.SetEnabled(false);

    payments::TabOrder(
        {&txtRecnum, &txtReason, &txtVDate, &cmdAccept, &cmdClearScreen, &cmdPrintScreen, &cmdExit, &cmdQuery});

    // The handlers capture this. The buttons are members of the form, so they are destroyed
    // together with it.
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

// Repeats the size set in the constructor, so a change of 9850 by 6425 has to be made in both
// places. Accept and the two flags are reset here as well, so a load does not start with the state
// of an earlier receipt.
void frmVoidReceipt::Form_Load()
{
    SizeAndCentre(9850, 6425, true);
    cmdAccept.SetEnabled(false);
    mbBusy = false;
    mbRefundsDistributed = false;
}

// The pointers refer to members and are valid only while the form exists.
std::vector<TextBox *> frmVoidReceipt::AmountBoxes()
{
    return {&txtSchool, &txtSchool1, &txtTotal};
}

// The boxes are matched by position, so their order here must follow that of
// payments::ReceiptBoxes. The last entry is a label, not a box.
payments::ReceiptBoxes frmVoidReceipt::Shown()
{
    return {txtControl, txtBillNo, txtAdjNo, txtMap, txtName, txtDate, txtDisbnum, txtPayor, txtChecknum, txtAmount,
            lblTendered};
}

// The bill number is passed on as stored, with its leading blanks: "    1" is the key, not "1".
void frmVoidReceipt::ReadReceiptBill(const db::Recordset &receipt)
{
    ledger::OpenBill(mrsMaster, gcnDatabase, receipt["BillNo"].text());
}

void frmVoidReceipt::ShowReceipt(const db::Recordset &r)
{

    // Discounts are stored as negative differences, so plain addition gives the net amount. A
    // receipt with School 1000, SDiscount -20, School1 100 and S1Discount -2 shows 980.00, 98.00
    // and a total of 1,078.00. Overage and Refund do not enter this sum.
    const Currency school = r["School"].money() + r["SDiscount"].money() + r["SPenalty"].money();
    const Currency debt = r["School1"].money() + r["S1Discount"].money() + r["S1Penalty"].money();
    payments::ShowReceiptFields(Shown(), r, school + debt);
    txtSchool.SetText(ledger::FormatMoney(school));
    txtSchool1.SetText(ledger::FormatMoney(debt));
    txtTotal.SetText(ledger::FormatMoney(school + debt));
}

void frmVoidReceipt::cmdAccept_Click()
{
    // The guard is a local object, so it is released on the early return as well as after the
    // void.
    Busy busy(*this);
    // Trimming makes a reason of blanks count as missing; the focus then goes back to the box and
    // nothing is voided.
    if (vb::Trim(txtReason.Text()).empty()) {
        MsgBox("Reason must be specified", vbOKOnly | vbExclamation, "Enter Reason");
        txtReason.SetFocus();
        return;
    }
    AcceptVoid(ledger::kSchoolVoid);
}

void frmVoidReceipt::cmdQuery_Click()
{
    Busy busy(*this);
    HandOffs().ShowReceiptQuery();
}

void frmVoidReceipt::cmdPrintScreen_Click() { PrintScreen(); }

void frmVoidReceipt::cmdExit_Click() { ExitForm(); }

} // namespace school
