#include "core/TypedEntry.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "school/bills/frmAdjustTaxBill.h"

#include "school_interim/InterimPaymentInfo.h"

#include "ledger/MdlPaymentInfo.h"
#include "core/BillHistoryShown.h"
#include "core/FormHandOffs.h"

#include "ledger/BillNumbers.h"
#include "core/AfterSave.h"
#include "core/Database.h"
#include "bills/FormLayout.h"
#include "bills/FormSupport.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

#include <climits>

using namespace forms;
using vb::Currency;
using vb::Variant;

namespace school_interim {

namespace {

const char *kTitle = "Adjust Tax Bill";

using school::adjust::Blank;
using school::adjust::Fits32;
using school::adjust::MoneyOr0;
using school::adjust::WholeOr0;

void ZeroIfBlank(TextBox &box)
{
    if (Blank(box.Text()))
        box.SetText("0");
}

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill()
{
    chkHFFlag.SetVisible(false);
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
    for (TextBox *t : {&txtAdjNo, &txtAssTotal, &txtOldTotal})
        t->SetEnabled(false);

    Put(fraAmounts, 1560, 4740, 3015, 1575);
    bills::Bold(fraAmounts);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double top;
    };
    Amount amounts[] = {{txtSchool, lblSchool, "School:", 240},
                        {txtSchool1, lblSchool1, "Debt:", 600},
                        {txtTotal, lblTotal, "Total:", 1080}};
    for (Amount &a : amounts) {
        Put(a.box, 1080, a.top, 1695, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        LabelLeftOf(a.label, a.caption, a.box, 855);
    }
    txtTotal.SetLocked(true);
    txtTotal.SetEnabled(false);
    bills::Bold(txtTotal);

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
        mbAccepting = true;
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
    mbAccepting = false;
    mrsBill = nullptr;

    ReadInstallation();
    mvIntNo = mrsDistrict.Eof() ? Variant() : mrsDistrict["IntNo"];

    school::FillStateAndLandUseLists(cboState, cboLandUse);

    WaitForAction();
    mbBusy = false;
    mbAccepting = false;
}

void frmAdjustTaxBill::WaitForAction()
{
    cboAction.SetEnabled(true);
    cmdQuery.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{
             &txtBillNo, &txtControl, &txtName,    &txtAddr1,   &txtAddr2,   &txtCity,       &cboState,
             &txtZipCode, &txtZipCode2, &txtMap,   &txtDesc1,   &txtDesc2,   &txtDesc3,      &txtDeedBook,
             &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtOldLand, &txtOldImpr,
             &txtIntDate, &txtReason,  &txtSchool,  &txtSchool1, &cmdAccept,  &cmdPaymentInfo})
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
    for (Control *c : std::initializer_list<Control *>{
             &txtControl, &txtName,    &txtAddr1,  &txtAddr2,    &txtCity,    &cboState,   &txtZipCode,
             &txtZipCode2, &txtMap,    &txtDesc1,  &txtDesc2,    &txtDesc3,   &txtDeedBook, &txtDeedPage,
             &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtOldLand, &txtOldImpr, &txtIntDate,
             &txtReason,  &txtSchool,  &txtSchool1, &cmdAccept,  &cmdPaymentInfo})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    (TypedBillNumbers() ? static_cast<Control &>(txtBillNo) : txtControl).SetFocus();
}

// ---------------------------------------------------------------- lookup

void frmAdjustTaxBill::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    LookUpOrClear([this] { LookUpBill(); }, [this] { cmdClearScreen_Click(); }, kTitle);
}

void frmAdjustTaxBill::LookUpBill()
{
    txtBillNo.SetText(ledger::BillNumberForLookup(txtBillNo.Text()));
    const std::string billNo = txtBillNo.Text();
    mintNextAdjNo = 0;
    const int action = cboAction.ListIndex();
    if (action == ActionAdd) {
        ReadyForEntry();
        return;
    }

    if (!LookUpChangeableBill(billNo))
        return;
    if (action == ActionExonerate) {
        if (!ConfirmExoneration())
            return;
        // The exoneration row carries the bill's faces as they stand.
        txtReason.SetText("EXONERATION");
        cmdAccept_Click();
        return;
    }
    ReadyForEntry();
}

void frmAdjustTaxBill::ReadyForEntry()
{
    const bool adding = cboAction.ListIndex() == ActionAdd;
    mbBusy = true;
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtReason, &txtSchool, &txtSchool1,
                                                       &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    mbBusy = false;
    (adding ? txtControl : txtAssLand).SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    mbBusy = true;
    ShowPropertyDescription(row);
    // The interim date is held as a date; the form shows it as it is typed.
    const Variant intDate = row["IntDate"];
    txtIntDate.SetText(intDate.type() == vb::VarType::Date ? vb::Format(intDate, "mm/dd/yyyy")
                                                           : bills::Trimmed(row, "IntDate"));
    const int64_t oldLand = bills::WholeOf(row["OldLand"]), oldImpr = bills::WholeOf(row["OldImpr"]);
    txtOldLand.SetText(std::to_string(oldLand));
    txtOldImpr.SetText(std::to_string(oldImpr));
    txtOldTotal.SetText(std::to_string(oldLand + oldImpr));
    ShowBillAmounts();
    if (mrsBill == &mrsAdjust)
        txtAdjNo.SetText(std::to_string(bills::WholeOf(row["AdjNo"])));
    mbBusy = false;
}

