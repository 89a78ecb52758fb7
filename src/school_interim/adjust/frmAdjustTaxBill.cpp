#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "ledger/Millages.h"

#include "school_interim/InterimPaymentInfo.h"

#include "school/bills/frmAdjustTaxBill.h"

#include "ledger/MdlPaymentInfo.h"
#include "ledger/Receipts.h"
#include "ledger/StoredNumbers.h"

#include "core/BillHistoryShown.h"
#include "core/Globals.h"
#include "core/TypedEntry.h"

#include "bills/FormLayout.h"
#include "bills/FormSupport.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cmath>

using core::EntryDate;
using core::ShowPaymentInfoText;
using core::gbFromQuery;
using ledger::GetPaymentInfo;
using ledger::SchoolAmountColumns;

using namespace forms;
using vb::Currency;
using vb::Variant;

namespace school_interim {

namespace {

const char *kTitle = "Adjust Tax Bill";

const bills::AdjustEdition kInterimEdition{
    .actions = {"Adjust An Existing Tax Bill", "Add A New Tax Bill To The Duplicate", "Exonerate An Existing Tax Bill"},
    .firstAdjNo = 0,
    .typedBillNumbers = true,
    .paidAmountColumns = SchoolAmountColumns,
    .clearsUnfixableRefusal = true,
};

using bills::adjust::Blank;
using bills::adjust::Fits32;
using bills::adjust::MoneyOr0;
using bills::adjust::StoredOrZero;
using bills::adjust::WholeOr0;

void ZeroIfBlank(TextBox &box)
{
    if (Blank(box.Text()))
        box.SetText("0");
}

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill() : AdjustForm(kInterimEdition)
{
    // The map follows the control number, as in the school edition.
    MapFollowsControl();
    using bills::LabelLeftOf;
    using bills::Put;
    Put(cboAction, 240, 120, 3855, 315);
    Put(txtBillNo, 6360, 120, 615, 285);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 7800, 120, 375, 285);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 540, 9375, 4095);
    bills::Bold(fraAddress);
    bills::PlacePropertyDescription(*this, 5880, 300);
    bills::PlaceBoxes({
        {txtAssLand, lblAssLand, "Assessed Land:", 1440, 2580, 1215, 10},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", 4320, 2580, 1215, 10},
        {txtAssTotal, lblAssTotal, "Assessed Total:", 7320, 2580, 1335, 12},
        {txtOldLand, lblOldLand, "Old Land:", 1440, 2940, 1215, 10},
        {txtOldImpr, lblOldImpr, "Old Impr.:", 4320, 2940, 1215, 10},
        {txtOldTotal, lblOldTotal, "Old Total:", 7320, 2940, 1335, 12},
        {txtIntDate, lblIntDate, "Interim Date:", 1440, 3420, 1215, 10},
        {txtReason, lblReason, "Reason:", 4320, 3420, 3255, 30},
    });
    txtOldTotal.SetEnabled(false);

    school::PlaceLevyBoxes(*this, 1560, 4740);

    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top;
    };
    Button buttons[] = {{cmdClearScreen, "Clea&r Screen", 4920, 4860}, {cmdExit, "E&xit", 6360, 4860},
                        {cmdPrintScreen, "&Print Screen", 4920, 5340},  {cmdQuery, "&Query", 6360, 5340},
                        {cmdAccept, "&Accept", 5640, 5820},              {cmdPaymentInfo, "Payment &Info", 120, 4860}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        Put(b.button, b.left, b.top, 1335, 375);
    }
    bills::Bold(cmdAccept);

    txtAssLand.LostFocus = [this] { txtAssLand_LostFocus(); };
    txtAssImpr.LostFocus = [this] { txtAssImpr_LostFocus(); };
    txtOldLand.LostFocus = [this] { txtOldLand_LostFocus(); };
    txtOldImpr.LostFocus = [this] { txtOldImpr_LostFocus(); };
    txtSchool.LostFocus = [this] { txtSchool_LostFocus(); };
    txtSchool1.LostFocus = [this] { txtSchool1_LostFocus(); };
    cmdAccept.MouseDown = [this](int, int, double, double) {
        mbBusy = true;
        mbAcceptPressed = true;
    };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
    for (Control *c : std::initializer_list<Control *>{&cboAction, &txtAdjNo, &txtAssTotal, &txtOldTotal, &txtTotal})
        c->KeyPress = nullptr;
}

