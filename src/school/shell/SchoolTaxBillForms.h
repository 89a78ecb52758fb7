#pragma once
// The school tax bill form and the district coupon bill form, as far as the main
// window and the query hand-offs reach into them: the bill-number box, the
// options and the print operation. Stand-ins until the bill layouts are built;
// the print operation only records what it was asked to print.
#include "core/CommonForm.h"

#include <string>
#include <vector>

namespace school {

class frmPrintTaxBill : public CommonForm {
public:
    frmPrintTaxBill();

    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Frame fraOptions{this, "fraOptions"};
    forms::OptionButton optBill{fraOptions, "optBill"};
    forms::OptionButton optAddress{fraOptions, "optAddress"};
    forms::OptionButton optBillAddress{fraOptions, "optBillAddress"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void cmdOK_Click();
    void cmdExit_Click();

    // What cmdOK_Click was asked to print, in order.
    struct PrintRequest {
        std::string billNo;
        bool billPage = false;
        bool addressPage = false;
    };
    std::vector<PrintRequest> printRequests;
};

class frmPrintTaxBillKV : public CommonForm {
public:
    frmPrintTaxBillKV();

    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Frame fraOptions{this, "fraOptions"};
    forms::OptionButton optEntireBill{fraOptions, "optEntireBill"};
    forms::OptionButton optPage1{fraOptions, "optPage1"};
    forms::OptionButton optPage2{fraOptions, "optPage2"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void cmdOK_Click();
    void cmdExit_Click();

    // How many times cmdOK_Click ran.
    int printRuns = 0;
};

} // namespace school
