/*
 * Keeps the search area of a bill query in step: four key options, each with its own criteria
 * frame and box. The constructor ties the control events to the handlers, and derived forms call
 * the protected methods to lay the area out, open it and close it. A click on an option passes the
 * whole table of keys to a shared helper. The chosen key is not remembered separately; it is read
 * from the options when needed.
 */
#include "BillSearchForm.h"

#include "QuerySupport.h"

#include "bills/BillNumbers.h"

#include <tuple>

using namespace forms;

namespace queries {

BillSearchForm::BillSearchForm(std::string name) : CommonForm(std::move(name))
{
    optName.Click = [this] { optName_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optMap.Click = [this] { optMap_Click(); };
    optBill.Click = [this] { optBill_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
}

void BillSearchForm::LayOutSearch(double width, const double (&parts)[4], bool labels)
{
    fraSearchType.SetCaption("Search &Type");
    fraSearchType.Move(120, 120, width, 1455);
    // These positions do not scale with the width: the last option ends at 4320 + 1095 = 5415
    // twips, so a narrower search frame would cut it off.
    const std::tuple<OptionButton *, const char *, double, double> options[] = {
        {&optName, "&Name", 240, 1095},
        {&optControl, "C&ontrol #", 1560, 1215},
        {&optMap, " &Map #", 3000, 1095},
        {&optBill, "&Bill #", 4320, 1095}};
    for (auto [option, caption, left, optionWidth] : options) {
        option->SetCaption(caption);
        option->Move(left, 300, optionWidth, 255);
    }
    const std::tuple<Frame *, const char *, Label *, const char *, TextBox *, int> frames[] = {
        {&fraName, "Name Criteria", &lblName, "Name:", &txtName, 50},
        {&fraControl, "Control # Criteria", &lblControl, "Control #:", &txtControl, 6},
        {&fraMap, "Map # Criteria", &lblMap, "Map #:", &txtMap, 20},
        {&fraBill, "Bill # Criteria", &lblBill, "Bill #:", &txtBillNo, 6},
    };
    // The 600 twips cover the margins and gaps. With a width of 8400 and four equal parts each
    // frame is 1950 wide, at 240, 2295, 4350 and 6405, and the last ends 45 short of the edge. The
    // parts must not add up to zero.
    const double scale = (width - 600) / (parts[0] + parts[1] + parts[2] + parts[3]);
    double left = 240;
    int i = 0;
    for (auto [frame, caption, label, labelCaption, box, length] : frames) {
        const double frameWidth = parts[i++] * scale;
        const double boxLeft = labels ? 1000 : 120;
        frame->SetCaption(caption);
        frame->Move(left, 660, frameWidth, 615);
        label->SetCaption(labelCaption);
        label->Move(120, 270, 855, 255);
        label->SetVisible(labels);
        box->SetMaxLength(length);
        box->Move(boxLeft, 240, frameWidth - boxLeft - 120, 285);
        left += frameWidth + 105;
    }
}

void BillSearchForm::OpenNameFrame()
{
    fraName.SetEnabled(true);
    fraControl.SetEnabled(false);
    fraMap.SetEnabled(false);
    fraBill.SetEnabled(false);
}

void BillSearchForm::ChooseKey(OptionButton &option)
{
    // The namespace is needed: inside the class the bare name finds this one-argument member, not
    // the shared function.
    queries::ChooseKey(option, {{&optName, &fraName, &txtName},
                                {&optControl, &fraControl, &txtControl},
                                {&optMap, &fraMap, &txtMap},
                                {&optBill, &fraBill, &txtBillNo}});
}

void BillSearchForm::optName_Click() { ChooseKey(optName); }
void BillSearchForm::optControl_Click() { ChooseKey(optControl); }
void BillSearchForm::optMap_Click() { ChooseKey(optMap); }
void BillSearchForm::optBill_Click() { ChooseKey(optBill); }

// The converted number replaces the typed one in the box, so later readers of the box get the
// lookup form.
void BillSearchForm::txtBillNo_LostFocus() { txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text())); }

void BillSearchForm::SetKeysEnabled(bool enabled)
{
    for (OptionButton *o : {&optName, &optControl, &optMap, &optBill})
        o->SetEnabled(enabled);
}

void BillSearchForm::ReopenChosenKey()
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
    // The frame is opened before the focus is set, because the box lies inside it.
    std::get<1>(chosen)->SetEnabled(true);
    std::get<2>(chosen)->SetFocus();
    for (auto [o, f, b] : keys)
        b->SetText("");
}

void BillSearchForm::CloseEnabledFrame()
{
    // Stops at the first open frame, so it relies on no more than one being open; with none open
    // it does nothing.
    for (Frame *frame : {&fraName, &fraBill, &fraControl, &fraMap})
        if (frame->Enabled()) {
            frame->SetEnabled(false);
            return;
        }
}

} // namespace queries