void frmAdjustTaxBill::Form_Load()
{
    SizeAndCentre(9765, 7170, true);
    mbAcceptPressed = false;
    mrsBill = nullptr;

    ReadInstallation();
    mRatesRead = ledger::ReadSchoolLevyRates(mstrDistrict, mstrWard);
    mvIntNo = mrsDistrict.Eof() ? Variant() : mrsDistrict["IntNo"];

    FillStateAndLandUseLists();

    WaitForAction();
    mbBusy = false;
    mbAcceptPressed = false;
}

void frmAdjustTaxBill::WaitForActionEdition()
{
    for (Control *c : std::initializer_list<Control *>{&txtOldLand, &txtOldImpr, &txtIntDate, &txtSchool,
                                                       &txtSchool1, &cmdPaymentInfo})
        c->SetEnabled(false);
}

// ---------------------------------------------------------------- actions

void frmAdjustTaxBill::ChooseAdd()
{
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtAssTotal, &txtOldLand, &txtOldImpr, &txtOldTotal, &txtSchool,
                       &txtSchool1, &txtTotal})
        t->SetText("0");
    mbBusy = false;

    cboAction.SetEnabled(false);
    EnableDescription(true);
    for (Control *c : std::initializer_list<Control *>{&txtOldLand, &txtOldImpr, &txtIntDate, &txtSchool,
                                                       &txtSchool1, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    (TypedBillNumbers() ? static_cast<Control &>(txtBillNo) : txtControl).SetFocus();
}

// ---------------------------------------------------------------- lookup

void frmAdjustTaxBill::ReadyForEntry()
{
    const bool adding = cboAction.ListIndex() == ActionAdd;
    Busy busy(*this);
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtReason, &txtSchool, &txtSchool1,
                                                       &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    busy.Release();
    (adding ? txtControl : txtAssLand).SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    Busy busy(*this);
    ShowPropertyDescription(row);
    // The interim date is held as a date; the form shows it as it is typed.
    const Variant intDate = row["IntDate"];
    txtIntDate.SetText(intDate.type() == vb::VarType::Date ? vb::Format(intDate, "mm/dd/yyyy")
                                                           : bills::Trimmed(row, "IntDate"));
    // Shown as stored, however large: the recording carries them over as they are.
    const Variant oldLand = row["OldLand"], oldImpr = row["OldImpr"];
    txtOldLand.SetText(ledger::ShownWhole(oldLand));
    txtOldImpr.SetText(ledger::ShownWhole(oldImpr));
    txtOldTotal.SetText(ledger::ShownWhole(Variant(StoredOrZero(oldLand) + StoredOrZero(oldImpr))));
    ShowBillAmounts();
    if (ShowingVersion())
        txtAdjNo.SetText(ledger::ShownWhole(row["AdjNo"]));
}

void frmAdjustTaxBill::ShowBillAmounts()
{
    const db::Recordset &row = *mrsBill;
    txtSchool.SetText(bills::MoneyText(row["School"].money()));
    txtSchool1.SetText(bills::MoneyText(row["School1"].money()));
    txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
}

// ---------------------------------------------------------------- amounts

InterimRates frmAdjustTaxBill::RatesOf(const ledger::SchoolLevyRates &rates)
{
    // The faces are typed: the School millage works nothing out here.
    return {rates.sd, rates.sp, rates.s1mr};
}

InterimRates frmAdjustTaxBill::Rates() const { return RatesOf(mRatesRead); }

ledger::RatesShown frmAdjustTaxBill::ShownRates() const
{
    // The faces are typed: the recording holds to the percentages and the Debt millage (RatesOf).
    ledger::RatesShown shown{mstrDistrict, mstrWard, std::nullopt, mRatesRead};
    shown.SchoolFaceTyped = true;
    return shown;
}

void frmAdjustTaxBill::ComputeDiscountPenalty()
{
    // A face typed with more decimals counts as it is stored, to the cent.
    for (TextBox *t : {&txtSchool, &txtSchool1})
        if (std::optional<Currency> cents = bills::CentsOf(t->Text()))
            t->SetText(cents->toString());
    // A face another program stored can be one an amount holds whose penalty
    // amount, or whose total with the other face, is not: the larger face is
    // refused as one the form cannot take, its amounts left as they were.
    const Currency school = MoneyOr0(txtSchool), school1 = MoneyOr0(txtSchool1);
    InterimAmounts a;
    unworkable_ = nullptr;
    try {
        a = ComputeInterimAmounts(Rates(), school, school1);
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
        unworkable_ = std::fabs(school1.toDouble()) > std::fabs(school.toDouble()) ? &txtSchool1 : &txtSchool;
        txtTotal.SetText("");
        txtSchool.SetText(bills::MoneyText(txtSchool.Text()));
        txtSchool1.SetText(bills::MoneyText(txtSchool1.Text()));
        return;
    }
    mcurSDiscount = a.sDiscount;
    mcurSPenalty = a.sPenalty;
    mcurS1Discount = a.s1Discount;
    mcurS1Penalty = a.s1Penalty;
    txtTotal.SetText(bills::MoneyText(a.total));
    txtSchool.SetText(bills::MoneyText(txtSchool.Text()));
    txtSchool1.SetText(bills::MoneyText(txtSchool1.Text()));
}

void frmAdjustTaxBill::ComputeAmountsFromAssessment()
{
    Busy busy(*this);
    ZeroIfBlank(txtAssLand);
    ZeroIfBlank(txtAssImpr);
    txtAssTotal.SetText(std::to_string(WholeOr0(txtAssLand) + WholeOr0(txtAssImpr)));
    ComputeDiscountPenalty();
}

void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || (mbBusy && !mbAcceptPressed))
        return;
    std::optional<int32_t> value = bills::WholeNumberOf(box.Text());
    bool fits = value.has_value();
    if (fits) {
        TextBox &other = &box == &txtAssLand ? txtAssImpr : txtAssLand;
        std::optional<int32_t> otherValue = bills::WholeNumberOf(other.Text());
        if (otherValue)
            fits = Fits32(int64_t(*value) + *otherValue);
    }
    if (!fits) {
        MsgBox(message, vbOKOnly, kTitle);
        // The press that left the box ends here, without its Click.
        mbBusy = false;
        box.SetFocus();
        return;
    }
    const bool wasBusy = mbBusy;
    ComputeAmountsFromAssessment();
    // While Accept is pressed the form stays busy for its Click.
    mbBusy = wasBusy;
}

