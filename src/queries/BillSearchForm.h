#pragma once
// The search side that both bill queries have: the four keys of "Search &Type"
// (name, control number, map number, bill number), each with its criteria frame
// and box, and what choosing a key, leaving the bill box and clearing the screen
// do to them.
#include "core/CommonForm.h"

#include <string>

namespace queries {

class BillSearchForm : public CommonForm {
public:
    forms::Frame fraSearchType{this, "fraSearchType"};
    forms::OptionButton optName{fraSearchType, "optName"};
    forms::OptionButton optControl{fraSearchType, "optControl"};
    forms::OptionButton optMap{fraSearchType, "optMap"};
    forms::OptionButton optBill{fraSearchType, "optBill"};
    forms::Frame fraName{fraSearchType, "fraName"};
    forms::Label lblName{fraName, "lblName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraControl{fraSearchType, "fraControl"};
    forms::Label lblControl{fraControl, "lblControl"};
    forms::TextBox txtControl{fraControl, "txtControl"};
    forms::Frame fraMap{fraSearchType, "fraMap"};
    forms::Label lblMap{fraMap, "lblMap"};
    forms::TextBox txtMap{fraMap, "txtMap"};
    forms::Frame fraBill{fraSearchType, "fraBill"};
    forms::Label lblBill{fraBill, "lblBill"};
    forms::TextBox txtBillNo{fraBill, "txtBillNo"};

    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void optBill_Click();
    void txtBillNo_LostFocus();

protected:
    explicit BillSearchForm(std::string name);

    // The search frame `width` twips wide; the four criteria frames share it in
    // these parts (name, control, map, bill). With `labels` each box has its
    // caption ("Name:", ...) before it.
    void LayOutSearch(double width, const double (&parts)[4], bool labels);
    // As the form opens: only the name frame is enabled.
    void OpenNameFrame();
    // The four options enabled or not.
    void SetKeysEnabled(bool enabled);
    // Clear Screen: the frame of the chosen key (tested name, bill, control,
    // otherwise map) open again with the focus in its box, the four boxes empty.
    void ReopenChosenKey();
    // The first enabled frame in the order name, bill, control, map, disabled.
    void CloseEnabledFrame();

private:
    void ChooseKey(forms::OptionButton &option);
};

} // namespace queries
