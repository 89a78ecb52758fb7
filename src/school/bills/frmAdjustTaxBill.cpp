#include "ledger/Installation.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "core/TypedEntry.h"

#include "ledger/MdlPaymentInfo.h"
#include "core/BillHistoryShown.h"
#include "core/FormHandOffs.h"

#include "bills/AddressEntry.h"
#include "ledger/BillHistory.h"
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

namespace school {

namespace {

using adjust::Blank;
using adjust::Fits32;
using adjust::MoneyOr0;
using adjust::ValidTypedBillNumber;
using adjust::WholeOr0;

const char *kTitle = "Adjust Tax Bill";

const char *kActions[] = {"Adjust An Existing Tax Bill", "Add A New Tax Bill To The Duplicate",
                          "Exonerate An Existing Tax Bill"};

// What a failed recording did not save, by action.
const char *kNotSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                           "The exoneration was not recorded."};

} // namespace

namespace adjust {

bool Blank(const std::string &s) { return vb::Trim(s).empty(); }

// To the cent, as the box shows the amount once left: an installment typed
// "12.345" has the penalty amount of 12.35.
Currency MoneyOr0(const TextBox &box) { return bills::CentsOf(box.Text()).value_or(Currency()); }

int64_t WholeOr0(const TextBox &box) { return bills::WholeNumberOf(box.Text()).value_or(0); }

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A typed bill number as the duplicate may hold one: digits, "A" and four
// digits, or "X" and digits, right-justified to five.
bool ValidTypedBillNumber(const std::string &billNo)
{
    std::string t = vb::Trim(billNo);
    if (t.empty() || t.size() > 5)
        return false;
    auto digits = [](std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == s.npos; };
    if (t[0] == 'A')
        return t.size() == 5 && digits(std::string_view(t).substr(1));
    if (t[0] == 'X')
        return digits(std::string_view(t).substr(1));
    return digits(t);
}

} // namespace adjust

void FillStateAndLandUseLists(forms::ComboBox &state, forms::ComboBox &landUse)
{
    state.Clear();
    landUse.Clear();
    db::Recordset rs;
    rs.Open("Select State from tbl_States", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext())
        state.AddItem(rs["State"].text());
    rs.Open("Select LandUse from tbl_LandUse", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext())
        landUse.AddItem(rs["LandUse"].text());
    rs.Close();
}

bool TypesBillNumbers(const std::string &district, const std::string &ward)
{
    std::string dw = district + ward;
    return dw == "060" || dw == "110";
}

AdjustForm::AdjustForm() : CommonForm("frmAdjustTaxBill")
{
    SetMDIChild(true);
    SetCaption(kTitle);
    cboAction.SetStyle(ComboStyle::DropdownList);
    for (const char *a : kActions)
        cboAction.AddItem(a);
    txtBillNo.SetMaxLength(5);
    txtAdjNo.SetMaxLength(2);
    cboAction.Click = [this] { cboAction_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
}

bool AdjustForm::TypedBillNumbers() const { return TypesBillNumbers(mstrDistrict, mstrWard); }

void AdjustForm::ReadInstallation()
{
    ledger::OpenInstallationRow(mrsDistrict);
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    ledger::OpenInstallationMillfile(mrsMillfile, mstrDistrict, mstrWard);
}

void AdjustForm::cboAction_Click()
{
    if (gbFromQuery || mbBusy)
        return;
    const int action = cboAction.ListIndex();
    if (action < 0) {
        MsgBox("Action must be selected", vbOKOnly | vbExclamation, "Select Action");
        cboAction.SetFocus();
        return;
    }
    if (action == ActionAdd) {
        if (TakeAddedBillNumber())
            ChooseAdd();
        return;
    }
    cboAction.SetEnabled(false);
    txtBillNo.SetEnabled(true);
    txtBillNo.SetFocus();
    if (!Blank(txtBillNo.Text()))
        txtBillNo_LostFocus();
}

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
        MsgBox("No new tax bill can be added: the added bill numbers end at A9999.", vbOKOnly | vbExclamation,
               kTitle);
        cmdClearScreen_Click();
        return false;
    }
    mlngProposedBillNum = *next;
    txtBillNo.SetText(ledger::AddedBillNumber(*next));
    txtBillNo.SetEnabled(false);
    return true;
}

