#pragma once
// "Query Individual Taxpayers" of the school edition: one bill at a time, found at
// or after a typed value and browsed forward and backward in the order of the
// chosen key, with its current version's school and debt amounts for a period,
// its installment and exclusion flags and its payment information.
#include "core/CommonForm.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "forms/Application.h"

#include "vb/Runtime.h"

#include <initializer_list>
#include <string>
#include <tuple>

namespace school {

namespace individual_query {
enum class Step { Search, Forward, Backward };
// The search, browse and show procedures shared by the school and interim
// individual queries; each form supplies its own few extra boxes through hooks.
template <class Form> struct Steps;
} // namespace individual_query

class frmQueryIndividual : public CommonForm {
public:
    frmQueryIndividual();

    forms::Frame fraSearchType{this, "fraSearchType"};
    forms::OptionButton optName{fraSearchType, "optName"};
    forms::OptionButton optControl{fraSearchType, "optControl"};
    forms::OptionButton optMap{fraSearchType, "optMap"};
    forms::OptionButton optBill{fraSearchType, "optBill"};
    forms::Frame fraName{fraSearchType, "fraName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraControl{fraSearchType, "fraControl"};
    forms::TextBox txtControl{fraControl, "txtControl"};
    forms::Frame fraMap{fraSearchType, "fraMap"};
    forms::TextBox txtMap{fraMap, "txtMap"};
    forms::Frame fraBill{fraSearchType, "fraBill"};
    forms::TextBox txtBillNo{fraBill, "txtBillNo"};
    forms::CommandButton cmdSearch{this, "cmdSearch"};
    forms::CommandButton cmdBackward{this, "cmdBackward"};
    forms::TextBox txtSearch{this, "txtSearch"};
    forms::CommandButton cmdForward{this, "cmdForward"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPayment{this, "cmdPayment"};
    forms::CommandButton cmdAdjust{this, "cmdAdjust"};
    forms::CommandButton cmdAddress{this, "cmdAddress"};
    forms::CommandButton cmdPrintTaxBill{this, "cmdPrintTaxBill"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    forms::Frame fraPropertyDescription{this, "fraPropertyDescription"};
    forms::Label lblControl1{fraPropertyDescription, "lblControl1"};
    forms::TextBox txtControl1{fraPropertyDescription, "txtControl1"};
    forms::Label lblName1{fraPropertyDescription, "lblName1"};
    forms::TextBox txtName1{fraPropertyDescription, "txtName1"};
    forms::Label lblMap1{fraPropertyDescription, "lblMap1"};
    forms::TextBox txtMap1{fraPropertyDescription, "txtMap1"};
    forms::Label lblBillNo1{fraPropertyDescription, "lblBillNo1"};
    forms::TextBox txtBillNo1{fraPropertyDescription, "txtBillNo1"};
    forms::CheckBox chkHFFlag{fraPropertyDescription, "chkHFFlag"};

    forms::TextBox txtMessage{this, "txtMessage"};
    forms::Label lblPayFlag{this, "lblPayFlag"};
    forms::TextBox txtPayFlag{this, "txtPayFlag"};
    forms::Label lblAdjFlag{this, "lblAdjFlag"};
    forms::TextBox txtAdjFlag{this, "txtAdjFlag"};
    forms::Label lblCAddrFlag{this, "lblCAddrFlag"};
    forms::TextBox txtCAddrFlag{this, "txtCAddrFlag"};
    forms::Label lblPayment1{this, "lblPayment1"};
    forms::TextBox txtPayment1{this, "txtPayment1"};
    forms::Label lblPayment2{this, "lblPayment2"};
    forms::TextBox txtPayment2{this, "txtPayment2"};
    forms::Label lblPayment3{this, "lblPayment3"};
    forms::TextBox txtPayment3{this, "txtPayment3"};

    forms::Frame frmPayPeriod{this, "frmPayPeriod"};
    forms::OptionButton optDiscount{frmPayPeriod, "optDiscount"};
    forms::OptionButton optFace{frmPayPeriod, "optFace"};
    forms::OptionButton optPenalty{frmPayPeriod, "optPenalty"};

    forms::Label lblSchool{this, "lblSchool"};
    forms::TextBox txtSchool{this, "txtSchool"};
    forms::Label lblSchool1{this, "lblSchool1"};
    forms::TextBox txtSchool1{this, "txtSchool1"};
    forms::Label lblTotal{this, "lblTotal"};
    forms::TextBox txtTotal{this, "txtTotal"};

    forms::TextBox txtSearching{this, "txtSearching"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void optBill_Click();
    void txtBillNo_LostFocus();
    void cmdSearch_Click();
    void cmdForward_Click();
    void cmdBackward_Click();
    void cmdClearScreen_Click();
    void optDiscount_Click();
    void optFace_Click();
    void optPenalty_Click();
    void chkHFFlag_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();
    void cmdPayment_Click();
    void cmdAdjust_Click();
    void cmdAddress_Click();
    void cmdPrintTaxBill_Click();
    void cmdPaymentInfo_Click();

    // "D", "F" or "P"; empty until the first search or a period option.
    std::string PeriodCode() const { return mPeriod ? std::string(1, mPeriod) : std::string(); }

private:
    template <class Form> friend struct individual_query::Steps;
    using Step = individual_query::Step;
    void ChooseKey(forms::OptionButton &option);
    void ShowAmounts();
    // Hooks of the shared steps: what this edition shows of a found bill.
    void ReadPaymentInfo();
    void ShowExclusion();
    void ShowInstallments();
    void SetHandOffsEnabled(bool enabled);

    db::Recordset rsDistrict;
    db::Recordset rsMillfile;
    db::Recordset rsMaster;
    db::Recordset rsBill; // the shown version: the last TCAdjust row, or rsMaster
    db::Params mParams;   // bound to gstrSQL's placeholders
    char mPeriod = 0;
    bool mBillShown = false;
    // The TCMaster row of the bill shown, where browsing carries on from: the rows
    // are ordered by it (an adjustment may rename the bill's current version).
    std::string mKeyName, mKeyControl, mKeyMap, mKeyBillNo;
};

namespace individual_query {

// Per browse key: the step forward from the shown bill and the step backward.
struct BrowseKey {
    const char *forward;
    const char *backward;
    bool paired; // false: the bill number is the whole key
};
extern const BrowseKey kBrowseName, kBrowseControl, kBrowseMap, kBrowseBill;

// The period a first search shows: discount until the discount date, face until
// the second face date, penalty after (and without a Millfile row).
char DefaultPeriod(db::Recordset &rsMillfile);
void ShowAmounts(db::Recordset &rsBill, char period, forms::TextBox &school, forms::TextBox &debt,
                 forms::TextBox &total);

template <class Form> struct Steps {
    static void Load(Form &f)
    {
        f.SizeAndCentre(10600, 8025, true);
        f.mPeriod = 0;
        f.mBillShown = false;
        f.mParams.clear();
        f.mKeyName.clear(), f.mKeyControl.clear(), f.mKeyMap.clear(), f.mKeyBillNo.clear();
        f.rsMaster = db::Recordset();
        f.rsBill = db::Recordset();

        f.rsDistrict = db::Recordset();
        f.rsDistrict.Open("Select * from tbl_District", gcnDatabase);
        f.rsMillfile = db::Recordset();
        // Without an installation row there is no Millfile row to default the period from.
        if (!f.rsDistrict.Eof())
            f.rsMillfile.Open("Select * from Millfile where District+Ward = ?", gcnDatabase,
                              {f.rsDistrict["District"].text() + f.rsDistrict["Ward"].text()});

        f.fraName.SetEnabled(true);
        f.fraControl.SetEnabled(false);
        f.fraMap.SetEnabled(false);
        f.fraBill.SetEnabled(false);
        f.SetHandOffsEnabled(false);
    }

    static void Activate(Form &f)
    {
        // Every time: coming back from another window starts again from the name key.
        if (f.optName.Value())
            f.optName_Click();
        else
            f.optName.SetValue(true);
    }

    static void Unload(Form &f)
    {
        for (db::Recordset *rs : {&f.rsDistrict, &f.rsMillfile, &f.rsMaster, &f.rsBill})
            rs->Close();
    }

    static void Search(Form &f)
    {
        f.mbBusy = true;
        const bool firstSearch = !f.optDiscount.Value() && !f.optFace.Value() && !f.optPenalty.Value();
        char period = 0;
        if (firstSearch) {
            period = DefaultPeriod(f.rsMillfile);
            f.mPeriod = period;
        }

        // Tested in the order name, bill, control, map; the control search carries on
        // from the bill number shown (empty after loading and after Clear Screen).
        const std::tuple<forms::OptionButton *, const char *, std::string> searches[] = {
            {&f.optName, "Select Top 1 * from TCMaster where Name >= ? Order by Name+BillNo", f.txtName.Text()},
            {&f.optBill, "Select Top 1 * from TCMaster where BillNo >= ? Order by Billno", f.txtBillNo.Text()},
            {&f.optControl, "Select Top 1 * from TCMaster where Control + BillNo >= ? Order by Control+BillNo",
             f.txtControl.Text() + f.txtBillNo1.Text()},
            {&f.optMap, "Select Top 1 * from TCMaster where Map >= ? Order by Map+BillNo", f.txtMap.Text()},
        };
        const auto *search = &searches[0];
        for (const auto &s : searches)
            if (std::get<0>(s)->Value()) {
                search = &s;
                break;
            }
        gstrSQL = std::get<1>(*search);
        f.mParams = {std::get<2>(*search)};
        ShowRecord(f, Step::Search);

        if (firstSearch) {
            forms::OptionButton &option = period == 'D' ? f.optDiscount : period == 'F' ? f.optFace : f.optPenalty;
            option.SetValue(true);
        }
        f.cmdForward.SetEnabled(true);
        f.cmdBackward.SetEnabled(true);
        f.mbBusy = false;
    }

    static void Browse(Form &f, bool forward)
    {
        f.mbBusy = true;
        const std::tuple<forms::OptionButton *, const BrowseKey *, const std::string *> choices[] = {
            {&f.optName, &kBrowseName, &f.mKeyName},
            {&f.optControl, &kBrowseControl, &f.mKeyControl},
            {&f.optMap, &kBrowseMap, &f.mKeyMap},
            {&f.optBill, &kBrowseBill, &f.mKeyBillNo}};
        auto choice = choices[0];
        for (const auto &c : choices)
            if (std::get<0>(c)->Value())
                choice = c;
        const BrowseKey *key = std::get<1>(choice);
        const std::string &value = *std::get<2>(choice);

        gstrSQL = forward ? key->forward : key->backward;
        if (key->paired)
            f.mParams = {value, value, f.mKeyBillNo};
        else
            f.mParams = {f.mKeyBillNo};
        ShowRecord(f, forward ? Step::Forward : Step::Backward);
        f.mbBusy = false;
    }

    static void ShowRecord(Form &f, Step step)
    {
        f.txtSearching.SetVisible(true);
        f.txtSearching.Refresh();

        db::Recordset rs;
        rs.Open(gstrSQL, gcnDatabase, f.mParams);
        if (rs.Eof()) {
            rs.Close();
            f.txtSearching.SetVisible(false);
            forms::MsgBox(step == Step::Backward ? "You have reached the beginning of the file"
                                                 : "You have reached the end of the file",
                          forms::vbExclamation, "Query Taxpayers");
            return;
        }

        f.rsMaster = rs;
        f.txtMessage.SetText("");
        const std::string billNo = f.rsMaster["BillNo"].text();
        f.mKeyName = f.rsMaster["Name"].text();
        f.mKeyControl = f.rsMaster["Control"].text();
        f.mKeyMap = f.rsMaster["Map"].text();
        f.mKeyBillNo = billNo;

        f.rsBill = f.rsMaster;
        if (f.rsMaster["AdjFlag"].text() == "A") {
            db::Recordset rsAdjust;
            rsAdjust.Open("Select * from TCAdjust where Billno = ? order by BillNo, AdjNo", gcnDatabase, {billNo});
            // Flagged without an adjustment row: the bill as billed is its current version.
            if (!rsAdjust.Eof()) {
                rsAdjust.MoveLast();
                f.rsBill = rsAdjust;
            }
        }
        f.mBillShown = true;

        f.ShowAmounts();

        f.ReadPaymentInfo();
        f.txtMessage.SetText(gvPaymentInfo.text());

        for (forms::Frame *frame : {&f.fraName, &f.fraBill, &f.fraControl, &f.fraMap})
            if (frame->Enabled()) {
                frame->SetEnabled(false);
                break;
            }

        f.txtControl1.SetText(f.rsBill["Control"].text());
        f.txtName1.SetText(f.rsBill["Name"].text());
        f.txtMap1.SetText(f.rsBill["Map"].text());
        f.txtBillNo1.SetText(f.rsBill["BillNo"].text());
        f.ShowExclusion();

        f.txtPayFlag.SetText(f.rsMaster["PayFlag"].text());
        f.ShowInstallments();
        f.txtAdjFlag.SetText(f.rsMaster["AdjFlag"].text());
        f.txtCAddrFlag.SetText(f.rsMaster["CAddrFlag"].text());

        for (forms::OptionButton *o : {&f.optName, &f.optControl, &f.optMap, &f.optBill})
            o->SetEnabled(false);
        f.SetHandOffsEnabled(true);
        f.cmdSearch.SetEnabled(false);
        f.txtSearching.SetVisible(false);
        f.txtSearching.Refresh();
    }

    static void ShowAmounts(Form &f)
    {
        if (f.mBillShown)
            individual_query::ShowAmounts(f.rsBill, f.mPeriod, f.txtSchool, f.txtSchool1, f.txtTotal);
    }
};

} // namespace individual_query

} // namespace school
