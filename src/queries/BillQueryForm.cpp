/*
 * A form that looks up bills by name, control number, map number or bill number and hands the bill
 * found to other screens. Each key has an option button, a frame and a text box, and choosing an
 * option goes through ChooseKey. The constructor sets captions and handlers, while the
 * LayOutSearch calls place the search controls. The hand-off buttons are kept in one list, through
 * which they are captioned and switched on or off together.
 */
#include "BillQueryForm.h"

#include "QuerySupport.h"

#include "ledger/BillNumbers.h"

#include <tuple>

using core::CommonForm;
using core::HandOffs;
using core::TaxBillButton;

using namespace forms;

namespace queries {

BillQueryForm::BillQueryForm(std::string name, const char *caption, double width, double height,
                             TaxBillButton taxBillButton)
    : CommonForm(std::move(name)), mTaxBillButton(taxBillButton)
{
    SetMDIChild(true);
    SetCaption(caption);
    SetWidth(width);
    SetHeight(height);
    // SetHandOffsEnabled reaches only the buttons in this list. Payment Info must be the last,
    // since AddHandOff inserts before the last entry.
    mHandOffButtons = {{&cmdPayment, "&Receive Payment"},
                       {&cmdAdjust, "&Adjust Amount"},
                       {&cmdAddress, "A&ddress Change"},
                       {&cmdPrintTaxBill, "Print &Tax Bill"},
                       {&cmdPaymentInfo, "Payment &Info"}};
    for (auto [button, text] : mHandOffButtons)
        button->SetCaption(text);
    cmdSearch.SetCaption("&Search");
    cmdSearch.SetDefault(true);
    cmdClearScreen.SetCaption("&Clear Screen");
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdExit.SetCaption("E&xit");

    // The handlers capture this, so the form must stay at its address while they can be called.
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPayment.Click = [this] { cmdPayment_Click(); };
    cmdAdjust.Click = [this] { cmdAdjust_Click(); };
    cmdAddress.Click = [this] { cmdAddress_Click(); };
    cmdPrintTaxBill.Click = [this] { cmdPrintTaxBill_Click(); };
    optName.Click = [this] { optName_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optMap.Click = [this] { optMap_Click(); };
    optBill.Click = [this] { optBill_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
}

void BillQueryForm::LayOutSearch(double width, const double (&parts)[4], bool labels)
{
    // Shares the width out in proportion to parts, whose sum must not be 0. The 600 covers the
    // left margin of 240, three gaps of 105 and 45 on the right. With a width of 10600 and parts
    // 1, 2, 3 and 4 the scale is 1000: the frames start at 240, 1345, 3450 and 6555, and the last
    // ends at 10555.
    const double scale = (width - 600) / (parts[0] + parts[1] + parts[2] + parts[3]);
    CriteriaPlace places[4];
    double left = 240;
    for (int i = 0; i < 4; ++i) {
        places[i] = {left, parts[i] * scale};
        left += places[i].width + 105;
    }
    LayOutCriteria(width, places, labels);
}

// For a caller that gives the places itself; the labels stay hidden.
void BillQueryForm::LayOutSearch(double width, const CriteriaPlace (&places)[4]) { LayOutCriteria(width, places, false); }

void BillQueryForm::LayOutCriteria(double width, const CriteriaPlace (&places)[4], bool labels)
{
    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, width, 1455);
    const std::tuple<OptionButton *, const char *, double, double> options[] = {
        {&optName, "&Name", 240, 1095},
        {&optControl, "C&ontrol #", 1560, 1215},
        {&optMap, " &Map #", 3000, 1095},
        {&optBill, "&Bill #", 4320, 1095}};
    for (auto [option, caption, left, optionWidth] : options) {
        option->SetCaption(caption);
        option->Move(left, 300, optionWidth, 255);
    }
    // The order of the rows matters: places[0] to places[3] belong to name, control, map and bill.
    const std::tuple<Frame *, const char *, Label *, const char *, TextBox *, int> frames[] = {
        {&fraName, "Name Criteria", &lblName, "Name:", &txtName, 50},
        {&fraControl, "Control # Criteria", &lblControl, "Control #:", &txtControl, 6},
        {&fraMap, "Map # Criteria", &lblMap, "Map #:", &txtMap, 20},
        {&fraBill, "Bill # Criteria", &lblBill, "Bill #:", &txtBillNo, 6},
    };
    int i = 0;
    for (auto [frame, caption, label, labelCaption, box, length] : frames) {
        const CriteriaPlace &place = places[i++];
        // Without a label the box moves left into its space. In a frame 2000 wide it gets 880 with
        // a label and 1760 without, keeping 120 free on the right. With labels a place must
        // therefore be wider than 1120.
        const double boxLeft = labels ? 1000 : 120;
        frame->SetCaption(caption);
        frame->Move(place.left, 660, place.width, 615);
        label->SetCaption(labelCaption);
        label->Move(120, 270, 855, 255);
        label->SetVisible(labels);
        box->SetMaxLength(length);
        box->Move(boxLeft, 240, place.width - boxLeft - 120, 285);
    }
}

// Opens the name frame and shuts the other three, but leaves the option buttons, the texts and the
// focus alone.
void BillQueryForm::OpenNameFrame()
{
    fraName.SetEnabled(true);
    fraControl.SetEnabled(false);
    fraMap.SetEnabled(false);
    fraBill.SetEnabled(false);
}

void BillQueryForm::ChooseKey(OptionButton &option)
{
    // The namespace must be written out: inside the class, ChooseKey alone would find this method
    // and not the shared function.
    queries::ChooseKey(option, {{&optName, &fraName, &txtName},
                                {&optControl, &fraControl, &txtControl},
                                {&optMap, &fraMap, &txtMap},
                                {&optBill, &fraBill, &txtBillNo}});
}

void BillQueryForm::optName_Click() { ChooseKey(optName); }
void BillQueryForm::optControl_Click() { ChooseKey(optControl); }
void BillQueryForm::optMap_Click() { ChooseKey(optMap); }
void BillQueryForm::optBill_Click() { ChooseKey(optBill); }

// Rewrites the typed number in the form used for lookups as soon as the box is left.
void BillQueryForm::txtBillNo_LostFocus() { txtBillNo.SetText(ledger::BillNumberForLookup(txtBillNo.Text())); }

void BillQueryForm::SetKeysEnabled(bool enabled)
{
    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(enabled);
}

// Opens the frame of the chosen option again, moves the focus to its box and empties all four
// boxes. It disables no frame, so one that is already open stays open.
void BillQueryForm::ReopenChosenKey()
{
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
    for (auto [o, f, b] : keys)
        b->SetText("");
}

// Stops at the first enabled frame and so counts on at most one being open; a second would stay
// enabled.
void BillQueryForm::CloseEnabledFrame()
{
    for (Frame *frame : {&fraName, &fraBill, &fraControl, &fraMap})
        if (frame->Enabled()) {
            frame->SetEnabled(false);
            return;
        }
}

void BillQueryForm::SetHandOffsEnabled(bool enabled)
{
    for (auto [button, caption] : mHandOffButtons)
        button->SetEnabled(enabled);
}

// Adds a button to those switched by SetHandOffsEnabled. Adding X and then Y gives the order X, Y,
// Payment Info. The list keeps the button's address, so the button must live as long as the list
// uses it, and its Click handler is not set here.
void BillQueryForm::AddHandOff(CommandButton &button, const char *caption)
{
    // Before "Payment &Info", which stays the last.
    mHandOffButtons.insert(mHandOffButtons.end() - 1, {&button, caption});
    button.SetCaption(caption);
}

void BillQueryForm::cmdPrintScreen_Click() { PrintScreen(); }

void BillQueryForm::cmdExit_Click() { ExitForm(); }

void BillQueryForm::cmdPayment_Click()
{
    // Lives until the method returns, so it covers the whole hand-off and ends also when that
    // throws.
    Busy busy(*this);
    HandOffs().ReceivePayment(BillNoHandedOn());
}

void BillQueryForm::cmdAdjust_Click()
{
    Busy busy(*this);
    HandOffs().AdjustTaxBill(BillNoHandedOn());
}

void BillQueryForm::cmdAddress_Click()
{
    Busy busy(*this);
    HandOffs().AddressChange(BillNoHandedOn());
}

void BillQueryForm::cmdPrintTaxBill_Click()
{
    Busy busy(*this);
    // Takes its bill from TaxBillHandedOn, not from BillNoHandedOn as the other three hand-offs
    // do.
    HandOffs().PrintTaxBill(TaxBillHandedOn());
}

} // namespace queries
