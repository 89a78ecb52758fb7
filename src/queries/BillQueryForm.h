#pragma once
// What both bill queries, the taxpayer list and the one-bill browser, have: the
// four keys of "Search &Type" (name, control number, map number, bill number),
// each with its criteria frame and box, and what choosing a key, leaving the bill
// box and clearing the screen do to them; and the buttons that hand the bill on
// to the working forms.
#include "core/CommonForm.h"
#include "core/FormHandOffs.h"

#include <string>
#include <utility>
#include <vector>

namespace queries {

class BillQueryForm : public core::CommonForm {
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

    forms::CommandButton cmdSearch{this, "cmdSearch"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPayment{this, "cmdPayment"};
    forms::CommandButton cmdAdjust{this, "cmdAdjust"};
    forms::CommandButton cmdAddress{this, "cmdAddress"};
    forms::CommandButton cmdPrintTaxBill{this, "cmdPrintTaxBill"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};
    forms::TextBox txtSearching{this, "txtSearching"};

    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void optBill_Click();
    void txtBillNo_LostFocus();
    void cmdPrintScreen_Click();
    void cmdExit_Click();
    // The bill handed on: "&Receive Payment", "&Adjust Amount", "A&ddress Change",
    // "Print &Tax Bill".
    void cmdPayment_Click();
    void cmdAdjust_Click();
    void cmdAddress_Click();
    void cmdPrintTaxBill_Click();

protected:
    BillQueryForm(std::string name, const char *caption, double width, double height, core::TaxBillButton taxBillButton);

    // The bill number the buttons hand on.
    virtual std::string BillNoHandedOn() const = 0;
    // What "Print &Tax Bill" asks for: the bill handed on, from this button.
    virtual core::TaxBillRequest TaxBillHandedOn() const { return {BillNoHandedOn(), mTaxBillButton}; }
    // The hand-off buttons, enabled or disabled together; an edition's further
    // button goes before "Payment &Info".
    void SetHandOffsEnabled(bool enabled);
    void AddHandOff(forms::CommandButton &button, const char *caption);
    const std::vector<std::pair<forms::CommandButton *, const char *>> &HandOffButtons() const { return mHandOffButtons; }

    // The search frame `width` twips wide; the four criteria frames share it in
    // these parts (name, control, map, bill). With `labels` each box has its
    // caption ("Name:", ...) before it.
    void LayOutSearch(double width, const double (&parts)[4], bool labels);
    // The same with each criteria frame where it is given, its box filling it,
    // without captions.
    struct CriteriaPlace {
        double left, width;
    };
    void LayOutSearch(double width, const CriteriaPlace (&places)[4]);
    void LayOutCriteria(double width, const CriteriaPlace (&places)[4], bool labels);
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

    core::TaxBillButton mTaxBillButton;
    std::vector<std::pair<forms::CommandButton *, const char *>> mHandOffButtons;
};

} // namespace queries
