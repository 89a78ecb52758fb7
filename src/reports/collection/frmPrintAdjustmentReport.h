#pragma once
// "Print Adjustment Report": the bills added, adjusted and exonerated in a range
// of dates, one section each, every bill with its version before and after the
// change, in control, map, name or bill-number order.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>

class frmPrintAdjustmentReport : public reports::ReportForm {
public:
    frmPrintAdjustmentReport();

    forms::Frame fraPrintOrder{this, "fraPrintOrder"};
    forms::OptionButton optControl{fraPrintOrder, "optControl"};
    forms::OptionButton optMap{fraPrintOrder, "optMap"};
    forms::OptionButton optName{fraPrintOrder, "optName"};
    forms::OptionButton optBill{fraPrintOrder, "optBill"};
    forms::Label lblStartDate{this, "lblStartDate"};
    forms::TextBox txtStartDate{this, "txtStartDate"};
    forms::Label lblEndDate{this, "lblEndDate"};
    forms::TextBox txtEndDate{this, "txtEndDate"};
    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();

    // The seven taxing bodies' face columns of a bill row, in print order.
    static constexpr std::size_t kBodies = 7;
    static const std::array<const char *, kBodies> kFaceColumns;

private:
    enum class Section { Added, Adjusted, Exonerated };

    void PrintReport();
    void ReadTaxingBodyNames();
    void ClearSectionTotals();
    void PrintAddedBills();
    void PrintAdjustedBills();
    void PrintExoneratedBills();
    void PrintSection(Section section);
    void PrintAdjustmentPageHeader();
    void PrintAdjustmentLine();
    void PrintAdjustmentTotals();

    // The version of a bill that a row holds: assessments and the seven faces.
    struct Version {
        int32_t land = 0;
        int32_t impr = 0;
        std::array<vb::Currency, kBodies> faces{};
        vb::Currency Tax() const;
    };
    static Version VersionOf(const db::Recordset &row);
    // Fills the entry block for the current row of the section.
    void FillEntry(Section section, const db::Recordset &row);
    // The body lines printed under "COUNTY:": a label, or "" when the body has no name.
    std::array<std::string, kBodies> BodyLabels() const;
    // Lines an entry and a totals block take, for the room test.
    int PrintedBodyLines() const;

    db::Recordset mrsBill;
    db::Recordset mrsAdjust;
    db::Recordset mrsPriorAdjust;
    db::Recordset mrsPrevious;
    db::Recordset mrsControlAdjust;
    db::Recordset mrsMillfile;
    db::Recordset mrsSpectax;

    FixedString<10> mstrS1TaxName;
    std::array<FixedString<10>, 5> mstrSpecTaxName;
    FixedString<21> mstrOrderCaption;
    FixedString<16> mstrSectionTitle;
    bool mbPrinted = false;
    int mintSpecTax = 0;
    int mintHeaderY = 0;

    // The entry block: one bill's change, its previous and adjusted version.
    int mintAdjNo = 0;
    FixedString<30> mstrReason;
    FixedString<10> mstrAdjDate;
    Version mPrev;
    Version mAdj;
    // Who the entry is about: the bill's TCMaster row, or the changed row itself
    // when the bill is not on file.
    struct Identity {
        std::string control, name, billNo, map, payFlag;
    } mBill;

    // Section totals. Assessment sums are 64-bit: a section of a large duplicate
    // passes the 32-bit range.
    int32_t mintTransCount = 0;
    int64_t mlngSecPrevLand = 0, mlngSecPrevImpr = 0, mlngSecAdjLand = 0, mlngSecAdjImpr = 0;
    vb::Currency mcurSecPrevTax, mcurSecAdjTax;
    std::array<vb::Currency, kBodies> mcurSecPrev{}, mcurSecAdj{};
};
