#include "frmQueryIndividual.h"

#include "SchoolHandOffs.h"
#include "SchoolShell.h"

#include "bills/BillNumbers.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "queries/QuerySupport.h"

#include "vb/Runtime.h"

#include <initializer_list>
#include <tuple>

using namespace forms;

namespace school {

namespace {

const char *const kAmountMask = "$###,###,###.00";

// The school and debt columns shown for a period code; any other code, the empty
// one included, shows the penalty amounts.
struct PeriodColumns {
    char code;
    const char *school;
    const char *debt;
};
const PeriodColumns kPeriods[] = {
    {'D', "SDiscount", "S1Discount"},
    {'F', "School", "School1"},
    {'P', "SPenalty", "S1Penalty"},
};

bool OnOrBefore(const vb::Date &day, const vb::Variant &limit)
{
    const vb::Date *d = limit.asDate();
    return d && day.dateOnly() <= d->dateOnly();
}

// An amount as the box shows it: to the cent.
vb::Currency AsShown(const vb::Currency &amount) { return vb::CCur(vb::Format(amount, "0.00")); }

} // namespace

namespace individual_query {

// The pair (key, bill number) is compared in the order the rows are sorted, so equal
// names or maps step by bill number and no bill is skipped or shown twice.
const BrowseKey kBrowseName{
    "Select Top 1 * from TCMaster where Name > ? Or (Name = ? And BillNo > ?) Order by Name, BillNo",
    "Select Top 1 * from TCMaster where Name < ? Or (Name = ? And BillNo < ?) Order by Name Desc, BillNo Desc", true};
const BrowseKey kBrowseControl{
    "Select Top 1 * from TCMaster where Control > ? Or (Control = ? And BillNo > ?) Order by Control, BillNo",
    "Select Top 1 * from TCMaster where Control < ? Or (Control = ? And BillNo < ?) "
    "Order by Control Desc, BillNo Desc",
    true};
const BrowseKey kBrowseMap{
    "Select Top 1 * from TCMaster where Map > ? Or (Map = ? And BillNo > ?) Order by Map, BillNo",
    "Select Top 1 * from TCMaster where Map < ? Or (Map = ? And BillNo < ?) Order by Map Desc, BillNo Desc", true};
const BrowseKey kBrowseBill{"Select Top 1 * from TCMaster where BillNo > ? Order by BillNo",
                            "Select Top 1 * from TCMaster where BillNo < ? Order by BillNo Desc", false};

char DefaultPeriod(db::Recordset &rsMillfile)
{
    const vb::Date today = vb::Date::today();
    const bool haveMillfile = rsMillfile.IsOpen() && !rsMillfile.Eof();
    if (haveMillfile && OnOrBefore(today, rsMillfile["DiscDate"]))
        return 'D';
    if (haveMillfile && OnOrBefore(today, rsMillfile["FaceDate2"]))
        return 'F';
    return 'P';
}

void ShowAmounts(db::Recordset &rsBill, char period, TextBox &school, TextBox &debt, TextBox &total)
{
    const PeriodColumns *columns = &kPeriods[2];
    for (const PeriodColumns &p : kPeriods)
        if (period == p.code)
            columns = &p;
    const vb::Currency schoolAmount = rsBill[columns->school].money();
    const vb::Currency debtAmount = rsBill[columns->debt].money();
    school.SetText(vb::Format(schoolAmount, kAmountMask));
    debt.SetText(vb::Format(debtAmount, kAmountMask));
    total.SetText(vb::Format(AsShown(schoolAmount) + AsShown(debtAmount), kAmountMask));
}

} // namespace individual_query

frmQueryIndividual::frmQueryIndividual() : CommonForm("frmQueryIndividual")
{
    SetMDIChild(true);
    SetCaption("Query Individual Taxpayers");
    SetWidth(10600);
    SetHeight(8025);

    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, 10215, 1455);
    optName.SetCaption("&Name");
    optName.Move(240, 300, 1095, 255);
    optControl.SetCaption("C&ontrol #");
    optControl.Move(1560, 300, 1215, 255);
    optMap.SetCaption(" &Map #");
    optMap.Move(3000, 300, 1095, 255);
    optBill.SetCaption("&Bill #");
    optBill.Move(4320, 300, 1095, 255);
    fraName.SetCaption("Name Criteria");
    fraName.Move(240, 660, 3855, 615);
    txtName.SetMaxLength(50);
    txtName.Move(120, 240, 3615, 285);
    fraControl.SetCaption("Control # Criteria");
    fraControl.Move(4200, 660, 1695, 615);
    txtControl.SetMaxLength(6);
    txtControl.Move(120, 240, 1095, 285);
    fraMap.SetCaption("Map # Criteria");
    fraMap.Move(6000, 660, 2415, 615);
    txtMap.SetMaxLength(20);
    txtMap.Move(120, 240, 2175, 285);
    fraBill.SetCaption("Bill # Criteria");
    fraBill.Move(8520, 660, 1455, 615);
    txtBillNo.SetMaxLength(6);
    txtBillNo.Move(120, 240, 855, 285);

