#include "frmQueryTC.h"

#include "QueryHandOffs.h"
#include "QuerySupport.h"

#include "bills/BillNumbers.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPublicFunctions.h"

using namespace forms;

namespace {

// The three period sums and the bill's own columns that the grid shows and the
// hand-offs read. The whole table is read at every search; the other columns of
// the bill would only make that slower.
const char *const kSelect =
    "Select DCounty+DC1Face+DC2Face+DTwp+DS1Face+DS2Face+DS3Face as Discount, "
    "County+C1Face+C2Face+Twp+S1Face+S2Face+S3Face as Face, "
    "PCounty+PC1Face+PC2Face+PTwp+PS1Face+PS2Face+PS3Face as Penalty, "
    "Control, BillNo, Name, Map, PayFlag, AdjFlag, CAddrFlag from TCMaster";

// Per search key: the order of the rows and the column the typed value is found in.
struct SearchKey {
    const char *orderBy;
    const char *column;
};
// Name + '' is the same order, sorted in memory: walking the Name index reads
// the bill rows one by one in name order, which over the whole table is slower.
const SearchKey kByName{" Order by Name + '', BillNo", "Name"};
const SearchKey kByBill{" Order by BillNo", "BillNo"};
const SearchKey kByControl{" Order by Control, BillNo", "Control"};
const SearchKey kByMap{" Order by Map, BillNo", "Map"};

const char *const kMoneyFormat = "\"$\"#,##0.00";

} // namespace

