#pragma once
// The void form of every edition: the receipt number, reason and void date at
// the top, and the steps of looking a receipt up and reading it again before it
// is voided. An edition lays out the account, payment and amount boxes, shows
// the receipt in them and records the void.
#include "core/CommonForm.h"
#include "ledger/Voids.h"

#include "db/Recordset.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The account of the receipt on a void form: control, bill and version numbers,
// map number and name, each with its label, in the frame the edition names.
#define QUARVEL_RECEIPT_ACCOUNT_BOXES(frame)                                                                       \
    forms::Label lblControl{frame, "lblControl"};                                                                  \
    forms::TextBox txtControl{frame, "txtControl"};                                                                \
    forms::Label lblBillNo{frame, "lblBillNo"};                                                                    \
    forms::TextBox txtBillNo{frame, "txtBillNo"};                                                                  \
    forms::Label lblAdjNo{frame, "lblAdjNo"};                                                                      \
    forms::TextBox txtAdjNo{frame, "txtAdjNo"};                                                                    \
    forms::Label lblMap{frame, "lblMap"};                                                                          \
    forms::TextBox txtMap{frame, "txtMap"};                                                                        \
    forms::Label lblName{frame, "lblName"};                                                                        \
    forms::TextBox txtName{frame, "txtName"};

namespace payments {

// The account and payment boxes a receipt is shown in.
struct ReceiptBoxes {
    forms::TextBox &control, &billNo, &adjNo, &map, &name, &date, &disbnum, &payor, &checknum, &amount;
    forms::Label &tendered;
};
// The receipt's account and payment fields; the amount box and the tendered
// caption from the money applied and the receipt's Overage.
void ShowReceiptFields(const ReceiptBoxes &boxes, const db::Recordset &receipt, const vb::Currency &applied);
void ClearReceiptFields(const ReceiptBoxes &boxes);

class VoidReceiptForm : public core::CommonForm {
public:
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::Label lblReason{this, "lblReason"};
    forms::TextBox txtReason{this, "txtReason"};
    forms::Label lblVDate{this, "lblVDate"};
    forms::TextBox txtVDate{this, "txtVDate"};

    // Public: the receipt query's hand-off clears the form and writes a receipt
    // number into txtRecnum, which looks it up at its twelfth character.
    // Every box emptied, Accept disabled (no receipt is shown to void), the
    // focus on the receipt number.
    void cmdClearScreen_Click();
    void txtRecnum_LostFocus();

    void txtRecnum_Change();
    void txtVDate_KeyPress(int &KeyAscii);
    void txtVDate_LostFocus();

    bool mbRefundsDistributed = false;
    bool RefundsDistributed() const { return mbRefundsDistributed; }

protected:
    VoidReceiptForm();

    // The edition's Accept button and how it shows the receipt looked up.
    virtual forms::CommandButton &AcceptButton() = 0;
    virtual void ShowReceipt(const db::Recordset &receipt) = 0;
    // The account and payment boxes, and the edition's amount boxes.
    virtual ReceiptBoxes Shown() = 0;
    virtual std::vector<forms::TextBox *> AmountBoxes() = 0;
    // What an edition reads of the receipt's bill before its refunds.
    virtual void ReadReceiptBill(const db::Recordset &) {}

    // Reads the receipt to void as it is now; false once a refusal or a bad
    // void date has been shown and Accept is to go no further.
    bool OpenReceiptToVoid(const std::string &recNum, db::Recordset &receipt);
    // Accept after the edition's own checks: the receipt in the box read again
    // and refused as the lookup refuses it, the void date checked, the void
    // asked of the ledger for the edition (its columns and flag rule are the
    // ledger's), the receipt query requeried and "Receipt Voided" said, the form
    // cleared. The ledger's result when the receipt was voided.
    std::optional<ledger::VoidResult> AcceptVoid(const ledger::VoidEdition &edition);

    db::Recordset mrsReceipt;
    // The receipt's refunds as the last lookup found them and warned of.
    ledger::ReceiptRefunds mRefundsAtLookup = ledger::ReceiptRefunds::None;

private:
    void LookUpReceipt(); // the reads of txtRecnum_LostFocus
    void EnableAcceptByBoxes();
};

} // namespace payments