void frmAdjustTaxBill::txtAssLand_LostFocus() { AssessmentLeft(txtAssLand, "Assessed land must be numeric"); }

void frmAdjustTaxBill::txtAssImpr_LostFocus()
{
    AssessmentLeft(txtAssImpr, "Assessed improvements must be numeric");
}

void frmAdjustTaxBill::txtSchool_LostFocus() { LevyLeft(txtSchool, "School Amounts must be numeric"); }

void frmAdjustTaxBill::txtSchool1_LostFocus() { LevyLeft(txtSchool1, "Amounts must be numeric"); }

void frmAdjustTaxBill::OldAssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || mbBusy)
        return;
    ZeroIfBlank(txtOldLand);
    ZeroIfBlank(txtOldImpr);
    std::optional<int32_t> land = bills::WholeNumberOf(txtOldLand.Text());
    std::optional<int32_t> impr = bills::WholeNumberOf(txtOldImpr.Text());
    const bool ok = bills::WholeNumberOf(box.Text()).has_value() &&
                    (!land || !impr || Fits32(int64_t(*land) + *impr));
    if (!ok) {
        MsgBox(message, vbOKOnly, kTitle);
        box.SetFocus();
        return;
    }
    if (land && impr)
        txtOldTotal.SetText(std::to_string(int64_t(*land) + *impr));
}

void frmAdjustTaxBill::txtOldLand_LostFocus() { OldAssessmentLeft(txtOldLand, "Old assessed land must be numeric"); }

void frmAdjustTaxBill::txtOldImpr_LostFocus()
{
    OldAssessmentLeft(txtOldImpr, "Old assessed improvements must be numeric");
}

// ---------------------------------------------------------------- recording

bool frmAdjustTaxBill::CheckAmounts()
{
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtOldLand, &txtOldImpr})
        ZeroIfBlank(*t);
    // Only an added bill's interim date is typed; an adjustment or an exoneration
    // carries the version's date as it stands, Null included, as its box is not
    // open to the collector (the recording copies it as stored).
    if (cboAction.ListIndex() == ActionAdd) {
        const std::optional<vb::Date> intDate = EntryDate(txtIntDate.Text());
        if (!intDate) {
            txtIntDate.SetText("");
            return Refuse("Invalid Interim Date", "Enter Interim Date", vbExclamation, &txtIntDate);
        }
        intDate_ = *intDate;
    } else {
        intDate_ = mrsBill ? (*mrsBill)["IntDate"] : Variant();
    }
    if (!bills::MoneyOf(txtSchool.Text()))
        return Refuse("School Amounts must be numeric", kTitle, 0, &txtSchool);
    if (!bills::MoneyOf(txtSchool1.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool1);
    return true;
}

