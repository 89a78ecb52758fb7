#include "frmQueryTC.h"

#include "SchoolHandOffs.h"
#include "SchoolShell.h"

#include "bills/BillNumbers.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPublicFunctions.h"
#include "queries/QuerySupport.h"

#include <initializer_list>
#include <tuple>

using namespace forms;

namespace school {

namespace {

// Each bill once: as billed when it has no adjustment, else with the amounts and
// exclusion flags of its latest adjustment. Name, map and the payment,
// installment, adjustment and address flags always come from TCMaster.
const char *const kSelect =
    "Select TCMaster.Control, TCMaster.BillNo, TCMaster.Name, TCMaster.Map, "
    "iif(TCAdjust.School is null, TCMaster.School+TCMaster.School1, TCAdjust.School+TCAdjust.School1) as Face, "
    "iif(TCAdjust.SDiscount is null, TCMaster.SDiscount+TCMaster.S1Discount, "
    "TCAdjust.SDiscount+TCAdjust.S1Discount) as Discount, "
    "iif(TCAdjust.SPenalty is null, TCMaster.SPenalty+TCMaster.S1Penalty, "
    "TCAdjust.SPenalty+TCAdjust.S1Penalty) as Penalty, "
    "TCMaster.PayFlag, TCMaster.Pay1Flag, TCMaster.Pay2Flag, TCMaster.Pay3Flag, TCMaster.AdjFlag, "
    "TCMaster.CAddrFlag, "
    "iif(TCAdjust.HomesteadFlag is null, TCMaster.HomesteadFlag, TCAdjust.HomesteadFlag) as HomesteadFlag, "
    "iif(TCAdjust.FarmsteadFlag is null, TCMaster.FarmsteadFlag, TCAdjust.FarmsteadFlag) as FarmsteadFlag "
    "from TCMaster left join TCAdjust on TCMaster.BillNo=TCAdjust.BillNo "
    "where TCAdjust.adjno=(SELECT Max(AdjNo) FROM TCAdjust WHERE TCMASTER.BILLNO=TCADJUST.BILLNO) "
    "or tcadjust.AdjNo is null order by ";

struct SearchKey {
    const char *orderBy;
    const char *column;
};
const SearchKey kByName{"TCMaster.Name, TCMaster.BillNo", "Name"};
const SearchKey kByBill{"TCMaster.BillNo", "BillNo"};
const SearchKey kByControl{"TCMaster.Control, TCMaster.BillNo", "Control"};
const SearchKey kByMap{"TCMaster.Map, TCMaster.BillNo", "Map"};

const char *const kMoneyFormat = "\"$\"#,##0.00";

} // namespace

frmQueryTC::frmQueryTC() : CommonForm("frmQueryTC")
{
    SetMDIChild(true);
    SetCaption("Query Taxclaim Master File");
    SetWidth(12990);
    SetHeight(8600);

    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, 12615, 1455);
    optName.SetCaption("&Name");
    optName.Move(240, 300, 1095, 255);
    optControl.SetCaption("C&ontrol #");
    optControl.Move(1560, 300, 1215, 255);
    optMap.SetCaption(" &Map #");
    optMap.Move(3000, 300, 1095, 255);
    optBill.SetCaption("&Bill #");
    optBill.Move(4320, 300, 1095, 255);
    const std::tuple<Frame *, const char *, Label *, const char *, TextBox *, int, double, double> frames[] = {
        {&fraName, "Name Criteria", &lblName, "Name:", &txtName, 50, 240, 5055},
        {&fraControl, "Control # Criteria", &lblControl, "Control #:", &txtControl, 6, 5400, 2055},
        {&fraMap, "Map # Criteria", &lblMap, "Map #:", &txtMap, 20, 7560, 3015},
        {&fraBill, "Bill # Criteria", &lblBill, "Bill #:", &txtBillNo, 6, 10680, 1815},
    };
    for (auto [frame, caption, label, labelCaption, box, length, left, width] : frames) {
        frame->SetCaption(caption);
        frame->Move(left, 660, width, 615);
        label->SetCaption(labelCaption);
        label->Move(120, 270, 855, 255);
        box->SetMaxLength(length);
        box->Move(1000, 240, width - 1120, 285);
    }

