#include "frmQueryIndividual.h"

#include "QueryHandOffs.h"
#include "QuerySupport.h"

#include "bills/BillNumbers.h"
#include "core/Database.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

using namespace forms;

namespace {

const char *const kAmountMask = "$###,###,###.00";

// Per browse key: the step forward from the shown bill, and the step backward.
// The pair (key, bill number) is compared in the order the rows are sorted, so
// equal names or maps step by bill number and no bill is skipped or repeated.
struct BrowseKey {
    const char *forward;
    const char *backward;
    bool paired; // false: the bill number is the whole key
};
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

// The amount columns shown, per period, in the order of the boxes: county,
// second county levy, county special tax, township/borough, specials 1 to 3.
struct PeriodColumns {
    char code;
    const char *columns[7];
};
const PeriodColumns kPeriods[] = {
    {'D', {"DCounty", "DC1Face", "DC2Face", "DTwp", "DS1Face", "DS2Face", "DS3Face"}},
    {'F', {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"}},
    {'P', {"PCounty", "PC1Face", "PC2Face", "PTwp", "PS1Face", "PS2Face", "PS3Face"}},
};

const char *const kReceiptAmountColumns[] = {
    "County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face", "PC2Face", "Twp", "DTwp",
    "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"};

struct PaidText {
    const char *flag;
    const char *text;
};
const PaidText kPaidTexts[] = {
    {"D", "Bill Paid In Full at Discount by "},
    {"F", "Bill Paid In Full at Face by "},
    {"P", "Bill Paid In Full at Penalty by "},
};

bool OnOrBefore(const vb::Date &day, const vb::Variant &limit)
{
    const vb::Date *d = limit.asDate();
    return d && day.dateOnly() <= d->dateOnly();
}

} // namespace

frmQueryIndividual::frmQueryIndividual() : CommonForm("frmQueryIndividual")
{
    SetMDIChild(true);
    SetCaption("Query Individual Taxpayers");
    SetWidth(10485);
    SetHeight(8415);

    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, 10095, 1455);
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

    fraPropertyDescription.SetCaption("Property &Description");
    fraPropertyDescription.Move(120, 2160, 10095, 1095);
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
    for (TextBox *b : {&txtControl1, &txtName1, &txtMap1, &txtBillNo1})
        b->SetEnabled(false);

    lblMessage.SetAlignment(Alignment::Center);
    lblMessage.SetFont({"MS Sans Serif", 9.75, true, false, false});
    lblMessage.SetWordWrap(true);
    lblMessage.Move(120, 3360, 10095, 495);
    lblPayFlag.SetCaption("Paid:");
    lblPayFlag.Move(120, 3990, 615, 255);
    txtPayFlag.Move(780, 3960, 375, 285);
    lblAdjFlag.SetCaption("Adjusted:");
    lblAdjFlag.Move(1320, 3990, 855, 255);
    txtAdjFlag.Move(2220, 3960, 375, 285);
    lblCAddrFlag.SetCaption("Address:");
    lblCAddrFlag.Move(2760, 3990, 855, 255);
    txtCAddrFlag.Move(3660, 3960, 375, 285);
    for (TextBox *b : {&txtPayFlag, &txtAdjFlag, &txtCAddrFlag})
        b->SetEnabled(false);

    frmPayPeriod.Move(4320, 3840, 4095, 495);
    optDiscount.SetCaption("Discount");
    optDiscount.Move(120, 180, 1095, 255);
    optFace.SetCaption("Face");
    optFace.Move(1440, 180, 975, 255);
    optPenalty.SetCaption("Penalty");
    optPenalty.Move(2640, 180, 1095, 255);

    fraAmounts.Move(120, 4440, 10095, 2535);
    struct Row {
        Label *label;
        const char *caption;
        TextBox *box;
        double left, top;
    };
    const Row rows[] = {
        {&lblCounty, "County:", &txtCounty, 240, 240},
        {&lblC1Face, "Debt:", &txtC1Face, 240, 600},
        {&lblC2Face, "Special 1:", &txtC2Face, 240, 960},
        {&lblCTotal, "Tot County:", &txtCTotal, 240, 1440},
        {&lblTwp, "Twp/Boro:", &txtTwp, 5040, 240},
        {&lblSpecFace(1), "Special 1:", &txtSpecFace(1), 5040, 600},
        {&lblSpecFace(2), "Special 2:", &txtSpecFace(2), 5040, 960},
        {&lblSpecFace(3), "Special 3:", &txtSpecFace(3), 5040, 1320},
        {&lblTTotal, "Tot Twp:", &txtTTotal, 5040, 1800},
        {&lblTotal, "Total:", &txtTotal, 2640, 2160},
    };
    for (const Row &r : rows) {
        r.label->SetCaption(r.caption);
        r.label->SetAlignment(Alignment::RightJustify);
        r.label->Move(r.left, r.top + 30, 1215, 255);
        r.box->Move(r.left + 1320, r.top, 1695, 285);
        r.box->SetAlignment(Alignment::RightJustify);
        r.box->SetFontBold(true);
        r.box->SetEnabled(false);
    }
    for (Label *l : {&lblC1Face, &lblC2Face, &lblSpecFace(1), &lblSpecFace(2), &lblSpecFace(3)})
        l->SetVisible(false);
    for (TextBox *b : {&txtC1Face, &txtC2Face, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3)})
        b->SetVisible(false);

