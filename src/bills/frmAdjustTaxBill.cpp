#include "ledger/Installation.h"
#include "bills/frmAdjustTaxBill.h"
#include "core/TypedEntry.h"

#include "AddressEntry.h"
#include "ledger/BillHistory.h"
#include "core/BillHistoryShown.h"
#include "ledger/BillVersions.h"
#include "ledger/BillNumbers.h"
#include "core/AfterSave.h"
#include "core/Database.h"
#include "CountyAmountsLayout.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/MdlPublicFunctions.h"
#include "core/FormHandOffs.h"

#include "vb/Runtime.h"

using namespace forms;
using bills::Body;
using vb::Currency;
using vb::Variant;

namespace {

const char *kTitle = "Adjust Tax Bill";

const char *kActions[] = {"Adjust An Existing Tax Bill", "Add A New Tax Bill To The Duplicate",
                          "Exonerate An Existing Tax Bill", "Unexonerate An Exonerated Tax Bill"};

// What a failed recording did not save, by action.
const char *kNotSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                           "The exoneration was not recorded.", "The unexoneration was not recorded."};

std::string AmountColumns()
{
    std::string s;
    for (const bills::BodyColumns &b : bills::kBodyColumns)
        s += std::string(", ") + b.face + ", " + b.discount + ", " + b.penalty;
    return s;
}

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill() : CommonForm("frmAdjustTaxBill")
{
    using bills::LabelLeftOf;
    using bills::Put;
    SetMDIChild(true);
    SetCaption(kTitle);

    cboAction.SetStyle(ComboStyle::DropdownList);
    for (const char *a : kActions)
        cboAction.AddItem(a);
    Put(cboAction, 360, 120, 3855, 315);
    Put(txtBillNo, 6000, 120, 615, 285);
    txtBillNo.SetMaxLength(5);
    lblBillNo.SetCaption("Bill #:");
    Put(lblBillNo, 5280, 150, 660, 255);
    Put(txtAdjNo, 7560, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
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
    txtAdjNo.SetEnabled(false);
    txtAssTotal.SetEnabled(false);

    bills::PlaceCountyAmounts(*this);
    bills::Bold(fraAmounts);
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

    cboAction.Click = [this] { cboAction_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtAssLand.LostFocus = [this] { txtAssLand_LostFocus(); };
    txtAssImpr.LostFocus = [this] { txtAssImpr_LostFocus(); };
    txtCounty.LostFocus = [this] { txtCounty_LostFocus(); };
    txtC1Face.LostFocus = [this] { txtC1Face_LostFocus(); };
    txtC2Face.LostFocus = [this] { txtC2Face_LostFocus(); };
    txtTwp.LostFocus = [this] { txtTwp_LostFocus(); };
    for (int i = 1; i <= 3; ++i)
        txtSpecFace(i).LostFocus = [this, i] { txtSpecFace_LostFocus(i); };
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
    const std::string &district = inst.District, &ward = inst.Ward;

    ledger::OpenCountyMillfile(mrsMillfile);
    if (!mrsMillfile.Eof()) {
        mdblCountyMill = bills::DoubleOf(mrsMillfile["SMR"]);
        mdblC1Mill = bills::DoubleOf(mrsMillfile["S1MR"]);
        mintCountyDiscount = bills::WholePercent(bills::DoubleOf(mrsMillfile["SD"]));
        mintCountyPenalty = bills::WholePercent(bills::DoubleOf(mrsMillfile["SP"]));
        if (mdblC1Mill != 0) {
            lblC1Face.SetCaption(bills::Trimmed(mrsMillfile, "S1TaxName") + ":");
            lblC1Face.SetVisible(true);
            txtC1Face.SetVisible(true);
        }
    }

    db::Recordset rs;
    rs.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    mdblC2Mill = 0;
    if (!rs.Eof()) {
        mdblC2Mill = bills::DoubleOf(rs["Mill"]);
        lblC2Face.SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    rs.Close();

    ledger::OpenInstallationMillfile(mrsMillfile, district, ward);

    rs.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    lblTwp.SetCaption(!rs.Eof() && rs["BTFlag"].text() == "T" ? "Twp:" : "Boro:");
    rs.Close();

    for (int n = 0; n < 3; ++n) {
        mstrSpecName[n] = std::string(10, ' ');
        mdblSpecMill[n] = 0;
    }
    rs.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase, {district, ward});
    for (int n = 1; n <= 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        mstrSpecName[n - 1] = vb::FixedLength(rs["Desc1"].text(), 10);
        mdblSpecMill[n - 1] = bills::DoubleOf(rs["Mill"]);
        lblSpecFace(n).SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblSpecFace(n).SetVisible(true);
        txtSpecFace(n).SetVisible(true);
    }
    rs.Close();

    cboState.Clear();
    rs.Open("Select State from tbl_States", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext())
        cboState.AddItem(rs["State"].text());
    rs.Close();
    cboLandUse.Clear();
    rs.Open("Select LandUse from tbl_LandUse", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext())
        cboLandUse.AddItem(rs["LandUse"].text());
    rs.Close();

    IdleState();
    mbBusy = false;
    mbAcceptPressed = false;
}

void frmAdjustTaxBill::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMillfile, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
}

void frmAdjustTaxBill::IdleState()
{
    cboAction.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{
             &txtBillNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode,
             &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &cboLandUse,
             &txtAcreage, &txtAssLand, &txtAssImpr, &txtReason})
        c->SetEnabled(false);
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(false);
    cmdAccept.SetEnabled(false);
    cmdQuery.SetEnabled(true);
}

