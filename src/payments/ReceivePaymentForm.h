#pragma once
// "Receive Full Payment" as every edition has it: the date received, the bill
// number and its lookup through each version and change of address, the property
// description, the payor, check number and amount, and Accept with its tolerance
// questions. An edition adds its amount boxes and says, through the hooks below,
// what a bill asks in the period of the date received and how its receipt is
// written.
#include "ledger/AmountsDue.h"

#include "core/CommonForm.h"
#include "core/PropertyBoxes.h"

#include "ledger/Installation.h"
#include "ledger/Receipts.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace payments {

struct RefundOpening;

class ReceivePaymentForm : public core::CommonForm {
public:
    // Where an edition places the parts all editions have.
    struct Layout {
        double Width, Height;
        double AddressHeight;      // fraAddress
        double AssessedTop;        // the three assessment boxes in fraAddress
        double PaymentInfoTop;
        double FrameWidth;         // fraAddress and fraPaymentInfo
        double AmountLeft;         // txtAmount in fraPaymentInfo
        const char *ChecknumTip;
        // The receipt's amount columns that the paid-in-full message adds up.
        std::vector<const char *> AmountColumns;
    };
    explicit ReceivePaymentForm(const Layout &layout);

    forms::Label lblDateReceived{this, "lblDateReceived"};
    forms::TextBox txtDate{this, "txtDate"};
    forms::CommandButton cmdDate{this, "cmdDate"};
    forms::Label lblBill{this, "lblBill"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    QUARVEL_ADDRESS_BOXES(fraAddress)
    QUARVEL_PROPERTY_BOXES(fraAddress)

    // The edition's amount boxes stand in this frame.
    forms::Frame fraAmounts{this, "fraAmounts"};

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    QUARVEL_PAYMENT_INFO_BOXES(fraPaymentInfo)

    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};

    // Public: the query forms' hand-off clears the form, writes the bill number
    // into txtBillNo and runs the lookup.
    void cmdClearScreen_Click();
    void txtBillNo_LostFocus();

    void Form_Load() override;
    void txtDate_LostFocus();
    void cmdDate_Click();
    void txtPayor_LostFocus();
    void txtChecknum_LostFocus();
    void txtAmount_LostFocus();
    void cmdAccept_Click();
    void cmdQuery_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // Set only while Accept clears the screen after a save: the clear then
    // leaves mbBusy set.
    bool mbAccepting = false;

    // The period of the date received ("D", "F" or "P"); it survives the clear,
    // so one date serves a run of bills.
    std::string mstrPeriod = "F";
    vb::Currency Tolerance() const { return tolerance_; }

protected:
    // What one edition's form does of its own.
    // The installation's Millfile row has been read (rsMillfile, maybe at its end).
    virtual void LoadEdition() {}
    // The amounts due of the version in rsBill for mstrPeriod, into the boxes.
    virtual void ShowAmountsDue() = 0;
    // Dates of the installation the bill shown needs beyond the period dates (an
    // installment's due date).
    virtual std::vector<ledger::MillfileDate> BillDatesNeeded() const { return {}; }
    // The amount to pay after the amounts are shown; nothing by default.
    virtual void ComputePaymentAmount() {}
    // Boxes of the edition the clear empties (the amounts), after the common ones.
    virtual void ClearEdition() = 0;
    // Version boxes of the edition beyond the common ones (exclusions).
    virtual void ShowBillExtras(const db::Recordset &) {}
    // What the bill asks now, read again from the database: nullopt after the
    // edition has refused (a bill changed since its lookup, new amounts shown).
    // Leaves what Save writes on the form.
    virtual std::optional<vb::Currency> AmountDueNow() = 0;
    // The flag, the counter and the receipt in one transaction; false after its
    // message.
    virtual bool Save(vb::Currency overage, vb::Currency refund, std::string &receipt) = 0;
    // Apply Refunds on the receipt just saved with a refund, shown modally.
    virtual void ShowRefundForm(RefundOpening &opening) = 0;

