#include "frmAdjustTaxBill.h"

#include "InterimBill.h"

#include "bills/BillNumbers.h"
#include "bills/FormSupport.h"
#include "bills/PaidBillText.h"
#include "bills/QueryRefresh.h"
#include "core/Database.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

#include <cctype>

using namespace forms;
using vb::Currency;
using vb::Variant;

namespace county_interim {

namespace {

const char *kTitle = "Adjust Tax Bill";

// What a failed recording did not save, by action.
const char *kNotSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                           "The exoneration was not recorded.", "The unexoneration was not recorded."};

bool IsPaidFlag(const std::string &flag) { return flag == "D" || flag == "F" || flag == "P"; }

// The counter value behind a proposed added bill ("A0057" is 57).
std::optional<long> AddedBillCounter(const std::string &billNo)
{
    if (billNo.size() != 5 || billNo[0] != 'A')
        return std::nullopt;
    long value = 0;
    for (std::size_t i = 1; i < billNo.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(billNo[i])))
            return std::nullopt;
        value = value * 10 + (billNo[i] - '0');
    }
    return value;
}

std::string Marks(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

std::string AmountColumns()
{
    std::string s;
    for (const bills::BodyColumns &b : bills::kBodyColumns)
        s += std::string(", ") + b.face + ", " + b.discount + ", " + b.penalty;
    return s;
}

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill()
{
    cboAction.Click = [this] { cboAction_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    for (int n = 1; n <= 3; ++n)
        txtSpecFace(n).LostFocus = [this, n] { txtSpecFace_LostFocus(n); };
}

void frmAdjustTaxBill::Form_Load()
{
    ::frmAdjustTaxBill::Form_Load();
    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
}

void frmAdjustTaxBill::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
    ::frmAdjustTaxBill::Form_Unload();
}

void frmAdjustTaxBill::cboAction_Click()
{
    if (gbFromQuery || mbBusy)
        return;
    const int action = cboAction.ListIndex();
    // No choice and Add look nothing up: the county handler does them.
    if (action < 0 || action == ActionAdd) {
        ::frmAdjustTaxBill::cboAction_Click();
        return;
    }
    cboAction.SetEnabled(false);
    txtBillNo.SetEnabled(true);
    txtBillNo.SetFocus();
    if (!vb::Trim(txtBillNo.Text()).empty())
        txtBillNo_LostFocus();
}

// ---------------------------------------------------------------- lookup

void frmAdjustTaxBill::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text()));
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
    const std::string adjFlag = mrsMaster["AdjFlag"].text();
    const std::string addrFlag = mrsMaster["CAddrFlag"].text();
    const std::string payFlag = mrsMaster["PayFlag"].text();
    if (adjFlag == "A" || addrFlag == "A")
        MsgBox(adjFlag == "A" ? "Original Bill Before Adjustment" : "Original Bill Before Address Change", vbOKOnly,
               kTitle);
    if (adjFlag == "A") {
        mrsAdjust.Open("Select * from TCAdjust where BillNo=? order by BillNo, AdjNo", gcnDatabase, {billNo});
        for (; !mrsAdjust.Eof(); mrsAdjust.MoveNext()) {
            ShowBillOnForm(mrsAdjust, true);
            mintNextAdjNo = int(bills::WholeOf(mrsAdjust["AdjNo"])) + 1;
            MsgBox("Adjustment Encountered", vbOKOnly, kTitle);
        }
        if (!mrsAdjust.Bof())
            mrsAdjust.MoveLast();
    }
    if (addrFlag == "A") {
        mrsAddress.Open("Select * from TCAddress where BillNo=? order by BillNo, AddrID", gcnDatabase, {billNo});
        for (; !mrsAddress.Eof(); mrsAddress.MoveNext()) {
            ShowChangedAddress();
            MsgBox("Address Change Encountered", vbOKOnly, kTitle);
        }
        if (!mrsAddress.Bof())
            mrsAddress.MoveLast();
    }

    if (payFlag == "X" && action != ActionUnexonerate) {
        MsgBox("This Tax Bill Has ALREADY Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    if (IsPaidFlag(payFlag)) {
        MsgBox(PaidBillText(billNo, payFlag), vbOKOnly | vbExclamation, kTitle);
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
    const int64_t land = bills::WholeOf(row["AssLand"]), impr = bills::WholeOf(row["AssImpr"]);
    txtAssLand.SetText(std::to_string(land));
    txtAssImpr.SetText(std::to_string(impr));
    txtAssTotal.SetText(std::to_string(land + impr));

    Currency county, local;
    for (int b = 0; b < bills::kBodies; ++b) {
        const Currency face = row[bills::kBodyColumns[b].face].money();
        FaceBox(b).SetText(bills::MoneyText(face));
        (bills::IsCountyBody(b) ? county : local) += face;
    }
    txtCTotal.SetText(bills::MoneyText(county));
    txtTTotal.SetText(bills::MoneyText(local));
    txtTotal.SetText(bills::MoneyText(county + local));
    if (isVersion)
        txtAdjNo.SetText(std::to_string(bills::WholeOf(row["AdjNo"])));
    mbBusy = false;
}

void frmAdjustTaxBill::ShowChangedAddress()
{
    mbBusy = true;
    txtName.SetText(bills::Trimmed(mrsAddress, "Name"));
    txtAddr1.SetText(bills::Trimmed(mrsAddress, "Addr1"));
    txtAddr2.SetText(bills::Trimmed(mrsAddress, "Addr2"));
    txtCity.SetText(bills::Trimmed(mrsAddress, "City"));
    cboState.SetText(bills::Trimmed(mrsAddress, "State"));
    txtZipCode.SetText(bills::Trimmed(mrsAddress, "ZipCode"));
    txtZipCode2.SetText(bills::Trimmed(mrsAddress, "ZipCode2"));
    mbBusy = false;
}

// ---------------------------------------------------------------- checks

void frmAdjustTaxBill::txtSpecFace_LostFocus(int Index)
{
    if (gbFromQuery || mbBusy)
        return;
    TextBox &box = txtSpecFace(Index);
    if (!bills::MoneyOf(box.Text())) {
        MsgBox("Amounts must be numeric", vbOKOnly, kTitle);
        box.SetFocus();
        return;
    }
    ComputeDiscountPenalty();
}

void frmAdjustTaxBill::Refuse(const std::string &message, const std::string &title, Control *focus)
{
    MsgBox(message, vbOKOnly | vbExclamation, title);
    mbBusy = false;
    mbAcceptPressed = false;
    if (focus && focus->CanFocusNow())
        focus->SetFocus();
}

// ---------------------------------------------------------------- recording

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
    const int unreadable = ComputeDiscountPenalty();
    mbBusy = true;

    // Every value written must read as what it stands for.
    const std::optional<int32_t> land = bills::WholeNumberOf(txtAssLand.Text());
    const std::optional<int32_t> impr = bills::WholeNumberOf(txtAssImpr.Text());
    if (!land)
        return Refuse("Assessed land must be numeric", kTitle, &txtAssLand);
    if (!impr)
        return Refuse("Assessed improvements must be numeric", kTitle, &txtAssImpr);
    if (unreadable >= 0)
        return Refuse(unreadable == bills::County ? "County Amounts must be numeric" : "Amounts must be numeric", kTitle,
                      &FaceBox(unreadable));

    db::Recordset landUse;
    landUse.Open("Select * from tbl_LandUse where LandUse=?", gcnDatabase, {cboLandUse.Text()});
    if (landUse.Eof())
        return Refuse("Invalid land use code", "Enter Land Use Code", &cboLandUse);
    mstrLDesc = vb::FixedLength(landUse["Desc1"].text(), 30);
    landUse.Close();
    if (vb::Trim(txtReason.Text()).empty())
        return Refuse("Reason must be specified", "Enter Reason", &txtReason);

    const std::string billNo = txtBillNo.Text();
    std::optional<long> counter;
    if (action == ActionAdd) {
        const std::string control = txtControl.Text();
        if (!vb::IsNumeric(Variant(control)) || vb::Trim(control).size() != 6)
            return Refuse("Invalid control number", "Enter Control Number", &txtControl);
        if (vb::Trim(txtName.Text()).empty())
            return Refuse("Name must be specified", "Enter Name", &txtName);
        counter = AddedBillCounter(billNo);
        if (!counter)
            return Refuse("The new tax bill has no bill number. Choose the action again.", kTitle, nullptr);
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

    // The run the installation's database belongs to: 0 in a main database.
    long intNo = 0;
    if (mrsDistrict.IsOpen() && !mrsDistrict.Eof())
        intNo = long(bills::WholeOf(mrsDistrict["IntNo"]));
    db::Params amounts(3 * bills::kBodies);
    for (int b = 0; b < bills::kBodies; ++b) {
        amounts[3 * b] = *bills::MoneyOf(FaceBox(b).Text());
        amounts[3 * b + 1] = mcurDiscount[b];
        amounts[3 * b + 2] = mcurPenalty[b];
    }

    std::string refusal, failure;
    try {
        db::Transaction tx(gcnDatabase);
        if (action == ActionAdd) {
            mstrIBillNo = kAddedIBillNo;
            gcnDatabase.Execute("Update TCBillNum set BillNum=?", {*counter + 1});
            if (gcnDatabase.RecordsAffected() == 0)
                gcnDatabase.Execute("Insert into TCBillNum (BillNum) values (?)", {*counter + 1});
            db::Params p{mrsDistrict.Eof() ? "" : mrsDistrict["District"].text(),
                         mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text(),
                         txtControl.Text(), billNo, mstrIBillNo, intNo, txtName.Text(), txtMap.Text(), txtAddr1.Text(),
                         txtAddr2.Text(), txtCity.Text(), cboState.Text(), txtZipCode.Text(), txtZipCode2.Text(),
                         txtDesc1.Text(), txtDesc2.Text(), txtDesc3.Text(), txtAcreage.Text(), cboLandUse.Text(),
                         mstrLDesc, *land, *impr, 0, 0, txtDeedBook.Text(), txtDeedPage.Text()};
            p.insert(p.end(), amounts.begin(), amounts.end());
            for (int i = 0; i < 3; ++i)
                p.push_back(" ");
            gcnDatabase.Execute("Insert into TCMaster (District, Ward, Control, BillNo, IBillNo, IntNo, Name, Map, "
                                "Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, "
                                "LDesc, AssLand, AssImpr, MVLand, MVImpr, DeedBook, DeedPage" +
                                    AmountColumns() + ", AdjFlag, PayFlag, CAddrFlag) values (" + Marks(50) + ")",
                                p);
            gcnDatabase.Execute("Insert into TCAdds (Control, BillNo, IBillNo, AdjDate, Reason) values (?, ?, ?, ?, ?)",
                                {txtControl.Text(), billNo, mstrIBillNo, vb::Date::today(), txtReason.Text()});
        } else {
            // The bill as it stands now, not as it stood when it was looked up.
            db::Recordset now;
            now.Open("Select PayFlag, IBillNo from TCMaster where BillNo=?", gcnDatabase, {billNo});
            const bool onFile = !now.Eof();
            const std::string payFlag = onFile ? now["PayFlag"].text() : "";
            mstrIBillNo = AdjustmentIBillNo(onFile ? now["IBillNo"].text() : "");
            now.Close();
            if (!onFile)
                refusal = "This tax bill is no longer on file. Nothing was recorded.";
            else if (IsPaidFlag(payFlag))
                refusal = "This tax bill has been paid since it was looked up. Nothing was recorded.";
            else if (action != ActionUnexonerate && payFlag == "X")
                refusal = "This tax bill has been exonerated since it was looked up. Nothing was recorded.";
            else if (action == ActionUnexonerate && payFlag != "X")
                refusal = "This tax bill is no longer exonerated. Nothing was recorded.";
            else if (action == ActionUnexonerate) {
                // The exoneration is the bill's latest version; earlier adjustments stay.
                db::Recordset latest;
                latest.Open("Select AdjNo from TCAdjust where BillNo=? order by AdjNo", gcnDatabase, {billNo});
                const bool any = !latest.Eof();
                int64_t adjNo = 0;
                if (any) {
                    latest.MoveLast();
                    adjNo = bills::WholeOf(latest["AdjNo"]);
                }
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
                db::Params p{txtControl.Text(), billNo,          mintNextAdjNo,     intNo,
                             mstrIBillNo,       txtName.Text(),  txtMap.Text(),     txtAddr1.Text(),
                             txtAddr2.Text(),   txtCity.Text(),  cboState.Text(),   txtZipCode.Text(),
                             txtZipCode2.Text(), txtDesc1.Text(), txtDesc2.Text(),  txtDesc3.Text(),
                             txtAcreage.Text(), cboLandUse.Text(), mstrLDesc,       *land,
                             *impr,             txtDeedBook.Text(), txtDeedPage.Text()};
                p.insert(p.end(), amounts.begin(), amounts.end());
                const db::Params tail{vb::Date::today(), txtReason.Text(), action == ActionAdjust ? "A" : "X"};
                p.insert(p.end(), tail.begin(), tail.end());
                gcnDatabase.Execute("Insert into TCAdjust (Control, BillNo, AdjNo, IntNo, IBillNo, Name, Map, Addr1, "
                                    "Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, "
                                    "LDesc, AssLand, AssImpr, DeedBook, DeedPage" +
                                        AmountColumns() + ", AdjDate, Reason, AdjFlag) values (" + Marks(47) + ")",
                                    p);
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

    RequeryTaxpayerQuery();
    MsgBox("Adjustment Recorded", vbOKOnly, kTitle);
    mbAcceptPressed = true;
    cmdClearScreen_Click();
    mbAcceptPressed = false;
    mbBusy = false;
    cboAction.SetFocus();
}

} // namespace county_interim