void frmAdjustTaxBill::ShowBillAmounts()
{
    const db::Recordset &row = *mrsBill;
    txtSchool.SetText(bills::MoneyText(row["School"].money()));
    txtSchool1.SetText(bills::MoneyText(row["School1"].money()));
    txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
}

// ---------------------------------------------------------------- amounts

InterimRates frmAdjustTaxBill::Rates() const
{
    InterimRates r;
    if (mrsMillfile.IsOpen() && !mrsMillfile.Eof()) {
        r.sd = bills::DoubleOf(mrsMillfile["SD"]);
        r.sp = bills::DoubleOf(mrsMillfile["SP"]);
        r.s1mr = bills::DoubleOf(mrsMillfile["S1MR"]);
    }
    return r;
}

void frmAdjustTaxBill::ComputeDiscountPenalty()
{
    // A face typed with more decimals counts as it is stored, to the cent.
    for (TextBox *t : {&txtSchool, &txtSchool1})
        if (std::optional<Currency> cents = bills::CentsOf(t->Text()))
            t->SetText(cents->toString());
    const InterimAmounts a = ComputeInterimAmounts(Rates(), MoneyOr0(txtSchool), MoneyOr0(txtSchool1));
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
    mbBusy = true;
    ZeroIfBlank(txtAssLand);
    ZeroIfBlank(txtAssImpr);
    txtAssTotal.SetText(std::to_string(WholeOr0(txtAssLand) + WholeOr0(txtAssImpr)));
    ComputeDiscountPenalty();
    mbBusy = false;
}

void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || (mbBusy && !mbAccepting))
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

