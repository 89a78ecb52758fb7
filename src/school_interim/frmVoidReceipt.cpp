/*
 * Voids the receipt that the form has looked up. Accepting checks the reason, reads the receipt
 * again, and then makes all database changes in one transaction, so the receipt query is refreshed
 * and the screen cleared only after a commit.
 */
#include "frmVoidReceipt.h"

#include "QueryLinks.h"

#include "Database.h"
#include "Globals.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using namespace forms;
using vb::Currency;

namespace school_interim {

namespace {

constexpr const char *kTitle = "Void Receipt";

// Values are bound by position: seven identifying fields, eight negated amounts, four fields
// copied from the receipt and three for the void itself, 22 in all. A change here needs the same
// change in the order of the parameters.
const char *kInsertVoid =
    "Insert into TCVoidReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, School, SDiscount, SPenalty, "
    "School1, S1Discount, S1Penalty, Overage, Refund, Payor, Checknum, PayFlag, RDisbNum, VDate, Reason, DisbNum) "
    "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The amounts a void row carries negated, in the statement's order.
const char *const kNegated[] = {"School",     "SDiscount", "SPenalty", "School1",
                                "S1Discount", "S1Penalty", "Overage",  "Refund"};

} // namespace

frmVoidReceipt::frmVoidReceipt()
{
    cmdAccept.Click = [this] { cmdAccept_Click(); };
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
    // Only a receipt the lookup has shown, read again as it is now: the button
    // can outlive the receipt on the form.
    const std::string recNum = txtRecnum.Text();
    if (vb::Trim(recNum).empty() || vb::Trim(txtBillNo.Text()).empty()) {
        mbBusy = false;
        return;
    }
    db::Recordset receipt;
    if (!OpenReceiptToVoid(recNum, receipt))
        return;

    try {
        // The bill, the stamp, the void row and the refunds go together.
        db::Transaction transaction(gcnDatabase);
        const vb::Variant receiptNumber = receipt["Recnum"];
        const vb::Variant billNo = receipt["BillNo"];
        // A blank flag makes the bill unpaid again.
        gstrSQL = "Update TCMaster set PayFlag = ' ' where Billno = ?";
        ExecuteSQL(gstrSQL, {billNo});
        ExecuteSQL("Update TCReceipt set VDate = ? where Recnum = ?", {vb::Date::today(), receiptNumber});

        db::Params p = {receipt["Control"], billNo,         receipt["AdjNo"], receiptNumber,
                        receipt["Name"],    receipt["Map"], receipt["RDate"]};
        // A School of 500 becomes -500 and a discount of -10 becomes 10, so receipt and void add
        // up to zero.
        for (const char *column : kNegated)
            p.emplace_back(-receipt[column].money());
        // The receipt's DisbNum lands in the void row's RDisbNum.
        for (const char *column : {"Payor", "Checknum", "PayFlag", "DisbNum"})
            p.push_back(receipt[column]);
        p.push_back(txtVDate.Text());
        p.push_back(txtReason.Text());
        // The void's own distribution number starts as six blanks, so a later distribution can
        // take it.
        p.push_back(std::string(6, ' '));
        ExecuteSQL(kInsertVoid, p);

        // Decided on the refunds as they are now: all go, unless one is distributed.
        db::Recordset refunds = gcnDatabase.Execute(
            "Select count(*) as N, sum(iif(DisbNum <> 0, 1, 0)) as D from TCRefund where RecNum = ?", {receiptNumber});
        const bool any = refunds["N"].toLong() > 0;
        // The sum over no rows is null, so it is read only when there are refunds. One distributed
        // refund is enough to keep them all.
        mbRefundsDistributed = any && refunds["D"].money() != Currency();
        refunds.Close();
        if (any && !mbRefundsDistributed)
            ExecuteSQL("Delete from TCRefund where Recnum = ?", {receiptNumber});
        transaction.Commit();
    } catch (const vb::Error &e) {
        // An error leaves the block before Commit, and the form keeps its entries.
        MsgBox("The receipt was not voided.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    if (gbQueryReceiptsOpen)
        school::RunLink(school::Queries().RequeryReceipts);
    MsgBox("Receipt Voided", vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
}

} // namespace school_interim