    cmdSearch.SetCaption("&Search");
    cmdSearch.SetDefault(true);
    cmdSearch.Move(120, 1680, 1335, 375);
    cmdClearScreen.SetCaption("&Clear Screen");
    cmdClearScreen.Move(1560, 1680, 1335, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(3000, 1680, 1335, 375);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(4440, 1680, 1335, 375);

    dtgMasterList.SetCaption("Search Master File");
    dtgMasterList.Move(120, 2160, 12615, 5055);
    const GridColumn columns[] = {
        {"Control #", "Control", Alignment::LeftJustify, "", 788},
        {"Bill #", "BillNo", Alignment::RightJustify, "", 636},
        {"Name", "Name", Alignment::LeftJustify, "", 2559},
        {"Map", "Map", Alignment::LeftJustify, "", 1893},
        {"Discount", "Discount", Alignment::RightJustify, kMoneyFormat, 1121},
        {"Face", "Face", Alignment::RightJustify, kMoneyFormat, 1121},
        {"Penalty", "Penalty", Alignment::RightJustify, kMoneyFormat, 1121},
        {"Paid", "PayFlag", Alignment::LeftJustify, "", 439},
        {"P1", "Pay1Flag", Alignment::LeftJustify, "", 303},
        {"P2", "Pay2Flag", Alignment::LeftJustify, "", 303},
        {"P3", "Pay3Flag", Alignment::LeftJustify, "", 303},
        {"Adj", "AdjFlag", Alignment::LeftJustify, "", 333},
        {"Addr", "CAddrFlag", Alignment::LeftJustify, "", 439},
        {"H", "HomesteadFlag", Alignment::LeftJustify, "", 303},
        {"F", "FarmsteadFlag", Alignment::LeftJustify, "", 303},
    };
    for (const GridColumn &c : columns)
        dtgMasterList.AddColumn(c);

    const std::pair<CommandButton *, const char *> handOffs[] = {
        {&cmdPayment, "&Receive Payment"},          {&cmdAdjust, "&Adjust Amount"},
        {&cmdAddress, "A&ddress Change"},           {&cmdPrintTaxBill, "Print &Tax Bill"},
        {&cmdPrintTaxBillAddr, "Print Tax Bill with Add&ress Page"}, {&cmdPaymentInfo, "Payment &Info"},
    };
    double left = 120;
    for (auto [button, caption] : handOffs) {
        button->SetCaption(caption);
        button->Move(left, 7320, 1995, 495);
        left += 2100;
    }

    txtSearching.SetVisible(false);
    txtSearching.SetMultiLine(true);
    txtSearching.SetAlignment(Alignment::Center);
    txtSearching.SetLocked(true);
    txtSearching.SetFont({"MS Sans Serif", 24, false, false, false});
    txtSearching.SetText(kSearchingNotice);
    txtSearching.Move(3480, 3720, 5655, 1455);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{
             &optName, &optControl, &optMap, &optBill, &txtName, &txtControl, &txtMap, &txtBillNo, &cmdSearch,
             &cmdClearScreen, &cmdPrintScreen, &cmdExit, &dtgMasterList, &cmdPayment, &cmdAdjust, &cmdAddress,
             &cmdPrintTaxBill, &cmdPrintTaxBillAddr, &cmdPaymentInfo})
        c->SetTabIndex(tab++);

