/*
 * Looks a bill up by bill or control number, shows the address that stands for it and records a
 * new one through ledger::RecordAddressChange. Both lookups run through LookUpBy into LoadBill,
 * which works from mrsMaster and copies the old address into the new boxes for editing. Accept
 * repeats the field checks, records, and hands over to AfterChange, which prints when asked and
 * clears the form. The handlers share mbBusy: while it is set, leaving a box neither looks up nor
 * checks. mintNextAddrID carries what the lookup saw to Accept, so that a change recorded in
 * between is noticed.
 */
#include "bills/frmAddressChange.h"
#include "ledger/StoredNumbers.h"
#include "ledger/StoredFlags.h"
#include "ledger/ReferenceRows.h"

#include "AddressEntry.h"
#include "core/AfterSave.h"
#include "ledger/AddressChanges.h"
#include "ledger/BillHistory.h"
#include "ledger/BillVersions.h"
#include "core/BillHistoryShown.h"
#include "ledger/BillNumbers.h"
#include "core/Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/PrinterRoles.h"
#include "core/FormHandOffs.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <utility>

using core::CheckZipCode;
using core::CommonForm;
using core::FailureMessage;
using core::FailureReason;
using core::HandOffs;
using core::SayPrinterFit;
using core::LookUpOrClear;
using core::SelectPrinterByRole;
using core::ShowBillHistory;
using core::gbFromQuery;
using core::gcnDatabase;
using ledger::CountyAmountColumns;
using ledger::IsPaidInFull;
using ledger::PaidInFullText;



using namespace forms;

namespace {

const char *kLookupTitle = "Change Address";
const char *kChangeTitle = "Address Change";

// The values are positional and must follow the order of AddressChangeSettings: here Clear Screen
// empties the reason, no Addr3 and Addr4 are stored, Print Label sets the busy flag and the old
// address is bold. A member inserted in the struct shifts every value after it.
const frmAddressChange::AddressChangeSettings kCountyEdition{9780, 6180, true, false, true, true, CountyAmountColumns};

} // namespace

frmAddressChange::frmAddressChange() : frmAddressChange(kCountyEdition) {}

