/*
 * Takes one tax bill through an adjustment, an addition, an exoneration or an unexoneration, with
 * the differences between editions kept in edition_ and in steps such as EditionColumns and
 * ClearEdition. Choosing an action opens the bill number box or proposes a number for an added
 * bill. Leaving the number box looks the bill up and notes in mSeen what was seen of it. Accept
 * then checks the boxes, works out the amounts, checks the rates and records, handing mSeen and
 * the shown rates along so that a change made meanwhile is refused. mbBusy silences the box
 * handlers while the form itself changes boxes, and mbAcceptPressed keeps it set through the
 * clearing after a save.
 */
#include "bills/AdjustForm.h"
#include "ledger/AmountSums.h"
#include "ledger/StoredNumbers.h"
#include "ledger/StoredFlags.h"
#include "ledger/ReferenceRows.h"

#include "AddressEntry.h"
#include "FormSupport.h"

#include "ledger/AmountsDue.h"
#include "ledger/BillHistory.h"
#include "ledger/BillNumbers.h"
#include "ledger/BillVersions.h"
#include "ledger/Installation.h"
#include "ledger/MdlPaymentInfo.h"

#include "core/AfterSave.h"
#include "core/BillHistoryShown.h"
#include "core/Database.h"
#include "core/FormHandOffs.h"
#include "core/Globals.h"
#include "core/TypedEntry.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <cstdint>

using core::CommonForm;
using core::FailureReason;
using core::FitsColumn;
using core::HandOffs;
using core::LookUpOrClear;
using core::ReadOrTell;
using core::RefreshAfterSave;
using core::ShowBillHistory;
using core::gbFromQuery;
using core::gcnDatabase;
using ledger::IsPaidInFull;
using ledger::PaidInFullText;

using namespace forms;
using vb::Currency;

namespace bills {

namespace {

const char *kTitle = "Adjust Tax Bill";

// What a failed recording did not save, by action.
const char *kNotSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                           "The exoneration was not recorded.", "The unexoneration was not recorded."};

// Said from two places: CheckRatesAsRead before the save, and ChangedSinceLookUp when the
// recording itself finds the rates changed.
const char *kRatesChanged =
    "The millages have changed since this form was opened, so the amounts shown were worked out from others. "
    "Nothing was recorded: close Adjust Tax Bill and open it again to work them out from the millages as they stand.";

// A rate the amounts would be worked out from that the file holds as no number.
std::string UnreadableRateMessage(const std::string &rate)
{
    return "The " + rate + " stored for this installation is not a number the programs can work with, so no amounts can be worked out from "
           "it. Nothing was recorded: correct it, then open Adjust Tax Bill again.";
}

const char *kNoAddedNumberLeft = "No new tax bill can be added: the added bill numbers end at A9999.";

// What the recording says of a bill changed since its lookup, by status.
std::string ChangedSinceLookUp(ledger::AdjustmentStatus status, const std::string &billNo)
{
    using S = ledger::AdjustmentStatus;
    // The switch has no default; a value outside the listed ones falls through to the empty text
    // at the end.
    switch (status) {
    case S::Recorded: return "";
    case S::NotOnFile: return "This tax bill is no longer on file. Nothing was recorded.";
    case S::PaidSinceLookUp: return "This tax bill has been paid since it was looked up. Nothing was recorded.";
    case S::ExoneratedSinceLookUp:
        return "This tax bill has been exonerated since it was looked up. Nothing was recorded.";
    case S::NoLongerExonerated: return "This tax bill is no longer exonerated. Nothing was recorded.";
    case S::AlreadyOnFile:
        return "Bill number " + vb::Trim(billNo) + " is already on file. The new tax bill was not added.";
    case S::ChangedSinceLookUp: return "This tax bill has been changed since it was looked up. Nothing was recorded.";
    case S::RatesChangedSinceRead: return kRatesChanged;
    // The status does not carry which rate it was, so the wording is general here;
    // CheckRatesAsRead, which knows the rate, names it.
    case S::RateUnreadable: return UnreadableRateMessage("millage or percentage");
    }
    return "";
}

// Each row of a bill is shown with its amounts added up (the totals, the
// installments): amounts too large for that are said naming the column and
// the bill before the row is shown.
void CheckAmountsAddUp(const db::Recordset &row)
{
    ledger::BillAmountsAddUp(row);
}

} // namespace

