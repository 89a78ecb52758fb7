/*
 * Gives AdjustForm its county edition: the layout, the faces of the taxing bodies and the columns
 * they are stored in. Form_Load reads the rates once into mRatesRead, and the calculations and
 * ShownRates use that copy. Leaving an assessment box runs AssessmentLeft, which recomputes the
 * faces from the rates, then the discount and penalty amounts, then the totals. The loops go by
 * body number, which FaceBox turns into a text box. The face boxes are themselves the working
 * store of the faces, while mcurDiscount and mcurPenalty hold the period amounts until
 * EditionColumns collects them for recording.
 */
#include "bills/frmAdjustTaxBill.h"
#include "ledger/ReferenceRows.h"
#include "ledger/StoredNumbers.h"

#include "CountyAmountsLayout.h"
#include "FormLayout.h"
#include "FormSupport.h"

#include "ledger/Installation.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/Receipts.h"
#include "ledger/StoredFlags.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <climits>

using core::gbFromQuery;
using ledger::CountyAmountColumns;

using namespace forms;
using bills::Body;
using vb::Currency;
using vb::Variant;

namespace {

const char *kTitle = "Adjust Tax Bill";

// paidAmountColumns holds the function itself and not its result, so the columns are fetched when
// they are needed.
const bills::AdjustEdition kCountyEdition{
    .actions = {"Adjust An Existing Tax Bill", "Add A New Tax Bill To The Duplicate", "Exonerate An Existing Tax Bill",
                "Unexonerate An Exonerated Tax Bill"},
    .firstAdjNo = 0,
    .typedBillNumbers = false,
    .paidAmountColumns = CountyAmountColumns,
    .clearsUnfixableRefusal = false,
};

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill() : AdjustForm(kCountyEdition)
{
    using bills::LabelLeftOf;
    using bills::Put;
    Put(cboAction, 360, 120, 3855, 315);
    Put(txtBillNo, 6000, 120, 615, 285);
    lblBillNo.SetCaption("Bill #:");
    Put(lblBillNo, 5280, 150, 660, 255);
    Put(txtAdjNo, 7560, 120, 375, 285);
    lblAdjNo.SetCaption("Adj #:");
    Put(lblAdjNo, 6840, 150, 660, 255);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 600, 9375, 3615);
    bills::Bold(fraAddress);
    bills::PlacePropertyDescription(*this, 5880, 360);
    bills::PlaceBoxes({
        {txtAssLand, lblAssLand, "Assessed Land:", 2520, 2640, 1215, 10},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", 5280, 2640, 1215, 10},
        {txtAssTotal, lblAssTotal, "Assessed Total:", 7920, 2640, 1215, 12},
        {txtReason, lblReason, "Reason:", 3360, 3120, 3255, 30},
    });

    bills::PlaceCountyAmounts(*this);
    bills::Bold(fraAmounts);
    // The totals are results: Totals fills them from the faces, and nothing can be typed into
    // them.
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal}) {
        t->SetLocked(true);
        t->SetEnabled(false);
        bills::Bold(*t);
    }

    cmdClearScreen.SetCaption("Clea&r Screen");
    Put(cmdClearScreen, 6720, 4440, 1095, 375);
    cmdExit.SetCaption("E&xit");
    Put(cmdExit, 7920, 4440, 1095, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    Put(cmdPrintScreen, 6720, 5040, 1095, 375);
    cmdQuery.SetCaption("&Query");
    Put(cmdQuery, 7920, 5040, 1095, 375);
    cmdAccept.SetCaption("&Accept");
    Put(cmdAccept, 7320, 5640, 1095, 375);
    bills::Bold(cmdAccept, 9.75);

    txtAssLand.LostFocus = [this] { txtAssLand_LostFocus(); };
    txtAssImpr.LostFocus = [this] { txtAssImpr_LostFocus(); };
    txtCounty.LostFocus = [this] { txtCounty_LostFocus(); };
    txtC1Face.LostFocus = [this] { txtC1Face_LostFocus(); };
    txtC2Face.LostFocus = [this] { txtC2Face_LostFocus(); };
    txtTwp.LostFocus = [this] { txtTwp_LostFocus(); };
    // The index is captured by value; a reference to the loop variable would be dead by the time
    // the event comes.
    for (int i = 1; i <= 3; ++i)
        txtSpecFace(i).LostFocus = [this, i] { txtSpecFace_LostFocus(i); };
    // Two flags, because they do different work: mbBusy quiets the checks of the box being left,
    // while mbAcceptPressed lets AssessmentLeft run all the same, so an assessment just typed is
    // worked into the amounts before they are recorded.
    cmdAccept.MouseDown = [this](int, int, double, double) {
        mbBusy = true;
        mbAcceptPressed = true;
    };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
    // The action list is not typed into.
    cboAction.KeyPress = nullptr;
}

