#pragma once
// Stand-ins for the forms that are not built yet: a child window with the menu
// item's caption that says so. Each real form replaces its stand-in here.
#include "CommonForm.h"

class PlaceholderForm : public CommonForm {
public:
    PlaceholderForm(std::string name, std::string caption);

    forms::Label lblNotYet{this, "lblNotYet"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void cmdExit_Click();
};

#define QUARVEL_PLACEHOLDER(FormName, Caption)                                                                        \
    class FormName : public PlaceholderForm {                                                                         \
    public:                                                                                                           \
        FormName() : PlaceholderForm(#FormName, Caption) {}                                                           \
    }



// The school interim editions' own forms come with the school interim issues.
namespace school_interim {
QUARVEL_PLACEHOLDER(frmDisplayReceiptTotals, "Display Receipt Totals");
QUARVEL_PLACEHOLDER(frmQueryReceipts, "Query Receipts");
QUARVEL_PLACEHOLDER(frmQueryTC, "Query Taxpayers");
} // namespace school_interim