    cmdReceivePayment.SetCaption("&Receive Payment");
    cmdReceivePayment.Move(120, 7080, 1575, 375);
    cmdAdjustAmount.SetCaption("&Adjust Amount");
    cmdAdjustAmount.Move(1800, 7080, 1575, 375);
    cmdAddressChange.SetCaption("A&ddress Change");
    cmdAddressChange.Move(3480, 7080, 1575, 375);
    cmdPrintTaxBill.SetCaption("Print &Tax Bill");
    cmdPrintTaxBill.Move(5160, 7080, 1575, 375);
    cmdPaymentInfo.SetCaption("Payment &Info");
    cmdPaymentInfo.Move(6840, 7080, 1575, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(8520, 7080, 1695, 375);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(8520, 1680, 1695, 375);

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
             &cmdClearScreen, &cmdBackward, &cmdForward, &optDiscount, &optFace, &optPenalty, &cmdReceivePayment,
             &cmdAdjustAmount, &cmdAddressChange, &cmdPrintTaxBill, &cmdPaymentInfo, &cmdPrintScreen, &cmdExit})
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
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdReceivePayment.Click = [this] { cmdReceivePayment_Click(); };
    cmdAdjustAmount.Click = [this] { cmdAdjustAmount_Click(); };
    cmdAddressChange.Click = [this] { cmdAddressChange_Click(); };
    cmdPrintTaxBill.Click = [this] { cmdPrintTaxBill_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };

    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmQueryIndividual::Form_Load()
{
    SizeAndCentre(10485, 8415, true);
    mPeriod = 0;
    mParams.clear();
    mKeyName.clear(), mKeyControl.clear(), mKeyMap.clear(), mKeyBillNo.clear();
    for (db::Recordset *rs : {&rsMaster, &rsAdjust, &rsBill, &rsReceipt})
        *rs = db::Recordset();

    rsDistrict = db::Recordset();
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    rsMillfile = db::Recordset();
    rsMillfile.Open("Select * from Millfile where District = '00' And Ward = '0'", gcnDatabase);

    if (!rsMillfile.Eof() && rsMillfile["S1MR"].toDouble() != 0) {
        lblC1Face.SetCaption(vb::Trim(rsMillfile["S1TaxName"].text()) + ":");
        lblC1Face.SetVisible(true);
        txtC1Face.SetVisible(true);
    }

    db::Recordset rsSpectax;
    rsSpectax.Open("Select * from Spectax where District = '00' And Ward = '0' Order by TaxKey", gcnDatabase);
    if (!rsSpectax.Eof()) {
        lblC2Face.SetCaption(vb::Trim(rsSpectax["Desc1"].text()) + ":");
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    rsSpectax.Close();

    if (!rsDistrict.Eof()) {
        rsSpectax.Open("Select * from Spectax where District = ? And Ward = ? Order by TaxKey", gcnDatabase,
                       {rsDistrict["District"].text(), rsDistrict["Ward"].text()});
        // Three slots on the form; a fourth special tax is not shown.
        for (int i = 1; i <= 3 && !rsSpectax.Eof(); ++i, rsSpectax.MoveNext()) {
            lblSpecFace(i).SetCaption(vb::Trim(rsSpectax["Desc1"].text()) + ":");
            lblSpecFace(i).SetVisible(true);
            txtSpecFace(i).SetVisible(true);
        }
        rsSpectax.Close();
    }

    fraName.SetEnabled(true);
    fraControl.SetEnabled(false);
    fraMap.SetEnabled(false);
    fraBill.SetEnabled(false);
    SetHandOffsEnabled(false);
}

void frmQueryIndividual::Form_Activate()
{
    // Every time: coming back from another window starts again from the name key.
    if (optName.Value())
        optName_Click();
    else
        optName.SetValue(true);
}

void frmQueryIndividual::Form_Unload()
{
    for (db::Recordset *rs : {&rsDistrict, &rsMillfile, &rsMaster, &rsAdjust, &rsBill, &rsReceipt})
        rs->Close();
}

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
    for (CommandButton *b : {&cmdReceivePayment, &cmdAdjustAmount, &cmdAddressChange, &cmdPrintTaxBill, &cmdPaymentInfo})
        b->SetEnabled(enabled);
}