// The special taxes follow the township in the numbering and their boxes count from 1, so body Twp
// + 1 is box 1 and Twp + 3 is box 3. The rates and the period amounts are indexed by the same body
// number.
TextBox &frmAdjustTaxBill::FaceBox(int body)
{
    switch (body) {
    case bills::County: return txtCounty;
    case bills::C1Face: return txtC1Face;
    case bills::C2Face: return txtC2Face;
    case bills::Twp: return txtTwp;
    default: return txtSpecFace(body - bills::Twp);
    }
}

void frmAdjustTaxBill::Form_Load()
{
    SizeAndCentre(9765, 7650, true);
    mbAcceptPressed = false;

    ledger::OpenInstallationRow(mrsDistrict);
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    const std::string &district = mstrDistrict, &ward = mstrWard;

    // The rates are read once, by the one rule of what a rate is; the amounts are
    // worked out from them and the save checks the file's against them.
    mRatesRead = ledger::ReadCountyLevyRates(district, ward);

    // The county-wide row first, for the county bodies' names.
    ledger::OpenCountyMillfile(mrsMillfile);
    if (!mrsMillfile.Eof()) {
        // Shown only when it carries a rate. The second county body below goes by whether a row
        // for it exists.
        if (mRatesRead.c1Mill != 0) {
            lblC1Face.SetCaption(bills::Trimmed(mrsMillfile, "S1TaxName") + ":");
            lblC1Face.SetVisible(true);
            txtC1Face.SetVisible(true);
        }
    }

    db::Recordset rs;
    ledger::OpenCountySpecialTaxes(rs);
    if (!rs.Eof()) {
        lblC2Face.SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    rs.Close();

    // Opens the same recordset again on another row, so whatever is wanted from the county-wide
    // row must have been read by now.
    ledger::OpenInstallationMillfile(mrsMillfile, district, ward);

    ledger::OpenMunicipality(rs, district, ward);
    lblTwp.SetCaption(ledger::flag::IsBorough(rs.Eof() ? vb::Null : rs["BTFlag"]) ? "Boro:" : "Twp:");
    rs.Close();

    // Ten blanks stand for a special tax that does not exist: Rates trims the name and treats an
    // empty one as unrated.
    for (int n = 0; n < 3; ++n) {
        mstrSpecName[n] = std::string(10, ' ');
    }
    ledger::OpenSpecialTaxes(rs, district, ward);
    // The form has three special tax boxes, so rows past the third are not read; with fewer rows
    // the names left over stay blank.
    for (int n = 1; n <= 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        // The name is kept at exactly ten characters, while the caption below shows it in full.
        mstrSpecName[n - 1] = vb::FixedLength(rs["Desc1"].text(), 10);
        lblSpecFace(n).SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblSpecFace(n).SetVisible(true);
        txtSpecFace(n).SetVisible(true);
    }
    rs.Close();

    FillStateAndLandUseLists();

    // Comes after the captions and lists are ready; the flags are lowered last, so nothing done
    // while loading leaves the form busy.
    WaitForAction();
    mbBusy = false;
    mbAcceptPressed = false;
}

void frmAdjustTaxBill::WaitForActionEdition()
{
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(false);
}

// ---------------------------------------------------------------- actions

void frmAdjustTaxBill::ChooseAdd()
{
    Busy busy(*this);
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtAssTotal, &txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("0");
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText("0");
    // Released before the focus moves, so that the checks work from the first box the user leaves.
    busy.Release();

    cboAction.SetEnabled(false);
    EnableDescription(true);
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(true);
    cmdAccept.SetEnabled(true);
    cmdQuery.SetEnabled(false);
    txtControl.SetFocus();
}

void frmAdjustTaxBill::ReadyForEntry()
{
    // Adjusting: only the assessment, the amounts and the reason are open.
    Busy busy(*this);
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtReason, &cmdAccept})
        c->SetEnabled(true);
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(true);
    cmdQuery.SetEnabled(false);
    busy.Release();
    // The box was enabled above, as a disabled one could not take the focus.
    txtAssLand.SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm()
{
    if (!mrsBill)
        return;
    Busy busy(*this);
    ShowPropertyDescription(*mrsBill);
    ShowBillAmounts();
    // The adjustment number is shown only for a stored version of the bill; otherwise the box is
    // left as it is.
    if (ShowingVersion())
        txtAdjNo.SetText(ledger::ShownWhole((*mrsBill)["AdjNo"]));
}

