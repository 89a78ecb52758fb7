#include "frmQueryIndividual.h"

#include "school/shell/SchoolHandOffs.h"
#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/printing/frmPrintTaxBill.h"

#include "bills/BillNumbers.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "queries/QuerySupport.h"

#include "vb/Runtime.h"

#include <initializer_list>
#include <tuple>

using namespace forms;

namespace school_interim {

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
             &cmdClearScreen, &cmdBackward, &cmdForward, &optDiscount, &optFace, &optPenalty, &cmdPayment,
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

using Steps = school::individual_query::Steps<frmQueryIndividual>;

void frmQueryIndividual::Form_Load() { Steps::Load(*this); }
void frmQueryIndividual::Form_Activate() { Steps::Activate(*this); }
void frmQueryIndividual::Form_Unload() { Steps::Unload(*this); }

void frmQueryIndividual::ChooseKey(OptionButton &option)
{
    const std::tuple<OptionButton *, Frame *, TextBox *> keys[] = {{&optName, &fraName, &txtName},
                                                                   {&optControl, &fraControl, &txtControl},
                                                                   {&optMap, &fraMap, &txtMap},
                                                                   {&optBill, &fraBill, &txtBillNo}};
    for (auto [o, f, b] : keys)
        f->SetEnabled(o == &option);
    for (auto [o, f, b] : keys)
        b->SetText("");
    for (auto [o, f, b] : keys)
        if (o == &option)
            b->SetFocus();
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

void frmQueryIndividual::cmdSearch_Click() { Steps::Search(*this); }
void frmQueryIndividual::cmdForward_Click() { Steps::Browse(*this, true); }
void frmQueryIndividual::cmdBackward_Click() { Steps::Browse(*this, false); }

void frmQueryIndividual::ShowAmounts() { Steps::ShowAmounts(*this); }

void frmQueryIndividual::ReadPaymentInfo() { gvPaymentInfo = GetPaymentInfo(rsMaster); }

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

    // The steps carry on from the shown boxes, now empty: forward starts again
    // from the first bill of the order.
    mBillShown = false;
    mKeyName.clear(), mKeyControl.clear(), mKeyMap.clear(), mKeyBillNo.clear();
    for (TextBox *b : {&txtName, &txtBillNo, &txtControl, &txtMap, &txtControl1, &txtName1, &txtMap1, &txtBillNo1,
                       &txtMessage, &txtSchool, &txtSchool1, &txtTotal})
        b->SetText("");
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintScreen_Click() { PrintScreen(); }

void frmQueryIndividual::cmdExit_Click() { ExitForm(); }

void frmQueryIndividual::cmdPayment_Click()
{
    mbBusy = true;
    school::BillHandOff<frmReceivePayment>(true)(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAdjust_Click()
{
    mbBusy = true;
    school::HandOffAdjustTaxBill(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdAddress_Click()
{
    mbBusy = true;
    school::HandOffAddressChange(txtBillNo1.Text());
    mbBusy = false;
}

void frmQueryIndividual::cmdPrintTaxBill_Click()
{
    mbBusy = true;
    school::FromQuery fromQuery;
    auto &bill = forms::Instance<frmPrintTaxBill>();
    school::detail::ShowTarget(bill);
    bill.txtBillNo.SetText(txtBillNo1.Text());
    bill.txtBillNo_LostFocus();
    bill.cmdOK_Click();
    // Also when the bill form refused the bill: the query is where the collector
    // carries on.
    bill.Unload();
    mbBusy = false;
}

void frmQueryIndividual::cmdPaymentInfo_Click()
{
    mbBusy = true;
    if (rsMaster.IsOpen() && !rsMaster.Eof())
        ShowPaymentInfo(rsMaster);
    mbBusy = false;
}

} // namespace school_interim