void frmQueryIndividual::cmdSearch_Click()
{
    mbBusy = true;
    const bool firstSearch = !optDiscount.Value() && !optFace.Value() && !optPenalty.Value();
    char period = 0;
    if (firstSearch) {
        vb::Date today = vb::Date::today();
        bool haveMillfile = rsMillfile.IsOpen() && !rsMillfile.Eof();
        if (haveMillfile && OnOrBefore(today, rsMillfile["DiscDate"]))
            period = 'D';
        else if (haveMillfile && OnOrBefore(today, rsMillfile["FaceDate2"]))
            period = 'F';
        else
            period = 'P';
        mPeriod = period;
    }

    // The pair (key, bill number) orders every search, as it orders the steps.
    struct Search {
        OptionButton *option;
        const char *sql;
        std::string value;
    };
    const Search searches[] = {
        {&optName, "Select Top 1 * from TCMaster where rtrim(Name) >= ? Order by Name, BillNo", vb::Trim(txtName.Text())},
        {&optControl, "Select Top 1 * from TCMaster where Control >= ? Order by Control, BillNo", txtControl.Text()},
        {&optMap, "Select Top 1 * from TCMaster where Map >= ? Order by Map, BillNo", txtMap.Text()},
        {&optBill, "Select Top 1 * from TCMaster where BillNo >= ? Order by BillNo", txtBillNo.Text()},
    };
    const Search *search = &searches[0];
    for (const Search &s : searches)
        if (s.option->Value())
            search = &s;
    gstrSQL = search->sql;
    mParams = {search->value};
    ShowRecord(Step::Search);

    if (firstSearch) {
        OptionButton &option = period == 'D' ? optDiscount : period == 'F' ? optFace : optPenalty;
        option.SetValue(true);
    }
    cmdForward.SetEnabled(true);
    cmdBackward.SetEnabled(true);
    mbBusy = false;
}

void frmQueryIndividual::Browse(bool forward)
{
    struct Choice {
        OptionButton *option;
        const BrowseKey *key;
        const std::string *value;
    };
    const Choice choices[] = {{&optName, &kBrowseName, &mKeyName},
                              {&optControl, &kBrowseControl, &mKeyControl},
                              {&optMap, &kBrowseMap, &mKeyMap},
                              {&optBill, &kBrowseBill, &mKeyBillNo}};
    const Choice *choice = &choices[0];
    for (const Choice &c : choices)
        if (c.option->Value())
            choice = &c;
    const BrowseKey *key = choice->key;
    const std::string *value = choice->value;

    gstrSQL = forward ? key->forward : key->backward;
    if (key->paired)
        mParams = {*value, *value, mKeyBillNo};
    else
        mParams = {mKeyBillNo};
    ShowRecord(forward ? Step::Forward : Step::Backward);
}

void frmQueryIndividual::cmdForward_Click()
{
    mbBusy = true;
    Browse(true);
    mbBusy = false;
}

void frmQueryIndividual::cmdBackward_Click()
{
    mbBusy = true;
    Browse(false);
    mbBusy = false;
}