// Shows the faces as stored and does not work them out from the rates, so a bill made at other
// rates keeps its own amounts on the screen.
void frmAdjustTaxBill::ShowBillAmounts()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText(bills::MoneyText(row[bills::kBodyColumns[b].face].money()));
    // Totals reads the face boxes back, so they must be filled first; it writes plain numbers,
    // which the loop after it puts into money form.
    Totals();
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetText(bills::MoneyText(t->Text()));
}

// ---------------------------------------------------------------- amounts

bills::CountyRates frmAdjustTaxBill::Rates() const
{
    bills::CountyRates r;
    const ledger::CountyLevyRates &read = mRatesRead;
    // The order is that of the body numbers: county, its two further bodies, township, three
    // special taxes. Both lists must keep it, as callers index them by body.
    r.mill = {read.countyMill, read.c1Mill, read.c2Mill, read.twpMill, read.specMill[0], read.specMill[1],
              read.specMill[2]};
    // The county and the township always count as rated, even at a rate of zero, so their faces
    // follow the assessment. The others need a rate or, for a special tax, a name.
    r.rated = {true, read.c1Mill != 0, read.c2Mill != 0, true, !vb::Trim(mstrSpecName[0]).empty(),
               !vb::Trim(mstrSpecName[1]).empty(), !vb::Trim(mstrSpecName[2]).empty()};
    r.countyDiscount = bills::WholePercent(read.countyDiscount);
    r.countyPenalty = bills::WholePercent(read.countyPenalty);
    r.localDiscount = read.localDiscount;
    r.localPenalty = read.localPenalty;
    return r;
}

// Works out the faces of the rated bodies and then all that depends on them. A face typed by hand
// for a rated body is overwritten here; an unrated one is kept.
void frmAdjustTaxBill::ComputeAmountsFromAssessment()
{
    Busy busy(*this);
    if (vb::Trim(txtAssLand.Text()).empty())
        txtAssLand.SetText("0");
    if (vb::Trim(txtAssImpr.Text()).empty())
        txtAssImpr.SetText("0");
    // Added in 64 bits, because two 32-bit values can overflow: 2147483647 + 1 would wrap round. A
    // box that holds no whole number counts as 0.
    int64_t total = int64_t(bills::WholeNumberOf(txtAssLand.Text()).value_or(0)) +
                    bills::WholeNumberOf(txtAssImpr.Text()).value_or(0);
    txtAssTotal.SetText(std::to_string(total));
    bills::CountyRates rates = Rates();
    for (int b = 0; b < bills::kBodies; ++b)
        if (rates.rated[b])
            FaceBox(b).SetText(vb::DoubleToString(bills::FaceFromMillage(rates.mill[b], total)));
    ComputeDiscountPenalty();
}