// ---------------------------------------------------------------- actions

void frmAdjustTaxBill::cboAction_Click()
{
    if (gbFromQuery || mbBusy)
        return;
    int action = cboAction.ListIndex();
    if (action < 0) {
        MsgBox("Action must be selected", vbOKOnly | vbExclamation, "Select Action");
        cboAction.SetFocus();
        return;
    }
    if (action == ActionAdd) {
        ProposeAddedBill();
        return;
    }
    cboAction.SetEnabled(false);
    txtBillNo.SetEnabled(true);
    txtBillNo.SetFocus();
    if (!vb::Trim(txtBillNo.Text()).empty())
        txtBillNo_LostFocus();
}

void frmAdjustTaxBill::ProposeAddedBill()
{
    const std::optional<long> next = ledger::NextFreeAddedBill();
    if (!next) {
        MsgBox("No new tax bill can be added: the added bill numbers end at A9999.", vbOKOnly | vbExclamation,
               kTitle);
        cmdClearScreen_Click();
        return;
    }
    mlngProposedBillNum = *next;

    mbBusy = true;
    txtBillNo.SetText(ledger::AddedBillNumber(*next));
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtAssTotal, &txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("0");
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText("0");
    mbBusy = false;

    cboAction.SetEnabled(false);
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{
             &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode, &txtZipCode2, &txtMap,
             &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand,
             &txtAssImpr, &txtReason, &cmdAccept})
        c->SetEnabled(true);
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(true);
    cmdQuery.SetEnabled(false);
    txtControl.SetFocus();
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

    mrsMaster.Open("Select * from TCMaster where BillNo=?", gcnDatabase, {billNo});
    if (mrsMaster.Eof()) {
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    ShowBillOnForm(mrsMaster, false);
    const std::string payFlag = mrsMaster["PayFlag"].text();
    const ledger::BillHistory history = ledger::OpenBillHistory(mrsMaster, billNo, mrsAdjust, mrsAddress);
    ShowBillHistory(history.adjusted, history.moved, mrsAdjust, mrsAddress,
                    {kTitle,
                     [this](db::Recordset &version) {
                         ShowBillOnForm(version, true);
                         mintNextAdjNo = int(bills::WholeOf(version["AdjNo"])) + 1;
                     },
                     [this](db::Recordset &) { ShowChangedAddress(); }});

    if (payFlag == "X" && action != ActionUnexonerate) {
        MsgBox("This Tax Bill Has ALREADY Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    if (IsPaidInFull(payFlag)) {
        MsgBox(PaidInFullText(billNo, payFlag, CountyAmountColumns()), vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    if (action == ActionUnexonerate && payFlag != "X") {
        MsgBox("You CANNOT Unexonerate This Tax Bill. This Is NOT An Exonerated Tax Bill.", vbOKOnly | vbExclamation,
               "Unexonerate Tax Bill");
        cmdClearScreen_Click();
        return;
    }
    if (action == ActionExonerate) {
        if (MsgBox("Do you want to exonerate this tax bill?", vbYesNo | vbQuestion, "Exonerate Tax Bill") == vbYes) {
            txtReason.SetText("EXONERATION");
            cmdAccept_Click();
            return;
        }
        MsgBox("Tax bill NOT exonerated", vbOKOnly | vbExclamation, "Exonerate Tax Bill");
        cmdClearScreen_Click();
        return;
    }
    if (action == ActionUnexonerate) {
        if (MsgBox("This tax bill has been exonerated. Do you want to unexonerate this tax bill?", vbYesNo | vbQuestion,
                   "Unexonerate Tax Bill") == vbYes) {
            txtReason.SetText("UNEXONERATION");
            cmdAccept_Click();
            return;
        }
        MsgBox("Tax bill NOT unexonerated", vbOKOnly | vbExclamation, "Unexonerate Tax Bill");
        cmdClearScreen_Click();
        return;
    }
    // Adjusting: only the assessment, the amounts and the reason are open.
    mbBusy = true;
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtReason, &cmdAccept})
        c->SetEnabled(true);
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetEnabled(true);
    cmdQuery.SetEnabled(false);
    mbBusy = false;
    txtAssLand.SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm(const db::Recordset &row, bool isVersion)
{
    mbBusy = true;
    txtControl.SetText(row["Control"].text());
    txtName.SetText(bills::Trimmed(row, "Name"));
    txtAddr1.SetText(bills::Trimmed(row, "Addr1"));
    txtAddr2.SetText(bills::Trimmed(row, "Addr2"));
    txtCity.SetText(bills::Trimmed(row, "City"));
    cboState.SetText(bills::Trimmed(row, "State"));
    txtZipCode.SetText(bills::Trimmed(row, "ZipCode"));
    txtZipCode2.SetText(bills::Trimmed(row, "ZipCode2"));
    txtMap.SetText(bills::Trimmed(row, "Map"));
    txtDesc1.SetText(bills::Trimmed(row, "Desc1"));
    txtDesc2.SetText(bills::Trimmed(row, "Desc2"));
    txtDesc3.SetText(bills::Trimmed(row, "Desc3"));
    txtDeedBook.SetText(bills::Trimmed(row, "DeedBook"));
    txtDeedPage.SetText(bills::Trimmed(row, "DeedPage"));
    cboLandUse.SetText(bills::Trimmed(row, "LandUse"));
    mstrLDesc = vb::FixedLength(bills::Trimmed(row, "LDesc"), 30);
    txtAcreage.SetText(bills::Trimmed(row, "Acreage"));
    int64_t land = bills::WholeOf(row["AssLand"]), impr = bills::WholeOf(row["AssImpr"]);
    txtAssLand.SetText(std::to_string(land));
    txtAssImpr.SetText(std::to_string(impr));
    txtAssTotal.SetText(std::to_string(land + impr));
    mrsShown = &row;
    ShowBillAmounts();
    if (isVersion)
        txtAdjNo.SetText(std::to_string(bills::WholeOf(row["AdjNo"])));
    mbBusy = false;
}

void frmAdjustTaxBill::ShowBillAmounts()
{
    if (!mrsShown)
        return;
    const db::Recordset &row = *mrsShown;
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText(bills::MoneyText(row[bills::kBodyColumns[b].face].money()));
    Totals();
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetText(bills::MoneyText(t->Text()));
}

void frmAdjustTaxBill::ShowChangedAddress()
{
    mbBusy = true;
    bills::ShowAddress({txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}, mrsAddress);
    mbBusy = false;
}

// ---------------------------------------------------------------- amounts

bills::CountyRates frmAdjustTaxBill::Rates() const
{
    bills::CountyRates r;
    r.mill = {mdblCountyMill, mdblC1Mill, mdblC2Mill, 0, mdblSpecMill[0], mdblSpecMill[1], mdblSpecMill[2]};
    r.rated = {true, mdblC1Mill != 0, mdblC2Mill != 0, true, !vb::Trim(mstrSpecName[0]).empty(),
               !vb::Trim(mstrSpecName[1]).empty(), !vb::Trim(mstrSpecName[2]).empty()};
    r.countyDiscount = mintCountyDiscount;
    r.countyPenalty = mintCountyPenalty;
    if (mrsMillfile.IsOpen() && !mrsMillfile.Eof()) {
        r.mill[bills::Twp] = bills::DoubleOf(mrsMillfile["TMR"]);
        r.localDiscount = bills::DoubleOf(mrsMillfile["TD"]);
        r.localPenalty = bills::DoubleOf(mrsMillfile["TP"]);
    }
    return r;
}

void frmAdjustTaxBill::ComputeAmountsFromAssessment()
{
    mbBusy = true;
    if (vb::Trim(txtAssLand.Text()).empty())
        txtAssLand.SetText("0");
    if (vb::Trim(txtAssImpr.Text()).empty())
        txtAssImpr.SetText("0");
    int64_t total = int64_t(bills::WholeNumberOf(txtAssLand.Text()).value_or(0)) +
                    bills::WholeNumberOf(txtAssImpr.Text()).value_or(0);
    txtAssTotal.SetText(std::to_string(total));
    bills::CountyRates rates = Rates();
    for (int b = 0; b < bills::kBodies; ++b)
        if (rates.rated[b])
            FaceBox(b).SetText(vb::DoubleToString(bills::FaceFromMillage(rates.mill[b], total)));
    ComputeDiscountPenalty();
}

int frmAdjustTaxBill::ComputeDiscountPenalty()
{
    mbBusy = true;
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
        bills::PeriodAmounts p = bills::PeriodAmountsOf(rates, b, *face);
        mcurDiscount[b] = p.discount;
        mcurPenalty[b] = p.penalty;
    }
    Totals();
    ShowAmountBoxes();
    mbBusy = false;
    return unreadable;
}

void frmAdjustTaxBill::Totals()
{
    auto value = [this](int b) {
        Variant v{FaceBox(b).Text()};
        return vb::IsNumeric(v) ? bills::DoubleOf(v) : 0.0;
    };
    double county = value(bills::County) + value(bills::C1Face) + value(bills::C2Face);
    double twp = value(bills::Twp) + value(bills::S1Face) + value(bills::S2Face) + value(bills::S3Face);
    txtCTotal.SetText(vb::DoubleToString(county));
    txtTTotal.SetText(vb::DoubleToString(twp));
    txtTotal.SetText(vb::DoubleToString(county + twp));
}

void frmAdjustTaxBill::ShowAmountBoxes()
{
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText(bills::MoneyText(FaceBox(b).Text()));
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetText(bills::MoneyText(t->Text()));
}

void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || (mbBusy && !mbAcceptPressed))
        return;
    std::optional<int32_t> value = bills::WholeNumberOf(box.Text());
    TextBox &other = &box == &txtAssLand ? txtAssImpr : txtAssLand;
    std::optional<int32_t> otherValue =
        vb::Trim(other.Text()).empty() ? std::optional<int32_t>(0) : bills::WholeNumberOf(other.Text());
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

