#pragma once
// "Distribute Refunds": offers each refund not yet distributed in turn and gives
// the ones accepted the next refund distribution number.
#include "core/CommonForm.h"

#include "db/Recordset.h"

#include <optional>
#include <string>
#include <vector>

namespace distribution {

class frmDistributeRefunds : public core::CommonForm {
public:
    frmDistributeRefunds();

    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtRecnumID{this, "txtRecnumID"};
    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};

    forms::Frame fraRefund{this, "fraRefund"};
    forms::Label lblRefund{fraRefund, "lblRefund"};
    forms::TextBox txtRefund{fraRefund, "txtRefund"};
    forms::Label lblName{fraRefund, "lblName"};
    forms::TextBox txtName{fraRefund, "txtName"};
    forms::Label lblAddr1{fraRefund, "lblAddr1"};
    forms::TextBox txtAddr1{fraRefund, "txtAddr1"};
    forms::Label lblAddr2{fraRefund, "lblAddr2"};
    forms::TextBox txtAddr2{fraRefund, "txtAddr2"};
    forms::Label lblCity{fraRefund, "lblCity"};
    forms::TextBox txtCity{fraRefund, "txtCity"};
    forms::Label lblState{fraRefund, "lblState"};
    forms::ComboBox cboState{fraRefund, "cboState"};
    forms::Label lblZipCode{fraRefund, "lblZipCode"};
    forms::TextBox txtZipCode{fraRefund, "txtZipCode"};
    forms::Label lblZipDash{fraRefund, "lblZipDash"};
    forms::TextBox txtZipCode2{fraRefund, "txtZipCode2"};
    forms::Label lblDesc1{fraRefund, "lblDesc1"};
    forms::TextBox txtDesc1{fraRefund, "txtDesc1"};

    forms::CommandButton cmDistributeRefunds{this, "cmDistributeRefunds"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cmDistributeRefunds_Click();
    void cmdCancel_Click();

    long RefundDistributionNumber() const { return mlDisbNum; }

private:
    void ShowRefund(const db::Recordset &rs);
    // Why the row on the screen is not to be paid now (its receipt voided, its
    // rest being applied at another desk, its payee's address unable to take a
    // cheque); nullopt when it may be.
    struct Held {
        std::string said;
        bool payeeCanBeNamed; // a rest whose owner cannot be mailed: Apply Refunds can name its payee
    };
    std::optional<Held> HeldBack(const db::Recordset &rs);
    // A rest held back for its owner's address: asks whether to apply it to a payee now.
    bool OfferPayee();
    // Receipts whose rows do not make up their refund, each named; what no row
    // holds is given out only where the collector says so.
    void OfferDifferences();

    long mlDisbNum = 1;
    // Refunds this opening has put into mlDisbNum.
    long mlGiven = 0;
    std::vector<std::string> states_; // the state list a payee's address is checked against
};

} // namespace distribution
