#pragma once
// "Print Adjustment Report" of the school editions: the bills added, adjusted
// and exonerated in a range of dates, one section each, every bill with its
// assessment and its two school levies before and after the change, in control,
// map, name or bill-number order. The interim editions order and show the bills
// by their interim bill number.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <cstdint>

namespace school {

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

private:
    enum class Section { Added, Adjusted, Exonerated };

    void ReadMunicipality();
    void PrintReport();
    void ClearSectionTotals();
    void PrintAddedBills();
    void PrintAdjustedBills();
    void PrintExoneratedBills();
    void PrintSection(Section section);
    void FillEntry(Section section, const db::Recordset &row);
    void PrintAdjustmentPageHeader();
    void PrintAdjustmentLine();
    void PrintAdjustmentTotals();
    // The name of the second levy with its colon, or "" when it has none.
    std::string SecondLevyLabel() const;

    // A version of a bill: assessments and the two levies.
    struct Version {
        int32_t land = 0;
        int32_t impr = 0;
        vb::Currency school, school1;
        vb::Currency Tax() const { return school + school1; }
    };
    static Version VersionOf(const db::Recordset &row);

    db::Recordset mrsMillfile;
    db::Recordset mrsRows;
    db::Recordset mrsMaster;
    db::Recordset mrsEarlier;

    // The interim editions number their bills in IBillNo.
    bool mbInterimBillNo = false;
    FixedString<10> mstrS1TaxName;
    FixedString<21> mstrOrderCaption;
    FixedString<16> mstrSectionTitle;
    bool mbPrinted = false;
    int mintHeaderTop = 0;

    // The bill being printed.
    struct Identity {
        std::string control, name, billNo, map, payFlag;
    } mBill;
    int mintAdjNo = 0;
    FixedString<30> mstrReason;
    FixedString<10> mstrAdjDate;
    Version mPrev;
    Version mCur;

    // Section totals. Assessment sums are 64-bit: a section of a large duplicate
    // passes the 32-bit range.
    int32_t mintTransCount = 0;
    int64_t mlngPrevLand = 0, mlngPrevImpr = 0, mlngCurLand = 0, mlngCurImpr = 0;
    vb::Currency mcurPrevTax, mcurPrevSchool, mcurPrevSchool1, mcurCurTax, mcurCurSchool, mcurCurSchool1;
};

} // namespace school
