#include "frmVoidReceipt.h"

#include "QueryLinks.h"

#include "AmountsDue.h"
#include "PaymentForms.h"

#include "AfterSave.h"
#include "MdlPaymentInfo.h"
#include "Database.h"
#include "Globals.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using namespace forms;
using vb::Currency;

namespace school {

namespace {

constexpr const char *kTitle = "Void Receipt";
const char *const kFlagColumns[3] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};

std::string dateText(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? std::string() : vb::Format(v); }

bool blank(const std::string &flag) { return vb::Trim(flag).empty(); }





// The lookup's refusal, or "" when the receipt can be voided.
std::string refusalFor(const db::Recordset &receipt, const std::string &recNum)
{
    if (receipt.Eof())
        return "Receipt Number Not On File";
    db::Recordset voided = gcnDatabase.Execute("Select * from TCVoidReceipt where Recnum = ?", {recNum});
    if (!voided.Eof())
        return "Receipt Has Already Been Voided on " + dateText(voided["VDate"]);
    return {};
}

} // namespace

FlagsAfterVoid FlagsAfterVoiding(const std::string &billPayFlag, const std::array<std::string, 3> &billPayNFlag,
                                 const std::array<std::string, 3> &receiptPayNFlag)
{
    FlagsAfterVoid f;
    f.PayFlag = billPayFlag;
    f.PayNFlag = billPayNFlag;
    if (IsPaidInFull(billPayFlag)) {
        f.PayFlag = " ";
        return f;
    }
    // The installments this receipt paid are unpaid again.
    for (int n = 0; n < 3; ++n) {
        if (blank(receiptPayNFlag[n]))
            continue;
        f.PayNFlag[n] = " ";
        f.Written[n] = true;
    }
    // An exonerated bill stays exonerated; only an installment bill whose last
    // paid installment goes becomes unpaid.
    if (billPayFlag == "I" && blank(f.PayNFlag[0]) && blank(f.PayNFlag[1]) && blank(f.PayNFlag[2]))
        f.PayFlag = " ";
    return f;
}

frmVoidReceipt::frmVoidReceipt() : CommonForm("frmVoidReceipt")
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
    for (const Button &b : {Button{cmdAccept, "&Accept", 6960, 840}, Button{cmdPrintScreen, "&Print Screen", 8280, 840},
                            Button{cmdClearScreen, "Clea&r Screen", 6960, 1440}, Button{cmdExit, "E&xit", 8280, 1440},
                            Button{cmdQuery, "&Query", 8280, 3960}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, 1215, 495);
    }
    cmdAccept.SetFontBold(true);
    cmdAccept.SetEnabled(false);

    payments::TabOrder(
        {&txtRecnum, &txtReason, &txtVDate, &cmdAccept, &cmdClearScreen, &cmdPrintScreen, &cmdExit, &cmdQuery});

    txtRecnum.Change = [this] { txtRecnum_Change(); };
    txtRecnum.LostFocus = [this] { txtRecnum_LostFocus(); };
    txtVDate.KeyPress = [this](int &k) { txtVDate_KeyPress(k); };
    txtVDate.LostFocus = [this] { txtVDate_LostFocus(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmVoidReceipt::Form_Load()
{
    SizeAndCentre(9850, 6425, true);
    cmdAccept.SetEnabled(false);
    mbBusy = false;
    mbRefundsDistributed = false;
}

void frmVoidReceipt::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtRecnum, &txtReason, &txtVDate, &txtControl, &txtBillNo, &txtAdjNo, &txtName, &txtMap,
                       &txtDate, &txtDisbnum, &txtPayor, &txtChecknum, &txtAmount})
        t->SetText("");
    lblTendered.SetCaption("");
    for (TextBox *t : {&txtSchool, &txtSchool1, &txtTotal})
        t->SetText("");
    // No receipt is shown: nothing for Accept to void.
    cmdAccept.SetEnabled(false);
    mrsReceipt.Close();
    txtRecnum.SetFocus();
    mbBusy = false;
}

