#pragma once
// "Query Individual Taxpayers" as every edition has it: one bill at a time,
// found at or after a typed value and stepped forward and backward in the order
// of the chosen key, each search and step a one-row statement in gstrSQL that
// ShowRecord runs; the bill shown is handed on to the working forms. What an
// edition shows of the bill (its amounts, its payment text, its further boxes)
// is the edition's own, through the hooks below.
#include "BillQueryForm.h"

#include "db/Recordset.h"

#include <string>

namespace queries {

// One search key's statements: the search from the typed value, and the steps
// from the bill shown. Each step compares the key written together with the
// bill number (the name trimmed where the edition trims it) and orders by that
// same expression, so a step never skips or repeats a bill.
struct IndividualKey {
    const char *search;
    const char *forward;
    const char *backward;
};

struct IndividualQueryEdition {
    IndividualKey byName, byControl, byMap, byBill;
    double width, height;
    // The typed name and the shown name are trimmed of blanks before they are compared.
    bool trimName;
    // The control search carries on from the bill number shown.
    bool controlFromShownBill;
    // The period dates are those of the installation's Millfile row, not the county-wide one.
    bool installationMillfile;
    // The arrows are enabled when the form opens; Clear Screen disables them.
    bool arrowsWhenOpened;
    // After Clear Screen no bill is shown: the period options show nothing.
    bool clearForgetsBill;
};

class IndividualQuery : public BillQueryForm {
public:
    forms::CommandButton cmdBackward{this, "cmdBackward"};
    forms::TextBox txtSearch{this, "txtSearch"};
    forms::CommandButton cmdForward{this, "cmdForward"};

    // The bill shown.
    forms::Frame fraPropertyDescription{this, "fraPropertyDescription"};
    forms::Label lblControl1{fraPropertyDescription, "lblControl1"};
    forms::TextBox txtControl1{fraPropertyDescription, "txtControl1"};
    forms::Label lblName1{fraPropertyDescription, "lblName1"};
    forms::TextBox txtName1{fraPropertyDescription, "txtName1"};
    forms::Label lblMap1{fraPropertyDescription, "lblMap1"};
    forms::TextBox txtMap1{fraPropertyDescription, "txtMap1"};
    forms::Label lblBillNo1{fraPropertyDescription, "lblBillNo1"};
    forms::TextBox txtBillNo1{fraPropertyDescription, "txtBillNo1"};
    forms::Label lblPayFlag{this, "lblPayFlag"};
    forms::TextBox txtPayFlag{this, "txtPayFlag"};
    forms::Label lblAdjFlag{this, "lblAdjFlag"};
    forms::TextBox txtAdjFlag{this, "txtAdjFlag"};
    forms::Label lblCAddrFlag{this, "lblCAddrFlag"};
    forms::TextBox txtCAddrFlag{this, "txtCAddrFlag"};

    forms::Frame frmPayPeriod{this, "frmPayPeriod"};
    forms::OptionButton optDiscount{frmPayPeriod, "optDiscount"};
    forms::OptionButton optFace{frmPayPeriod, "optFace"};
    forms::OptionButton optPenalty{frmPayPeriod, "optPenalty"};



    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void cmdSearch_Click();
    void cmdForward_Click();
    void cmdBackward_Click();
    void cmdClearScreen_Click();
    void optDiscount_Click();
    void optFace_Click();
    void optPenalty_Click();
    void cmdPaymentInfo_Click();

    // "D", "F" or "P"; empty until the first search or a period option.
    std::string PeriodCode() const { return mPeriod ? std::string(1, mPeriod) : std::string(); }

protected:
    explicit IndividualQuery(IndividualQueryEdition edition);

    enum class Step { Search, Forward, Backward };
    void ShowRecord(Step step);
    // ShowRecord, a failed read told instead of leaving the handler; false then.
    bool ShowRecordOrTell(Step step);

    // What the edition shows: the amounts of rsBill for the period code (nothing
    // while no bill is shown), the paid or payment text of rsMaster, the
    // edition's further boxes of the bill found, and their emptying by Clear
    // Screen; ShowLoad reads what the edition needs when the form loads.
    virtual void ShowAmounts() = 0;
    virtual void ShowPaymentText() = 0;
    virtual void ShowMore() {}
    virtual void ClearDisplay() = 0;
    virtual void ShowLoad() {}
    std::string BillNoHandedOn() const override { return txtBillNo1.Text(); }
    bool BillShown() const { return mBillShown; }

    IndividualQueryEdition mEdition;
    db::Recordset rsDistrict;
    db::Recordset rsMillfile;
    db::Recordset rsMaster;
    db::Recordset rsBill; // the shown version: the last TCAdjust row, or rsMaster
    char mPeriod = 0;

private:
    void Browse(Step step);
    char DefaultPeriod();

    db::Params mParams; // bound to gstrSQL's placeholders
    bool mBillShown = false;
};

} // namespace queries

namespace queries {

// The statements of every edition's individual query, by key. The county and
// school interim editions trim the name; the school edition compares it as stored.
extern const IndividualKey kNameTrimmed, kNameAsStored, kControlKey, kMapKey, kBillKey;

} // namespace queries
