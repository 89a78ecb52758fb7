#pragma once
// "Print Adjustment Report": the bills added, adjusted and exonerated in a range
// of dates, one section each, every bill with its version before and after the
// change, in control, map, name or bill-number order. The county editions show
// the seven taxing bodies of a bill; the school editions derive and show their
// two levies, and the interim editions their interim bill numbers.
#include "OrderedReportForm.h"

#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class frmPrintAdjustmentReport : public reports::OrderedReportForm {
public:
    frmPrintAdjustmentReport();

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click() override;

    // The seven taxing bodies' face columns of a county bill row, in print order.
    static constexpr std::size_t kBodies = 7;
    static const std::array<const char *, kBodies> kFaceColumns;

protected:
    enum class Section { Added, Adjusted, Exonerated };

    // A taxing body (or levy) of the entry and totals blocks: its label with the
    // colon ("" when it has no name and no line) and its face column.
    struct Body {
        std::string label;
        const char *column;
    };
    // What an edition prints differently; the run itself is shared.
    struct Layout {
        std::string title;             // before the interim text
        std::array<double, 3> reserve; // the page-break reserve of each section
        // The line under the first body stays when the second body has no name,
        // with the paid text on it; otherwise the paid text goes beside the
        // second body printed, and with one body there is none.
        bool keepsSecondLine;
        int blanksBeforeBodyTotals;    // empty lines between the totals line and the bodies
        int spareTotalsLines;          // more room the totals block asks for
        bool versionApart;             // "-" and the version printed as an item of their own
    };
    virtual Layout PageLayout() const;
    virtual std::vector<Body> Bodies() const;
    // The column numbering the bills shown and ordered.
    virtual std::string BillColumn() const { return "BillNo"; }
    // The names of the bodies, read at the start of a run.
    virtual void ReadTaxingBodyNames();

    // The name with its colon, or "" for a blank name.
    static std::string Labelled(const std::string &name);

    db::Recordset mrsMillfile;
    core::FixedString<10> mstrS1TaxName;

private:
    void PrintReport();
    void ClearSectionTotals();
    void PrintAddedBills();
    void PrintAdjustedBills();
    void PrintExoneratedBills();
    void PrintSection(Section section);
    void PrintAdjustmentPageHeader();
    void PrintAdjustmentLine();
    void PrintAdjustmentTotals();
    void PrintBodyLine(const std::string &label, vb::Currency prev, vb::Currency adj);
    // An amount ending at `edge`, with `room` twips before the column ahead.
    void PrintAmount(double edge, vb::Currency amount, double room, reports::LineEnd end = reports::LineEnd::Keep);
    // `ends`: where what stands on the totals line and on the line above ends.
    void PrintTotalAmount(double edge, vb::Currency amount, reports::TotalsEnds &ends);

    // The version of a bill that a row holds: assessments and the bodies' faces.
    // The assessments print as stored, however large: no amount is worked out from them.
    struct Version {
        int64_t land = 0;
        int64_t impr = 0;
        std::vector<vb::Currency> faces;
        // Where they were read, to name it should a section's sum pass 64 bits.
        vb::Variant storedLand, storedImpr;
        db::Recordset source; // on the row; closed for no version
        std::string table, row;
        vb::Currency Tax() const;
    };
    // `table`: the row's own table, TCMaster or TCAdjust.
    Version VersionOf(const db::Recordset &row, const std::string &table) const;
    Version NoVersion() const;
    // Fills the entry block for the current row of the section.
    void FillEntry(Section section, const db::Recordset &row);
    // Adds the entry's versions into the section totals; every sum and change
    // they print is worked out first.
    void AddToSectionTotals();
    // Lines the bodies of an entry take, for the room test.
    int PrintedBodyLines() const;

    db::Recordset mrsRows;
    db::Recordset mrsBill;
    db::Recordset mrsPrevious;

    std::array<core::FixedString<10>, 5> mstrSpecTaxName;
    core::FixedString<21> mstrOrderCaption;
    core::FixedString<16> mstrSectionTitle;
    bool mbPrinted = false;
    std::vector<Body> mBodies;
    Layout mLayout;

    // The entry block: one bill's change, its previous and adjusted version.
    int mintAdjNo = 0;
    core::FixedString<30> mstrReason;
    core::FixedString<10> mstrAdjDate;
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
    std::vector<vb::Currency> mcurSecPrev, mcurSecAdj;
};