std::optional<std::string> AdjustForm::LookUpChangeableBill(const std::string &billNo)
{
    mrsMaster.Open("Select * from TCMaster where BillNo=?", gcnDatabase, {billNo});
    if (mrsMaster.Eof()) {
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return std::nullopt;
    }
    mrsBill = &mrsMaster;
    ShowBillOnForm();
    const std::string payFlag = mrsMaster["PayFlag"].text();
    const ledger::BillHistory history = ledger::OpenBillHistory(mrsMaster, billNo, mrsAdjust, mrsAddress);
    ShowBillHistory(history.adjusted, history.moved, mrsAdjust, mrsAddress,
                    {kTitle,
                     [this](db::Recordset &version) {
                         mrsBill = &version;
                         ShowBillOnForm();
                         mintNextAdjNo = int(bills::WholeOf(version["AdjNo"])) + 1;
                     },
                     [this](db::Recordset &) { ShowChangedAddress(); }});
    if (payFlag == "X") {
        MsgBox("This Tax Bill Has ALREADY Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return std::nullopt;
    }
    if (IsPaidInFull(payFlag)) {
        MsgBox(PaidInFullText(billNo, payFlag, SchoolAmountColumns()), vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return std::nullopt;
    }
    return payFlag;
}

bool AdjustForm::ConfirmExoneration()
{
    if (MsgBox("Do you want to exonerate this tax bill?", vbYesNo | vbQuestion, "Exonerate Tax Bill") == vbYes)
        return true;
    MsgBox("Tax bill NOT exonerated", vbOKOnly | vbExclamation, "Exonerate Tax Bill");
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
        f.box.SetText(bills::Trimmed(row, f.field));
    cboState.SetText(bills::Trimmed(row, "State"));
    for (Fill f : {Fill{txtZipCode, "ZipCode"}, Fill{txtZipCode2, "ZipCode2"}, Fill{txtMap, "Map"},
                   Fill{txtDesc1, "Desc1"}, Fill{txtDesc2, "Desc2"}, Fill{txtDesc3, "Desc3"},
                   Fill{txtDeedBook, "DeedBook"}, Fill{txtDeedPage, "DeedPage"}})
        f.box.SetText(bills::Trimmed(row, f.field));
    cboLandUse.SetText(bills::Trimmed(row, "LandUse"));
    mstrLDesc = vb::FixedLength(bills::Trimmed(row, "LDesc"), 30);
    txtAcreage.SetText(bills::Trimmed(row, "Acreage"));
    const int64_t land = bills::WholeOf(row["AssLand"]), impr = bills::WholeOf(row["AssImpr"]);
    txtAssLand.SetText(std::to_string(land));
    txtAssImpr.SetText(std::to_string(impr));
    txtAssTotal.SetText(std::to_string(land + impr));
}

void AdjustForm::ShowChangedAddress()
{
    mbBusy = true;
    bills::ShowAddress({txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}, mrsAddress);
    mbBusy = false;
}

void AdjustForm::LevyLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || mbBusy)
        return;
    if (bills::AmountBoxHoldsAmount(box, message, kTitle))
        ComputeDiscountPenalty();
}

void AdjustForm::Refuse(const std::string &message, const std::string &title, int icon, Control *focus)
{
    MsgBox(message, vbOKOnly | icon, title);
    mbBusy = false;
    // The press of Accept has ended: a later Clear Screen must leave the form
    // ready for the next action rather than busy for good.
    mbAccepting = false;
    if (focus && focus->CanFocusNow()) {
        focus->SetFocus();
        return;
    }
    // Nothing on the form can put it right (an exoneration, a land use or an
    // interim date the version keeps): the bill is let go, nothing was recorded.
    cmdClearScreen_Click();
}

bool AdjustForm::LandUseAndReasonGiven(int action)
{
    // Nothing is written yet when this read fails; the collector may press Accept again.
    db::Recordset landUse;
    if (!ReadOrTell([&] { landUse.Open("Select * from tbl_LandUse where LandUse=?", gcnDatabase, {cboLandUse.Text()}); },
                    kNotSaved[action], kTitle)) {
        mbBusy = false;
        mbAccepting = false;
        return false;
    }
    if (landUse.Eof()) {
        Refuse("Invalid land use code", "Enter Land Use Code", vbExclamation, &cboLandUse);
        return false;
    }
    mstrLDesc = vb::FixedLength(landUse["Desc1"].text(), 30);
    landUse.Close();
    if (Blank(ReasonBox().Text())) {
        Refuse("Reason must be specified", "Enter Reason", vbExclamation, &ReasonBox());
        return false;
    }
    // The State column holds two characters.
    if (!FitsColumn(cboState.Text(), 2)) {
        Refuse("Invalid State", "Enter State", vbExclamation, &cboState);
        return false;
    }
    return true;
}

bool AdjustForm::NewBillGiven()
{
    if (!bills::IsControlNumber(txtControl.Text())) {
        Refuse("Invalid control number", "Enter Control Number", vbExclamation, &txtControl);
        return false;
    }
    if (Blank(txtName.Text())) {
        Refuse("Name must be specified", "Enter Name", vbExclamation, &txtName);
        return false;
    }
    if (TypedBillNumbers() && !ValidTypedBillNumber(txtBillNo.Text())) {
        Refuse("Bill Number Must Be Numeric", kTitle, vbExclamation, &txtBillNo);
        return false;
    }
    // The address and acreage typed take what a change of address and the bills
    // take of them: no ZIP code "(2)", no acreage "1E309".
    if (!bills::CheckAddedBillAddress({txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}) ||
        !bills::CheckAcreage(txtAcreage)) {
        mbBusy = false;
        mbAccepting = false;
        return false;
    }
    for (TextBox *t : {&txtMap, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode, &txtZipCode2, &txtDesc1, &txtDesc2,
                       &txtDesc3, &txtDeedBook, &txtDeedPage})
        if (t->Text().empty())
            t->SetText(" ");
    for (ComboBox *c : {&cboState, &cboLandUse})
        if (c->Text().empty())
            c->SetText(" ");
    if (txtAcreage.Text().empty())
        txtAcreage.SetText("0");
    return true;
}

std::string AdjustForm::ChangedSinceLookUp(const std::string &billNo)
{
    // The bill as it stands now, not as it stood when it was looked up.
    db::Recordset now;
    now.Open("Select PayFlag from TCMaster where BillNo=?", gcnDatabase, {billNo});
    if (now.Eof())
        return "Bill Number Not On File";
    const std::string payFlag = now["PayFlag"].text();
    if (IsPaidInFull(payFlag))
        return "This tax bill has been paid since it was looked up. Nothing was recorded.";
    if (payFlag == "X")
        return "This tax bill has been exonerated since it was looked up. Nothing was recorded.";
    return "";
}