void frmVoidReceipt::txtRecnum_Change()
{
    if (vb::Len(txtRecnum.Text()) == 12)
        txtRecnum_LostFocus();
}

void frmVoidReceipt::txtRecnum_LostFocus()
{
    if (mbBusy)
        return;
    LookUpOrClear([this] { LookUpReceipt(); }, [this] { cmdClearScreen_Click(); }, kTitle,
                  "The receipt could not be read; nothing was changed.");
}

void frmVoidReceipt::LookUpReceipt()
{
    const std::string recNum = txtRecnum.Text();
    mrsReceipt.Open("Select * from TCReceipt where Recnum = ?", gcnDatabase, {recNum});
    const std::string refusal = refusalFor(mrsReceipt, recNum);
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }

    mrsMaster.Open("Select * from TCMaster where Billno = ?", gcnDatabase, {mrsReceipt["BillNo"].text()});
    mrsRefund.Open("Select * from TCRefund where RecNum = ? order by RecNum, RecNumID", gcnDatabase,
                   {mrsReceipt["RecNum"].text()});
    mbRefundsDistributed = false;
    if (!mrsRefund.Eof()) {
        for (; !mrsRefund.Eof(); mrsRefund.MoveNext())
            if (mrsRefund["DisbNum"].money() != Currency())
                mbRefundsDistributed = true;
        if (mbRefundsDistributed)
            MsgBox("There are DISTRIBUTED REFUNDS with this receipt. Refunds will NOT be removed.",
                   vbOKOnly | vbCritical, kTitle);
        else
            MsgBox("There are refunds with this receipt. Refunds will be removed.", vbOKOnly | vbExclamation, kTitle);
        mrsRefund.MoveFirst();
    }

    ShowReceipt();
    // Decided on the void date as it stood before this lookup fills it.
    EnableAcceptByBoxes();
    txtVDate.SetText(payments::TodayText());
    txtReason.SetFocus();
}

void frmVoidReceipt::ShowReceipt()
{
    const db::Recordset &r = mrsReceipt;
    txtControl.SetText(r["Control"].text());
    txtBillNo.SetText(r["BillNo"].text());
    txtAdjNo.SetText(r["AdjNo"].text());
    txtMap.SetText(r["Map"].text());
    txtName.SetText(r["Name"].text());
    txtDate.SetText(dateText(r["RDate"]));
    txtDisbnum.SetText(r["DisbNum"].text());
    txtPayor.SetText(r["Payor"].text());
    txtChecknum.SetText(r["CheckNum"].text());

    const Currency school = r["School"].money() + r["SDiscount"].money() + r["SPenalty"].money();
    const Currency debt = r["School1"].money() + r["S1Discount"].money() + r["S1Penalty"].money();
    const Currency overage = r["Overage"].money();
    txtAmount.SetText(payments::FormatMoney(school + debt + overage));
    std::string tendered;
    if (overage != Currency()) {
        const Currency size = overage < Currency() ? -overage : overage;
        tendered = std::string(overage > Currency() ? "***  Overpayment of " : "***  Underpayment of ") +
                   vb::Format(size, "#.00") + " tendered  ***";
    }
    lblTendered.SetCaption(tendered);
    txtSchool.SetText(payments::FormatMoney(school));
    txtSchool1.SetText(payments::FormatMoney(debt));
    txtTotal.SetText(payments::FormatMoney(school + debt));
}

void frmVoidReceipt::EnableAcceptByBoxes()
{
    cmdAccept.SetEnabled(!vb::Trim(txtRecnum.Text()).empty() && !vb::Trim(txtVDate.Text()).empty());
}

void frmVoidReceipt::txtVDate_KeyPress(int &KeyAscii)
{
    UpperCaseKey(KeyAscii);
    // A full box sends the focus on to "&Accept" when Accept can take it.
    if (vb::Len(txtVDate.Text()) == 10 && cmdAccept.Enabled())
        cmdAccept.SetFocus();
}

