#pragma once
// "Print Distributed Refunds": the refunds of one refund distribution, one
// five-line entry per payee in receipt-number order, then their count and total.
#include "reports/common/ReportFrame.h"

#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>

class frmPrintDistributionRefunds : public reports::ReportForm {
public:
    frmPrintDistributionRefunds();

    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtRecNumID{this, "txtRecNumID"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdCancel_Click();
    void cmdOK_Click();

protected:
    // The bold heading line above the distribution number; the editions name
    // their own taxing body there.
    virtual std::string ReportTitle() const;

private:
    // The number typed, when it is a whole number a 16-bit integer holds;
    // otherwise the box's message has been shown.
    bool CheckNumber(int &number);
    void PrintRefunds();
    void PrintRefundHeader();
    void PrintRefundEntry();
    void PrintRefundTotals();

    db::Recordset mrsRefunds;
    std::string mstrBillText;
    core::FixedString<30> mstrMunicipality;
    core::FixedString<8> mstrMunicipalKind;
    int32_t mintRefundCount = 0;
    vb::Currency mcurRefundTotal;
    int mintHeadingTop = 0;
};