bool AdjustForm::Recorded(const std::string &refusal, const std::string &failure, int action)
{
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        mbAccepting = false;
        cmdClearScreen_Click();
        return false;
    }
    if (!failure.empty()) {
        MsgBox(std::string(kNotSaved[action]) + "\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        mbAccepting = false;
        return false;
    }
    return true;
}

void AdjustForm::ClearScreenDone()
{
    mstrLDesc = std::string(30, ' ');
    WaitForAction();
    cboAction.SetListIndex(-1);
    if (!mbAccepting)
        mbBusy = false;
    if (!gbFromQuery)
        cboAction.SetFocus();
}

void AdjustForm::cmdExit_Click() { ExitForm(); }

void AdjustForm::cmdPrintScreen_Click() { PrintScreen(); }

void AdjustForm::cmdQuery_Click()
{
    mbBusy = true;
    HandOffs().ShowTaxpayerQuery();
    mbBusy = false;
}

frmAdjustTaxBill::frmAdjustTaxBill()
{
    using bills::LabelLeftOf;
    using bills::Put;
    mintNextAdjNo = 1;
    Put(cboAction, 240, 120, 3855, 315);
    Put(txtBillNo, 5280, 120, 615, 285);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 6720, 120, 375, 285);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);
    txtAdjNo.SetEnabled(false);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 540, 9495, 3975);
    bills::Bold(fraAddress);
    bills::PlacePropertyDescription(*this, 6000, 300);
    bills::PlaceBoxes({
        {txtAssLand, lblAssLand, "Assessed Land:", 1440, 2580, 1215, 10},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", 4440, 2580, 1215, 10},
        {txtAssTotal, lblAssTotal, "Assessed Total:", 7440, 2580, 1335, 12},
        {txtReason, lblReason, "Reason:", 1200, 3060, 3255, 30},
    });
    chkHFFlag.SetCaption("Homestead/Farmstead");
    Put(chkHFFlag, 2160, 300, 2055, 255);
    chkPrintBill.SetCaption("Print A New Tax Bill");
    Put(chkPrintBill, 4800, 3060, 2055, 255);
    chkPrintAddrPage.SetCaption("Print Address Page");
    Put(chkPrintAddrPage, 4800, 3420, 2055, 255);
    chkPrintAddrPage.SetEnabled(false);
    txtAssTotal.SetEnabled(false);

    Put(fraAmounts, 120, 4620, 3015, 1575);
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

    fraInstallments.SetCaption("Installment Payments");
    Put(fraInstallments, 3240, 4620, 3375, 2295);
    TextBox *payments[] = {&txtPayment1, &txtPayment2, &txtPayment3};
    Label *paymentLabels[] = {&lblPayment1, &lblPayment2, &lblPayment3};
    for (int i = 0; i < 3; ++i) {
        Put(*payments[i], 1320, 240 + 360 * i, 1695, 285);
        payments[i]->SetAlignment(Alignment::RightJustify);
        bills::Bold(*payments[i]);
        LabelLeftOf(*paymentLabels[i], "Payment #" + std::to_string(i + 1) + ":", *payments[i], 1095);
    }
    cmdCalculate.SetCaption("&Calculate Payment Amounts");
    Put(cmdCalculate, 120, 1320, 3135, 375);
    cmdClearPayments.SetCaption("Cl&ear Payment Amounts");
    Put(cmdClearPayments, 120, 1800, 3135, 375);
    fraInstallments.SetVisible(false);

    fraExclusion.SetCaption("Exclusion");
    Put(fraExclusion, 6720, 4620, 2895, 1575);
    using bills::BoxPlace;
    for (const BoxPlace &b : {BoxPlace{txtHSExclusion, lblHSExclusion, "HS Exclusion:", 1440, 240, 1215, 10},
                              BoxPlace{txtFSExclusion, lblFSExclusion, "FS Exclusion:", 1440, 600, 1215, 10},
                              BoxPlace{txtExcFace, lblExcFace, "Exc. Amount:", 1440, 960, 1215, 10}}) {
        Put(b.box, b.left, b.top, b.width, 285);
        b.box.SetMaxLength(b.maxLength);
        LabelLeftOf(b.label, b.caption, b.box, 1215);
    }
    fraExclusion.SetVisible(false);

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    Button buttons[] = {{cmdExit, "E&xit", 600},           {cmdQuery, "&Query", 1080},
                        {cmdClearScreen, "Clea&r Screen", 1560}, {cmdPrintScreen, "&Print Screen", 2040},
                        {cmdPaymentInfo, "Payment &Info", 2520}, {cmdAccept, "&Accept", 3240}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        Put(b.button, 9840, b.top, 1215, 375);
    }
    cmdAccept.SetToolTipText("Accept Data");
    bills::Bold(cmdAccept);

    txtAssLand.LostFocus = [this] { txtAssLand_LostFocus(); };
    txtAssImpr.LostFocus = [this] { txtAssImpr_LostFocus(); };
    txtHSExclusion.LostFocus = [this] { txtHSExclusion_LostFocus(); };
    txtFSExclusion.LostFocus = [this] { txtFSExclusion_LostFocus(); };
    txtSchool.LostFocus = [this] { txtSchool_LostFocus(); };
    txtSchool1.LostFocus = [this] { txtSchool1_LostFocus(); };
    txtPayment1.Change = [this] { PaymentChanged(txtPayment1, 1); };
    txtPayment2.Change = [this] { PaymentChanged(txtPayment2, 2); };
    txtPayment3.Change = [this] { PaymentChanged(txtPayment3, 3); };
    cboLandUse.LostFocus = [this] { cboLandUse_LostFocus(); };
    chkHFFlag.Click = [this] { chkHFFlag_Click(); };
    chkPrintBill.Click = [this] { chkPrintBill_Click(); };
    cmdCalculate.Click = [this] { cmdCalculate_Click(); };
    cmdClearPayments.Click = [this] { cmdClearPayments_Click(); };
    cmdAccept.MouseDown = [this](int, int, double, double) {
        mbBusy = true;
        mbAccepting = true;
    };
    // Pressing "Clear Payment Amounts" leaves the box being left to its check.
    cmdClearPayments.MouseDown = [](int, int, double, double) {};
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
    // Computed and money boxes keep what is typed; the list is not typed into.
    for (Control *c : std::initializer_list<Control *>{&cboAction, &txtAdjNo, &txtAssTotal, &txtExcFace, &txtTotal,
                                                       &txtPayment1, &txtPayment2, &txtPayment3})
        c->KeyPress = nullptr;
}