void frmVoidReceipt::txtVDate_LostFocus()
{
    if (mbBusy)
        return;
    if (!vb::IsDate(vb::Variant(txtVDate.Text()))) {
        MsgBox("Invalid Date Voided", vbOKOnly | vbExclamation, kTitle);
        txtVDate.SetFocus();
        return;
    }
    EnableAcceptByBoxes();
}

bool frmVoidReceipt::OpenReceiptToVoid(const std::string &recNum, db::Recordset &receipt)
{
    std::string refusal;
    try {
        receipt.Open("Select * from TCReceipt where Recnum = ?", gcnDatabase, {recNum});
        refusal = refusalFor(receipt, recNum);
    } catch (const vb::Error &e) {
        MsgBox("The receipt was not voided.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return false;
    }
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    // A void date that is no date cannot be stored: refused before any write.
    if (!vb::IsDate(vb::Variant(txtVDate.Text()))) {
        MsgBox("Invalid Date Voided", vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        txtVDate.SetFocus();
        return false;
    }
    return true;
}

void frmVoidReceipt::cmdAccept_Click()
{
    mbBusy = true;
    if (vb::Trim(txtReason.Text()).empty()) {
        MsgBox("Reason must be specified", vbOKOnly | vbExclamation, "Enter Reason");
        txtReason.SetFocus();
        mbBusy = false;
        return;
    }
    // The receipt as it is now, by the number in the box.
    const std::string recNum = txtRecnum.Text();
    db::Recordset receipt;
    if (!OpenReceiptToVoid(recNum, receipt))
        return;

    try {
        db::Transaction transaction(gcnDatabase);
        const vb::Variant receiptNumber = receipt["Recnum"];
        const vb::Variant billNo = receipt["BillNo"];
        // The interim editions' receipts carry no installments.
        const bool installments = receipt.HasField(kFlagColumns[0]);
        db::Recordset bill;
        bill.Open("Select * from TCMaster where Billno = ?", gcnDatabase, {billNo});
        if (!bill.Eof()) {
            std::array<std::string, 3> billFlags, receiptFlags;
            for (int n = 0; n < 3 && installments; ++n) {
                billFlags[n] = bill[kFlagColumns[n]].text();
                receiptFlags[n] = receipt[kFlagColumns[n]].text();
            }
            const FlagsAfterVoid after = FlagsAfterVoiding(bill["PayFlag"].text(), billFlags, receiptFlags);
            gstrSQL = "Update TCMaster set PayFlag = ?";
            db::Params update = {after.PayFlag};
            for (int n = 0; n < 3; ++n) {
                if (!after.Written[n])
                    continue;
                gstrSQL += std::string(", ") + kFlagColumns[n] + " = ?";
                update.push_back(after.PayNFlag[n]);
            }
            gstrSQL += " where Billno = ?";
            update.push_back(billNo);
            ExecuteSQL(gstrSQL, update);
        }
        bill.Close();
        ExecuteSQL("Update TCReceipt set VDate = ? where Recnum = ?", {vb::Date::today(), receiptNumber});

        std::vector<const char *> negated = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"};
        std::vector<const char *> kept = {"Payor", "Checknum", "PayFlag"};
        if (installments) {
            negated.insert(negated.end(),
                           {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"});
            kept.insert(kept.end(), std::begin(kFlagColumns), std::end(kFlagColumns));
        }
        negated.insert(negated.end(), {"Overage", "Refund"});
        mbRefundsDistributed = payments::RecordVoid(receipt, negated, kept, txtVDate.Text(), txtReason.Text());
        transaction.Commit();
    } catch (const vb::Error &e) {
        MsgBox("The receipt was not voided.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    if (gbQueryReceiptsOpen)
        RefreshAfterSave([] { RunLink(Queries().RequeryReceipts); });
    MsgBox("Receipt Voided", vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
}

void frmVoidReceipt::cmdQuery_Click()
{
    mbBusy = true;
    RunLink(Queries().ShowReceiptQuery);
    mbBusy = false;
}

void frmVoidReceipt::cmdPrintScreen_Click() { PrintScreen(); }

void frmVoidReceipt::cmdExit_Click() { ExitForm(); }

} // namespace school