bool frmAdjustTaxBill::CheckComputedAmounts()
{
    if (unworkable_)
        return Refuse(unworkable_ == &txtSchool ? "School Amounts must be numeric" : "Amounts must be numeric",
                      kTitle, 0, unworkable_);
    // Every number written must read as what it stands for, whichever way the
    // boxes were left.
    if (!WholeNumbersGiven({{txtAssLand, "Assessed land must be numeric"},
                            {txtAssImpr, "Assessed improvements must be numeric"}}))
        return false;
    if (!Fits32(WholeOr0(txtAssLand) + WholeOr0(txtAssImpr)))
        return Refuse("Assessed improvements must be numeric", kTitle, 0, &txtAssImpr);
    // Only an added bill's old assessment is typed; a version carries the one shown as stored.
    if (cboAction.ListIndex() != ActionAdd)
        return true;
    if (!WholeNumbersGiven({{txtOldLand, "Old assessed land must be numeric"},
                            {txtOldImpr, "Old assessed improvements must be numeric"}}))
        return false;
    if (!Fits32(WholeOr0(txtOldLand) + WholeOr0(txtOldImpr)))
        return Refuse("Old assessed improvements must be numeric", kTitle, 0, &txtOldImpr);
    return true;
}

ledger::Columns frmAdjustTaxBill::EditionColumns(RecordedRow row)
{
    if (row == RecordedRow::AddedBill)
        mstrIBillNo = "    0";
    if (row == RecordedRow::AddedBillNote)
        return {{"IBillNo", mstrIBillNo}};
    ledger::Columns columns;
    if (row == RecordedRow::AddedBill)
        columns.push_back({"IBillNo", mstrIBillNo});
    // The installation's run number goes onto every row written: one beyond the
    // whole numbers is said naming it, and the recording writes nothing.
    columns.push_back({"IntNo", mvIntNo.isNull() || mvIntNo.isEmpty()
                                    ? mvIntNo
                                    : Variant(ledger::StoredWhole(mvIntNo, "tbl_District.IntNo", "the installation row"))});
    // A version's old assessment is not open to the collector: left Null here,
    // the recording copies the shown version's as stored.
    const bool typed = row == RecordedRow::AddedBill;
    columns.push_back({"OldLand", typed ? Variant(WholeOr0(txtOldLand)) : Variant(vb::Null)});
    columns.push_back({"OldImpr", typed ? Variant(WholeOr0(txtOldImpr)) : Variant(vb::Null)});
    columns.push_back({"IntDate", intDate_});
    // A bill's amount columns are a receipt's.
    const ledger::Columns levies = ledger::SchoolReceiptColumns(
        {*bills::MoneyOf(txtSchool.Text()), *bills::MoneyOf(txtSchool1.Text())}, {mcurSDiscount, mcurS1Discount},
        {mcurSPenalty, mcurS1Penalty});
    columns.insert(columns.end(), levies.begin(), levies.end());
    return columns;
}

std::vector<ledger::ColumnFromBill> frmAdjustTaxBill::VersionColumnsFromBill() const
{
    // The bill's interim number as it stands now, within the recording; its
    // interim date as stored, whatever shape another tool gave it.
    return {{"IBillNo", 5}, {"IntDate", 0, true}, {"OldLand", 0, true}, {"OldImpr", 0, true}};
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::ClearEdition()
{
    for (TextBox *t : {&txtAdjNo, &txtIntDate, &txtOldLand, &txtOldImpr, &txtOldTotal, &txtSchool, &txtSchool1,
                       &txtTotal})
        t->SetText("");
}

void frmAdjustTaxBill::cmdPaymentInfo_Click()
{
    Busy busy(*this);
    // An added bill has no row yet: nothing has been paid on it.
    bool haveBill = cboAction.ListIndex() != ActionAdd && mrsMaster.IsOpen() && !mrsMaster.Eof();
    ShowPaymentInfoText(haveBill ? GetPaymentInfo(mrsMaster) : std::string());
}

} // namespace school_interim
