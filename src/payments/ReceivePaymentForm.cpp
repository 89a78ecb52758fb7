/*
 * Takes a payment on one bill: looks the bill up, shows what is due for the date received, checks
 * the typed fields and hands the ledger a request to record. LookUpBill keeps the flags and
 * version number as they stood, and PaymentAccepted sends them along so that the ledger can refuse
 * a bill that has changed since. The terms from the Millfile must be read before the period is
 * set, and the period before the amounts are shown. Accept then runs the field checks, the amount
 * due, the tolerance decision and the save in that order, and any of them can stop it. The
 * LostFocus handlers do nothing while mbBusy is set, because the form's own changes can move the
 * focus too.
 */
#include "ledger/BillVersions.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"

#include <cmath>
#include "ledger/Installation.h"
#include "ledger/BillHistory.h"
#include "core/BillHistoryShown.h"
#include "ledger/BillNumbers.h"
#include "ledger/ReceiptNumbers.h"
#include "core/FailureMessage.h"
#include "ReceivePaymentForm.h"
#include "payments/frmRefund.h"

#include "core/TypedEntry.h"
#include "ledger/AmountsDue.h"
#include "PaymentForms.h"

#include "core/AfterSave.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"

#include "core/FormHandOffs.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

using core::CommonForm;
using core::EntryDate;
using core::EntryDateOf;
using core::FailureReason;
using core::HandOffs;
using core::LookUpOrClear;
using core::RefreshAfterSave;
using core::ShowBillHistory;
using core::gbFromQuery;
using core::gcnDatabase;
using ledger::DecideTolerance;
using ledger::IsPaidInFull;
using ledger::OutOfToleranceMessage;
using ledger::PaidInFullText;
using ledger::PeriodOf;
using ledger::StoredTolerance;
using ledger::ToleranceOutcome;
using ledger::ToleranceQuestion;
using ledger::ToleranceTitle;

using namespace forms;
using vb::Currency;