bool frmAdjustTaxBill::InstallmentDistrict() const { return mstrDistrict == "06" || mstrDistrict == "11"; }

void frmAdjustTaxBill::Form_Load()
{
    SizeAndCentre(11220, 7455, true);
    mbAccepting = false;
    mrsBill = nullptr;
    ReadInstallation();

    FillStateAndLandUseLists(cboState, cboLandUse);

    WaitForAction();
    if (InstallmentDistrict())
        chkPrintAddrPage.SetVisible(false);
    mbBusy = false;
    mbAccepting = false;
}

void frmAdjustTaxBill::WaitForAction()
{
    cboAction.SetEnabled(true);
    cmdQuery.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{
             &txtBillNo,      &txtControl,     &chkHFFlag,   &txtName,     &txtAddr1,    &txtAddr2,
             &txtCity,        &cboState,       &txtZipCode,  &txtZipCode2, &txtMap,      &txtDesc1,
             &txtDesc2,       &txtDesc3,       &txtDeedBook, &txtDeedPage, &cboLandUse,  &txtAcreage,
             &txtAssLand,     &txtAssImpr,     &txtHSExclusion, &txtFSExclusion, &txtExcFace, &txtReason,
             &txtSchool,      &txtSchool1,     &txtPayment1, &txtPayment2, &txtPayment3, &cmdCalculate,
             &cmdClearPayments, &cmdAccept,    &cmdPaymentInfo})
        c->SetEnabled(false);
    fraInstallments.SetVisible(false);
    fraExclusion.SetVisible(false);
}

// ---------------------------------------------------------------- actions

void frmAdjustTaxBill::ChooseAdd()
{
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtAssTotal, &txtHSExclusion, &txtFSExclusion, &txtExcFace,
                       &txtSchool, &txtSchool1, &txtTotal})
        t->SetText("0");
    mcurDExcFace = mcurPExcFace = mcurHSReduction = mcurFSReduction = Currency();
    mbBusy = false;

    cboAction.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{
             &txtControl, &chkHFFlag,  &txtName,     &txtAddr1,    &txtAddr2,       &txtCity,        &cboState,
             &txtZipCode, &txtZipCode2, &txtMap,     &txtDesc1,    &txtDesc2,       &txtDesc3,       &txtDeedBook,
             &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand,  &txtAssImpr,     &txtHSExclusion, &txtFSExclusion,
             &txtExcFace, &txtReason,  &txtSchool,   &txtSchool1})
        c->SetEnabled(true);
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("0");
    for (Control *c : std::initializer_list<Control *>{&cmdCalculate, &cmdClearPayments, &cmdAccept, &cmdPaymentInfo})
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
    mintNextAdjNo = 1;
    const int action = cboAction.ListIndex();
    if (action == ActionAdd) {
        EnableForAdjusting();
        return;
    }

    if (!LookUpChangeableBill(billNo))
        return;
    if (action == ActionExonerate) {
        // Exonerated, the bill would show nothing paid while its installment
        // receipts stand: they are voided first.
        db::Recordset live;
        live.Open("Select TCReceipt.RecNum from TCReceipt Left Join TCVoidReceipt On TCReceipt.RecNum = "
                  "TCVoidReceipt.RecNum Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null",
                  gcnDatabase, {billNo});
        if (!live.Eof()) {
            MsgBox("This bill has installment payments. Void them before exonerating the bill.",
                   vbOKOnly | vbExclamation, kTitle);
            cmdClearScreen_Click();
            return;
        }
        if (!ConfirmExoneration())
            return;
        txtSchool.SetText("$0.00");
        txtSchool.SetEnabled(false);
        txtSchool1.SetText("$0.00");
        txtSchool1.SetEnabled(false);
        txtTotal.SetText("$0.00");
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetText("$0.00");
        txtExcFace.SetText("$0.00");
        txtExcFace.SetEnabled(false);
        mcurDExcFace = mcurPExcFace = mcurHSReduction = mcurFSReduction = Currency();
        txtReason.SetText("EXONERATION");
        cmdAccept_Click();
        return;
    }
    EnableForAdjusting();
}