void frmAdjustTaxBill::cmdAccept_Click()
{
    mbBusy = true;
    const int action = cboAction.ListIndex();
    if (action < 0) {
        mbBusy = false;
        mbAccepting = false;
        return;
    }
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtOldLand, &txtOldImpr})
        ZeroIfBlank(*t);
    const std::optional<vb::Date> intDate = EntryDate(txtIntDate.Text());
    if (!intDate) {
        txtIntDate.SetText("");
        return Refuse("Invalid Interim Date", "Enter Interim Date", vbExclamation, &txtIntDate);
    }
    if (!bills::MoneyOf(txtSchool.Text()))
        return Refuse("School Amounts must be numeric", kTitle, 0, &txtSchool);
    if (!bills::MoneyOf(txtSchool1.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool1);
    ComputeDiscountPenalty();

    // Every number written must read as what it stands for, whichever way the
    // boxes were left.
    struct WholeBox {
        TextBox &box;
        const char *message;
    };
    for (WholeBox w : {WholeBox{txtAssLand, "Assessed land must be numeric"},
                       WholeBox{txtAssImpr, "Assessed improvements must be numeric"},
                       WholeBox{txtOldLand, "Old assessed land must be numeric"},
                       WholeBox{txtOldImpr, "Old assessed improvements must be numeric"}})
        if (!bills::WholeNumberOf(w.box.Text()))
            return Refuse(w.message, kTitle, 0, &w.box);
    const int32_t land = *bills::WholeNumberOf(txtAssLand.Text()), impr = *bills::WholeNumberOf(txtAssImpr.Text());
    const int32_t oldLand = *bills::WholeNumberOf(txtOldLand.Text());
    const int32_t oldImpr = *bills::WholeNumberOf(txtOldImpr.Text());
    if (!Fits32(int64_t(land) + impr))
        return Refuse("Assessed improvements must be numeric", kTitle, 0, &txtAssImpr);
    if (!Fits32(int64_t(oldLand) + oldImpr))
        return Refuse("Old assessed improvements must be numeric", kTitle, 0, &txtOldImpr);

    if (!LandUseAndReasonGiven(action))
        return;

    if (action == ActionAdd) {
        mstrIBillNo = "    0";
        if (!NewBillGiven())
            return;
    } else {
        mstrIBillNo = vb::FixedLength(mrsMaster.IsOpen() && !mrsMaster.Eof() ? mrsMaster["IBillNo"].text() : "", 5);
    }

    const std::string billNo = txtBillNo.Text();
    // From School to S1Penalty, in the order both rows take them.
    const db::Params amounts{*bills::MoneyOf(txtSchool.Text()),  mcurSDiscount,  mcurSPenalty,
                             *bills::MoneyOf(txtSchool1.Text()), mcurS1Discount, mcurS1Penalty};
    const char *amountColumns = "School, SDiscount, SPenalty, School1, S1Discount, S1Penalty";

    std::string refusal, failure;
    try {
        db::Transaction tx(gcnDatabase);
        if (action == ActionAdd) {
            if (ledger::BillOnFile(billNo)) {
                refusal = "Bill number " + vb::Trim(billNo) + " is already on file. The new tax bill was not added.";
            } else {
                if (!TypedBillNumbers())
                    ledger::AdvanceAddedBillCounter(mlngProposedBillNum);
                db::Params p{mstrDistrict,      mstrWard,          txtControl.Text(),  billNo,
                             mstrIBillNo,       mvIntNo,           txtName.Text(),     txtMap.Text(),
                             txtAddr1.Text(),   txtAddr2.Text(),   txtCity.Text(),     cboState.Text(),
                             txtZipCode.Text(), txtZipCode2.Text(), txtDesc1.Text(),   txtDesc2.Text(),
                             txtDesc3.Text(),   txtAcreage.Text(), cboLandUse.Text(),  mstrLDesc,
                             oldLand,           oldImpr,           land,               impr,
                             txtDeedBook.Text(), txtDeedPage.Text()};
                p.insert(p.end(), amounts.begin(), amounts.end());
                for (int i = 0; i < 3; ++i)
                    p.push_back(" "); // AdjFlag, PayFlag, CAddrFlag
                p.push_back(*intDate);
                gcnDatabase.Execute(
                    std::string("Insert into TCMaster (District, Ward, Control, BillNo, IBillNo, IntNo, Name, Map, "
                                "Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, "
                                "LandUse, LDesc, OldLand, OldImpr, AssLand, AssImpr, DeedBook, DeedPage, ") +
                        amountColumns + ", AdjFlag, PayFlag, CAddrFlag, IntDate) values (" + ParameterMarks(p.size()) + ")",
                    p);
                gcnDatabase.Execute(
                    "Insert into TCAdds (Control, BillNo, IBillNo, AdjDate, Reason) values (?, ?, ?, ?, ?)",
                    {txtControl.Text(), billNo, mstrIBillNo, vb::Date::today(), txtReason.Text()});
            }
        } else {
            refusal = ChangedSinceLookUp(billNo);
            if (refusal.empty()) {
                gcnDatabase.Execute(action == ActionAdjust
                                        ? "Update TCMaster set AdjFlag='A' where BillNo=?"
                                        : "Update TCMaster set AdjFlag='A', PayFlag='X' where BillNo=?",
                                    {billNo});
                db::Params p{txtControl.Text(), billNo,           mintNextAdjNo,     mvIntNo,
                             mstrIBillNo,       txtName.Text(),   txtMap.Text(),     txtAddr1.Text(),
                             txtAddr2.Text(),   txtCity.Text(),   cboState.Text(),   txtZipCode.Text(),
                             txtZipCode2.Text(), txtDesc1.Text(), txtDesc2.Text(),   txtDesc3.Text(),
                             txtAcreage.Text(), cboLandUse.Text(), mstrLDesc,        oldLand,
                             oldImpr,           land,             impr,              *intDate,
                             txtDeedBook.Text(), txtDeedPage.Text()};
                p.insert(p.end(), amounts.begin(), amounts.end());
                p.push_back(vb::Date::today());
                p.push_back(txtReason.Text());
                p.push_back(action == ActionAdjust ? "A" : "X");
                gcnDatabase.Execute(
                    std::string("Insert into TCAdjust (Control, BillNo, AdjNo, IntNo, IBillNo, Name, Map, Addr1, "
                                "Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, "
                                "OldLand, OldImpr, AssLand, AssImpr, IntDate, DeedBook, DeedPage, ") +
                        amountColumns + ", AdjDate, Reason, AdjFlag) values (" + ParameterMarks(p.size()) + ")",
                    p);
            }
        }
        if (refusal.empty())
            tx.Commit();
    } catch (const vb::Error &e) {
        failure = e.description();
    }
    if (!Recorded(refusal, failure, action))
        return;

    RefreshAfterSave([] { HandOffs().RequeryTaxpayerQuery(); });
    MsgBox("Adjustment Recorded", vbOKOnly, kTitle);
    mbAccepting = true;
    cmdClearScreen_Click();
    mbAccepting = false;
    mbBusy = false;
    cboAction.SetFocus();
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                       &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &txtIntDate,
                       &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtOldLand, &txtOldImpr, &txtOldTotal,
                       &txtReason, &txtSchool, &txtSchool1, &txtTotal})
        t->SetText("");
    cboState.SetText("");
    cboLandUse.SetText("");
    ClearScreenDone();
}

void frmAdjustTaxBill::cmdPaymentInfo_Click()
{
    mbBusy = true;
    // An added bill has no row yet: nothing has been paid on it.
    bool haveBill = cboAction.ListIndex() != ActionAdd && mrsMaster.IsOpen() && !mrsMaster.Eof();
    ShowPaymentInfoText(haveBill ? GetPaymentInfo(mrsMaster) : std::string());
    mbBusy = false;
}

} // namespace school_interim