    // For the editions' hooks.
    bool BillShown() const { return rsMaster.IsOpen() && !txtBillNo.Enabled(); }
    void SetPeriodFor(const vb::Date &received);
    // The bill's version changed since the lookup: told, and the form cleared.
    void RefuseChangedBill();
    // A failure of the database: told, nothing written.
    void TellNotSaved(const std::string &description);
    // The shown bill's flags and version against the same read now.
    bool SameAsShown(const std::string &payFlag, const std::string &adjFlag, int adjNo) const;
    // The bill's flags and version as the lookup showed them.
    ledger::ShownBill ShownBillAsLookedUp() const;

    // What a save finds, inside its unit of work, of what Accept decided on.
    using Refusal = ledger::PaymentRefusal;
    // The payment as Accept decided it on the bill shown: `period` and `due` as
    // the edition found them, on the date in the box.
    ledger::PaymentRequest PaymentAccepted(char period, vb::Currency due, vb::Currency overage,
                                           vb::Currency refund) const;
    // Records the payment; false after its message (a refusal, a failure).
    bool RecordPayment(const ledger::PaymentRequest &request, const ledger::PaymentEdition &edition,
                       std::string &receipt);
    // Says the refusal and leaves the form ready to accept again on the terms as
    // they stand (the amounts shown again where they changed).
    void TellRefusal(Refusal refusal);
    // The typed amount against amounts due that changed for the date in the box:
    // the new amounts shown, the typed amount kept, the collector asked again.
    void RetellAmountsDue();
    // The receipt of the bill shown, received on the date in the box.
    ledger::Receipt ShownReceipt() const;

    // Apply Refunds' hold on the receipt from its save until the form is shown.
    ledger::RefundHold refundHold_;
    // The owner the saved receipt's refund rest is for.
    ledger::OwnerAddress refundOwner_;

    db::Recordset rsMaster, rsAdjust, rsAddress, rsReceipt, rsMillfile, rsBill, rsDistrict;
    std::string mstrLastDate, mstrLastPayor, mstrLastCheckNum, mstrLastAmount;
    // The installation's Millfile row read again into rsMillfile, its period
    // dates and tolerance, and the edition's own terms (LoadEdition).
    void ReadTerms();

    // The installation's period dates; where they decide no period (not set, or
    // the discount date not before the penalty date) no bill is taken.
    vb::Date discDate_, penDate_;
    // The first day of the tax year collected: no money is received before it.
    std::optional<vb::Date> taxYearStart_;
    vb::Currency tolerance_;
    bool toleranceUsable_ = true; // the row's tolerance is an amount
    // The last date received accepted (today at load), whatever the box holds now.
    vb::Date received_;
    // The flags and the version the collector was shown (AdjNo -1: as billed).
    std::string shownPayFlag_, shownAdjFlag_;
    int shownAdjNo_ = -1;
    // The difference Accept asked about and the answer the tolerance gave it.
    vb::Currency difference_;
    ledger::ToleranceOutcome decided_ = ledger::ToleranceOutcome::Exact;

private:
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    void ShowBillOnForm();
    void ShowChangedAddress();
    // A date received after today or before the tax year; empty when it is taken.
    std::string ReceivedDateRefusal(const vb::Date &received) const;
    // What the installation's dates in `millfile` lack for the bill shown; empty
    // when they decide its period.
    std::string DatesRefusal(const db::Recordset &millfile) const;
    // The field checks of Accept; false after a refusal (focus moved).
    bool CheckDate();
    bool CheckChecknum();
    bool CheckPayor();
    bool CheckAmount();
    // The tolerance table: false when refused or declined.
    bool AcceptDifference(vb::Currency difference, vb::Currency &overage, vb::Currency &refund);

    Layout layout_;
};

} // namespace payments