void frmAdjustTaxBill::EnableForAdjusting()
{
    const bool adding = cboAction.ListIndex() == ActionAdd;
    mbBusy = true;
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion,
                                                       &txtExcFace, &txtReason, &chkHFFlag, &txtSchool, &txtSchool1})
        c->SetEnabled(true);
    if (IsInstallmentBill()) {
        fraInstallments.SetVisible(true);
        if (chkHFFlag.Value() == vbChecked)
            fraExclusion.SetVisible(true);
        TextBox *payments[] = {&txtPayment1, &txtPayment2, &txtPayment3};
        const char *flags[] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
        for (int i = 0; i < 3; ++i) {
            // An installment already paid keeps its amount.
            bool unpaid = adding || !mrsMaster.IsOpen() || mrsMaster.Eof() || Blank(mrsMaster[flags[i]].text());
            payments[i]->SetEnabled(unpaid);
        }
        cmdCalculate.SetEnabled(true);
        cmdClearPayments.SetEnabled(true);
    }
    cmdAccept.SetEnabled(true);
    cmdPaymentInfo.SetEnabled(true);
    cmdQuery.SetEnabled(false);
    mbBusy = false;
    (adding && TypedBillNumbers() ? txtControl : txtAssLand).SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    mbBusy = true;
    ShowPropertyDescription(row);
    txtHSExclusion.SetText(std::to_string(bills::WholeOf(row["HSExclusion"])));
    txtFSExclusion.SetText(std::to_string(bills::WholeOf(row["FSExclusion"])));
    txtExcFace.SetText(row["ExcFace"].money().toString());
    mcurDExcFace = row["DExcFace"].money();
    mcurPExcFace = row["PExcFace"].money();
    mcurHSReduction = row["HSReduction"].money();
    mcurFSReduction = row["FSReduction"].money();
    if (mrsBill == &mrsAdjust)
        txtAdjNo.SetText(std::to_string(bills::WholeOf(row["AdjNo"])));
    ShowBillAmounts();
    chkHFFlag.SetValue(row["HFFlag"].text() == "A" ? vbChecked : vbUnchecked);
    mbBusy = false;
}

void frmAdjustTaxBill::ShowBillAmounts()
{
    const db::Recordset &row = *mrsBill;
    txtSchool.SetText(bills::MoneyText(row["School"].money()));
    txtSchool1.SetText(bills::MoneyText(row["School1"].money()));
    txtPayment1.SetText(bills::MoneyText(row["Payment1"].money()));
    txtPayment2.SetText(bills::MoneyText(row["Payment2"].money()));
    txtPayment3.SetText(bills::MoneyText(row["Payment3"].money()));
    txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
}

// ---------------------------------------------------------------- amounts

SchoolRates frmAdjustTaxBill::Rates() const
{
    SchoolRates r;
    if (mrsMillfile.IsOpen() && !mrsMillfile.Eof()) {
        r.smr = bills::DoubleOf(mrsMillfile["SMR"]);
        r.s1mr = bills::DoubleOf(mrsMillfile["S1MR"]);
        r.sd = bills::DoubleOf(mrsMillfile["SD"]);
        r.sp = bills::DoubleOf(mrsMillfile["SP"]);
    }
    return r;
}

bool frmAdjustTaxBill::IsInstallmentBill() const
{
    Variant impr{txtAssImpr.Text()};
    int64_t improvements = vb::IsNumeric(impr) ? int64_t(bills::DoubleOf(impr)) : 0;
    if (vb::IsNumeric(impr) && bills::DoubleOf(impr) > 0 && improvements == 0)
        improvements = 1; // above 0, however little
    return school::IsInstallmentBill(InstallmentDistrict(), chkHFFlag.Value() == vbChecked, cboLandUse.Text(),
                                     improvements);
}

PaidInstallments frmAdjustTaxBill::PaidSoFar() const
{
    PaidInstallments p;
    if (cboAction.ListIndex() == ActionAdd || !mrsMaster.IsOpen() || mrsMaster.Eof())
        return p;
    const char *flags[] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
    for (int i = 0; i < 3; ++i)
        p.paid[i] = !Blank(mrsMaster[flags[i]].text());
    if (mrsBill) {
        p.stored1 = (*mrsBill)["Payment1"].money();
        p.stored2 = (*mrsBill)["Payment2"].money();
    }
    return p;
}

void frmAdjustTaxBill::ShowInstallments(const std::array<Currency, 3> &payments)
{
    txtPayment1.SetText(bills::MoneyText(payments[0]));
    txtPayment2.SetText(bills::MoneyText(payments[1]));
    txtPayment3.SetText(bills::MoneyText(payments[2]));
}

void frmAdjustTaxBill::SplitTotal(bool keepPaid)
{
    std::array<Currency, 3> p =
        SplitInstallments(MoneyOr0(txtTotal), keepPaid ? PaidSoFar() : PaidInstallments{});
    mcurPenPayment = PenaltyInstallments(p, Rates().sp);
    ShowInstallments(p);
}