void frmAdjustTaxBill::txtCounty_LostFocus() { FaceLeft(txtCounty, "County Amounts must be numeric"); }

void frmAdjustTaxBill::txtC1Face_LostFocus() { FaceLeft(txtC1Face, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtC2Face_LostFocus() { FaceLeft(txtC2Face, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtTwp_LostFocus() { FaceLeft(txtTwp, "Amounts must be numeric"); }

void frmAdjustTaxBill::txtSpecFace_LostFocus(int Index) { FaceLeft(txtSpecFace(Index), "Amounts must be numeric"); }

void frmAdjustTaxBill::FaceLeft(TextBox &box, const char *message)
{
    if (gbFromQuery || mbBusy)
        return;
    if (bills::AmountBoxHoldsAmount(box, message, kTitle))
        ComputeDiscountPenalty();
}

// ---------------------------------------------------------------- recording

void frmAdjustTaxBill::MoreColumns(RecordedRow, const std::string &, std::vector<std::string> &, db::Params &) {}

void frmAdjustTaxBill::Refuse(const std::string &message, const std::string &title, Control *focus)
{
    MsgBox(message, vbOKOnly | vbExclamation, title);
    mbBusy = false;
    mbAcceptPressed = false;
    if (focus && focus->CanFocusNow())
        focus->SetFocus();
}

void frmAdjustTaxBill::cmdAccept_Click()
{
    mbBusy = true;
    const int action = cboAction.ListIndex();
    if (action < 0) {
        mbBusy = false;
        mbAcceptPressed = false;
        return;
    }
    if (vb::Trim(txtAssLand.Text()).empty())
        txtAssLand.SetText("0");
    if (vb::Trim(txtAssImpr.Text()).empty())
        txtAssImpr.SetText("0");
    int unreadable = ComputeDiscountPenalty();
    mbBusy = true;

    // Every value written must read as what it stands for.
    std::optional<int32_t> land = bills::WholeNumberOf(txtAssLand.Text());
    std::optional<int32_t> impr = bills::WholeNumberOf(txtAssImpr.Text());
    if (!land)
        return Refuse("Assessed land must be numeric", kTitle, &txtAssLand);
    if (!impr)
        return Refuse("Assessed improvements must be numeric", kTitle, &txtAssImpr);
    if (unreadable >= 0)
        return Refuse(unreadable == bills::County ? "County Amounts must be numeric" : "Amounts must be numeric", kTitle,
                      &FaceBox(unreadable));

    // Nothing is written yet when this read fails; the collector may press Accept again.
    db::Recordset landUse;
    if (!ReadOrTell([&] { landUse.Open("Select * from tbl_LandUse where LandUse=?", gcnDatabase, {cboLandUse.Text()}); },
                    kNotSaved[action], kTitle)) {
        mbBusy = false;
        mbAcceptPressed = false;
        return;
    }
    if (landUse.Eof())
        return Refuse("Invalid land use code", "Enter Land Use Code", &cboLandUse);
    mstrLDesc = vb::FixedLength(landUse["Desc1"].text(), 30);
    landUse.Close();
    if (vb::Trim(txtReason.Text()).empty())
        return Refuse("Reason must be specified", "Enter Reason", &txtReason);
    // The State column holds two characters.
    if (!FitsColumn(cboState.Text(), 2))
        return Refuse("Invalid State", "Enter State", &cboState);

    if (action == ActionAdd) {
        std::string control = txtControl.Text();
        if (!bills::IsControlNumber(control))
            return Refuse("Invalid control number", "Enter Control Number", &txtControl);
        if (vb::Trim(txtName.Text()).empty())
            return Refuse("Name must be specified", "Enter Name", &txtName);
        // The address and acreage typed take what a change of address and the
        // bills take of them: no ZIP code "(2)", no acreage "1E309".
        if (!bills::CheckAddedBillAddress(
                {txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2}) ||
            !bills::CheckAcreage(txtAcreage)) {
            mbBusy = false;
            mbAcceptPressed = false;
            return;
        }
        for (TextBox *t : {&txtMap, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode, &txtZipCode2, &txtDesc1,
                           &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage})
            if (t->Text().empty())
                t->SetText(" ");
        for (ComboBox *c : {&cboState, &cboLandUse})
            if (c->Text().empty())
                c->SetText(" ");
        if (txtAcreage.Text().empty())
            txtAcreage.SetText("0");
    }

    const std::string billNo = txtBillNo.Text();
    db::Params amounts;
    for (int b = 0; b < bills::kBodies; ++b) {
        amounts.push_back(*bills::MoneyOf(FaceBox(b).Text()));
        amounts.push_back(mcurDiscount[b]);
        amounts.push_back(mcurPenalty[b]);
    }
    // A row's key values, the edition's own columns, then the rest of the row.
    struct Row {
        std::string columns;
        db::Params values;
    };
    auto row = [&](RecordedRow kind, db::Params keys) {
        std::vector<std::string> more;
        db::Params moreValues;
        MoreColumns(kind, billNo, more, moreValues);
        Row r{"", std::move(keys)};
        for (const std::string &c : more)
            r.columns += ", " + c;
        r.values.insert(r.values.end(), moreValues.begin(), moreValues.end());
        return r;
    };
    auto finish = [](Row &r, const db::Params &rest) { r.values.insert(r.values.end(), rest.begin(), rest.end()); };

    std::string refusal, failure;
    try {
        db::Transaction tx(gcnDatabase);
        if (action == ActionAdd) {
            ledger::AdvanceAddedBillCounter(mlngProposedBillNum);
            const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
            Row bill = row(RecordedRow::AddedBill, {inst.District, inst.Ward, txtControl.Text(), billNo});
            finish(bill, {txtName.Text(), txtMap.Text(), txtAddr1.Text(), txtAddr2.Text(), txtCity.Text(),
                          cboState.Text(), txtZipCode.Text(), txtZipCode2.Text(), txtDesc1.Text(), txtDesc2.Text(),
                          txtDesc3.Text(), txtAcreage.Text(), cboLandUse.Text(), mstrLDesc, *land, *impr, 0, 0,
                          txtDeedBook.Text(), txtDeedPage.Text()});
            finish(bill, amounts);
            finish(bill, {" ", " ", " "});
            gcnDatabase.Execute("Insert into TCMaster (District, Ward, Control, BillNo" + bill.columns +
                                    ", Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, "
                                    "Acreage, LandUse, LDesc, AssLand, AssImpr, MVLand, MVImpr, DeedBook, DeedPage" +
                                    AmountColumns() + ", AdjFlag, PayFlag, CAddrFlag) values (" +
                                    ParameterMarks(bill.values.size()) + ")",
                                bill.values);
            Row note = row(RecordedRow::AddedBillNote, {txtControl.Text(), billNo});
            finish(note, {vb::Date::today(), txtReason.Text()});
            gcnDatabase.Execute("Insert into TCAdds (Control, BillNo" + note.columns +
                                    ", AdjDate, Reason) values (" + ParameterMarks(note.values.size()) + ")",
                                note.values);
        } else {
            // The bill as it stands now, not as it stood when it was looked up.
            db::Recordset now;
            now.Open("Select PayFlag from TCMaster where BillNo=?", gcnDatabase, {billNo});
            const bool onFile = !now.Eof();
            std::string payFlag = onFile ? now["PayFlag"].text() : "";
            now.Close();
            if (!onFile)
                refusal = "This tax bill is no longer on file. Nothing was recorded.";
            else if (IsPaidInFull(payFlag))
                refusal = "This tax bill has been paid since it was looked up. Nothing was recorded.";
            else if (action != ActionUnexonerate && payFlag == "X")
                refusal = "This tax bill has been exonerated since it was looked up. Nothing was recorded.";
            else if (action == ActionUnexonerate && payFlag != "X")
                refusal = "This tax bill is no longer exonerated. Nothing was recorded.";
            else if (action == ActionUnexonerate) {
                // The exoneration is the bill's latest version; earlier adjustments stay.
                db::Recordset latest;
                const bool any = ledger::OpenCurrentVersion(latest, gcnDatabase, billNo);
                const int64_t adjNo = any ? bills::WholeOf(latest["AdjNo"]) : 0;
                latest.Close();
                gcnDatabase.Execute("Update TCMaster set AdjFlag=?, PayFlag=' ' where BillNo=?",
                                    {any && adjNo > 0 ? "A" : " ", billNo});
                if (any)
                    gcnDatabase.Execute("Delete from TCAdjust where BillNo=? and AdjNo=?", {billNo, adjNo});
            } else {
                if (action == ActionAdjust)
                    gcnDatabase.Execute("Update TCMaster set AdjFlag='A' where BillNo=?", {billNo});
                else
                    gcnDatabase.Execute("Update TCMaster set AdjFlag='A', PayFlag='X' where BillNo=?", {billNo});
                Row version = row(RecordedRow::Version, {txtControl.Text(), billNo, mintNextAdjNo});
                finish(version, {txtName.Text(), txtMap.Text(), txtAddr1.Text(), txtAddr2.Text(), txtCity.Text(),
                                 cboState.Text(), txtZipCode.Text(), txtZipCode2.Text(), txtDesc1.Text(),
                                 txtDesc2.Text(), txtDesc3.Text(), txtAcreage.Text(), cboLandUse.Text(), mstrLDesc,
                                 *land, *impr, txtDeedBook.Text(), txtDeedPage.Text()});
                finish(version, amounts);
                finish(version, {vb::Date::today(), txtReason.Text(), action == ActionAdjust ? "A" : "X"});
                gcnDatabase.Execute("Insert into TCAdjust (Control, BillNo, AdjNo" + version.columns +
                                        ", Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, "
                                        "Desc3, Acreage, LandUse, LDesc, AssLand, AssImpr, DeedBook, DeedPage" +
                                        AmountColumns() + ", AdjDate, Reason, AdjFlag) values (" +
                                        ParameterMarks(version.values.size()) + ")",
                                    version.values);
            }
        }
        if (refusal.empty())
            tx.Commit();
    } catch (const vb::Error &e) {
        failure = e.description();
    }
    if (!refusal.empty())
        return Refuse(refusal, kTitle, nullptr);
    if (!failure.empty()) {
        MsgBox(std::string(kNotSaved[action]) + "\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        mbAcceptPressed = false;
        return;
    }

    RefreshAfterSave([] { HandOffs().RequeryTaxpayerQuery(); });
    MsgBox("Adjustment Recorded", vbOKOnly, kTitle);
    mbAcceptPressed = true;
    cmdClearScreen_Click();
    mbAcceptPressed = false;
    mbBusy = false;
    cboAction.SetFocus();
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                       &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &txtAcreage,
                       &txtAssLand, &txtAssImpr, &txtAssTotal, &txtReason, &txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("");
    for (int b = 0; b < bills::kBodies; ++b)
        FaceBox(b).SetText("");
    cboState.SetText("");
    cboLandUse.SetText("");
    mstrLDesc = std::string(30, ' ');
    IdleState();
    cboAction.SetListIndex(-1);
    if (!mbAcceptPressed)
        mbBusy = false;
    if (!gbFromQuery)
        cboAction.SetFocus();
}

void frmAdjustTaxBill::cmdExit_Click() { ExitForm(); }

void frmAdjustTaxBill::cmdPrintScreen_Click() { PrintScreen(); }

void frmAdjustTaxBill::cmdQuery_Click()
{
    mbBusy = true;
    HandOffs().ShowTaxpayerQuery();
    mbBusy = false;
}