    cmdSearch.SetCaption("&Search");
    cmdSearch.SetDefault(true);
    cmdSearch.Move(120, 1680, 1215, 375);
    cmdClearScreen.SetCaption("&Clear Screen");
    cmdClearScreen.Move(1440, 1680, 1215, 375);
    cmdBackward.SetStyle(ButtonStyle::Graphical);
    cmdBackward.SetPicture("arrow-left");
    cmdBackward.SetToolTipText("Search Backward");
    cmdBackward.Move(3000, 1680, 495, 375);
    txtSearch.SetText("Search");
    txtSearch.SetLocked(true);
    txtSearch.SetAlignment(Alignment::Center);
    txtSearch.SetTabStop(false);
    txtSearch.Move(3540, 1725, 855, 285);
    cmdForward.SetStyle(ButtonStyle::Graphical);
    cmdForward.SetPicture("arrow-right");
    cmdForward.SetToolTipText("Search Forward");
    cmdForward.Move(4440, 1680, 495, 375);
    // Nothing to step from until a search has shown a bill.
    cmdBackward.SetEnabled(false);
    cmdForward.SetEnabled(false);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(8640, 1680, 1695, 375);

    fraPropertyDescription.SetCaption("Property &Description");
    fraPropertyDescription.Move(120, 2160, 10215, 1095);
    lblControl1.SetCaption("Control #:");
    lblControl1.Move(120, 300, 855, 255);
    txtControl1.SetMaxLength(6);
    txtControl1.Move(1020, 270, 855, 285);
    lblName1.SetCaption("Name:");
    lblName1.Move(2040, 300, 615, 255);
    txtName1.SetMaxLength(30);
    txtName1.Move(2700, 270, 3255, 285);
    lblMap1.SetCaption("Map #:");
    lblMap1.Move(6120, 300, 615, 255);
    txtMap1.SetMaxLength(20);
    txtMap1.Move(6780, 270, 2055, 285);
    lblBillNo1.SetCaption("Bill #:");
    lblBillNo1.Move(120, 690, 855, 255);
    txtBillNo1.SetMaxLength(6);
    txtBillNo1.Move(1020, 660, 855, 285);
    chkHFFlag.SetCaption("Homestead/Farmstead");
    chkHFFlag.Move(2040, 690, 2415, 255);
    for (TextBox *b : {&txtControl1, &txtName1, &txtMap1, &txtBillNo1})
        b->SetEnabled(false);

    txtMessage.SetLocked(true);
    txtMessage.SetMultiLine(true);
    txtMessage.SetAlignment(Alignment::Center);
    txtMessage.SetTabStop(false);
    txtMessage.Move(120, 3360, 10215, 1335);

    const std::tuple<Label *, const char *, TextBox *, double, double> flags[] = {
        {&lblPayFlag, "Paid:", &txtPayFlag, 120, 4800},
        {&lblAdjFlag, "Adjusted:", &txtAdjFlag, 1320, 4800},
        {&lblCAddrFlag, "Address:", &txtCAddrFlag, 2760, 4800},
        {&lblPayment1, "Payment 1  ", &txtPayment1, 120, 5220},
        {&lblPayment2, "Payment 2  ", &txtPayment2, 1320, 5220},
        {&lblPayment3, "Payment 3  ", &txtPayment3, 2760, 5220},
    };
    for (auto [label, caption, box, left, top] : flags) {
        label->SetCaption(caption);
        label->Move(left, top + 30, 855, 255);
        box->Move(left + 900, top, 375, 285);
        box->SetEnabled(false);
    }