void frmAdjustTaxBill::ComputeAmountsFromAssessment()
{
    mbBusy = true;
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion})
        if (Blank(t->Text()))
            t->SetText("0");
    const int64_t land = WholeOr0(txtAssLand), impr = WholeOr0(txtAssImpr);
    txtAssTotal.SetText(std::to_string(land + impr));
    const bool hf = chkHFFlag.Value() == vbChecked;
    const SchoolBillAmounts b =
        AmountsFromAssessment(Rates(), land, impr, cboLandUse.Text(), InstallmentDistrict(), hf,
                              WholeOr0(txtHSExclusion), WholeOr0(txtFSExclusion), PaidSoFar());
    txtSchool.SetText(bills::MoneyText(b.school));
    txtSchool1.SetText(bills::MoneyText(b.school1));
    txtTotal.SetText(bills::MoneyText(b.school + b.school1));
    ShowInstallments(b.payment);
    mcurPenPayment = b.penPayment;
    // The boxes show the exclusion as capped, as it is stored; a bill that is no
    // installment bill keeps none.
    if (hf) {
        txtHSExclusion.SetText(std::to_string(b.exclusion.hs));
        txtFSExclusion.SetText(std::to_string(b.exclusion.fs));
        txtExcFace.SetText(bills::MoneyText(b.exclusion.excFace));
    }
    if (!b.installments)
        for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace})
            t->SetText(hf && t == &txtExcFace ? "$.00" : "0");
    mcurHSReduction = b.exclusion.hsReduction;
    mcurFSReduction = b.exclusion.fsReduction;
    mcurDExcFace = b.exclusion.dExcFace;
    mcurPExcFace = b.exclusion.pExcFace;
    mbBusy = false;
}

void frmAdjustTaxBill::ComputeDiscountPenalty()
{
    // A face typed with more decimals counts as it is stored, to the cent.
    for (TextBox *t : {&txtSchool, &txtSchool1})
        if (std::optional<Currency> cents = bills::CentsOf(t->Text()))
            t->SetText(cents->toString());
    const SchoolRates rates = Rates();
    const Currency school = MoneyOr0(txtSchool), school1 = MoneyOr0(txtSchool1);
    PeriodAmounts s = DiscountPenalty(school, rates.sd, rates.sp);
    mcurSDiscount = s.discount;
    mcurSPenalty = s.penalty;
    // Without a Debt millage a typed Debt amount still has its period amounts,
    // so the version collects it in every period.
    PeriodAmounts s1 = DiscountPenalty(school1, rates.sd, rates.sp);
    mcurS1Discount = s1.discount;
    mcurS1Penalty = s1.penalty;
    txtTotal.SetText(bills::MoneyText(school + school1));
    txtSchool.SetText(bills::MoneyText(txtSchool.Text()));
    txtSchool1.SetText(bills::MoneyText(txtSchool1.Text()));
    if (IsInstallmentBill())
        mcurPenPayment = PenaltyInstallments({MoneyOr0(txtPayment1), MoneyOr0(txtPayment2), MoneyOr0(txtPayment3)},
                                             rates.sp);
    else
        mcurPenPayment = {};
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText(bills::MoneyText(t->Text()));
    mbBusy = false;
}

void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || (mbBusy && !mbAccepting))
        return;
    std::optional<int32_t> value = bills::WholeNumberOf(box.Text());
    bool fits = value.has_value();
    if (fits && (&box == &txtAssLand || &box == &txtAssImpr)) {
        TextBox &other = &box == &txtAssLand ? txtAssImpr : txtAssLand;
        std::optional<int32_t> otherValue = bills::WholeNumberOf(other.Text());
        if (!otherValue)
            return; // the other box is not a number yet: nothing to compute
        fits = Fits32(int64_t(*value) + *otherValue);
    }
    if (!fits) {
        MsgBox(message, vbOKOnly, kTitle);
        // The press that left the box ends here, without its Click.
        mbBusy = false;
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

void frmAdjustTaxBill::txtHSExclusion_LostFocus()
{
    AssessmentLeft(txtHSExclusion, "Homestead Exclusion must be numeric");
}

void frmAdjustTaxBill::txtFSExclusion_LostFocus()
{
    AssessmentLeft(txtFSExclusion, "Farmstead Exclusion must be numeric");
}

void frmAdjustTaxBill::txtSchool_LostFocus() { LevyLeft(txtSchool, "School Amounts must be numeric"); }

void frmAdjustTaxBill::txtSchool1_LostFocus() { LevyLeft(txtSchool1, "Amounts must be numeric"); }

void frmAdjustTaxBill::PaymentChanged(TextBox &box, int n)
{
    if (Blank(box.Text())) {
        box.SetText("$.00");
        return;
    }
    if (gbFromQuery || mbBusy)
        return;
    if (!bills::MoneyOf(box.Text())) {
        MsgBox("Payment #" + std::to_string(n) + " Amount must be numeric", vbOKOnly, kTitle);
        if (box.CanFocusNow())
            box.SetFocus();
    }
}

void frmAdjustTaxBill::cboLandUse_LostFocus()
{
    if (IsInstallmentBill())
        fraInstallments.SetVisible(true);
}

void frmAdjustTaxBill::chkHFFlag_Click()
{
    if (chkHFFlag.Value() == vbChecked) {
        fraExclusion.SetVisible(true);
    } else {
        // The exclusion had reduced the School levy: without it the levy is whole
        // again, or the version would be stored short by it with no exclusion.
        const Currency excFace = MoneyOr0(txtExcFace);
        if (!excFace.isZero()) {
            txtSchool.SetText(bills::MoneyText(MoneyOr0(txtSchool) + excFace));
            txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
        }
        for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace})
            t->SetText("0");
        mcurHSReduction = mcurFSReduction = mcurDExcFace = mcurPExcFace = Currency();
        fraExclusion.SetVisible(false);
    }
    if (IsInstallmentBill()) {
        fraInstallments.SetVisible(true);
        SplitTotal(true);
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetEnabled(true);
    } else {
        fraInstallments.SetVisible(false);
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetText("0");
        mcurPenPayment = {};
    }
}

