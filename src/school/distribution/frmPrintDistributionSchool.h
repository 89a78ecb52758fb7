#pragma once
// "Print School Distribution Report": the distributed receipts (section R) and
// the distributed voids (section V) of one school distribution with their
// section totals, and the grand-totals page. A receipt voided within the same
// distribution is printed in neither section.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <string>
#include <array>
#include <vector>

namespace school {

class frmPrintDistributionSchool : public reports::ReportForm {
public:
    frmPrintDistributionSchool();

    forms::Label lblDisbDate{this, "lblDisbDate"};
    forms::TextBox txtDisbDate{this, "txtDisbDate"};
    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::Label lblPrintDisbNum{this, "lblPrintDisbNum"};
    forms::TextBox txtPrintDisbNum{this, "txtPrintDisbNum"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void txtPrintDisbNum_KeyPress(int &KeyAscii);
    void cmdCancel_Click();
    void cmdOK_Click();

    // A count of the lines printed and the sums of School, SDiscount, SPenalty,
    // School1, S1Discount and S1Penalty.
    struct Totals {
        int32_t count = 0;
        std::array<vb::Currency, 6> sums{};
        vb::Currency Total() const;
    };
    const Totals &SectionTotals() const { return mSectionTotals; }
    const Totals &GrandTotals() const { return mGrandTotals; }
    std::string FromDate() const { return mstrFromDate.str(); }
    std::string ToDate() const { return mstrToDate.str(); }

private:

    void PrintDistributionHeader();
    void PrintDistributionLine();
    void PrintVoidedDistributionLine();
    void PrintSectionTotals();
    void PrintGrandTotals();
    void AccumulateDistributionTotals();
    void ClearSectionTotals();
    void ClearGrandTotals();

    db::Recordset mrsMillfile;
    db::Recordset mrsDisbDates;
    db::Recordset mrsDistribution;
    db::Recordset mrsVoidDistribution;
    db::Recordset mrsCurrent;

    FixedString<30> mstrMunicipality;
    FixedString<1> mstrSection;
    FixedString<10> mstrFromDate;
    FixedString<10> mstrToDate;
    // TaxYear of the installation's Millfile row, read at load.
    FixedString<4> mstrInstallationTaxYear;

    int mintHeadingTop = 0;
    std::string mstrBillText;
    vb::Currency mcurLineTotal;

    void PrintReport();
    void PrintSection(bool voids);
    void PrintLine(const db::Recordset &row, bool voidLine);
    void PrintTotalsBlock(const Totals &totals);
    void RangeOfDistribution(long number);
    static void ResetTotals(Totals &totals);

    Totals mSectionTotals;
    Totals mGrandTotals;
};

} // namespace school