    frmPayPeriod.Move(4320, 4680, 4095, 495);
    optDiscount.SetCaption("Discount");
    optDiscount.Move(120, 180, 1095, 255);
    optFace.SetCaption("Face");
    optFace.Move(1440, 180, 975, 255);
    optPenalty.SetCaption("Penalty");
    optPenalty.Move(2640, 180, 1095, 255);

    const std::tuple<Label *, const char *, TextBox *, double> amounts[] = {
        {&lblSchool, "School:", &txtSchool, 5400},
        {&lblSchool1, "Debt:", &txtSchool1, 5760},
        {&lblTotal, "Total:", &txtTotal, 6120},
    };
    for (auto [label, caption, box, top] : amounts) {
        label->SetCaption(caption);
        label->SetAlignment(Alignment::RightJustify);
        label->Move(4320, top + 30, 1215, 255);
        box->Move(5640, top, 1695, 285);
        box->SetAlignment(Alignment::RightJustify);
        box->SetEnabled(false);
    }

    const std::pair<CommandButton *, const char *> handOffs[] = {
        {&cmdPayment, "&Receive Payment"}, {&cmdAdjust, "&Adjust Amount"}, {&cmdAddress, "A&ddress Change"},
        {&cmdPrintTaxBill, "Print &Tax Bill"}, {&cmdPaymentInfo, "Payment &Info"},
    };
    double left = 120;
    for (auto [button, caption] : handOffs) {
        button->SetCaption(caption);
        button->Move(left, 6960, 1575, 375);
        left += 1680;
    }
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(8640, 6960, 1695, 375);

