#pragma once
// What the county, the township/borough and the school distribution reports
// share: the form (last distribution, the number to print, the run boxes), the
// run over the distributed receipts (section R) and the distributed voids
// (section V) of one distribution with their section totals, and the
// grand-totals page. A receipt voided within the same distribution is printed
// in neither section.
//
// The reports differ in the taxing bodies they show: the form below keeps the
// run, each report its names, its tax year and its page layout.
#include "reports/common/ReportFrame.h"

#include "core/Globals.h"
#include "ledger/TaxingBodies.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reports {

// How a distribution report's page is laid out.
struct DistributionLayout {
    // One taxing body: its head over the face column, its three amount columns,
    // and how far back from the printable width its two columns end.
    struct Group {
        std::string head;
        const char *face;
        const char *discount;
        const char *penalty;
        double faceBack;
        double discPenBack;
        const char *faceSubHead = "Face"; // under the head, over the face column
    };
    // The grid of the bill, number and name columns is the county report's; the
    // other reports state where theirs differs.
    std::string bodyTitle;            // "County", the municipality's kind, or "School"
    double receiptHeadCentre = 4330;  // the "Receipt" head is centred on it
    double numberHeadCentre = 4330;   // and the "Number" under it on this
    double nameHeadEdge = 7100;       // the "Name" head ends there
    double receiptX = 3800, voidReceiptX = 3300;
    double nameX = 5600, voidNameX = 4800;
    std::size_t billTextWidth = 8;
    // A name gives up characters until it ends 100 twips before the first face
    // amount of its line; a map stops short of the receipt number.
    std::vector<Group> groups;
};

// A taxing body's group: its head, its amount columns from the one list of the
// bodies (ledger/TaxingBodies.h), and where its two columns end.
inline DistributionLayout::Group BodyGroup(std::string head, const ledger::BodyColumns &body, double faceBack,
                                           double discPenBack, const char *faceSubHead = "Face")
{
    return {std::move(head), body.face, body.discount, body.penalty, faceBack, discPenBack, faceSubHead};
}

class DistributionReportForm : public ReportForm {
public:
    DistributionReportForm(std::string name, std::string caption);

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

    // A count of the lines printed and one sum per amount column of the layout,
    // in the layout's order (per body its face, discount and penalty).
    struct Totals {
        int32_t count = 0;
        std::vector<vb::Currency> sums;
        vb::Currency Total() const;
    };
    const Totals &SectionTotals() const { return mSectionTotals; }
    const Totals &GrandTotals() const { return mGrandTotals; }
    std::string FromDate() const { return mstrFromDate.str(); }
    std::string ToDate() const { return mstrToDate.str(); }

protected:
    // The run's names of the bodies that head the columns; the municipality is
    // read before.
    virtual void ReadBodyNames() {}
    // The tax year that, with the two digits, makes the distribution number:
    // the one the run, the reversal and the file take (ledger::DistributionTaxYear).
    std::string TaxYearOfRun() const { return mstrBatchTaxYear.str(); }
    virtual DistributionLayout Layout() const = 0;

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

    core::FixedString<30> mstrMunicipality;
    core::FixedString<8> mstrMunicipalKind;
    core::FixedString<1> mstrSection;
    core::FixedString<10> mstrFromDate;
    core::FixedString<10> mstrToDate;
    bool mbHaveRange = true;
    // The last run found no row under its number.
    bool mbNothingDistributed = false;
    // The batches' tax year, read at load.
    core::FixedString<4> mstrBatchTaxYear;

    int mintHeadingTop = 0;
    std::string mstrBillText;
    vb::Currency mcurLineTotal;

private:
    void PrintReport();
    void PrintSection(bool voids);
    void PrintLine(const db::Recordset &row, bool voidLine);
    void PrintTotalsBlock(const Totals &totals);
    std::vector<double> FigureEdges() const;
    // Where each amount of a detail line ends: at its column's edge, or short of
    // it where the amount after it needs the room.
    std::vector<double> FigureRights(printing::PrinterObject &p, const std::vector<vb::Currency> &figures) const;
    // The amounts of a line or a totals block, left to right; ends the line.
    // `countEnd`: on a totals line, where the count before the figures ends.
    void PrintFigures(printing::PrinterObject &p, const std::vector<vb::Currency> &figures,
                      double countEnd = -1);
    void RangeOfDistribution(long number);
    void ResetTotals(Totals &totals) const;

    DistributionLayout mLayout;
    Totals mSectionTotals;
    Totals mGrandTotals;
};

} // namespace reports
