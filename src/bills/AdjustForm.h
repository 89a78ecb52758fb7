#pragma once
// "Adjust Tax Bill" as every edition has it: the action list, the bill and
// version numbers, the property description, the lookup of a bill through each
// of its versions and changes of address with the refusals and questions of each
// action, the checks of Accept on the description and of a new bill, and the
// recording through the ledger with its outcome told. An edition adds its amount
// boxes, its reason box and its buttons, says what it is in an AdjustEdition,
// and fills in the hooks: its boxes' states, its amounts and the columns it
// records.
#include "core/CommonForm.h"
#include "core/PropertyBoxes.h"

#include "ledger/Adjustments.h"
#include "ledger/BillVersions.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace bills {

namespace adjust {
bool Blank(const std::string &s);
// A box's amount to the cent, as the box keeps it, or 0 when it holds none.
vb::Currency MoneyOr0(const forms::TextBox &box);
int64_t WholeOr0(const forms::TextBox &box);
// A stored whole number as a double, Null and empty 0, beyond 32 bits as well.
double StoredOrZero(const vb::Variant &v);
bool Fits32(int64_t v);
// A typed bill number as the duplicate may hold one: digits, "A" and four
// digits, or "X" and digits.
bool ValidTypedBillNumber(const std::string &billNo);
// The installations whose added bills take the number typed, not the next one.
bool TypesBillNumbers(const std::string &district, const std::string &ward);
} // namespace adjust

// What an edition's adjustment form is, besides its boxes.
struct AdjustEdition {
    // The action list; the county editions also unexonerate.
    std::vector<const char *> actions;
    // The AdjNo of a bill's first version.
    int firstAdjNo;
    // The school editions: the installations of District and Ward "060" or "110"
    // type the number of a bill they add.
    bool typedBillNumbers;
    // The receipt's amount columns that the refusal of a bill paid in full adds up.
    const std::vector<const char *> &(*paidAmountColumns)();
    // A refusal that nothing on the form can put right (a box the action keeps
    // closed, a bill changed since its lookup) lets the bill go: the form is
    // cleared rather than left as it was.
    bool clearsUnfixableRefusal;
};

class AdjustForm : public core::CommonForm {
public:
    // The entries of the action list, by index.
    enum Action { ActionAdjust = 0, ActionAdd = 1, ActionExonerate = 2, ActionUnexonerate = 3 };