namespace payments {

namespace {

// A whole number as stored, Null and empty 0, beyond 32 bits as well.
double WholeValue(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

using ledger::ShownWhole;

constexpr const char *kTitle = "Receive Payment";
constexpr const char *kNotApplied = "Payment NOT applied.";
constexpr const char *kBillChanged =
    "This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.";
constexpr const char *kAmountsChanged =
    "The amounts due have changed for the date received. Check the amount and accept again.";
constexpr const char *kToleranceChanged =
    "The payment tolerance has changed since the payment was entered. Payment NOT applied. Accept again.";

constexpr const char *kToleranceUnusable =
    "The installation's Tolerance (Millfile) is not an amount, so only a payment of the exact amount due can be "
    "taken. Set the tolerance in Maintain Millages. Payment NOT applied.";

// Ends in a line break because the text of DatesRefusal is put after it.
constexpr const char *kPeriodUndecided = "The period of the date received cannot be decided.\r\n";

// The part of the Millfile row that governs a payment. A tolerance of zero is a valid setting;
// toleranceUsable is false only when a row is there and its Tolerance cannot be read, and
// AcceptDifference answers that case with its own message.
struct Terms {
    vb::Date discDate, penDate;
    Currency tolerance;
    std::optional<vb::Date> taxYearStart;
    bool toleranceUsable = true;
};

// Without a Millfile row nothing is tolerated. A period date not set stands at
// the end of the calendar so the period code is always set, but no bill is
// taken on such dates (DatesRefusal).
Terms TermsOf(const db::Recordset &millfile)
{
    Terms terms{vb::Date(), vb::Date::fromYMD(9999, 12, 31), Currency(), {}, true};
    const ledger::MillfileDatesCheck dates = ledger::CheckMillfileDates(millfile, ledger::kPeriodDates);
    // A date for which the check gives no value keeps the fallback set above; the two are replaced
    // independently.
    terms.discDate = dates.discDate.value_or(terms.discDate);
    terms.penDate = dates.penDate.value_or(terms.penDate);
    terms.taxYearStart = ledger::TaxYearStart(millfile);
    // Without a row the zero tolerance counts as usable, so a difference is judged against zero
    // and not reported as an unreadable setting.
    if (!millfile.Eof()) {
        const std::optional<Currency> tolerance = StoredTolerance(millfile["Tolerance"]);
        terms.tolerance = tolerance.value_or(Currency());
        terms.toleranceUsable = tolerance.has_value();
    }
    return terms;
}

// Finds the Millfile row by the district and ward of the installation's row, so that row must be
// open first.
void OpenMillfileOf(const db::Recordset &district, db::Recordset &millfile)
{
    const ledger::Installation inst = ledger::InstallationOf(district);
    ledger::OpenInstallationMillfile(millfile, inst.District, inst.Ward);
}

} // namespace

// Places and wires the controls once. Measures that differ between editions come from layout; the
// terms, the date and the remembered entries are set by Form_Load, so the form can take no bill
// before that has run.
ReceivePaymentForm::ReceivePaymentForm(const Layout &layout) : CommonForm("frmReceivePayment"), layout_(layout)
{
    SetMDIChild(true);
    SetCaption("Receive Full Payment");
    SetWidth(layout.Width);
    SetHeight(layout.Height);

    // Top line.
    txtDate.Move(1560, 120, 1095, 285);
    // Ten characters hold a full date such as "12/14/2026".
    txtDate.SetMaxLength(10);
    txtDate.SetToolTipText("Enter Payment Date");
    txtDate.SetEnabled(false);
    CaptionBefore(lblDateReceived, "Date Received:", 1560, 120);
    cmdDate.SetCaption("Change Date");
    cmdDate.Move(2880, 120, 1335, 375);
    txtBillNo.Move(6000, 120, 615, 285);
    txtBillNo.SetMaxLength(5);
    CaptionBefore(lblBill, "Bill #:", 6000, 120, 735);
    txtAdjNo.Move(7680, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    CaptionBefore(lblAdjNo, "Adj #:", 7680, 120, 615);

    // Property description: display only.
    fraAddress.SetCaption("Property Description");
    fraAddress.Move(120, 600, layout.FrameWidth, layout.AddressHeight);
    fraAddress.SetFontBold(true);
    struct Shown {
        TextBox *box;
        Label &label;
        const char *caption;
        double left, top, width;
        int length;
    };
    const double assessed = layout.AssessedTop;
    // One row for each captioned box: place, width and the longest text it takes. The captions
    // share a width of 1095, so the one for a box at 1200 starts at 45.
    const Shown shown[] = {
        {&txtControl, lblControl, "Control #:", 1200, 360, 735, 6},
        {&txtMap, lblMap, "Map #:", 5880, 360, 2295, 20},
        {&txtName, lblName, "Name:", 1200, 720, 3255, 30},
        {&txtDesc1, lblDesc1, "Description 1:", 5880, 720, 3255, 30},
        {&txtAddr1, lblAddr1, "Address 1:", 1200, 1080, 3255, 30},
        {&txtDesc2, lblDesc2, "Description 2:", 5880, 1080, 3255, 30},
        {&txtAddr2, lblAddr2, "Address 2:", 1200, 1440, 3255, 30},
        {&txtDesc3, lblDesc3, "Description 3:", 5880, 1440, 3255, 30},
        {&txtCity, lblCity, "City:", 1200, 1800, 2535, 25},
        {&txtDeedBook, lblDeedRef, "Deed Ref:", 5880, 1800, 615, 4},
        {&txtZipCode, lblZipCode, "Zipcode:", 2640, 2160, 735, 5},
        {&txtAcreage, lblAcreage, "Acreage:", 7920, 2160, 975, 10},
        {&txtAssLand, lblAssLand, "Assessed Land:", 2520, assessed, 1215, 10},
        {&txtAssImpr, lblAssImpr, "Assessed Impr.:", 5280, assessed, 1215, 10},
        {&txtAssTotal, lblAssTotal, "Assessed Total:", 7920, assessed, 1215, 12},
    };
    for (const Shown &s : shown) {
        s.box->Move(s.left, s.top, s.width, 285);
        s.box->SetMaxLength(s.length);
        s.box->SetEnabled(false);
        s.box->SetFontBold(true);
        CaptionBefore(s.label, s.caption, s.left, s.top, 1095);
    }
    // "Map #:" is the one caption aligned left.
    lblMap.SetAlignment(Alignment::LeftJustify);
    // The second halves of the deed reference and the ZIP code have no caption, only a sign in the
    // gap. The deed book box ends at 5880 + 615 = 6495 and the page box starts at 6600, which
    // leaves the 105 the slash takes; moving one box means moving all three.
    txtDeedPage.Move(6600, 1800, 615, 285);
    txtDeedPage.SetMaxLength(4);
    txtZipCode2.Move(3480, 2160, 615, 285);
    txtZipCode2.SetMaxLength(4);
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    lblDeedSlash.Move(6495, 1830, 105, 255);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3375, 2190, 105, 255);
    cboState.Move(1200, 2160, 615, 315);
    CaptionBefore(lblState, "State:", 1200, 2160, 1095);
    cboLandUse.Move(5880, 2160, 735, 315);
    CaptionBefore(lblLandUse, "Land Use:", 5880, 2160, 1095);
    for (Control *c : std::initializer_list<Control *>{&txtDeedPage, &txtZipCode2, &cboState, &cboLandUse}) {
        c->SetEnabled(false);
        c->SetFontBold(true);
    }
    fraAmounts.SetEnabled(false);

    fraPaymentInfo.SetCaption("Payment &Information");
    fraPaymentInfo.Move(120, layout.PaymentInfoTop, layout.FrameWidth, 975);
    fraPaymentInfo.SetFontBold(true);
    txtPayor.Move(960, 360, 3255, 285);
    txtPayor.SetMaxLength(30);
    txtPayor.SetToolTipText("Enter Payor or \"O\" for Owner");
    CaptionBefore(lblPayor, "Payor:", 960, 360, 735);
    txtChecknum.Move(5520, 360, 1215, 285);
    txtChecknum.SetMaxLength(10);
    txtChecknum.SetToolTipText(layout.ChecknumTip);
    CaptionBefore(lblChecknum, "Check #/ Cash:", 5520, 360, 1215);
    txtAmount.Move(layout.AmountLeft, 360, 1455, 285);
    txtAmount.SetAlignment(Alignment::RightJustify);
    txtAmount.SetToolTipText("Enter Payment Amount");
    CaptionBefore(lblAmount, "Amount:", layout.AmountLeft, 360, 735);
    // Off until LookUpBill has found a bill that can be paid.
    for (Control *c : std::initializer_list<Control *>{&txtPayor, &txtChecknum, &txtAmount, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(false);
    cmdPaymentInfo.SetCaption("Payment &Info");

    txtDate.LostFocus = [this] { txtDate_LostFocus(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtPayor.LostFocus = [this] { txtPayor_LostFocus(); };
    txtChecknum.LostFocus = [this] { txtChecknum_LostFocus(); };
    txtAmount.LostFocus = [this] { txtAmount_LostFocus(); };
    cmdDate.Click = [this] { cmdDate_Click(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

// Brings the form to its empty state on today's date. The order matters: the installation's row
// leads to the Millfile, the Millfile gives the period dates, and SetPeriodFor needs those dates.
void ReceivePaymentForm::Form_Load()
{
    SizeAndCentre(layout_.Width, layout_.Height, true);

    ledger::OpenInstallationRow(rsDistrict);
    ReadTerms();

    txtDate.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtPayor, &txtChecknum, &txtAmount, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(false);
    mbBusy = false;
    mbAccepting = false;
    mstrLastDate.clear();
    mstrLastPayor.clear();
    mstrLastCheckNum.clear();
    mstrLastAmount.clear();
    rsMaster.Close();
    shownPayFlag_.clear();
    shownAdjFlag_.clear();
    // -1 says that no adjusted version is shown; picking one in LookUpBill puts its number here.
    shownAdjNo_ = -1;

    txtDate.SetText(TodayText());
    received_ = vb::Date::today();
    SetPeriodFor(received_);
}

// Runs at load and again when the ledger refuses because amounts, dates or tolerance have changed,
// so that the next try is decided on the current row. It leaves mstrPeriod alone: a caller that
// needs the period for the new dates calls SetPeriodFor afterwards. LoadEdition comes last, when
// the row is open and the common terms are set.
void ReceivePaymentForm::ReadTerms()
{
    OpenMillfileOf(rsDistrict, rsMillfile);
    const Terms terms = TermsOf(rsMillfile);
    discDate_ = terms.discDate;
    penDate_ = terms.penDate;
    tolerance_ = terms.tolerance;
    toleranceUsable_ = terms.toleranceUsable;
    taxYearStart_ = terms.taxYearStart;
    LoadEdition();
}

void ReceivePaymentForm::SetPeriodFor(const vb::Date &received)
{
    mstrPeriod = std::string(1, PeriodOf(received, discDate_, penDate_));
}

// Puts the form back to waiting for a bill number; each refused lookup ends here as well. The date
// box keeps its text and received_ its value, so the next bill is taken on the same date until it
// is changed.
void ReceivePaymentForm::cmdClearScreen_Click()
{
    // Set before the boxes are emptied and disabled, since a LostFocus handler let in meanwhile
    // would check the emptied fields and put up a message.
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                       &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage,
                       &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtPayor, &txtChecknum, &txtAmount})
        t->SetText("");
    cboState.SetText("");
    cboLandUse.SetText("");
    ClearEdition();
    mstrLastDate.clear();
    mstrLastPayor.clear();
    mstrLastCheckNum.clear();
    mstrLastAmount.clear();
    // Nothing shown: nothing for Accept or Payment Info to act on.
    rsMaster.Close();
    shownPayFlag_.clear();
    shownAdjFlag_.clear();
    shownAdjNo_ = -1;

    txtBillNo.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtDate, &txtChecknum, &txtPayor, &txtAmount, &cmdAccept,
                                                       &cmdPaymentInfo})
        c->SetEnabled(false);
    cmdQuery.SetEnabled(true);
    // While cmdAccept_Click is finishing, mbBusy stays set and is left for that method to lift.
    if (!mbAccepting)
        mbBusy = false;
    if (!gbFromQuery)
        txtBillNo.SetFocus();
}

// The mbBusy test keeps the lookup from running when the form itself takes the focus from the box.
// The clearing is passed along with the lookup for the case where the lookup cannot be completed.
void ReceivePaymentForm::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    LookUpOrClear([this] { LookUpBill(); }, [this] { cmdClearScreen_Click(); }, kTitle);
}

// Shows the bill and its history first and decides afterwards whether it can be paid. An
// exonerated or paid bill, or unusable dates, therefore bring a message over the bill on display,
// and the form is cleared after it. The payment fields are enabled only when these tests have all
// passed.
void ReceivePaymentForm::LookUpBill()
{
    // The number is written back in the form used for the search, so that the box, which
    // ShownReceipt reads later, agrees with the bill opened.
    const std::string billNo = ledger::BillNumberForLookup(txtBillNo.Text());
    txtBillNo.SetText(billNo);

    if (!ledger::OpenBill(rsMaster, gcnDatabase, billNo)) {
        rsMaster.Close();
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    // The flags as every reader takes them: "f" or "F " is paid at face; a flag
    // that is no letter stops the lookup here, naming it.
    const std::string row = "bill " + vb::Trim(billNo);
    // The local copy serves the tests below; shownPayFlag_ is kept for the comparison when the
    // payment is saved.
    const std::string payFlag = ledger::flag::Read(rsMaster["PayFlag"], "TCMaster", "PayFlag", row);
    shownPayFlag_ = payFlag;
    shownAdjFlag_ = ledger::flag::Read(rsMaster["AdjFlag"], "TCMaster", "AdjFlag", row);
    shownAdjNo_ = -1;

    // rsBill is the row on display and rsMaster the bill itself. Picking a version from the
    // history changes the first and leaves the second.
    rsBill = rsMaster;
    ShowBillOnForm();
    const ledger::BillHistory history = ledger::OpenBillHistory(rsMaster, billNo, rsAdjust, rsAddress);
    // The first callback makes a picked version the one being paid: its number is remembered for
    // the request, and the form is drawn again with that version's amounts. The second only
    // changes the name and address shown.
    ShowBillHistory(history.adjusted, history.moved, rsAdjust, rsAddress,
                    {kTitle,
                     [this](db::Recordset &version) {
                         rsBill = version;
                         shownAdjNo_ = int(ledger::StoredWhole(version["AdjNo"], "TCAdjust.AdjNo",
                                                               "bill " + version["BillNo"].text()));
                         ShowBillOnForm();
                     },
                     [this](db::Recordset &) { ShowChangedAddress(); }});

    // Tested ahead of IsPaidInFull so that an exonerated bill gets its own message.
    if (payFlag == "X") {
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, "Enter Bill Number");
        cmdClearScreen_Click();
        return;
    }
    if (IsPaidInFull(payFlag)) {
        MsgBox(PaidInFullText(billNo, payFlag, layout_.AmountColumns), vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    // Without usable dates the amounts on display rest on the fallback dates of TermsOf, so the
    // payment fields must stay closed.
    if (const std::string refusal = DatesRefusal(rsMillfile); !refusal.empty()) {
        MsgBox(kPeriodUndecided + refusal, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }

    // Guards the switching below: disabling the bill number box can take the focus from it, and
    // its handler would look the same bill up again.
    Busy busy(*this);
    cmdAccept.SetEnabled(true);
    cmdPaymentInfo.SetEnabled(true);
    cmdQuery.SetEnabled(false);
    // The disabled box also serves as a sign: txtDate_LostFocus takes it to mean that a bill is
    // shown whose amounts must follow the date.
    txtBillNo.SetEnabled(false);
    txtChecknum.SetEnabled(true);
    txtPayor.SetEnabled(true);
    txtAmount.SetEnabled(true);
    // Released by hand so that the handlers are live again before the focus moves to the payor.
    busy.Release();
    txtPayor.SetFocus();
}

// Draws whatever row rsBill holds, the bill or an adjusted version, and then its amounts. It runs
// at the lookup and again for each version picked. ShowAmountsDue comes before
// ComputePaymentAmount here, as wherever the amounts are redrawn.
void ReceivePaymentForm::ShowBillOnForm()
{
    Busy busy(*this);
    const db::Recordset &b = rsBill;
    txtControl.SetText(b["Control"].text());
    struct Column {
        TextBox *box;
        const char *column;
    };
    for (const Column &c : {Column{&txtName, "Name"}, Column{&txtAddr1, "Addr1"}, Column{&txtAddr2, "Addr2"},
                            Column{&txtCity, "City"}, Column{&txtZipCode, "ZipCode"}, Column{&txtZipCode2, "ZipCode2"},
                            Column{&txtMap, "Map"}, Column{&txtDesc1, "Desc1"}, Column{&txtDesc2, "Desc2"},
                            Column{&txtDesc3, "Desc3"}, Column{&txtDeedBook, "DeedBook"},
                            Column{&txtDeedPage, "DeedPage"}, Column{&txtAcreage, "Acreage"}})
        c.box->SetText(vb::Trim(b[c.column].text()));
    cboState.SetText(vb::Trim(b["State"].text()));
    cboLandUse.SetText(vb::Trim(b["LandUse"].text()));

    const vb::Variant land = b["AssLand"], impr = b["AssImpr"];
    // A Null assessment or version number shows as the 0 it stands for; one
    // the column holds beyond the runtime's whole numbers shows as it is.
    txtAssLand.SetText(ShownWhole(land));
    txtAssImpr.SetText(ShownWhole(impr));
    // Added as doubles because the sum can pass 32 bits: two assessments of 1,500,000,000 make
    // 3,000,000,000, beyond the limit of 2,147,483,647. A Null part counts as 0.
    txtAssTotal.SetText(ShownWhole(vb::Variant(WholeValue(land) + WholeValue(impr))));
    ShowBillExtras(b);
    // Only an adjusted version shows its number. For the bill itself the box is empty, and that
    // empty text is what the receipt is given.
    txtAdjNo.SetText(rsBill == rsAdjust ? ShownWhole(b["AdjNo"]) : std::string());
    ShowAmountsDue();
    ComputePaymentAmount();
}

// Overwrites the name and address boxes and nothing else, so the flags, the version and the
// amounts stay those of the bill looked up. Because txtName changes, both the "O" shortcut and the
// receipt's name take the changed name from here on.
void ReceivePaymentForm::ShowChangedAddress()
{
    Busy busy(*this);
    txtName.SetText(vb::Trim(rsAddress["Name"].text()));
    txtAddr1.SetText(vb::Trim(rsAddress["Addr1"].text()));
    txtAddr2.SetText(vb::Trim(rsAddress["Addr2"].text()));
    txtCity.SetText(vb::Trim(rsAddress["City"].text()));
    cboState.SetText(vb::Trim(rsAddress["State"].text()));
    txtZipCode.SetText(vb::Trim(rsAddress["ZipCode"].text()));
    txtZipCode2.SetText(vb::Trim(rsAddress["ZipCode2"].text()));
}

// Settles a newly typed date. A date that cannot be read or is refused sends the focus back; an
// accepted one becomes received_, and the box is locked until Change Date opens it again.
void ReceivePaymentForm::txtDate_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (!EntryDate(txtDate.Text()).has_value()) {
        MsgBox("Invalid Date Received", vbOKOnly | vbExclamation, "Enter Date Received");
        txtDate.SetFocus();
        return;
    }
    if (const std::string refusal = ReceivedDateRefusal(EntryDateOf(txtDate.Text())); !refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, "Enter Date Received");
        txtDate.SetFocus();
        return;
    }
    // The date and its period are set before the amounts are redrawn, since what is due depends on
    // them.
    received_ = EntryDateOf(txtDate.Text());
    SetPeriodFor(received_);
    if (!txtBillNo.Enabled()) {
        ShowAmountsDue();
        ComputePaymentAmount();
    }
    mstrLastDate = txtDate.Text();
    txtDate.SetEnabled(false);
}

// Guarded because the focus leaves another box here; the amount box, for one, could refuse its
// content and pull the focus back.
void ReceivePaymentForm::cmdDate_Click()
{
    Busy busy(*this);
    txtDate.SetEnabled(true);
    txtDate.SetFocus();
}

// An empty payor passes here and is refused by CheckPayor on Accept, so the collector can move
// about the form before filling it in. The check number is handled the same way.
void ReceivePaymentForm::txtPayor_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (vb::Trim(txtPayor.Text()) == "O")
        txtPayor.SetText(vb::Trim(txtName.Text()));
    mstrLastPayor = txtPayor.Text();
}

void ReceivePaymentForm::txtChecknum_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (vb::Trim(txtChecknum.Text()) == "C")
        txtChecknum.SetText("CASH");
    mstrLastCheckNum = txtChecknum.Text();
}

// Unlike the payor and the check number, the amount is checked in full on leaving the box, so an
// invalid one is refused at once.
void ReceivePaymentForm::txtAmount_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    CheckAmount();
}

// Judges the date for Accept without taking it over: received_ and mstrPeriod stay as they were,
// even if the box now holds another date.
bool ReceivePaymentForm::CheckDate()
{
    const std::optional<vb::Date> typed = EntryDate(txtDate.Text());
    const std::string refusal = typed ? ReceivedDateRefusal(*typed) : "Invalid Date Received";
    if (refusal.empty())
        return true;
    MsgBox(refusal, vbOKOnly | vbExclamation, "Enter Date Received");
    // The box is usually locked after an accepted date, so it is enabled before it is given the
    // focus.
    txtDate.SetEnabled(true);
    txtDate.SetFocus();
    return false;
}

// Gives the first reason that applies: later than today, then earlier than the tax year. An empty
// text means the date can be taken.
std::string ReceivePaymentForm::ReceivedDateRefusal(const vb::Date &received) const
{
    std::string refusal = AfterTodayRefusal("Date Received", received);
    if (refusal.empty())
        refusal = ledger::BeforeTaxYearRefusal("Date Received", received, taxYearStart_);
    return refusal;
}

// Asks more of the Millfile than TermsOf does: the dates named by BillDatesNeeded as well as the
// period dates. An empty text means they can all be used.
std::string ReceivePaymentForm::DatesRefusal(const db::Recordset &millfile) const
{
    return ledger::CheckMillfileDates(millfile, {ledger::kPeriodDates, BillDatesNeeded()}).Refusal();
}

// Remembers the text after the shared check may have rewritten it, so "CASH" is kept and not "C".
// The payments:: prefix is needed, as the bare name would find this member.
bool ReceivePaymentForm::CheckChecknum()
{
    if (!payments::CheckChecknum(txtChecknum))
        return false;
    mstrLastCheckNum = txtChecknum.Text();
    return true;
}

bool ReceivePaymentForm::CheckPayor()
{
    if (!payments::CheckPayor(txtPayor, txtName))
        return false;
    mstrLastPayor = txtPayor.Text();
    return true;
}

bool ReceivePaymentForm::CheckAmount()
{
    if (!payments::CheckAmount(txtAmount))
        return false;
    mstrLastAmount = txtAmount.Text();
    return true;
}

// Decides what becomes of a payment that differs from the amount due, where difference is paid
// less due. On true at most one of overage and refund is set: a refund outcome fills refund, and
// any other accepted difference goes to overage with its sign, so 98.00 paid on 100.00 and
// accepted that way gives -2.00. On false both are zero and the collector has been told why.
bool ReceivePaymentForm::AcceptDifference(Currency difference, Currency &overage, Currency &refund)
{
    overage = Currency();
    refund = Currency();
    // Only a difference asks the tolerance.
    if (difference != Currency() && !toleranceUsable_) {
        MsgBox(kToleranceUnusable, vbOKOnly | vbExclamation, kTitle);
        return false;
    }
    const ToleranceOutcome outcome = DecideTolerance(difference, tolerance_);
    // Kept for PaymentAccepted, so that the ledger receives the decision the collector answered to
    // and can reply ToleranceChanged.
    difference_ = difference;
    decided_ = outcome;
    switch (outcome) {
    case ToleranceOutcome::OutOfRange:
        MsgBox(OutOfToleranceMessage(tolerance_), vbOKOnly | vbExclamation, kTitle);
        return false;
    case ToleranceOutcome::Exact:
        return true;
    // The remaining outcomes need the collector's Yes; any other answer leaves the payment
    // unsaved.
    default:
        if (MsgBox(ToleranceQuestion(outcome, difference), vbYesNo, ToleranceTitle(outcome)) != vbYes) {
            MsgBox(kNotApplied, vbOKOnly | vbExclamation, kTitle);
            return false;
        }
        (outcome == ToleranceOutcome::Refund ? refund : overage) = difference;
        return true;
    }
}

bool ReceivePaymentForm::SameAsShown(const std::string &payFlag, const std::string &adjFlag, int adjNo) const
{
    return ledger::StillAsShown(ShownBillAsLookedUp(), payFlag, adjFlag, adjNo);
}

// Built from the values kept at the lookup and not from the boxes, and used both by SameAsShown
// and by the request, so the two compare the same state.
ledger::ShownBill ReceivePaymentForm::ShownBillAsLookedUp() const { return {shownPayFlag_, shownAdjFlag_, shownAdjNo_, {}}; }

// Joins three sources: the texts in the boxes, the bill's state from the lookup, and the
// difference and outcome left by AcceptDifference, which must therefore have run for this payment.
// The date is read from the box and not from received_, so one typed just before Accept is the one
// sent.
ledger::PaymentRequest ReceivePaymentForm::PaymentAccepted(char period, Currency due, Currency overage,
                                                           Currency refund) const
{
    ledger::PaymentRequest request;
    request.receipt = ShownReceipt();
    request.receipt.Overage = overage;
    request.receipt.Refund = refund;
    request.shown = ShownBillAsLookedUp();
    request.received = EntryDateOf(txtDate.Text());
    request.period = period;
    request.amountDue = due;
    request.difference = difference_;
    request.tolerance = decided_;
    return request;
}

// True means the payment is recorded, and receipt, refundHold_ and refundOwner_ are set. On false
// the collector has already been told and these three are unchanged, so the caller only has to
// stop.
bool ReceivePaymentForm::RecordPayment(const ledger::PaymentRequest &request, const ledger::PaymentEdition &edition,
                                       std::string &receipt)
{
    try {
        ledger::PaymentResult result = ledger::RecordPayment(request, edition);
        if (result.refusal != Refusal::None) {
            TellRefusal(result.refusal);
            return false;
        }
        receipt = result.receiptNumber;
        // The hold stays with the form until cmdAccept_Click passes it to the refund form or
        // releases it.
        refundHold_ = std::move(result.refundHold);
        refundOwner_ = result.owner;
        return true;
    } catch (const ledger::NoReceiptNumberFree &e) {
        // This error's text stands alone, without the opening words that TellNotSaved puts before
        // other failures.
        MsgBox(e.what(), vbOKOnly | vbCritical, kTitle);
    } catch (const vb::Error &e) {
        TellNotSaved(FailureReason(e));
    }
    return false;
}

// Tells the collector why the ledger refused and readies the form for the next step. A changed
// bill or unusable dates clear the form; changed amounts or a changed tolerance keep the bill and
// the entries, so that Accept can be pressed again.
void ReceivePaymentForm::TellRefusal(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None: return;
    case Refusal::BillChanged: RefuseChangedBill(); return;
    case Refusal::AmountsChanged:
        // Read again first, so that the period and the amounts shown next follow the present
        // dates.
        ReadTerms();
        RetellAmountsDue();
        return;
    case Refusal::DatesUnusable: {
        ReadTerms();
        MsgBox(kPeriodUndecided + DatesRefusal(rsMillfile), vbOKOnly | vbExclamation, kTitle);
        // Put down during the clearing so that cmdClearScreen_Click also lifts mbBusy, then set
        // back to what it was.
        const bool accepting = mbAccepting;
        mbAccepting = false;
        cmdClearScreen_Click();
        mbAccepting = accepting;
        return;
    }
    case Refusal::ToleranceChanged:
        ReadTerms();
        MsgBox(kToleranceChanged, vbOKOnly | vbExclamation, kTitle);
        // Lifted before the focus moves, so that the amount is checked again when the box is left.
        mbBusy = false;
        txtAmount.SetFocus();
        return;
    }
}

// The state kept at the lookup no longer holds, so the form is cleared and the bill has to be
// looked up anew. The message comes first, while the bill can still be seen.
void ReceivePaymentForm::RefuseChangedBill()
{
    MsgBox(kBillChanged, vbOKOnly | vbExclamation, kTitle);
    const bool accepting = mbAccepting;
    mbAccepting = false;
    cmdClearScreen_Click();
    mbAccepting = accepting;
}

// For an error, as opposed to a refusal by the ledger. The bill and the entries stay, so the
// collector can try again.
void ReceivePaymentForm::TellNotSaved(const std::string &description)
{
    MsgBox("The payment was not saved.\r\n" + description, vbOKOnly | vbCritical, kTitle);
}

void ReceivePaymentForm::RetellAmountsDue()
{
    // A date typed after "Change Date" and accepted at once: what is due on it
    // is shown, and the collector decides again on the amount typed.
    const std::string typed = txtAmount.Text();
    // Does what txtDate_LostFocus does for an accepted date, including locking the box, because
    // that handler did not settle this one.
    received_ = EntryDateOf(txtDate.Text());
    SetPeriodFor(received_);
    mstrLastDate = txtDate.Text();
    txtDate.SetEnabled(false);
    ShowAmountsDue();
    ComputePaymentAmount();
    // ComputePaymentAmount may put its own figure in the box; the collector's figure is put back
    // so that it is the one decided on again.
    txtAmount.SetText(typed);
    mstrLastAmount = typed;
    MsgBox(kAmountsChanged, vbOKOnly | vbExclamation, kTitle);
    mbBusy = false;
    txtAmount.SetFocus();
}

// Takes one payment from the checks to the receipt. The early returns give no message of their
// own, and until Save succeeds nothing on the form is cleared here, so the entries can be
// corrected.
void ReceivePaymentForm::cmdAccept_Click()
{
    Busy busy(*this);
    // Nothing to accept without a bill shown (the button may outlive the bill).
    if (!BillShown()) {
        return;
    }
    // Every value written is checked here, whether or not its box check ran.
    if (!CheckDate() || !CheckChecknum() || !CheckPayor() || !CheckAmount()) {
        return;
    }
    const std::optional<Currency> due = AmountDueNow();
    if (!due) {
        return;
    }

    // CheckAmount has just rewritten the box to the cent: "1234.5" now reads "$1,234.50", and with
    // 1,200.00 due the difference is 34.50.
    const Currency difference = MoneyIn(txtAmount) - *due;
    Currency overage, refund;
    if (!AcceptDifference(difference, overage, refund)) {
        return;
    }

    std::string receipt;
    if (!Save(overage, refund, receipt)) {
        return;
    }

    // The payment is already recorded here, so whatever happens in the refund form does not undo
    // it. The hold moves into opening together with the receipt number and the owner.
    if (refund > Currency()) {
        RefundOpening opening{receipt, refundOwner_, std::move(refundHold_)};
        ShowRefundForm(opening);
    }
    // Lets go of a hold still kept by the form, as when there is nothing to refund, so that it
    // does not last into the next bill.
    refundHold_.Release();
    // Comes after the save, so that the query can pick up the bill's new state.
    RefreshAfterSave([] { HandOffs().RequeryTaxpayerQuery(); });
    MsgBox("Payment Received", vbOKOnly, kTitle);
    // Keeps mbBusy set through the clearing, so the handlers stay quiet until busy is released and
    // the focus goes to the next bill number.
    mbAccepting = true;
    cmdClearScreen_Click();
    mbAccepting = false;
    busy.Release();
    txtBillNo.SetFocus();
}

// Guarded because showing the query can take the focus from a box of this form, whose check would
// then run.
void ReceivePaymentForm::cmdQuery_Click()
{
    Busy busy(*this);
    HandOffs().ShowTaxpayerQuery();
}

void ReceivePaymentForm::cmdPrintScreen_Click() { PrintScreen(); }

void ReceivePaymentForm::cmdExit_Click() { ExitForm(); }

// Reads the boxes as they stand, so it belongs after the field checks, which put in "CASH" or the
// owner's name. Overage and Refund are not set here; PaymentAccepted adds them.
ledger::Receipt ReceivePaymentForm::ShownReceipt() const
{
    return ledger::ReceiptOf({.control = txtControl.Text(),
                              .billNo = txtBillNo.Text(),
                              .adjNo = txtAdjNo.Text(),
                              .name = txtName.Text(),
                              .map = txtMap.Text(),
                              .payor = txtPayor.Text(),
                              .checknum = txtChecknum.Text()},
                             txtDate.Text());
}

} // namespace payments