namespace adjust {

// Spaces count as blank. CheckNewBill puts a single space into empty boxes, so after a refused
// save a box may hold " " rather than nothing.
bool Blank(const std::string &s) { return vb::Trim(s).empty(); }

// To the cent, as the box shows the amount once left: an installment typed
// "12.345" has the penalty amount of 12.35.
Currency MoneyOr0(const TextBox &box) { return CentsOf(box.Text()).value_or(Currency()); }

// A stored whole number as a double, Null and empty 0, beyond 32 bits as well.
double StoredOrZero(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// Text that is no whole number gives 0 just as a typed "0" does, so a caller that must tell them
// apart checks with WholeNumbersGiven first.
int64_t WholeOr0(const TextBox &box) { return WholeNumberOf(box.Text()).value_or(0); }

// Both ends are included: 2147483647 fits, 2147483648 does not.
bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Right-justified to five by the lookup.
bool ValidTypedBillNumber(const std::string &billNo)
{
    std::string t = vb::Trim(billNo);
    if (t.empty() || t.size() > 5)
        return false;
    // An empty run is no digits, so a letter standing alone is refused.
    auto digits = [](std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == s.npos; };
    // An A number has exactly four digits: "A0012" passes, "A12" does not.
    if (t[0] == 'A')
        return t.size() == 5 && digits(std::string_view(t).substr(1));
    // An X number takes one to four digits, the length having been checked above: "X7" passes, "X"
    // does not. A lower case letter reaches the last line and fails there.
    if (t[0] == 'X')
        return digits(std::string_view(t).substr(1));
    return digits(t);
}

bool TypesBillNumbers(const std::string &district, const std::string &ward)
{
    // The codes are compared joined, so only the text they make together counts, "060" or "110".
    std::string dw = district + ward;
    return dw == "060" || dw == "110";
}

} // namespace adjust

using adjust::Blank;

// Sets up what stays the same for the life of the form. The adjustment number and the assessment
// total are shown but not typed, so their boxes start disabled and EnableDescription leaves them
// out.
AdjustForm::AdjustForm(const AdjustEdition &edition) : CommonForm("frmAdjustTaxBill"), edition_(edition)
{
    SetMDIChild(true);
    SetCaption(kTitle);
    cboAction.SetStyle(ComboStyle::DropdownList);
    // The position in this list is the action: ListIndex is compared with ActionAdd and the others
    // and also indexes kNotSaved. The edition's actions must therefore stand in the order adjust,
    // add, exonerate, unexonerate.
    for (const char *a : edition_.actions)
        cboAction.AddItem(a);
    txtBillNo.SetMaxLength(5);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    txtAssTotal.SetEnabled(false);
    cboAction.Click = [this] { cboAction_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
}

void AdjustForm::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMillfile, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
    // mrsBill only points at a row owned elsewhere, mrsMaster or a version from the history, so it
    // must not outlive the recordsets closed above.
    mrsBill = nullptr;
}

// True only where the edition allows typed numbers and the installation is one that uses them. It
// reads mstrDistrict and mstrWard, so ReadInstallation must have run first.
bool AdjustForm::TypedBillNumbers() const
{
    return edition_.typedBillNumbers && adjust::TypesBillNumbers(mstrDistrict, mstrWard);
}

void AdjustForm::ReadInstallation()
{
    // The order matters: the installation row gives the district and ward, and those choose the
    // millage file opened last.
    ledger::OpenInstallationRow(mrsDistrict);
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    ledger::OpenInstallationMillfile(mrsMillfile, mstrDistrict, mstrWard);
}

void AdjustForm::FillStateAndLandUseLists()
{
    // Emptied first, so that filling the lists again does not double the entries.
    cboState.Clear();
    cboLandUse.Clear();
    db::Recordset rs;
    ledger::OpenStates(rs);
    for (; !rs.Eof(); rs.MoveNext())
        cboState.AddItem(rs["State"].text());
    rs.Open("Select LandUse from tbl_LandUse", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext())
        cboLandUse.AddItem(rs["LandUse"].text());
    rs.Close();
}

// Opens or closes all boxes of the description together, the reason included. The bill number has
// its own rule and is switched by the action chosen.
void AdjustForm::EnableDescription(bool enabled)
{
    for (Control *c : std::initializer_list<Control *>{
             &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode, &txtZipCode2, &txtMap,
             &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand,
             &txtAssImpr, &ReasonBox()})
        c->SetEnabled(enabled);
}

void AdjustForm::MapFollowsControl()
{
    // Declared after the address, the map's boxes take the TabIndex of the name's
    // label: they come before the name.
    lblMap.SetTabIndex(lblName.TabIndex());
    txtMap.SetTabIndex(lblName.TabIndex());
}

// The resting state, in which only an action can be chosen: no bill number, no description, no
// Accept. The edition's own step comes last, after the shared controls are set.
void AdjustForm::WaitForAction()
{
    cboAction.SetEnabled(true);
    txtBillNo.SetEnabled(false);
    EnableDescription(false);
    AcceptButton().SetEnabled(false);
    QueryButton().SetEnabled(true);
    WaitForActionEdition();
}

// ---------------------------------------------------------------- actions

void AdjustForm::cboAction_Click()
{
    // Clear Screen sets the list back to no choice while mbBusy is set; without this test a Click
    // raised by that would ask for an action.
    if (gbFromQuery || mbBusy)
        return;
    const int action = cboAction.ListIndex();
    if (action < 0) {
        MsgBox("Action must be selected", vbOKOnly | vbExclamation, "Select Action");
        cboAction.SetFocus();
        return;
    }
    // An added bill has nothing to look up, so it goes to ChooseAdd as soon as it has a number or
    // a box to type one in.
    if (action == ActionAdd) {
        if (TakeAddedBillNumber())
            ChooseAdd();
        return;
    }
    // The action is locked from here until WaitForAction opens it again, so a bill looked up for
    // one action cannot be recorded under another.
    cboAction.SetEnabled(false);
    txtBillNo.SetEnabled(true);
    txtBillNo.SetFocus();
    // A number already in the box is looked up at once, without waiting for the box to be left.
    if (!Blank(txtBillNo.Text()))
        txtBillNo_LostFocus();
}

// Readies the number box for a bill to be added: open for typing, or filled with the next free
// number and closed. On success mbBusy stays set for ChooseAdd, which follows; on failure the form
// has already been cleared.
bool AdjustForm::TakeAddedBillNumber()
{
    mbBusy = true;
    if (TypedBillNumbers()) {
        txtBillNo.SetEnabled(true);
        return true;
    }
    const std::optional<long> next = ledger::NextFreeAddedBill();
    if (!next) {
        mbBusy = false;
        MsgBox(kNoAddedNumberLeft, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    // The number is kept twice: here as the counter Record hands over with the bill, and in the
    // box as the text the bill is stored under. The two must change together.
    mlngProposedBillNum = *next;
    txtBillNo.SetText(ledger::AddedBillNumber(*next));
    txtBillNo.SetEnabled(false);
    return true;
}

// ---------------------------------------------------------------- lookup

void AdjustForm::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    LookUpOrClear([this] { LookUpBill(); }, [this] { cmdClearScreen_Click(); }, kTitle);
}

// Adjusting and adding stop at ReadyForEntry and wait for Accept. Exonerating and unexonerating
// need no typing, so after the Yes they run straight on into Accept.
void AdjustForm::LookUpBill()
{
    // The number goes back into the box in its lookup form, because Record later reads the box and
    // not a copy.
    txtBillNo.SetText(ledger::BillNumberForLookup(txtBillNo.Text()));
    const std::string billNo = txtBillNo.Text();
    // The number a bill without earlier versions gets; the history callback replaces it when there
    // is a version.
    mintNextAdjNo = edition_.firstAdjNo;
    const int action = cboAction.ListIndex();
    if (action == ActionAdd) {
        // The number of the bill to add, typed.
        ReadyForEntry();
        return;
    }
    if (!LookUpChangeableBill(billNo, action))
        return;
    if (action == ActionAdjust) {
        ReadyForEntry();
        return;
    }
    // An exoneration and its undoing are recorded on the collector's Yes.
    if (action == ActionExonerate && !MayExonerate(billNo)) {
        cmdClearScreen_Click();
        return;
    }
    // On a No, Confirm has already cleared the form.
    if (!Confirm(action))
        return;
    if (action == ActionExonerate)
        ShowExoneration();
    // CheckDescription refuses a blank reason for these actions too, so one is filled in before
    // Accept runs.
    ReasonBox().SetText(action == ActionExonerate ? "EXONERATION" : "UNEXONERATION");
    cmdAccept_Click();
}

// Shows the bill as billed, then its later versions over it, then refuses what the action cannot
// change. Each false return comes after a message and a cleared form, so the caller only has to
// stop.
bool AdjustForm::LookUpChangeableBill(const std::string &billNo, int action)
{
    if (!ledger::OpenBill(mrsMaster, gcnDatabase, billNo)) {
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    CheckAmountsAddUp(mrsMaster);
    // mrsBill names the row the form now stands for. It starts at the master row and moves to a
    // version when the history hands one over.
    mrsBill = &mrsMaster;
    ShowBillOnForm();
    // The flag is the master row's; the versions shown below do not change it.
    const std::string payFlag = ledger::flag::BillLetter(mrsMaster, "PayFlag");
    const ledger::BillHistory history = ledger::OpenBillHistory(mrsMaster, billNo, mrsAdjust, mrsAddress);
    ShowBillHistory(history.adjusted, history.moved, mrsAdjust, mrsAddress,
                    {kTitle,
                     [this, &billNo](db::Recordset &version) {
                         CheckAmountsAddUp(version);
                         mrsBill = &version;
                         ShowBillOnForm();
                         // A version number the programs cannot hold would give the next
                         // adjustment a number below it: the lookup stops, naming it.
                         // (The last number the programs take has no next: the save
                         // then finds its number taken and records nothing.)
                         const int64_t adjNo = ledger::StoredWhole(version["AdjNo"], "TCAdjust.AdjNo",
                                                                   "bill " + vb::Trim(billNo));
                         // Version 3 makes the next one 4. For 2147483647 the minimum gives
                         // 2147483646 and the sum 2147483647 again, so the addition cannot
                         // overflow an int.
                         mintNextAdjNo = int(std::min<int64_t>(adjNo, INT32_MAX - 1)) + 1;
                     },
                     [this](db::Recordset &) { ShowChangedAddress(); }});
    // Taken after the history, when mrsBill stands at the version shown, so that the recording can
    // compare both it and the master row with the file.
    mSeen = ledger::SeenOf(mrsMaster, mrsBill);
    if (payFlag == "X" && action != ActionUnexonerate) {
        MsgBox("This Tax Bill Has ALREADY Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    // Tested before the unexoneration check, so a paid bill is told as paid rather than as not
    // exonerated.
    if (IsPaidInFull(payFlag)) {
        MsgBox(PaidInFullText(billNo, payFlag, edition_.paidAmountColumns()), vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    if (action == ActionUnexonerate && payFlag != "X") {
        MsgBox("You CANNOT Unexonerate This Tax Bill. This Is NOT An Exonerated Tax Bill.", vbOKOnly | vbExclamation,
               "Unexonerate Tax Bill");
        cmdClearScreen_Click();
        return false;
    }
    return true;
}

// Returns true only on Yes. Any other answer is acknowledged and the form cleared, so nothing is
// half chosen afterwards.
bool AdjustForm::Confirm(int action)
{
    const bool exonerate = action == ActionExonerate;
    const char *title = exonerate ? "Exonerate Tax Bill" : "Unexonerate Tax Bill";
    if (MsgBox(exonerate ? "Do you want to exonerate this tax bill?"
                         : "This tax bill has been exonerated. Do you want to unexonerate this tax bill?",
               vbYesNo | vbQuestion, title) == vbYes)
        return true;
    MsgBox(exonerate ? "Tax bill NOT exonerated" : "Tax bill NOT unexonerated", vbOKOnly | vbExclamation, title);
    cmdClearScreen_Click();
    return false;
}

void AdjustForm::ShowPropertyDescription(const db::Recordset &row)
{
    txtControl.SetText(row["Control"].text());
    struct Fill {
        TextBox &box;
        const char *field;
    };
    for (Fill f : {Fill{txtName, "Name"}, Fill{txtAddr1, "Addr1"}, Fill{txtAddr2, "Addr2"}, Fill{txtCity, "City"}})
        f.box.SetText(Trimmed(row, f.field));
    cboState.SetText(Trimmed(row, "State"));
    for (Fill f : {Fill{txtZipCode, "ZipCode"}, Fill{txtZipCode2, "ZipCode2"}, Fill{txtMap, "Map"},
                   Fill{txtDesc1, "Desc1"}, Fill{txtDesc2, "Desc2"}, Fill{txtDesc3, "Desc3"},
                   Fill{txtDeedBook, "DeedBook"}, Fill{txtDeedPage, "DeedPage"}})
        f.box.SetText(Trimmed(row, f.field));
    cboLandUse.SetText(Trimmed(row, "LandUse"));
    // The land use description has no box. It is held here at 30 characters for
    // DescriptionColumns, until CheckDescription replaces it with the text of the code then
    // chosen.
    mstrLDesc = vb::FixedLength(Trimmed(row, "LDesc"), 30);
    txtAcreage.SetText(Trimmed(row, "Acreage"));
    // An assessment the column holds beyond what the programs take shows as it
    // is; Accept refuses it as no whole number until it is corrected.
    const vb::Variant land = row["AssLand"], impr = row["AssImpr"];
    txtAssLand.SetText(ledger::ShownWhole(land));
    txtAssImpr.SetText(ledger::ShownWhole(impr));
    // Added as doubles, because the stored values may exceed 32 bits: 3000000000 and 5 show as
    // 3000000005. A Null side counts as 0.
    txtAssTotal.SetText(ledger::ShownWhole(vb::Variant(adjust::StoredOrZero(land) + adjust::StoredOrZero(impr))));
}

void AdjustForm::ShowChangedAddress()
{
    // Keeps the handlers of the boxes quiet while they are filled. The boxes must be listed in the
    // order of AddressBoxes: the text boxes share one type, so a swap would still compile.
    Busy busy(*this);
    ShowAddress({txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}, mrsAddress);
}

void AdjustForm::LevyLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || mbBusy)
        return;
    // The amounts are worked out again only from a box that holds an amount.
    if (AmountBoxHoldsAmount(box, message, kTitle))
        ComputeAmounts();
}

// ---------------------------------------------------------------- recording

bool AdjustForm::WholeNumbersGiven(std::initializer_list<NumberBox> boxes)
{
    // Boxes are tested in the order given, and the first that fails is named and gets the focus;
    // later ones are not reported until the next press.
    for (const NumberBox &n : boxes)
        if (!WholeNumberOf(n.box.Text()))
            return Refuse(n.message, kTitle, 0, &n.box);
    return true;
}

// Ends a press of Accept that recorded nothing. Each refusal must come through here, or mbBusy
// stays set and the boxes no longer react.
void AdjustForm::EndPress()
{
    mbBusy = false;
    mbAcceptPressed = false;
}

// Tells why nothing was recorded and ends the press. It returns false in every case, so a check
// can write "return Refuse(...)".
bool AdjustForm::Refuse(const std::string &message, const std::string &title, int icon, Control *focus)
{
    MsgBox(message, vbOKOnly | icon, title);
    // The press of Accept has ended: a later Clear Screen must leave the form
    // ready for the next action rather than busy for good.
    EndPress();
    // The focus goes only to a box that can take it now. A null or closed box means the collector
    // cannot correct the entry, which is the case the edition's flag decides.
    if (focus && focus->CanFocusNow())
        focus->SetFocus();
    else if (edition_.clearsUnfixableRefusal)
        // Nothing on the form can put it right (an exoneration, a land use or an
        // interim date the version keeps): the bill is let go, nothing was recorded.
        cmdClearScreen_Click();
    return false;
}

// Runs one press from the checks to the cleared form. The order is needed: amounts are worked out
// only from checked boxes, and the computed amounts, rates and description are checked before
// anything is written.
void AdjustForm::cmdAccept_Click()
{
    mbBusy = true;
    const int action = cboAction.ListIndex();
    if (action < 0)
        return EndPress();
    if (!CheckAmounts())
        return;
    ComputeAmounts();
    // Set again so that the remaining checks and the save run busy, whatever ComputeAmounts left
    // in the flag.
    mbBusy = true;
    // The checks stop at the first refusal, so the collector sees one message per press.
    if (!CheckComputedAmounts() || !CheckRatesAsRead(action) || !CheckDescription(action))
        return;

    const std::string billNo = txtBillNo.Text();
    ledger::AdjustmentStatus status = ledger::AdjustmentStatus::Recorded;
    std::string failure;
    // A vb::Error leaves status at Recorded, its starting value, so the failure text is what tells
    // a failed save from a good one; Recorded looks at it first.
    try {
        status = Record(action);
    } catch (const vb::Error &e) {
        failure = FailureReason(e);
    }
    if (!Recorded(status, failure, action))
        return;

    RefreshAfterSave([] { HandOffs().RequeryTaxpayerQuery(); });
    MsgBox("Adjustment Recorded", vbOKOnly, kTitle);
    AfterRecorded(billNo);
    // With this flag set Clear Screen leaves mbBusy on, so the handlers stay quiet until the two
    // flags are released together below.
    mbAcceptPressed = true;
    cmdClearScreen_Click();
    mbAcceptPressed = false;
    mbBusy = false;
    cboAction.SetFocus();
    AfterCleared();
}

bool AdjustForm::ReadBeforeRecording(const std::function<void()> &read)
{
    // With no action chosen the index is -1; the first text is used then, to stay within
    // kNotSaved.
    const int action = cboAction.ListIndex();
    if (ReadOrTell(read, kNotSaved[action < 0 ? 0 : action], kTitle))
        return true;
    EndPress();
    return false;
}

// Makes sure the amounts on the form still rest on the rates in the file, and that those rates can
// be read as numbers. The recording gets the same rates and can still refuse a later change.
bool AdjustForm::CheckRatesAsRead(int action)
{
    // An unexoneration puts back a version as stored: it works nothing out.
    if (action == ActionUnexonerate)
        return true;
    // Set inside the read, so it means something only when the read succeeded; a failed read has
    // been told and returns first.
    bool asRead = true;
    if (!ReadBeforeRecording([&] { asRead = ledger::RatesStandAsShown(ShownRates()); }))
        return false;
    // No box is given for the focus, since nothing typed on the form can bring the old rates back.
    if (!asRead)
        return Refuse(kRatesChanged, kTitle, vbExclamation, nullptr);
    // An exoneration keeps the bill as it stood: it works nothing out.
    const std::string unreadable = action == ActionExonerate ? std::string() : ledger::UnreadableRate(ShownRates());
    // UnreadableRate gives the name of the rate at fault, and an empty name lets the press go on.
    return unreadable.empty() || Refuse(UnreadableRateMessage(unreadable), kTitle, vbExclamation, nullptr);
}

bool AdjustForm::CheckDescription(int action)
{
    // Nothing is written yet when this read fails; the collector may press Accept again.
    // A code stored as Null is listed as the empty code, and found as it.
    db::Recordset landUse;
    if (!ReadOrTell([&] { landUse.Open("Select * from tbl_LandUse where nz(LandUse)=?", gcnDatabase, {cboLandUse.Text()}); },
                    kNotSaved[action], kTitle)) {
        EndPress();
        return false;
    }
    if (landUse.Eof())
        return Refuse("Invalid land use code", "Enter Land Use Code", vbExclamation, &cboLandUse);
    // Taken from the table on each press, so the description recorded belongs to the code in the
    // box even if the collector changed it after the lookup.
    mstrLDesc = vb::FixedLength(landUse["Desc1"].text(), 30);
    landUse.Close();
    if (Blank(ReasonBox().Text()))
        return Refuse("Reason must be specified", "Enter Reason", vbExclamation, &ReasonBox());
    // The State column holds two characters.
    if (!FitsColumn(cboState.Text(), 2))
        return Refuse("Invalid State", "Enter State", vbExclamation, &cboState);
    // For example "PA" passes and "PENN" is refused. Only an added bill has more to check, as its
    // control number, name and address are new.
    return action != ActionAdd || CheckNewBill();
}

// Checks what only a new bill needs, then fills the empty boxes with what the columns store. The
// filling comes last, so a refusal leaves the boxes as typed.
bool AdjustForm::CheckNewBill()
{
    if (!IsControlNumber(txtControl.Text()))
        return Refuse("Invalid control number", "Enter Control Number", vbExclamation, &txtControl);
    if (Blank(txtName.Text()))
        return Refuse("Name must be specified", "Enter Name", vbExclamation, &txtName);
    if (TypedBillNumbers() && !adjust::ValidTypedBillNumber(txtBillNo.Text()))
        return Refuse("Bill Number Must Be Numeric", kTitle, vbExclamation, &txtBillNo);
    // The address and acreage typed take what a change of address and the bills
    // take of them: no ZIP code "(2)", no acreage "1E309".
    if (!CheckAddedBillAddress({txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}) ||
        !CheckAcreage(txtAcreage)) {
        // CheckAddedBillAddress knows only the boxes and not the form, so the press has to be
        // ended here.
        EndPress();
        return false;
    }
    for (TextBox *t : {&txtMap, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode, &txtZipCode2, &txtDesc1,
                       &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage})
        if (t->Text().empty())
            t->SetText(" ");
    for (ComboBox *c : {&cboState, &cboLandUse})
        if (c->Text().empty())
            c->SetText(" ");
    // The acreage is a number, so its empty box becomes 0 rather than the space the text boxes
    // take.
    if (txtAcreage.Text().empty())
        txtAcreage.SetText("0");
    return true;
}

ledger::Columns AdjustForm::DescriptionColumns() const
{
    // The assessments were checked by the edition's steps.
    return {{"Control", txtControl.Text()},
            {"Name", txtName.Text()},
            {"Map", txtMap.Text()},
            {"Addr1", txtAddr1.Text()},
            {"Addr2", txtAddr2.Text()},
            {"City", txtCity.Text()},
            {"State", cboState.Text()},
            {"ZipCode", txtZipCode.Text()},
            {"ZipCode2", txtZipCode2.Text()},
            {"Desc1", txtDesc1.Text()},
            {"Desc2", txtDesc2.Text()},
            {"Desc3", txtDesc3.Text()},
            {"Acreage", txtAcreage.Text()},
            {"LandUse", cboLandUse.Text()},
            {"LDesc", mstrLDesc},
            {"AssLand", WholeNumberOf(txtAssLand.Text()).value_or(0)},
            {"AssImpr", WholeNumberOf(txtAssImpr.Text()).value_or(0)},
            {"DeedBook", txtDeedBook.Text()},
            {"DeedPage", txtDeedPage.Text()}};
}

// Gathers the boxes into the rows for the chosen action and returns how the recording went. It
// shows no message: a vb::Error passes up to cmdAccept_Click, and Recorded puts the status into
// words.
ledger::AdjustmentStatus AdjustForm::Record(int action)
{
    const std::string billNo = txtBillNo.Text();
    auto append = [](ledger::Columns &to, ledger::Columns more) {
        to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    // An unexoneration puts back a stored version, so it needs only the number and what was seen
    // of the bill, none of the boxes.
    if (action == ActionUnexonerate)
        return ledger::RecordUnexoneration(billNo, mSeen);
    if (action == ActionAdd) {
        ledger::AddedBill bill;
        bill.BillNo = billNo;
        bill.Bill = {{"District", mstrDistrict}, {"Ward", mstrWard}};
        append(bill.Bill, DescriptionColumns());
        // A new bill starts with its three flags blank: not adjusted, not paid, no changed
        // address.
        append(bill.Bill, {{"AdjFlag", " "}, {"PayFlag", " "}, {"CAddrFlag", " "}});
        append(bill.Bill, EditionColumns(RecordedRow::AddedBill));
        bill.Note = {{"Control", txtControl.Text()}, {"Reason", ReasonBox().Text()}};
        append(bill.Note, EditionColumns(RecordedRow::AddedBillNote));
        // The counter goes along only with a number the form proposed; a typed number did not come
        // from it.
        if (!TypedBillNumbers())
            bill.Counter = mlngProposedBillNum;
        bill.Rates = ShownRates();
        return ledger::RecordAddedBill(bill);
    }
    ledger::BillVersion version;
    version.BillNo = billNo;
    // One above the last version shown, or the edition's first number when the bill had none.
    version.AdjNo = mintNextAdjNo;
    version.Row = DescriptionColumns();
    append(version.Row, EditionColumns(RecordedRow::Version));
    version.Row.push_back({"Reason", ReasonBox().Text()});
    version.More = VersionColumnsFromBill();
    version.Seen = mSeen;
    version.Rates = ShownRates();
    return action == ActionAdjust ? ledger::RecordAdjustment(version) : ledger::RecordExoneration(version);
}

// Puts the outcome into words and is true only when the bill was recorded. In the other cases the
// press has ended and the collector has been told why.
bool AdjustForm::Recorded(ledger::AdjustmentStatus status, const std::string &failure, int action)
{
    if (!failure.empty()) {
        MsgBox(std::string(kNotSaved[action]) + "\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        EndPress();
        return false;
    }
    if (status == ledger::AdjustmentStatus::AlreadyOnFile && action == ActionAdd) {
        if (!TypedBillNumbers())
            return ProposeNextAddedBillNumber();
        // A typed number on file: another is typed over it, the rest kept.
        txtBillNo.SetEnabled(true);
        // The box is opened first so that Refuse can move the focus there; with a closed box some
        // editions would clear everything typed.
        return Refuse(ChangedSinceLookUp(status, txtBillNo.Text()), kTitle, vbExclamation, &txtBillNo);
    }
    // The bill on the form is out of date and no box can correct that, so no focus is given and
    // the edition decides whether it is let go.
    if (status != ledger::AdjustmentStatus::Recorded)
        return Refuse(ChangedSinceLookUp(status, txtBillNo.Text()), kTitle, vbExclamation, nullptr);
    return true;
}

// Puts a new number in place of one taken meanwhile. It returns false even when that works, since
// nothing is saved until Accept is pressed again.
bool AdjustForm::ProposeNextAddedBillNumber()
{
    // Another program took the number proposed: the next free one takes its
    // place and everything typed stays, so Accept adds the bill under it.
    const std::string refused = ChangedSinceLookUp(ledger::AdjustmentStatus::AlreadyOnFile, txtBillNo.Text());
    std::optional<long> next;
    if (!ReadBeforeRecording([&] { next = ledger::NextFreeAddedBill(); }))
        return false;
    if (!next)
        return Refuse(refused + "\r\n" + kNoAddedNumberLeft, kTitle, vbExclamation, nullptr);
    mlngProposedBillNum = *next;
    const std::string proposed = ledger::AddedBillNumber(*next);
    txtBillNo.SetText(proposed);
    MsgBox(refused + "\r\nThe next free number, " + proposed +
               ", is now proposed: press Accept to add the new tax bill under it.",
           vbOKOnly | vbExclamation, kTitle);
    // Never cleared as a refusal nothing can put right: Accept puts this one right.
    EndPress();
    if (AcceptButton().CanFocusNow())
        AcceptButton().SetFocus();
    return false;
}

// ---------------------------------------------------------------- frame

void AdjustForm::cmdClearScreen_Click()
{
    // Set before the boxes are emptied, so that their handlers neither look up a bill nor work out
    // amounts from half a form.
    mbBusy = true;
    ClearEdition();
    for (TextBox *t : {&txtBillNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode, &txtZipCode2,
                       &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &txtAcreage, &txtAssLand,
                       &txtAssImpr, &txtAssTotal, &ReasonBox()})
        t->SetText("");
    cboState.SetText("");
    cboLandUse.SetText("");
    mstrLDesc = std::string(30, ' ');
    // What was seen belongs to the bill just let go and must not vouch for the next one.
    mSeen.reset();
    WaitForAction();
    // Done while mbBusy is still set, so cboAction_Click ignores the empty choice.
    cboAction.SetListIndex(-1);
    // After a recorded press cmdAccept_Click releases the flag itself; in the other cases the form
    // must be ready again now.
    if (!mbAcceptPressed)
        mbBusy = false;
    if (!gbFromQuery)
        cboAction.SetFocus();
}

void AdjustForm::cmdExit_Click() { ExitForm(); }

void AdjustForm::cmdPrintScreen_Click() { PrintScreen(); }

void AdjustForm::cmdQuery_Click()
{
    // Busy while the query window opens, so that a bill number box losing the focus to it does not
    // start a lookup.
    Busy busy(*this);
    HandOffs().ShowTaxpayerQuery();
}

} // namespace bills