void frmAdjustTaxBill::cmdCalculate_Click()
{
    mbBusy = true;
    if (cboAction.ListIndex() != ActionAdd) {
        PaidInstallments paid = PaidSoFar();
        if (paid.paid[0] || paid.paid[1] || paid.paid[2]) {
            MsgBox("There has already been a payment made on this account. You must manually calculate payments to "
                   "equal the total amount.",
                   vbOKOnly | vbExclamation, "Calculate Payment Amounts");
            mbBusy = false;
            return;
        }
    }
    if (IsInstallmentBill()) {
        SplitTotal(false);
    } else {
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetText("0");
        mcurPenPayment = {};
    }
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText(bills::MoneyText(t->Text()));
    mbBusy = false;
}

void frmAdjustTaxBill::cmdClearPayments_Click()
{
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("$0.00");
}

void frmAdjustTaxBill::chkPrintBill_Click()
{
    if (chkPrintBill.Value() == vbChecked) {
        chkPrintAddrPage.SetEnabled(true);
    } else {
        chkPrintAddrPage.SetValue(vbUnchecked);
        chkPrintAddrPage.SetEnabled(false);
    }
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
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion, &txtExcFace})
        if (Blank(t->Text()))
            t->SetText("0");
    if (!bills::MoneyOf(txtSchool.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool);
    if (!bills::MoneyOf(txtSchool1.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool1);
    const bool installments = IsInstallmentBill();
    TextBox *payments[] = {&txtPayment1, &txtPayment2, &txtPayment3};
    for (TextBox *t : payments)
        if (!bills::MoneyOf(t->Text()))
            return Refuse("Installment Amounts must be numeric", kTitle, 0, t);

    // Every number written must read as what it stands for, whichever way the
    // boxes were left.
    struct WholeBox {
        TextBox &box;
        const char *message;
    };
    for (WholeBox w : {WholeBox{txtAssLand, "Assessed land must be numeric"},
                       WholeBox{txtAssImpr, "Assessed improvements must be numeric"},
                       WholeBox{txtHSExclusion, "Homestead Exclusion must be numeric"},
                       WholeBox{txtFSExclusion, "Farmstead Exclusion must be numeric"}})
        if (!bills::WholeNumberOf(w.box.Text()))
            return Refuse(w.message, kTitle, 0, &w.box);
    const int32_t land = *bills::WholeNumberOf(txtAssLand.Text()), impr = *bills::WholeNumberOf(txtAssImpr.Text());
    if (!Fits32(int64_t(land) + impr))
        return Refuse("Assessed improvements must be numeric", kTitle, 0, &txtAssImpr);
    const int32_t hs = *bills::WholeNumberOf(txtHSExclusion.Text()), fs = *bills::WholeNumberOf(txtFSExclusion.Text());
    if (!bills::MoneyOf(txtExcFace.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtExcFace);

    ComputeDiscountPenalty();
    mbBusy = true;
    if (installments) {
        Currency sum = MoneyOr0(txtPayment1) + MoneyOr0(txtPayment2) + MoneyOr0(txtPayment3);
        if (sum != MoneyOr0(txtTotal))
            return Refuse("Payment Amounts must equal Total School Amount.", "Enter Amounts", vbExclamation,
                          &txtSchool);
    }

    if (!LandUseAndReasonGiven(action))
        return;

    const bool hf = chkHFFlag.Value() == vbChecked;
    const std::string hfFlag = hf ? "A" : " ";
    const std::string homesteadFlag = hf && hs > 0 ? "H" : " ";
    const std::string farmsteadFlag = hf && fs > 0 ? "F" : " ";

    if (action == ActionAdd && !NewBillGiven())
        return;

    const std::string billNo = txtBillNo.Text();
    // The columns from School to the exclusion amounts, in the order both rows take them.
    db::Params amounts{*bills::MoneyOf(txtSchool.Text()), mcurSDiscount, mcurSPenalty,
                       *bills::MoneyOf(txtSchool1.Text()), mcurS1Discount, mcurS1Penalty,
                       *bills::MoneyOf(txtPayment1.Text()), *bills::MoneyOf(txtPayment2.Text()),
                       *bills::MoneyOf(txtPayment3.Text()), mcurPenPayment[0], mcurPenPayment[1], mcurPenPayment[2]};
    db::Params exclusion{hfFlag, homesteadFlag, farmsteadFlag, hs, fs, *bills::CentsOf(txtExcFace.Text()),
                         mcurDExcFace, mcurPExcFace, mcurHSReduction, mcurFSReduction};
    const char *amountColumns = "School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Payment1, Payment2, "
                                "Payment3, PenPayment1, PenPayment2, PenPayment3";
    const char *exclusionColumns =
        "HFFlag, HomesteadFlag, FarmsteadFlag, HSExclusion, FSExclusion, ExcFace, DExcFace, PExcFace, HSReduction, "
        "FSReduction";

    std::string refusal, failure;
    try {
        db::Transaction tx(gcnDatabase);
        if (action == ActionAdd) {
            if (ledger::BillOnFile(billNo)) {
                refusal = "Bill number " + vb::Trim(billNo) + " is already on file. The new tax bill was not added.";
            } else {
                if (!TypedBillNumbers())
                    ledger::AdvanceAddedBillCounter(mlngProposedBillNum);
                db::Params p{mstrDistrict,      mstrWard,         txtControl.Text(), billNo,
                             txtName.Text(),    txtMap.Text(),    txtAddr1.Text(),   txtAddr2.Text(),
                             txtCity.Text(),    cboState.Text(),  txtZipCode.Text(), txtZipCode2.Text(),
                             txtDesc1.Text(),   txtDesc2.Text(),  txtDesc3.Text(),   txtAcreage.Text(),
                             cboLandUse.Text(), mstrLDesc,        land,              impr,
                             0,                 0,                txtDeedBook.Text(), txtDeedPage.Text()};
                p.insert(p.end(), amounts.begin(), amounts.end());
                for (int i = 0; i < 6; ++i)
                    p.push_back(" "); // AdjFlag, PayFlag, Pay1Flag..Pay3Flag, CAddrFlag
                p.insert(p.end(), exclusion.begin(), exclusion.end());
                gcnDatabase.Execute(
                    std::string("Insert into TCMaster (District, Ward, Control, BillNo, Name, Map, Addr1, Addr2, City, "
                                "State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, Assland, "
                                "AssImpr, MVLand, MVImpr, DeedBook, DeedPage, ") +
                        amountColumns + ", AdjFlag, PayFlag, Pay1Flag, Pay2Flag, Pay3Flag, CAddrFlag, " +
                        exclusionColumns + ") values (" + ParameterMarks(p.size()) + ")",
                    p);
                gcnDatabase.Execute("Insert into TCAdds (Control, BillNo, AdjDate, Reason) values (?, ?, ?, ?)",
                                    {txtControl.Text(), billNo, vb::Date::today(), txtReason.Text()});
            }
        } else {
            refusal = ChangedSinceLookUp(billNo);
            if (refusal.empty()) {
                gcnDatabase.Execute(action == ActionAdjust ? "Update TCMaster set AdjFlag='A' where BillNo=?"
                                                           : "Update TCMaster set AdjFlag='A', PayFlag='X' where BillNo=?",
                                    {billNo});
                db::Params p{txtControl.Text(), billNo,          mintNextAdjNo,     txtName.Text(),
                             txtMap.Text(),     txtAddr1.Text(), txtAddr2.Text(),   txtCity.Text(),
                             cboState.Text(),   txtZipCode.Text(), txtZipCode2.Text(), txtDesc1.Text(),
                             txtDesc2.Text(),   txtDesc3.Text(), txtAcreage.Text(), cboLandUse.Text(),
                             mstrLDesc,         land,            impr,              txtDeedBook.Text(),
                             txtDeedPage.Text()};
                p.insert(p.end(), amounts.begin(), amounts.end());
                p.push_back(vb::Date::today());
                p.push_back(txtReason.Text());
                p.push_back(action == ActionAdjust ? "A" : "X");
                p.insert(p.end(), exclusion.begin(), exclusion.end());
                gcnDatabase.Execute(
                    std::string("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Addr1, Addr2, City, State, "
                                "ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, Assland, AssImpr, "
                                "DeedBook, DeedPage, ") +
                        amountColumns + ", AdjDate, Reason, AdjFlag, " + exclusionColumns + ") values (" +
                        ParameterMarks(p.size()) + ")",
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
    if (chkPrintBill.Value() == vbChecked) {
        if (InstallmentDistrict())
            HandOffs().ShowCouponBill(billNo);
        else
            HandOffs().PrintNewBill(billNo, chkPrintAddrPage.Value() == vbChecked);
    }
    mbAccepting = true;
    cmdClearScreen_Click();
    mbAccepting = false;
    mbBusy = false;
    cboAction.SetFocus();
    if (InstallmentDistrict())
        HandOffs().ShowCouponBill("");
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::cmdClearScreen_Click()
{
    mbBusy = true;
    txtBillNo.SetText("");
    txtControl.SetText("");
    chkHFFlag.SetValue(vbUnchecked);
    for (TextBox *t : {&txtName, &txtAddr1, &txtAddr2, &txtCity})
        t->SetText("");
    cboState.SetText("");
    for (TextBox *t : {&txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook,
                       &txtDeedPage})
        t->SetText("");
    cboLandUse.SetText("");
    for (TextBox *t : {&txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtHSExclusion, &txtFSExclusion,
                       &txtExcFace, &txtReason, &txtSchool, &txtSchool1, &txtTotal, &txtPayment1, &txtPayment2,
                       &txtPayment3})
        t->SetText("");
    ClearScreenDone();
}

void frmAdjustTaxBill::cmdPaymentInfo_Click()
{
    mbBusy = true;
    // An added bill has no row yet: nothing has been paid on it.
    bool haveBill = cboAction.ListIndex() != ActionAdd && mrsMaster.IsOpen() && !mrsMaster.Eof();
    ShowPaymentInfoText(haveBill ? HandOffs().PaymentInfo(mrsMaster) : std::string());
    mbBusy = false;
}

} // namespace school