// Lays out the controls and wires their events; the list of states and the starting choice of
// lookup wait for Form_Load. The settings are copied into mEdition, so the caller's record need
// not outlive the call.
frmAddressChange::frmAddressChange(const AddressChangeSettings &edition) : CommonForm("frmAddressChange"), mEdition(edition)
{
    using bills::LabelLeftOf;
    using bills::Put;
    SetMDIChild(true);
    SetCaption("Change Taxpayer Address");

    optBillNo.SetCaption("Bill #:");
    Put(optBillNo, 240, 180, 855, 255);
    Put(txtBillNo, 1200, 150, 615, 285);
    txtBillNo.SetMaxLength(5);
    optControl.SetCaption("Control #:");
    Put(optControl, 2280, 180, 1095, 255);
    Put(txtControl, 3480, 150, 735, 285);
    txtControl.SetMaxLength(6);
    Put(txtMap, 5880, 150, 2295, 285);
    txtMap.SetMaxLength(20);
    LabelLeftOf(lblMap, "Map #:", txtMap, 735);
    if (mEdition.boldOldAddress)
        bills::Bold(txtMap);
    txtMap.SetEnabled(false);

    fraAddress.SetCaption("Old Address");
    Put(fraAddress, 240, 600, 7815, 2535);
    bills::Bold(fraAddress);
    // The members are references, so walking a table of these rows sets up the form's own
    // controls. Positions are in twips and count from the frame that holds the box.
    struct Box {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top, width;
        int maxLength;
    };
    Box old[] = {
        {txtName, lblName, "Name:", 1200, 360, 3255, 30},
        {txtAddr1, lblAddr1, "Address 1:", 1200, 720, 3255, 30},
        {txtAddr2, lblAddr2, "Address 2:", 1200, 1080, 3255, 30},
        {txtCity, lblCity, "City:", 1200, 1440, 2535, 25},
        {txtZipCode, lblZipCode, "Zipcode:", 5880, 1440, 735, 5},
        {txtZipCode2, lblZipDash, "-", 6720, 1440, 615, 4},
        {txtOldReason, lblOldReason, "Reason:", 1200, 1920, 3255, 30},
        {txtADate, lblADate, "Change Date:", 5880, 1920, 1215, 0},
    };
    for (Box &b : old) {
        Put(b.box, b.left, b.top, b.width, 285);
        // The 0 given for the change date is VB's "no limit", not a box that takes nothing.
        b.box.SetMaxLength(b.maxLength);
        // A caption of one character is the dash between the zip boxes. The first box ends at 5880
        // + 735 = 6615 and the second starts at 6720, which leaves 105 twips: a label of 60 fits
        // there, one of 1035 would cover the zip code.
        LabelLeftOf(b.label, b.caption, b.box, std::string_view(b.caption).size() <= 1 ? 60 : 1035);
        // The old address is for display only: neither LoadBill nor Clear Screen enables these
        // boxes again.
        b.box.SetEnabled(false);
    }
    if (mEdition.boldOldAddress)
        for (Control *c : std::initializer_list<Control *>{&txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                                                           &txtZipCode2, &cboState})
            bills::Bold(*c);
    Put(cboState, 4440, 1440, 615, 315);
    LabelLeftOf(lblState, "State:", cboState, 555);
    cboState.SetEnabled(false);

    fraNewAddress.SetCaption("New Address");
    Put(fraNewAddress, 240, 3240, 7815, 2415);
    bills::Bold(fraNewAddress);
    // The same places as in the old address, so the two frames line up. Only the reason stands
    // further right, at 2880, because the Clear Address button takes the left of that row up to
    // 120 + 1215 = 1335.
    Box fresh[] = {
        {txtNewName, lblNewName, "Name:", 1200, 360, 3255, 30},
        {txtNewAddr1, lblNewAddr1, "Address 1:", 1200, 720, 3255, 30},
        {txtNewAddr2, lblNewAddr2, "Address 2:", 1200, 1080, 3255, 30},
        {txtNewCity, lblNewCity, "City:", 1200, 1440, 2535, 25},
        {txtNewZipCode, lblNewZipCode, "Zipcode:", 5880, 1440, 735, 5},
        {txtNewZipCode2, lblNewZipDash, "-", 6720, 1440, 615, 4},
        {txtReason, lblReason, "Reason:", 2880, 1920, 3255, 30},
    };
    for (Box &b : fresh) {
        Put(b.box, b.left, b.top, b.width, 285);
        b.box.SetMaxLength(b.maxLength);
        LabelLeftOf(b.label, b.caption, b.box, std::string_view(b.caption).size() <= 1 ? 60 : 1035);
    }
    Put(cboNewState, 4440, 1440, 615, 315);
    LabelLeftOf(lblNewState, "State:", cboNewState, 555);
    chkReportable.SetCaption("Reportable to Assessment");
    Put(chkReportable, 5160, 360, 2295, 255);
    chkPrintBill.SetCaption("Print A New Tax Bill");
    Put(chkPrintBill, 5160, 840, 2295, 255);
    cmdClearAddress.SetCaption("Clear A&ddress");
    Put(cmdClearAddress, 120, 1920, 1215, 375);

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    Button buttons[] = {{cmdAccept, "&Accept", 840},       {cmdQuery, "&Query", 1320},
                        {cmdClearScreen, "Clea&r Screen", 2040}, {cmdPrintScreen, "&Print Screen", 3000},
                        {cmdPrintLabel, "Print &Label", 3600},   {cmdExit, "E&xit", 4560}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        Put(b.button, 8280, b.top, 1095, 375);
    }

    // The handlers capture this and are kept in controls that are members of the form, so they do
    // not outlive it.
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtControl.LostFocus = [this] { txtControl_LostFocus(); };
    optBillNo.Click = [this] { optBillNo_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optBillNo.MouseDown = [this](int, int, double, double) { optBillNo_MouseDown(); };
    optControl.MouseDown = [this](int, int, double, double) { optControl_MouseDown(); };
    txtNewName.LostFocus = [this] { txtNewName_LostFocus(); };
    txtNewCity.LostFocus = [this] { txtNewCity_LostFocus(); };
    txtNewZipCode.LostFocus = [this] { txtNewZipCode_LostFocus(); };
    txtNewZipCode2.LostFocus = [this] { txtNewZipCode2_LostFocus(); };
    cboNewState.LostFocus = [this] { cboNewState_LostFocus(); };
    cboNewState.Change = [this] { cboNewState_Change(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdPrintLabel.Click = [this] { cmdPrintLabel_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdClearAddress.Click = [this] { cmdClearAddress_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    // The bill number and the old address keep what is typed or shown.
    txtBillNo.KeyPress = nullptr;
    cboState.KeyPress = nullptr;
    BusyOnMouseDown();
    // Has to come after BusyOnMouseDown, so that the empty handler is the one that stays.
    if (!mEdition.labelSetsBusy)
        cmdPrintLabel.MouseDown = [](int, int, double, double) {};
}

void frmAddressChange::Form_Load()
{
    SizeAndCentre(mEdition.width, mEdition.height, true);
    mbBusy = false;
    cboNewState.Clear();
    db::Recordset rs;
    ledger::OpenStates(rs);
    for (; !rs.Eof(); rs.MoveNext())
        cboNewState.AddItem(rs["State"].text());
    rs.Close();
    // The flag is up while code switches the options, so that the events this raises are not taken
    // for the user's work.
    mbBusy = true;
    optBillNo.SetValue(true);
    optControl.SetValue(false);
    mbBusy = false;
    // The enabled box must agree with the option chosen above: the bill number is the lookup a
    // fresh form starts with.
    txtBillNo.SetEnabled(true);
    txtControl.SetEnabled(false);
    // Nothing can be typed or accepted before a bill is loaded; LoadBill opens this same set of
    // controls and Clear Screen shuts it again.
    for (Control *c : std::initializer_list<Control *>{&txtNewName, &txtNewAddr1, &txtNewAddr2, &txtNewCity,
                                                       &cboNewState, &txtNewZipCode, &txtNewZipCode2, &txtReason,
                                                       &chkReportable, &chkPrintBill, &cmdAccept})
        c->SetEnabled(false);
    cmdQuery.SetEnabled(true);
    mbOpening = true;
}

// The form opens ready for the bill number, as the payment form opens in its
// date: what is typed at once goes into the bill box, not onto the option
// button before it. A query handing a bill over puts it there itself.
void frmAddressChange::Form_Activate()
{
    // The exchange stands first so that the flag drops on the first activation even when a query
    // is handing a bill over. Tested the other way round, a later activation could still pull the
    // focus into the bill box.
    if (std::exchange(mbOpening, false) && !gbFromQuery)
        txtBillNo.SetFocus();
}

void frmAddressChange::Form_Unload() { mrsMaster.Close(); }

// ---------------------------------------------------------------- lookup

void frmAddressChange::optBillNo_Click()
{
    bills::ChooseLookup(mbBusy, optBillNo, optControl, txtBillNo, txtControl);
}

void frmAddressChange::optControl_Click()
{
    bills::ChooseLookup(mbBusy, optControl, optBillNo, txtControl, txtBillNo);
}

// Pressing an option takes the focus out of the number box. With the flag raised at the press,
// that box's LostFocus does not look up a half-typed number; the Click that follows hands the flag
// to ChooseLookup.
void frmAddressChange::optBillNo_MouseDown() { mbBusy = true; }

void frmAddressChange::optControl_MouseDown() { mbBusy = true; }

void frmAddressChange::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    // The form opens in this box: left empty, it looks nothing up, so Tab can
    // pass on to the choice of a lookup by control number.
    if (vb::Trim(txtBillNo.Text()).empty())
        return;
    // The number is put back into the box in its lookup form and then read from there, so what is
    // shown is what is searched for.
    txtBillNo.SetText(ledger::BillNumberForLookup(txtBillNo.Text()));
    const std::string billNo = txtBillNo.Text();
    LookUpBy([&] { return ledger::OpenBill(mrsMaster, gcnDatabase, billNo); }, "Bill Number Not On File");
}

void frmAddressChange::txtControl_LostFocus()
{
    if (mbBusy)
        return;
    const std::string control = txtControl.Text();
    LookUpBy(
        [&] {
            // Unlike OpenBill, this call gives no answer used here, so the end of the rows tells
            // whether anything was found. When a control number has several bills, LoadBill reads
            // the row the recordset stands on after opening.
            ledger::OpenBillsOfControl(mrsMaster, control);
            return !mrsMaster.Eof();
        },
        "Control Number Not On File");
}

// The callers differ only in how they open mrsMaster and in the message. A number not on file is
// told first and the form cleared after, so the user still sees the number while reading the
// message; LoadBill runs only when `open` returned true.
void frmAddressChange::LookUpBy(const std::function<bool()> &open, const char *notOnFile)
{
    LookUpOrClear(
        [&] {
            if (!open()) {
                MsgBox(notOnFile, vbOKOnly | vbExclamation, kLookupTitle);
                cmdClearScreen_Click();
                return;
            }
            LoadBill();
        },
        [this] { cmdClearScreen_Click(); }, kLookupTitle);
}

// OldAddress and NewAddress list their boxes in the same order, name to zip extension. CopyAddress
// and ShowAddress depend on that: two boxes swapped in one list would put a value into the wrong
// field.
bills::AddressBoxes frmAddressChange::OldAddress()
{
    return {txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2};
}

bills::AddressBoxes frmAddressChange::NewAddress()
{
    return {txtNewName, txtNewAddr1, txtNewAddr2, txtNewCity, cboNewState, txtNewZipCode, txtNewZipCode2};
}

// Shows the address of the bill's own row, the starting point that recorded changes then replace.
// The bill number is set here too, because after a lookup by control number its box is still empty
// and LoadBill reads the number from it.
void frmAddressChange::ShowBillOnForm()
{
    txtControl.SetText(mrsMaster["Control"].text());
    txtBillNo.SetText(mrsMaster["BillNo"].text());
    txtMap.SetText(bills::Trimmed(mrsMaster, "Map"));
    bills::ShowAddress(OldAddress(), mrsMaster);
}

// Replaces the old address with that of a recorded change. The reason and date exist only on such
// a row, so a bill that never had a change shows neither.
void frmAddressChange::ShowChangedAddress(const db::Recordset &change)
{
    bills::ShowAddress(OldAddress(), change);
    txtOldReason.SetText(bills::Trimmed(change, "Reason"));
    txtADate.SetText(change["ADate"].text());
}

// The order matters: the bill's own address, then its recorded changes over it, then the copy into
// the new boxes, and only then are those boxes opened for typing.
void frmAddressChange::LoadBill()
{
    ShowBillOnForm();
    // For a bill without changes this stands, and Accept then passes 1 - 1 = 0 as the last change
    // seen.
    mintNextAddrID = 1;
    // The old address as it came to stand: only the changes of address are walked.
    db::Recordset adjustments, changes;
    const ledger::BillHistory history =
        ledger::OpenBillHistory(mrsMaster, txtBillNo.Text(), adjustments, changes, false);
    // The callback overwrites the boxes and the next number each time it runs, so the last change
    // it is given wins. After a change with AddrID 2, mintNextAddrID is 3 and Accept reports 2 as
    // the last one seen.
    ShowBillHistory(history.adjusted, history.moved, adjustments, changes,
                    {kChangeTitle, {}, [this](db::Recordset &change) {
                         ShowChangedAddress(change);
                         mintNextAddrID = int(ledger::StoredWhole(change["AddrID"], "TCAddress.AddrID",
                                                                   "bill " + txtBillNo.Text())) + 1;
                     }});
    // These messages only inform: the address of an exonerated or paid bill can still be changed,
    // and loading goes on below.
    const std::string payFlag = ledger::flag::Letter(mrsMaster["PayFlag"]);
    if (payFlag == "X")
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, kChangeTitle);
    else if (IsPaidInFull(payFlag))
        MsgBox(PaidInFullText(mrsMaster["BillNo"].text(), payFlag, mEdition.paidColumns()), vbOKOnly | vbExclamation,
               kChangeTitle);

    // Copied after the history was walked, so the new boxes start from the latest address and not
    // from the one on the bill's row.
    bills::CopyAddress(OldAddress(), NewAddress());

    // The number is fixed from here on, because Accept, the new bill and the label's job name read
    // it from this box.
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtNewName, &txtNewAddr1, &txtNewAddr2, &txtNewCity,
                                                       &cboNewState, &txtNewZipCode, &txtNewZipCode2, &txtReason,
                                                       &chkPrintBill, &chkReportable, &cmdAccept})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    // Comes after the loop that enables the box, since a disabled control cannot take the focus.
    txtNewName.SetFocus();
}

// ---------------------------------------------------------------- checks

// Leaving a box checks it, unless a button or the query hand-off is at work.
void frmAddressChange::txtNewName_LostFocus()
{
    if (!gbFromQuery && !mbBusy)
        CheckName();
}

void frmAddressChange::txtNewCity_LostFocus()
{
    if (!gbFromQuery && !mbBusy)
        CheckCity();
}

void frmAddressChange::txtNewZipCode_LostFocus()
{
    if (!gbFromQuery && !mbBusy)
        CheckZipCode();
}

void frmAddressChange::txtNewZipCode2_LostFocus()
{
    if (!gbFromQuery && !mbBusy)
        CheckZipCode2();
}

void frmAddressChange::cboNewState_LostFocus()
{
    if (!gbFromQuery && !mbBusy)
        CheckState();
}

// Moves on to the zip code as soon as two letters stand in the box.
void frmAddressChange::cboNewState_Change()
{
    if (gbFromQuery || mbBusy)
        return;
    // The Enabled test covers LoadBill, which copies the state in while the box is still disabled
    // after a clear: without it, the focus would be sent to a zip box that is not open yet.
    if (cboNewState.Text().size() == 2 && cboNewState.Enabled())
        txtNewZipCode.SetFocus();
}

bool frmAddressChange::CheckName() { return bills::CheckNameEntered(txtNewName); }

bool frmAddressChange::CheckCity() { return bills::CheckCityEntered(txtNewCity); }

// The bills:: is needed here: inside the class the bare name finds this member instead of the
// function that takes a box.
bool frmAddressChange::CheckZipCode() { return bills::CheckZipCode(txtNewZipCode); }

bool frmAddressChange::CheckZipCode2() { return bills::CheckZipCodeExtension(txtNewZipCode2); }

bool frmAddressChange::CheckState() { return bills::CheckStateListed(cboNewState); }

// ---------------------------------------------------------------- recording

void frmAddressChange::cmdAccept_Click()
{
    // Held to the end of the method, so the messages and focus moves below do not set off the
    // checks of the box being left.
    Busy busy(*this);
    if (!mrsMaster.IsOpen() || mrsMaster.Eof()) {
        return;
    }
    // Each value is checked again: a button pressed with the mouse kept the
    // checks of the box it left quiet.
    if (!CheckName() || !CheckCity() || !CheckState() || !CheckZipCode() || !CheckZipCode2()) {
        return;
    }
    // A copy, because clearing the screen empties the box while AfterChange still holds a
    // reference to this string.
    const std::string billNo = txtBillNo.Text();
    // The control number comes from the bill's row, not from its box. The last value is the AddrID
    // of the newest change the user saw, 0 for none, and lets the recording refuse when another
    // has been added since.
    ledger::AddressChange change{mrsMaster["Control"].text(), billNo, txtMap.Text(), txtNewName.Text(),
                                 txtNewAddr1.Text(), txtNewAddr2.Text(), txtNewCity.Text(), cboNewState.Text(),
                                 txtNewZipCode.Text(), txtNewZipCode2.Text(), {}, txtReason.Text(),
                                 chkReportable.Value() == vbChecked, mintNextAddrID - 1};
    // The school bills keep two further address lines, stored empty here.
    if (mEdition.storesAddr3And4)
        change.Extra = {{"Addr3", std::string()}, {"Addr4", std::string()}};
    std::string failure;
    // There are three outcomes: an error thrown, which leaves its reason in `failure`; no value,
    // when the bill's last change is no longer the one seen; and a value, when the change is
    // stored.
    std::optional<int> recorded;
    try {
        recorded = ledger::RecordAddressChange(change);
    } catch (const vb::Error &e) {
        failure = FailureReason(e);
    }
    if (!failure.empty()) {
        // The form stays filled after an error, so that Accept can be pressed again without
        // retyping.
        MsgBox("The change of address was not recorded.\r\n" + failure, vbOKOnly | vbCritical, "Change Address");
        return;
    }
    if (!recorded) {
        // The address typed was made from one that is no longer the bill's last.
        MsgBox("Another change of address was recorded for this bill since it was looked up. "
               "The change of address was not recorded.",
               vbOKOnly | vbExclamation, "Change Address");
        // Here the form is cleared, unlike after an error: the old address shown is out of date
        // and the bill has to be looked up afresh.
        cmdClearScreen_Click();
        return;
    }
    MsgBox("Address Changed.", vbOKOnly, "Change Address");
    AfterChange(billNo);
}

// The bill number is for editions that override this; the county form leaves it unused and prints
// by the number in the box. Printing must therefore come before the clearing at the end. A failed
// print is caught here so that the form is still cleared and the stored change is not taken for a
// failed one.
void frmAddressChange::AfterChange(const std::string &)
{
    if (chkPrintBill.Value() == vbChecked) {
        // The change is saved and said; a bill that cannot be read for its print is told.
        try {
            PrintNewTaxBill();
        } catch (const vb::Error &e) {
            MsgBox(FailureMessage("The new tax bill was not printed.", e), vbOKOnly | vbCritical,
                   "Change Address");
        }
    }
    cmdClearScreen_Click();
}

void frmAddressChange::PrintNewTaxBill() { HandOffs().PrintNewBill(txtBillNo.Text(), false); }

// Prints the new-address boxes as they stand, whether or not the change has been accepted.
void frmAddressChange::cmdPrintLabel_Click()
{
    // Does nothing in editions without labelSetsBusy. Every way out of this method has to lower
    // the flag again, or the form would go on skipping its lookups and checks.
    auto busy = [this](bool on) {
        if (mEdition.labelSetsBusy)
            mbBusy = on;
    };
    busy(true);
    if (!SelectPrinterByRole("Report")) {
        busy(false);
        return;
    }
    printing::PrinterObject &p = printing::Printer();
    // Named as every job is, for the queue's list and the PDF printer's file.
    p.DocumentName("Address Label " + vb::Trim(txtBillNo.Text()));
    std::string fitted;
    try {
        p.Print(txtNewName.Text());
        p.Print(txtNewAddr1.Text());
        p.Print(txtNewAddr2.Text());
        p.Print(vb::Trim(txtNewCity.Text()) + ", " + cboNewState.Text() + ".  " + txtNewZipCode.Text());
        p.Print("");
        p.Print("");
        fitted = p.EndDoc();
    } catch (const std::exception &e) {
        // Drops the job begun above, so that half a label is not left to print with the next one.
        p.KillDoc();
        MsgBox(FailureMessage("The label was not printed.", e), vbOKOnly | vbCritical, "Change Address");
        busy(false);
        return;
    }
    // Said only after EndDoc has succeeded, as its result is the text to show.
    SayPrinterFit(fitted, "Change Address");
    MsgBox("Label Printed.", vbOKOnly, "Change Address");
    busy(false);
}

// ---------------------------------------------------------------- frame

void frmAddressChange::cmdClearScreen_Click()
{
    Busy busy(*this);
    for (TextBox *t : {&txtBillNo, &txtControl, &txtMap, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                       &txtZipCode2, &txtOldReason, &txtADate, &txtNewName, &txtNewAddr1, &txtNewAddr2, &txtNewCity,
                       &txtNewZipCode, &txtNewZipCode2})
        t->SetText("");
    // In an edition without this setting the reason stays for the next bill.
    if (mEdition.clearsReason)
        txtReason.SetText("");
    cboState.SetText("");
    cboNewState.SetText("");
    chkReportable.SetValue(vbUnchecked);
    chkPrintBill.SetValue(vbUnchecked);
    // The choice of lookup survives the clearing: whichever option was in use decides which box
    // opens and takes the focus.
    bool byBill = optBillNo.Value();
    txtBillNo.SetEnabled(byBill);
    txtControl.SetEnabled(!byBill);
    for (Control *c : std::initializer_list<Control *>{&txtNewName, &txtNewAddr1, &txtNewAddr2, &txtNewCity,
                                                       &cboNewState, &txtNewZipCode, &txtNewZipCode2, &txtReason,
                                                       &chkReportable, &chkPrintBill, &cmdAccept})
        c->SetEnabled(false);
    cmdQuery.SetEnabled(true);
    optBillNo.SetEnabled(true);
    optControl.SetEnabled(true);
    // While a query is handing a bill over, the focus is left where it is.
    if (!gbFromQuery)
        (byBill ? txtBillNo : txtControl).SetFocus();
}

// Empties the new address only: the name, the reason and the two check boxes keep what they hold.
// The busy guard keeps the emptied boxes from being checked meanwhile.
void frmAddressChange::cmdClearAddress_Click()
{
    Busy busy(*this);
    for (TextBox *t : {&txtNewAddr1, &txtNewAddr2, &txtNewCity, &txtNewZipCode, &txtNewZipCode2})
        t->SetText("");
    cboNewState.SetText("");
}

void frmAddressChange::cmdPrintScreen_Click() { PrintScreen(); }

// Virtual, so another edition can show its own query while the button's handling stays the same.
void frmAddressChange::ShowQuery() { HandOffs().ShowTaxpayerQuery(); }

void frmAddressChange::cmdQuery_Click()
{
    Busy busy(*this);
    ShowQuery();
}

void frmAddressChange::cmdExit_Click() { ExitForm(); }