frmQueryTC::frmQueryTC() : CommonForm("frmQueryTC")
{
    SetMDIChild(true);
    SetCaption("Query Taxclaim Master File");
    SetWidth(11340);
    SetHeight(8475);

    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, 10935, 1455);
    optName.SetCaption("&Name");
    optName.Move(240, 300, 1095, 255);
    optControl.SetCaption("C&ontrol #");
    optControl.Move(1560, 300, 1215, 255);
    optMap.SetCaption(" &Map #");
    optMap.Move(3000, 300, 1095, 255);
    optBill.SetCaption("&Bill #");
    optBill.Move(4320, 300, 1095, 255);
    fraName.SetCaption("Name Criteria");
    fraName.Move(240, 660, 4215, 615);
    txtName.SetMaxLength(50);
    txtName.Move(120, 240, 3975, 285);
    fraControl.SetCaption("Control # Criteria");
    fraControl.Move(4560, 660, 1695, 615);
    txtControl.SetMaxLength(6);
    txtControl.Move(120, 240, 1095, 285);
    fraMap.SetCaption("Map # Criteria");
    fraMap.Move(6360, 660, 2535, 615);
    txtMap.SetMaxLength(20);
    txtMap.Move(120, 240, 2295, 285);
    fraBill.SetCaption("Bill # Criteria");
    fraBill.Move(9000, 660, 1695, 615);
    txtBillNo.SetMaxLength(6);
    txtBillNo.Move(120, 240, 855, 285);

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
    dtgMasterList.Move(120, 2160, 10935, 5055);
    dtgMasterList.AddColumn({"Control", "Control", Alignment::LeftJustify, "", 788});
    dtgMasterList.AddColumn({"Bill #", "BillNo", Alignment::RightJustify, "", 636});
    dtgMasterList.AddColumn({"Name", "Name", Alignment::LeftJustify, "", 2559});
    dtgMasterList.AddColumn({"Map", "Map", Alignment::LeftJustify, "", 1893});
    dtgMasterList.AddColumn({"Discount", "Discount", Alignment::RightJustify, kMoneyFormat, 1121});
    dtgMasterList.AddColumn({"Face", "Face", Alignment::RightJustify, kMoneyFormat, 1121});
    dtgMasterList.AddColumn({"Penalty", "Penalty", Alignment::RightJustify, kMoneyFormat, 1121});
    dtgMasterList.AddColumn({"Paid", "PayFlag", Alignment::LeftJustify, "", 439});
    dtgMasterList.AddColumn({"Adj", "AdjFlag", Alignment::LeftJustify, "", 333});
    dtgMasterList.AddColumn({"Addr", "CAddrFlag", Alignment::LeftJustify, "", 439});

    cmdReceivePayment.SetCaption("&Receive Payment");
    cmdReceivePayment.Move(120, 7320, 1935, 375);
    cmdAdjustAmount.SetCaption("&Adjust Amount");
    cmdAdjustAmount.Move(2280, 7320, 1935, 375);
    cmdAddressChange.SetCaption("A&ddress Change");
    cmdAddressChange.Move(4440, 7320, 1935, 375);
    cmdPrintTaxBill.SetCaption("Print &Tax Bill");
    cmdPrintTaxBill.Move(6600, 7320, 1935, 375);
    cmdPaymentInfo.SetCaption("Payment &Info");
    cmdPaymentInfo.Move(8760, 7320, 1935, 375);

    txtSearching.SetVisible(false);
    txtSearching.SetMultiLine(true);
    txtSearching.SetAlignment(Alignment::Center);
    txtSearching.SetLocked(true);
    txtSearching.SetFont({"MS Sans Serif", 24, false, false, false});
    txtSearching.SetText(kSearchingNotice);
    txtSearching.Move(2640, 3720, 5655, 1455);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{
             &optName, &optControl, &optMap, &optBill, &txtName, &txtControl, &txtMap, &txtBillNo, &cmdSearch,
             &cmdClearScreen, &cmdPrintScreen, &cmdExit, &dtgMasterList, &cmdReceivePayment, &cmdAdjustAmount,
             &cmdAddressChange, &cmdPrintTaxBill, &cmdPaymentInfo})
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
    cmdReceivePayment.Click = [this] { cmdReceivePayment_Click(); };
    cmdAdjustAmount.Click = [this] { cmdAdjustAmount_Click(); };
    cmdAddressChange.Click = [this] { cmdAddressChange_Click(); };
    cmdPrintTaxBill.Click = [this] { cmdPrintTaxBill_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    // A double click, not a click: a click only moves the current row.
    dtgMasterList.DblClick = [this] { dtgMasterList_DblClick(); };

    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmQueryTC::Form_Load()
{
    SizeAndCentre(11340, 8475, true);
    fraName.SetEnabled(true);
    fraControl.SetEnabled(false);
    fraMap.SetEnabled(false);
    fraBill.SetEnabled(false);
    SetHandOffsEnabled(false);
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
    for (CommandButton *b : {&cmdReceivePayment, &cmdAdjustAmount, &cmdAddressChange, &cmdPrintTaxBill, &cmdPaymentInfo})
        b->SetEnabled(enabled);
}

void frmQueryTC::cmdSearch_Click()
{
    mbBusy = true;
    struct Choice {
        OptionButton *option;
        const SearchKey *key;
        TextBox *box;
        Frame *frame;
    };
    const Choice choices[] = {{&optName, &kByName, &txtName, &fraName},
                              {&optControl, &kByControl, &txtControl, &fraControl},
                              {&optMap, &kByMap, &txtMap, &fraMap},
                              {&optBill, &kByBill, &txtBillNo, &fraBill}};
    const Choice *choice = &choices[0];
    for (const Choice &c : choices)
        if (c.option->Value())
            choice = &c;
    const SearchKey *key = choice->key;
    TextBox *box = choice->box;
    Frame *frame = choice->frame;
    const std::string typed = box->Text();

    db::Recordset rs;
    txtSearching.SetVisible(true);
    txtSearching.Refresh();
    rs.Open(std::string(kSelect) + key->orderBy, gcnDatabase);

    // There is no row to stand on; say so rather than show an empty grid.
    if (rs.RecordCount() == 0) {
        txtSearching.SetVisible(false);
        MsgBox(kNoBillsMessage, vbExclamation, "Query Taxclaim Master File");
        mbBusy = false;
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
    mbBusy = false;
}

void frmQueryTC::Query_ReQuery()
{
    if (!rsMaster.IsOpen() || rsMaster.Eof())
        return;
    rsMaster.Requery();
    rsMaster.MoveFirst();
    rsMaster.Find(mCriteria);
    if (rsMaster.Eof() && rsMaster.RecordCount() > 0)
        rsMaster.MoveLast();
    // A grid cleared by Clear Screen stays empty until the next search.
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
    struct Key {
        OptionButton *option;
        Frame *frame;
        TextBox *box;
    };
    const Key keys[] = {{&optName, &fraName, &txtName},
                        {&optControl, &fraControl, &txtControl},
                        {&optMap, &fraMap, &txtMap},
                        {&optBill, &fraBill, &txtBillNo}};
    for (const Key &k : keys)
        if (k.option->Value()) {
            k.frame->SetEnabled(true);
            k.box->SetFocus();
        }
    for (const Key &k : keys)
        k.box->SetText("");
    mbBusy = false;
}

void frmQueryTC::cmdPrintScreen_Click() { PrintScreen(); }

void frmQueryTC::cmdExit_Click() { ExitForm(); }

std::string frmQueryTC::CurrentBillNo() const { return dtgMasterList.Columns("Bill #").Value().text(); }

void frmQueryTC::cmdReceivePayment_Click()
{
    mbBusy = true;
    queries::HandOffReceivePayment(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdAdjustAmount_Click()
{
    mbBusy = true;
    queries::HandOffAdjustTaxBill(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdAddressChange_Click()
{
    mbBusy = true;
    queries::HandOffAddressChange(CurrentBillNo());
    mbBusy = false;
}

void frmQueryTC::cmdPrintTaxBill_Click()
{
    mbBusy = true;
    queries::HandOffPrintTaxBill(CurrentBillNo());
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
    queries::ShowPaymentInfo(rsMaster);
}