    forms::ComboBox cboAction{this, "cboAction"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    QUARVEL_ADDRESS_BOXES(fraAddress)
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    QUARVEL_PROPERTY_BOXES(fraAddress)

    void Form_Unload() override;

    void cboAction_Click();
    // Public: the query forms' hand-off clears the form, then writes the bill
    // number into txtBillNo; the lookup waits for the action.
    void txtBillNo_LostFocus();
    void cmdAccept_Click();
    void cmdClearScreen_Click();
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    void cmdQuery_Click();

    // District and Ward "060" or "110" of a school edition type the number of an added bill.
    bool TypedBillNumbers() const;

    // The Accept button was pressed down and the recording has not ended.
    bool mbAcceptPressed = false;
    // The AdjNo the next version of the bill looked up takes.
    int mintNextAdjNo = 0;
    // The land-use description of the version shown, then of the code recorded.
    std::string mstrLDesc = std::string(30, ' ');

protected:
    explicit AdjustForm(const AdjustEdition &edition);

    // The edition's own boxes and buttons that the shared steps use.
    virtual forms::TextBox &ReasonBox() = 0;
    virtual forms::CommandButton &AcceptButton() = 0;
    virtual forms::CommandButton &QueryButton() = 0;

    // The edition's steps of the form.
    // Its boxes as the form waits for an action (the shared ones are disabled).
    virtual void WaitForActionEdition() = 0;
    // The boxes of a new bill once its number is taken (or opened to be typed).
    virtual void ChooseAdd() = 0;
    // The boxes opened once the bill to adjust is looked up (or, where added bills
    // are typed, once the number is).
    virtual void ReadyForEntry() = 0;
    // The row mrsBill is on, shown in the boxes.
    virtual void ShowBillOnForm() = 0;
    // Its boxes Clear Screen empties, before the shared ones.
    virtual void ClearEdition() = 0;
    // An exoneration the edition refuses before its question (told; the form is then cleared).
    virtual bool MayExonerate(const std::string &) { return true; }
    // The boxes of a bill about to be recorded as exonerated.
    virtual void ShowExoneration() {}

    // The steps of Accept that are the edition's; each false after its refusal.
    // The boxes' numbers before the amounts are worked out again.
    virtual bool CheckAmounts() { return true; }
    // The amounts worked out again from the boxes as they stand.
    virtual void ComputeAmounts() = 0;
    // The numbers the computation leaves for the rows.
    virtual bool CheckComputedAmounts() { return true; }
    // The rates and percentages the amounts shown were worked out from, as the
    // form read them: checked against the file before the recording and again
    // by the recording itself. None by default.
    virtual ledger::RatesShown ShownRates() const { return {}; }

    // The rows a recording writes.
    enum class RecordedRow { AddedBill /* TCMaster */, AddedBillNote /* TCAdds */, Version /* TCAdjust */ };
    // The edition's columns of a recorded row, beside the shared ones.
    virtual ledger::Columns EditionColumns(RecordedRow row) = 0;
    // The columns of a version the edition takes from the bill as it stands
    // inside the recording; none by default.
    virtual std::vector<ledger::ColumnFromBill> VersionColumnsFromBill() const { return {}; }
    // What follows "Adjustment Recorded" before the form is cleared, and after.
    virtual void AfterRecorded(const std::string &) {}
    virtual void AfterCleared() {}

    // For the editions.
    // tbl_District and the installation's Millfile row.
    void ReadInstallation();
    // The lists of tbl_States and tbl_LandUse, as read.
    void FillStateAndLandUseLists();
    // The form waits for an action: the list open, the boxes closed.
    void WaitForAction();
    void ShowPropertyDescription(const db::Recordset &row);
    void ShowChangedAddress();
    // The boxes of the property description an action opens or the wait closes.
    void EnableDescription(bool enabled);
    // The school editions' order of entry: the map follows the control number,
    // before the name and address.
    void MapFollowsControl();
    // The check of a levy's box as it is left.
    void LevyLeft(forms::TextBox &box, const char *message);
    // A refusal of Accept, told: false, for the check that refuses.
    bool Refuse(const std::string &message, const std::string &title, int icon, forms::Control *focus);
    // The press of Accept ends without a recording.
    void EndPress();
    // Runs a read Accept relies on before the recording; one that fails says what
    // was not saved and ends the press.
    bool ReadBeforeRecording(const std::function<void()> &read);
    // Each box holds a whole number, else its message is said and the focus goes to it.
    struct NumberBox {
        forms::TextBox &box;
        const char *message;
    };
    bool WholeNumbersGiven(std::initializer_list<NumberBox> boxes);
    // The bill as it stands is a version (mrsBill on mrsAdjust).
    bool ShowingVersion() const { return mrsBill == &mrsAdjust; }

    const AdjustEdition &edition_;
    std::string mstrDistrict, mstrWard;
    db::Recordset mrsDistrict, mrsMillfile, mrsMaster, mrsAdjust, mrsAddress;
    const db::Recordset *mrsBill = nullptr; // mrsMaster, or mrsAdjust on its last row
    // The bill as the lookup showed it, which the recording holds to.
    std::optional<ledger::BillSeen> mSeen;
    long mlngProposedBillNum = 0;           // the counter value behind the proposed added bill

private:
    void LookUpBill(); // the reads of txtBillNo_LostFocus
    // The next added bill's number into the bill box (or the box opened for one
    // typed); false when none is left, the form cleared.
    bool TakeAddedBillNumber();
    // Shows the bill's history; false when the action may not change it (refused
    // and cleared).
    bool LookUpChangeableBill(const std::string &billNo, int action);
    // The question before an exoneration or unexoneration; false (told and
    // cleared) on No.
    bool Confirm(int action);
    // The checks of Accept on the land use (its description into mstrLDesc), the
    // reason and the state, and of an added bill's control number, name, number,
    // address and acreage; the blanks of an added bill's empty boxes.
    bool CheckDescription(int action);
    bool CheckNewBill();
    // An adjustment, an exoneration or an added bill holds to the rates its
    // amounts were worked out from; false, refused, when they changed.
    bool CheckRatesAsRead(int action);
    // The columns every edition records of the bill on the form.
    ledger::Columns DescriptionColumns() const;
    ledger::AdjustmentStatus Record(int action);
    // An added bill refused because its proposed number was taken meanwhile:
    // the next free number proposed in its place, told; false.
    bool ProposeNextAddedBillNumber();
    // What the recording ended with, told; true when it was saved.
    bool Recorded(ledger::AdjustmentStatus status, const std::string &failure, int action);
};

} // namespace bills