// Rounds each face to the cent, derives its discount and penalty amounts and refreshes the totals.
// Returns the number of the first body whose face cannot be used, or -1 when all can; the later
// bodies are still worked out, so one bad face does not leave the others stale.
int frmAdjustTaxBill::ComputeDiscountPenalty()
{
    Busy busy(*this);
    bills::CountyRates rates = Rates();
    int unreadable = -1;
    // A body without a rate keeps the face it shows, and its period amounts follow
    // from that face, so a kept amount is still collected in every period.
    for (int b = 0; b < bills::kBodies; ++b) {
        // A face typed with more decimals counts as it is stored, to the cent.
        std::optional<Currency> face = bills::CentsOf(FaceBox(b).Text());
        if (!face) {
            if (unreadable < 0)
                unreadable = b;
            continue;
        }
        FaceBox(b).SetText(face->toString());
        // A face stored by another program can be one an amount holds whose
        // penalty amount is not: the body is refused as a face the form cannot
        // take, its amounts left as they were.
        bills::PeriodAmounts p;
        try {
            p = bills::PeriodAmountsOf(rates, b, *face);
        } catch (const vb::Error &e) {
            // Only an overflow marks the face as unusable; any other error goes on to the caller.
            if (e.number() != vb::ErrorNumber::Overflow)
                throw;
            if (unreadable < 0)
                unreadable = b;
            continue;
        }
        mcurDiscount[b] = p.discount;
        mcurPenalty[b] = p.penalty;
    }
    Totals();
    ShowAmountBoxes();
    return unreadable;
}

// Summed as exact money: through a double a total past fifteen digits lost its cents.
void frmAdjustTaxBill::Totals()
{
    // A box that holds no number, or more than money holds, counts as nothing.
    auto value = [this](int b) {
        // Goes by the text of the box, so the totals match what the user sees, typed or computed.
        Variant v{FaceBox(b).Text()};
        if (!vb::IsNumeric(v))
            return Currency{};
        try {
            return vb::CCur(v);
        } catch (const vb::Error &) {
            return Currency{};
        }
    };
    try {
        // All three sums are made before a box is written: if one overflows, no box is left with a
        // new total beside an old one.
        Currency county = value(bills::County) + value(bills::C1Face) + value(bills::C2Face);
        Currency twp = value(bills::Twp) + value(bills::S1Face) + value(bills::S2Face) + value(bills::S3Face);
        Currency total = county + twp;
        txtCTotal.SetText(county.toString());
        txtTTotal.SetText(twp.toString());
        txtTotal.SetText(total.toString());
    } catch (const vb::Error &) {
        // Faces no bill could carry: no total is shown rather than a wrong one.
        for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
            t->SetText("");
    }
}

// Runs after Totals, which leaves its results as plain numbers.
void frmAdjustTaxBill::ShowAmountBoxes()
{
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText(bills::MoneyText(FaceBox(b).Text()));
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetText(bills::MoneyText(t->Text()));
}

// Checks the assessment box being left together with the other one, then recomputes the amounts.
// An empty box fails unless it is the other one, which counts as 0.
void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || (mbBusy && !mbAcceptPressed))
        return;
    std::optional<int32_t> value = bills::WholeNumberOf(box.Text());
    TextBox &other = &box == &txtAssLand ? txtAssImpr : txtAssLand;
    std::optional<int32_t> otherValue =
        vb::Trim(other.Text()).empty() ? std::optional<int32_t>(0) : bills::WholeNumberOf(other.Text());
    // The sum must fit 32 bits as well as each part: land of 2147483647 passes with improvements
    // of 0 and is refused with 1. If the other box is unreadable, this one is judged alone.
    bool fits = value && (!otherValue || (int64_t(*value) + *otherValue >= INT32_MIN &&
                                          int64_t(*value) + *otherValue <= INT32_MAX));
    if (!fits) {
        MsgBox(message, vbOKOnly, kTitle);
        // The press of Accept ends here: the recording does not run.
        mbBusy = false;
        mbAcceptPressed = false;
        box.SetFocus();
        return;
    }
    ComputeAmountsFromAssessment();
}