    txtSearching.SetVisible(false);
    txtSearching.SetMultiLine(true);
    txtSearching.SetAlignment(Alignment::Center);
    txtSearching.SetLocked(true);
    txtSearching.SetFont({"MS Sans Serif", 24, false, false, false});
    txtSearching.SetText(kSearchingNotice);
    txtSearching.Move(2400, 3120, 5655, 1455);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{
             &optName, &optControl, &optMap, &optBill, &txtName, &txtControl, &txtMap, &txtBillNo, &cmdSearch,
             &cmdClearScreen, &cmdBackward, &cmdForward, &chkHFFlag, &optDiscount, &optFace, &optPenalty, &cmdPayment,
             &cmdAdjust, &cmdAddress, &cmdPrintTaxBill, &cmdPaymentInfo, &cmdPrintScreen, &cmdExit})
        c->SetTabIndex(tab++);

    optName.Click = [this] { optName_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optMap.Click = [this] { optMap_Click(); };
    optBill.Click = [this] { optBill_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdForward.Click = [this] { cmdForward_Click(); };
    cmdBackward.Click = [this] { cmdBackward_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    optDiscount.Click = [this] { optDiscount_Click(); };
    optFace.Click = [this] { optFace_Click(); };
    optPenalty.Click = [this] { optPenalty_Click(); };
    chkHFFlag.Click = [this] { chkHFFlag_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPayment.Click = [this] { cmdPayment_Click(); };
    cmdAdjust.Click = [this] { cmdAdjust_Click(); };
    cmdAddress.Click = [this] { cmdAddress_Click(); };
    cmdPrintTaxBill.Click = [this] { cmdPrintTaxBill_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };

    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmQueryIndividual::Form_Load() { individual_query::Steps<frmQueryIndividual>::Load(*this); }
void frmQueryIndividual::Form_Activate() { individual_query::Steps<frmQueryIndividual>::Activate(*this); }
void frmQueryIndividual::Form_Unload() { individual_query::Steps<frmQueryIndividual>::Unload(*this); }

void frmQueryIndividual::ChooseKey(OptionButton &option)
{
    queries::ChooseKey(option, {{&optName, &fraName, &txtName},
                                {&optControl, &fraControl, &txtControl},
                                {&optMap, &fraMap, &txtMap},
                                {&optBill, &fraBill, &txtBillNo}});
}

void frmQueryIndividual::optName_Click() { ChooseKey(optName); }
void frmQueryIndividual::optControl_Click() { ChooseKey(optControl); }
void frmQueryIndividual::optMap_Click() { ChooseKey(optMap); }
void frmQueryIndividual::optBill_Click() { ChooseKey(optBill); }

void frmQueryIndividual::txtBillNo_LostFocus() { txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text())); }

void frmQueryIndividual::SetHandOffsEnabled(bool enabled)
{
    for (CommandButton *b : {&cmdPayment, &cmdAdjust, &cmdAddress, &cmdPrintTaxBill, &cmdPaymentInfo})
        b->SetEnabled(enabled);
}

void frmQueryIndividual::cmdSearch_Click() { individual_query::Steps<frmQueryIndividual>::Search(*this); }
void frmQueryIndividual::cmdForward_Click() { individual_query::Steps<frmQueryIndividual>::Browse(*this, true); }
void frmQueryIndividual::cmdBackward_Click() { individual_query::Steps<frmQueryIndividual>::Browse(*this, false); }

void frmQueryIndividual::ShowAmounts() { individual_query::Steps<frmQueryIndividual>::ShowAmounts(*this); }

void frmQueryIndividual::ReadPaymentInfo() { gvPaymentInfo = QueryPaymentInfo(rsMaster); }

void frmQueryIndividual::ShowExclusion()
{
    chkHFFlag.SetValue(rsBill["HFFlag"].text() == "A" ? vbChecked : vbUnchecked);
}

void frmQueryIndividual::ShowInstallments()
{
    txtPayment1.SetText(rsMaster["Pay1Flag"].text());
    txtPayment2.SetText(rsMaster["Pay2Flag"].text());
    txtPayment3.SetText(rsMaster["Pay3Flag"].text());
}

void frmQueryIndividual::optDiscount_Click()
{
    mPeriod = 'D';
    ShowAmounts();
}

void frmQueryIndividual::optFace_Click()
{
    mPeriod = 'F';
    ShowAmounts();
}

void frmQueryIndividual::optPenalty_Click()
{
    mPeriod = 'P';
    ShowAmounts();
}

void frmQueryIndividual::chkHFFlag_Click()
{
    // The box shows the bill's exclusion; a click never changes it.
    const int shown = mBillShown && rsBill["HFFlag"].text() == "A" ? vbChecked : vbUnchecked;
    if (chkHFFlag.Value() != shown)
        chkHFFlag.SetValue(shown);
}

void frmQueryIndividual::cmdClearScreen_Click()
{
    mbBusy = true;
    SetHandOffsEnabled(false);
    cmdSearch.SetEnabled(true);
    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(true);
    const std::tuple<OptionButton *, Frame *, TextBox *> keys[] = {{&optName, &fraName, &txtName},
                                                                   {&optBill, &fraBill, &txtBillNo},
                                                                   {&optControl, &fraControl, &txtControl},
                                                                   {&optMap, &fraMap, &txtMap}};
    auto chosen = keys[3]; // the map frame when no other option is chosen
    for (const auto &k : keys)
        if (std::get<0>(k)->Value()) {
            chosen = k;
            break;
        }
    std::get<1>(chosen)->SetEnabled(true);
    std::get<2>(chosen)->SetFocus();

    mBillShown = false;
    for (TextBox *b : {&txtName, &txtBillNo, &txtControl, &txtMap, &txtControl1, &txtName1, &txtMap1, &txtBillNo1,
                       &txtMessage, &txtSchool, &txtSchool1, &txtTotal, &txtPayment1, &txtPayment2, &txtPayment3})
        b->SetText("");
    chkHFFlag.SetValue(vbUnchecked);
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintScreen_Click() { PrintScreen(); }

void frmQueryIndividual::cmdExit_Click() { ExitForm(); }

void frmQueryIndividual::cmdPayment_Click()
{
    mbBusy = true;
    HandOffReceivePayment(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAdjust_Click()
{
    mbBusy = true;
    HandOffAdjustTaxBill(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAddress_Click()
{
    mbBusy = true;
    HandOffAddressChange(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintTaxBill_Click()
{
    mbBusy = true;
    const std::string district = rsDistrict.IsOpen() && !rsDistrict.Eof() ? rsDistrict["District"].text() : "";
    HandOffPrintTaxBill(txtBillNo1.Text(), district, BillOption::AsTheFormHasIt);
    mbBusy = false;
}

void frmQueryIndividual::cmdPaymentInfo_Click()
{
    mbBusy = true;
    if (rsMaster.IsOpen() && !rsMaster.Eof())
        ShowPaymentInfo(rsMaster);
    mbBusy = false;
}

} // namespace school