void frmQueryIndividual::ShowRecord(Step step)
{
    txtSearching.SetVisible(true);
    txtSearching.Refresh();

    db::Recordset rs;
    rs.Open(gstrSQL, gcnDatabase, mParams);
    if (rs.Eof()) {
        rs.Close();
        txtSearching.SetVisible(false);
        MsgBox(step == Step::Backward ? "You have reached the beginning of the file" : "You have reached the end of the file",
               vbExclamation, "Query Taxpayers");
        return;
    }

    rsMaster = rs;
    lblMessage.SetCaption("");
    const std::string billNo = rsMaster["BillNo"].text();
    mKeyName = rsMaster["Name"].text();
    mKeyControl = rsMaster["Control"].text();
    mKeyMap = rsMaster["Map"].text();
    mKeyBillNo = billNo;

    rsBill = rsMaster;
    if (rsMaster["AdjFlag"].text() == "A") {
        rsAdjust = db::Recordset();
        rsAdjust.Open("Select * from TCAdjust where BillNo = ? Order by BillNo, AdjNo", gcnDatabase, {billNo});
        // Flagged without an adjustment row: the bill as billed is its current version.
        if (!rsAdjust.Eof()) {
            rsAdjust.MoveLast();
            rsBill = rsAdjust;
        }
    }

    ShowAmounts();

    const std::string payFlag = rsMaster["PayFlag"].text();
    if (payFlag == "X") {
        lblMessage.SetCaption("This Tax Bill Paid Has Been Exonerated");
    } else {
        for (const PaidText &p : kPaidTexts) {
            if (payFlag != p.flag)
                continue;
            rsReceipt = db::Recordset();
            rsReceipt.Open("Select * from TCReceipt where BillNo = ? Order by BillNo, RecNum", gcnDatabase, {billNo});
            // Flagged paid without a receipt row: there is nothing to name.
            if (rsReceipt.Eof())
                break;
            rsReceipt.MoveLast();
            vb::Currency paid;
            for (const char *column : kReceiptAmountColumns)
                paid += rsReceipt[column].money();
            lblMessage.SetCaption(std::string(p.text) + rsReceipt["Payor"].text() + " - Receipt # " +
                                  rsReceipt["RecNum"].text() + " - Check # " + rsReceipt["CheckNum"].text() +
                                  " - Amount Paid " + vb::Format(paid, kAmountMask));
        }
    }

    for (auto [option, frame] : {std::pair{&optName, &fraName}, std::pair{&optControl, &fraControl},
                                 std::pair{&optMap, &fraMap}, std::pair{&optBill, &fraBill}})
        if (option->Value())
            frame->SetEnabled(false);

    txtControl1.SetText(rsBill["Control"].text());
    txtName1.SetText(rsBill["Name"].text());
    txtMap1.SetText(rsBill["Map"].text());
    txtBillNo1.SetText(rsBill["BillNo"].text());
    txtPayFlag.SetText(payFlag);
    txtAdjFlag.SetText(rsMaster["AdjFlag"].text());
    txtCAddrFlag.SetText(rsMaster["CAddrFlag"].text());

    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(false);
    SetHandOffsEnabled(true);
    cmdSearch.SetEnabled(false);
    txtSearching.SetVisible(false);
}

void frmQueryIndividual::ShowAmounts()
{
    if (!rsBill.IsOpen() || rsBill.Eof() || rsBill.Bof())
        return;
    const PeriodColumns *period = &kPeriods[2]; // any other code, the empty one included
    for (const PeriodColumns &p : kPeriods)
        if (mPeriod == p.code)
            period = &p;

    TextBox *boxes[7] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3)};
    vb::Currency amounts[7];
    for (int i = 0; i < 7; ++i) {
        amounts[i] = rsBill[period->columns[i]].money();
        boxes[i]->SetText(vb::Format(amounts[i], kAmountMask));
    }
    // Hidden boxes hold their amounts and count in the totals.
    vb::Currency county = amounts[0] + amounts[1] + amounts[2];
    vb::Currency township = amounts[3] + amounts[4] + amounts[5] + amounts[6];
    txtCTotal.SetText(vb::Format(county, kAmountMask));
    txtTTotal.SetText(vb::Format(township, kAmountMask));
    txtTotal.SetText(vb::Format(county + township, kAmountMask));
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

void frmQueryIndividual::cmdClearScreen_Click()
{
    mbBusy = true;
    cmdForward.SetEnabled(false);
    cmdBackward.SetEnabled(false);
    SetHandOffsEnabled(false);
    cmdSearch.SetEnabled(true);
    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(true);
    for (auto [option, frame, box] :
         {std::tuple{&optName, &fraName, &txtName}, std::tuple{&optControl, &fraControl, &txtControl},
          std::tuple{&optMap, &fraMap, &txtMap}, std::tuple{&optBill, &fraBill, &txtBillNo}})
        if (option->Value()) {
            frame->SetEnabled(true);
            box->SetFocus();
        }
    for (TextBox *b : {&txtName, &txtControl, &txtMap, &txtBillNo, &txtControl1, &txtName1, &txtMap1, &txtBillNo1,
                       &txtCounty, &txtC1Face, &txtC2Face, &txtCTotal, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                       &txtSpecFace(3), &txtTTotal, &txtTotal})
        b->SetText("");
    lblMessage.SetCaption("");
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintScreen_Click() { PrintScreen(); }

void frmQueryIndividual::cmdExit_Click() { ExitForm(); }

void frmQueryIndividual::cmdReceivePayment_Click()
{
    mbBusy = true;
    queries::HandOffReceivePayment(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAdjustAmount_Click()
{
    mbBusy = true;
    queries::HandOffAdjustTaxBill(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAddressChange_Click()
{
    mbBusy = true;
    queries::HandOffAddressChange(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintTaxBill_Click()
{
    mbBusy = true;
    queries::HandOffPrintTaxBill(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdPaymentInfo_Click()
{
    mbBusy = true;
    if (rsMaster.IsOpen() && !rsMaster.Eof())
        queries::ShowPaymentInfo(rsMaster);
    mbBusy = false;
}