void frmAdjustTaxBill::txtAssLand_LostFocus() { AssessmentLeft(txtAssLand, "Assessed land must be numeric"); }

void frmAdjustTaxBill::txtAssImpr_LostFocus()
{
    AssessmentLeft(txtAssImpr, "Assessed improvements must be numeric");
}

void frmAdjustTaxBill::txtCounty_LostFocus() { LevyLeft(txtCounty, "County Amounts must be numeric"); }

void frmAdjustTaxBill::txtC1Face_LostFocus() { LevyLeft(txtC1Face, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtC2Face_LostFocus() { LevyLeft(txtC2Face, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtTwp_LostFocus() { LevyLeft(txtTwp, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtSpecFace_LostFocus(int Index) { LevyLeft(txtSpecFace(Index), "Amounts must be numeric"); }


// ---------------------------------------------------------------- recording

bool frmAdjustTaxBill::CheckAmounts()
{
    if (vb::Trim(txtAssLand.Text()).empty())
        txtAssLand.SetText("0");
    if (vb::Trim(txtAssImpr.Text()).empty())
        txtAssImpr.SetText("0");
    return true;
}

bool frmAdjustTaxBill::CheckComputedAmounts()
{
    // Every value written must read as what it stands for.
    if (!bills::WholeNumberOf(txtAssLand.Text()))
        return Refuse("Assessed land must be numeric", kTitle, vbExclamation, &txtAssLand);
    if (!bills::WholeNumberOf(txtAssImpr.Text()))
        return Refuse("Assessed improvements must be numeric", kTitle, vbExclamation, &txtAssImpr);
    // Body numbers start at 0, so the test has to be >= 0: -1 alone means that every face could be
    // used. The number also picks the box that is refused.
    if (unreadable_ >= 0)
        return Refuse(unreadable_ == bills::County ? "County Amounts must be numeric" : "Amounts must be numeric",
                      kTitle, vbExclamation, &FaceBox(unreadable_));
    return true;
}

ledger::RatesShown frmAdjustTaxBill::ShownRates() const
{
    // The amounts shown were worked out from the rates read when the form opened.
    return {mstrDistrict, mstrWard, mRatesRead, std::nullopt};
}

// Gives the edition's part of the row to be written. A note on an added bill has no amounts and
// gets none; only the added bill itself gets the two market value columns, as zeros.
ledger::Columns frmAdjustTaxBill::EditionColumns(RecordedRow row)
{
    ledger::Columns columns;
    if (row == RecordedRow::AddedBillNote)
        return columns;
    if (row == RecordedRow::AddedBill)
        columns = {{"MVLand", 0}, {"MVImpr", 0}};
    // A bill's amount columns are a receipt's.
    std::array<Currency, bills::kBodies> face{};
    for (int b = 0; b < bills::kBodies; ++b)
        face[b] = *bills::MoneyOf(FaceBox(b).Text());
    // The discount and penalty amounts are those of the last ComputeDiscountPenalty run, so that
    // has to follow any change to a face before the row is built.
    const ledger::Columns amounts = ledger::CountyReceiptColumns(face, mcurDiscount, mcurPenalty);
    columns.insert(columns.end(), amounts.begin(), amounts.end());
    return columns;
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::ClearEdition()
{
    txtAdjNo.SetText("");
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText("");
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("");
}
