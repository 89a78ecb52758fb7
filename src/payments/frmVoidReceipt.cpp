/*
 * Lays out and runs the window in which a receipt is cancelled. The constructor places the
 * controls and wires the clicks once, and Form_Load then resets the state and reads the levy
 * labels. When a receipt row arrives, ShowReceipt fills the boxes of the single levies first and
 * builds the totals from them. Accept leaves the cancelling itself to AcceptVoid, which gets
 * kCountyVoid as its description of the county's case.
 */
#include "payments/frmVoidReceipt.h"

#include "ledger/Voids.h"

#include "ledger/AmountsDue.h"
#include "PaymentForms.h"

#include "core/Database.h"

#include "vb/Runtime.h"

using core::gcnDatabase;

using namespace forms;
using ledger::kBodies;
using vb::Currency;

frmVoidReceipt::frmVoidReceipt()
{
    using payments::CaptionBefore;
    SetMDIChild(true);
    SetCaption("Void Receipt");
    SetWidth(9735);
    SetHeight(7035);

    txtRecnum.Move(1200, 240, 1335, 285);
    txtRecnum.SetMaxLength(12);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.SetAlignment(Alignment::RightJustify);
    lblRecnum.Move(240, 270, 900, 255);
    txtReason.Move(3360, 240, 3255, 285);
    txtReason.SetMaxLength(30);
    lblReason.SetCaption("Reason:");
    lblReason.SetAlignment(Alignment::RightJustify);
    lblReason.Move(2640, 270, 660, 255);
    txtVDate.Move(7920, 240, 1095, 285);
    txtVDate.SetMaxLength(10);
    lblVDate.SetCaption("Void Date:");
    lblVDate.SetAlignment(Alignment::RightJustify);
    lblVDate.Move(6960, 270, 900, 255);

    fraAccount.SetCaption("Account Information");
    fraAccount.Move(240, 720, 6375, 1455);
    fraPayment.SetCaption("Payment Information");
    fraPayment.Move(240, 2280, 8055, 1335);
    for (Frame *f : {&fraAccount, &fraPayment, &fraAmounts})
        f->SetFontBold(true);
    payments::LayOutVoidReceiptShown(*this);
    lblTendered.SetBorderStyle(BorderStyle::FixedSingle);
    lblTendered.SetAlignment(Alignment::Center);
    lblTendered.Move(1440, 1000, 5000, 255);

    fraAmounts.Move(240, 3720, 6135, 2805);
    payments::LayOutCountyAmounts(*this, true);

    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top;
        const char *tip;
    };
    // Each entry holds a reference to a button of this form, so the loop sets up the members
    // themselves and not copies.
    for (const Button &b : {Button{cmdAccept, "&Accept", 6960, 1080, "Accept Data"},
                            Button{cmdPrintScreen, "&Print Screen", 8280, 1080, ""},
                            Button{cmdClearScreen, "Clea&r Screen", 6960, 1680, "Clear Screen"},
                            Button{cmdExit, "E&xit", 8280, 1680, "Exit"}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, 1095, 375);
        b.button.SetToolTipText(b.tip);
    }
    // Accept stays off until a receipt is shown, as there is nothing to void before that.
    cmdAccept.SetEnabled(false);

    payments::TabOrder({&txtRecnum, &txtReason, &txtVDate, &cmdAccept, &cmdClearScreen, &cmdPrintScreen, &cmdExit});

    // The handlers capture this, so they hold only while the form object stays where it was built.
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmVoidReceipt::Form_Load()
{
    // Same width and height as in the constructor; change both places together.
    SizeAndCentre(9735, 7035, true);
    payments::ShowLevyLabels(*this, ledger::ReadLevyLabels(gcnDatabase));
    cmdAccept.SetEnabled(false);
    // Both flags are lowered at each load, so nothing left by an earlier use of the same form
    // object carries over.
    mbBusy = false;
    mbRefundsDistributed = false;
}

std::vector<TextBox *> frmVoidReceipt::AmountBoxes()
{
    return {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3),
            &txtCTotal, &txtTTotal, &txtTotal};
}

payments::ReceiptBoxes frmVoidReceipt::Shown()
{
    return {txtControl, txtBillNo, txtAdjNo, txtMap, txtName, txtDate, txtDisbnum, txtPayor, txtChecknum, txtAmount,
            lblTendered};
}

// Adds the face, discount and penalty columns of each levy to get what was paid for it. A receipt
// with 100 face, -2 discount difference and 0 penalty difference shows 98.
void frmVoidReceipt::ShowReceipt(const db::Recordset &r)
{

    // The order must match kBodyColumns, since one index picks both the columns and the box; a
    // swap would show one levy's money under another's label.
    TextBox *boxes[kBodies] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                               &txtSpecFace(3)};
    // Collects the levies alone; overage and refund are not added here.
    Currency applied;
    for (int i = 0; i < kBodies; ++i) {
        const ledger::BodyColumns &b = ledger::kBodyColumns[i];
        Currency body = r[b.face].money() + r[b.discount].money() + r[b.penalty].money();
        applied += body;
        boxes[i]->SetText(ledger::FormatMoney(body));
    }
    payments::ShowReceiptFields(Shown(), r, applied);

    // The totals add the boxes' money values and show them as plain numbers.
    auto sum = [](std::initializer_list<TextBox *> list) {
        // Reads the money texts back from the boxes, so the loop above must have filled them
        // first.
        Currency total;
        for (TextBox *t : list) total += vb::CCur(vb::Variant(t->Text()));
        return total;
    };
    const Currency county = sum({&txtCounty, &txtC1Face, &txtC2Face});
    const Currency township = sum({&txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3)});
    txtCTotal.SetText(county.toString());
    txtTTotal.SetText(township.toString());
    txtTotal.SetText((county + township).toString());
}

void frmVoidReceipt::cmdAccept_Click()
{
    // Lives until the handler returns, also by an exception, and so spans the whole of AcceptVoid.
    Busy busy(*this);
    AcceptVoid(ledger::kCountyVoid);
}

void frmVoidReceipt::cmdPrintScreen_Click() { PrintScreen(); }

void frmVoidReceipt::cmdExit_Click() { ExitForm(); }
