#pragma once
// "Print Tax Returns" of the school district: the return of uncollected taxes.
// The unpaid bills of the school database and of both school interim databases,
// merged in the order of their current names; one block per bill, page totals
// at the foot of every page, then the regular, interim #1, interim #2 and
// district totals and the certification.
#include "CommonForm.h"
#include "Globals.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string>

namespace school {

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

    struct ReturnTotals {
        int32_t Count = 0; // 32 bits: a large duplicate has more than 32,767 returns
        vb::Currency SchoolFace, SchoolPenalty, School1Face, School1Penalty;
    };
    const ReturnTotals &Regular() const { return RegularTotals; }
    const ReturnTotals &Interim1() const { return Interim1Totals; }
    const ReturnTotals &Interim2() const { return Interim2Totals; }
    const ReturnTotals &District() const { return DistrictTotals; }

private:
    enum class Outcome { Printed, IncompleteAddress, IncompleteAdjustment };

    Outcome PrintReturns();
    void CloseRecordsets();
    void CloseInterims();

    void ClearPageTotals();
    void ClearRegularInterimTotals();
    void ClearDistrictTotals();
    void AccumulateReturnTotals();

    void LoadTaxLines(const ReturnTotals &totals);
    void PrintTaxLine(int line, const std::string &tag);
    void PrintTotalsTaxLine(int line);
    void PrintPageTotals();
    void PrintRegularTotals();
    void PrintInterim1Totals();
    void PrintInterim2Totals();
    void PrintDistrictTotals();
    void PrintClosingTotals(const ReturnTotals &totals, const std::string &heading);

    void PrintReturnsHeader();
    void PrintReturnsTotalsHeader();
    void PrintHeadingTop();
    void PrintCertification();
    void PrintReturnEntry();

    // Where the page totals begin, and whether the entry about to print still
    // ends above them.
    double PageTotalsTop() const;
    bool EntryFits() const;
    void KeepOnPage(double height);

    db::Recordset rsDistrict;
    db::Recordset rsCounty;
    db::Recordset rsTwpboro;
    db::Recordset rsMillfile;
    std::array<db::Recordset, 3> rsLists; // main, interim #1, interim #2
    db::Recordset rsReturn;               // the current list's row
    db::Recordset rsReturnAdjust;
    db::Recordset rsReturnBill;    // names rsReturnAdjust or rsReturn
    db::Recordset rsAddressRows;
    db::Recordset rsReturnAddress; // names rsAddressRows or rsReturn

    FixedString<10> strSourceLabel;
    FixedString<10> strS1TaxName;
    FixedString<8> strBillText;
    bool bFirstPage = true;

    ReturnTotals PageTotals, RegularTotals, Interim1Totals, Interim2Totals, DistrictTotals;

    std::array<std::string, 8> TaxLabel;
    std::array<vb::Currency, 8> TaxFace{};
    std::array<vb::Currency, 8> TaxPenalty{};
    std::array<std::string, 8> AddressLine;

    double mdblEntryLine = 0; // the height of one 7-point entry line
};

} // namespace school
