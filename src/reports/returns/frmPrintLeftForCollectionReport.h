#pragma once
// "Print Tax Returns": the return of uncollected taxes handed over to the tax
// claim office. The unpaid bills of the main database and of the county interim #1
// database, merged in the order of their current names, one entry of eight lines
// each with its tax lines; page totals at the foot of every page; then a closing
// page with the regular, interim #1 and district totals and the certification.
#include "ReturnBills.h"

#include "CommonForm.h"
#include "Globals.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <string>

class frmPrintLeftForCollectionReport : public CommonForm {
public:
    frmPrintLeftForCollectionReport();

    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();
    void cmdExit_Click();

    // One count and, per taxing body, the face and the penalty alone (the
    // penalty-period amount less the face).
    struct ReturnTotals {
        int count = 0; // 32 bits: a large duplicate has more than 32,767 returns
        returns::BodyAmounts face{};
        returns::BodyAmounts penalty{};
    };

private:
    enum class Outcome { Printed, IncompleteAddress, IncompleteAdjustment };

    void ReadNames();
    Outcome PrintReturns();
    void CloseRecordsets();

    // Totals and tax lines.
    void ClearPageTotals();
    void ClearRegularInterimTotals();
    void ClearDistrictTotals();
    void AccumulateReturnTotals();
    void PrintTaxLine(int line, const std::string &tag);
    void PrintTotalsTaxLine(int line);
    void PrintPageTotals();
    void PrintRegularTotals();
    void PrintInterim1Totals();
    void PrintDistrictTotals();
    void PrintClosingTotals(const ReturnTotals &totals, const std::string &heading);
    // The six lines of an entry and of the page totals.
    void FillEntryTaxLines(const returns::BodyAmounts &face, const returns::BodyAmounts &penalty);
    void AddTaxLine(int &line, const std::string &label, vb::Currency face, vb::Currency penalty,
                    bool namedBody = false);
    void DrawSumRules(double r1, double r2, double r3);

    // Headings and certification.
    void PrintReturnsHeader();
    void PrintReturnsTotalsHeader();
    void PrintHeadingTop();
    void PrintCertification();

    // One entry.
    void PrintReturnEntry();

    // Where the page totals begin, and whether the entry about to print still
    // ends above them.
    double PageTotalsTop() const;
    bool EntryFits() const;
    // A closing block that would run below the page goes on a fresh page.
    void KeepOnPage(double height);

    db::Recordset rsDistrict;
    db::Recordset rsCounty;
    db::Recordset rsTwpboro;
    db::Recordset rsMillfile;
    db::Recordset rsSpectax;
    db::Recordset rsRegular;
    db::Recordset rsInterim1;
    db::Recordset rsCurrent; // names rsRegular or rsInterim1
    db::Connection cnCurrent; // names gcnDatabase or gcnInterim1
    db::Recordset rsAddress;
    db::Recordset rsNameAddress; // names rsAddress or rsCurrent
    db::Recordset rsAdjust;
    db::Recordset rsVersion; // names rsAdjust or rsCurrent

    FixedString<10> strCounty1Name;
    FixedString<10> strCounty2Name;
    std::array<FixedString<10>, 5> strSpecialNames;
    FixedString<10> strSource;
    bool bFirstPage = true;

    ReturnTotals PageTotals, RegularTotals, Interim1Totals, DistrictTotals;

    std::array<std::string, 12> strTaxLabel;
    std::array<vb::Currency, 12> curTaxFace{};
    std::array<vb::Currency, 12> curTaxPenalty{};
    bool bTotalRules = false;

    std::array<std::string, 12> strAddressLine;
    FixedString<8> strBillText;

    double mdblEntryLine = 0; // the height of one 7-point entry line
};