    optName.Click = [this] { optName_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optMap.Click = [this] { optMap_Click(); };
    optBill.Click = [this] { optBill_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPayment.Click = [this] { cmdPayment_Click(); };
    cmdAdjust.Click = [this] { cmdAdjust_Click(); };
    cmdAddress.Click = [this] { cmdAddress_Click(); };
    cmdPrintTaxBill.Click = [this] { cmdPrintTaxBill_Click(); };
    cmdPrintTaxBillAddr.Click = [this] { cmdPrintTaxBillAddr_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    // A double click: a click only moves the current row.
    dtgMasterList.DblClick = [this] { dtgMasterList_DblClick(); };
    // Search is pressed with the busy flag left alone.
    cmdSearch.MouseDown = [](int, int, double, double) {};

    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmQueryTC::Form_Load()
{
    SizeAndCentre(12990, 8600, true);
    fraName.SetEnabled(true);
    fraControl.SetEnabled(false);
    fraMap.SetEnabled(false);
    fraBill.SetEnabled(false);
    SetHandOffsEnabled(false);
    gbFromQuery = false;
    mFirstActivation = true;
    gbQueryTCOpen = true;
}

void frmQueryTC::Form_Activate()
{
    // Only the first time: coming back from another window keeps the chosen key.
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    if (optName.Value())
        optName_Click();
    else
        optName.SetValue(true);
}

void frmQueryTC::Form_Unload()
{
    gbQueryTCOpen = false;
    dtgMasterList.SetDataSource(nullptr);
    rsMaster.Close();
    mSource.SetRecordset(rsMaster);
    mCriteria.clear();
}

void frmQueryTC::ChooseKey(OptionButton &option)
{
    queries::ChooseKey(option, {{&optName, &fraName, &txtName},
                                {&optControl, &fraControl, &txtControl},
                                {&optMap, &fraMap, &txtMap},
                                {&optBill, &fraBill, &txtBillNo}});
}

void frmQueryTC::optName_Click() { ChooseKey(optName); }
void frmQueryTC::optControl_Click() { ChooseKey(optControl); }
void frmQueryTC::optMap_Click() { ChooseKey(optMap); }
void frmQueryTC::optBill_Click() { ChooseKey(optBill); }

void frmQueryTC::txtBillNo_LostFocus() { txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text())); }

void frmQueryTC::SetHandOffsEnabled(bool enabled)
{
    for (CommandButton *b : {&cmdPayment, &cmdAdjust, &cmdAddress, &cmdPrintTaxBill, &cmdPrintTaxBillAddr, &cmdPaymentInfo})
        b->SetEnabled(enabled);
}

void frmQueryTC::cmdSearch_Click()
{
    // The enabled criteria frame decides, tested in the order name, bill, control, map.
    const std::tuple<Frame *, const SearchKey *, TextBox *> choices[] = {{&fraName, &kByName, &txtName},
                                                                         {&fraBill, &kByBill, &txtBillNo},
                                                                         {&fraControl, &kByControl, &txtControl},
                                                                         {&fraMap, &kByMap, &txtMap}};
    Frame *frame = nullptr;
    const SearchKey *key = nullptr;
    TextBox *box = nullptr;
    for (auto [f, k, b] : choices)
        if (f->Enabled()) {
            frame = f, key = k, box = b;
            break;
        }
    if (!frame)
        return;
    const std::string typed = box->Text();

    db::Recordset rs;
    txtSearching.SetVisible(true);
    txtSearching.Refresh();
    rs.Open(std::string(kSelect) + key->orderBy, gcnDatabase);
    // No bill to stand on: the grid stays empty and the search can be made again.
    if (rs.RecordCount() == 0) {
        txtSearching.SetVisible(false);
        return;
    }

    rsMaster = rs;
    mCriteria = std::string(key->column) + " >= '" + DoubleApostrophes(typed) + "'";
    queries::FindFirstAtOrAfter(rsMaster, mCriteria, key->column, typed);

    frame->SetEnabled(false);
    txtSearching.SetVisible(false);
    mSource.SetRecordset(rsMaster);
    dtgMasterList.SetDataSource(&mSource);

    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(false);
    SetHandOffsEnabled(true);
    cmdSearch.SetEnabled(false);
}

void frmQueryTC::Query_ReQuery()
{
    if (!rsMaster.IsOpen() || rsMaster.Eof())
        return;
    rsMaster.Requery();
    if (rsMaster.RecordCount() > 0) {
        rsMaster.MoveFirst();
        rsMaster.Find(mCriteria);
        if (rsMaster.Eof())
            rsMaster.MoveLast();
    }
    // A grid emptied by Clear Screen stays empty until the next search.
    if (dtgMasterList.DataSource())
        mSource.RowsChanged();
}

void frmQueryTC::cmdClearScreen_Click()
{
    mbBusy = true;
    dtgMasterList.SetDataSource(nullptr);
    dtgMasterList.ReBind();
    SetHandOffsEnabled(false);
    cmdSearch.SetEnabled(true);
    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(true);
    const std::tuple<OptionButton *, Frame *, TextBox *> keys[] = {{&optName, &fraName, &txtName},
                                                                   {&optBill, &fraBill, &txtBillNo},
                                                                   {&optControl, &fraControl, &txtControl},
                                                                   {&optMap, &fraMap, &txtMap}};
    // The map frame when no other option is chosen.
    auto chosen = keys[3];
    for (const auto &k : keys)
        if (std::get<0>(k)->Value()) {
            chosen = k;
            break;
        }
    std::get<1>(chosen)->SetEnabled(true);
    std::get<2>(chosen)->SetFocus();
    for (auto [o, f, b] : keys)
        b->SetText("");
    mbBusy = false;
}

void frmQueryTC::cmdPrintScreen_Click() { PrintScreen(); }

void frmQueryTC::cmdExit_Click() { ExitForm(); }

std::string frmQueryTC::CurrentBillNo() const { return dtgMasterList.Columns("Bill #").Value().text(); }

void frmQueryTC::cmdPayment_Click()
{
    mbBusy = true;
    HandOffReceivePayment(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdAdjust_Click()
{
    mbBusy = true;
    HandOffAdjustTaxBill(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdAddress_Click()
{
    mbBusy = true;
    HandOffAddressChange(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdPrintTaxBill_Click()
{
    mbBusy = true;
    HandOffPrintTaxBill(CurrentBillNo(), InstallationDistrict(), BillOption::NotAddressOnly);
    mbBusy = false;
}

void frmQueryTC::cmdPrintTaxBillAddr_Click()
{
    mbBusy = true;
    HandOffPrintTaxBill(CurrentBillNo(), InstallationDistrict(), BillOption::BillAndAddress);
    mbBusy = false;
}

void frmQueryTC::cmdPaymentInfo_Click()
{
    mbBusy = true;
    dtgMasterList_DblClick();
    mbBusy = false;
}

void frmQueryTC::dtgMasterList_DblClick()
{
    // Before the first search there is no bill to tell about.
    if (!rsMaster.IsOpen() || rsMaster.Eof() || rsMaster.Bof())
        return;
    ShowPaymentInfo(rsMaster);
}

} // namespace school
