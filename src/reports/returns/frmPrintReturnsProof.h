#pragma once
// "Print Returns - Proof": every unpaid bill of the edition's own database in its
// current version, one line each with its faces per column and its total face,
// then the number of returns and the face, penalty and returned totals. The
// county editions show the seven taxing bodies; the school editions derive and
// show the two school levies.
#include "ReturnBills.h"

#include "reports/common/ReportFrame.h"

#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class frmPrintReturnsProof : public reports::ReportForm {
public:
    frmPrintReturnsProof();

    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // A money column: its two head rows (no head when the first is empty) and
    // its right edge back from the printable width.
    struct Column {
        std::string row1, row2;
        double inset;
    };
    // What an edition prints differently; the run itself is shared.
    struct Layout {
        std::string title; // before the interim text
        int orientation;
        std::vector<Column> columns;
        const char *totalsMask;     // of the column totals
        const char *incompleteText; // a bill flagged adjusted without its rows
    };
    // What a bill returns: the face still owed per column, and the whole amount
    // due in the penalty period per column.
    struct Amounts {
        std::vector<vb::Currency> face, penaltyPeriod;
    };
    struct Totals {
        int count = 0; // 32 bits: a large duplicate has more than 32,767 returns
        std::vector<vb::Currency> face, penaltyPeriod;
    };

    virtual Layout PageLayout() const;
    // The names of the heads, read at the start of a run.
    virtual void ReadNames();
    // The unpaid bills, in bill-number order.
    virtual std::string Selection() const;
    // The bill's amounts; none when it is not returned.
    virtual std::optional<Amounts> AmountsOf(const db::Recordset &bill, const db::Recordset &version) const;

    const Totals &ProofTotals() const { return mTotals; }
    // The blank flag of an unpaid bill: a Null or empty PayFlag is one too.
    static bool Unpaid(const db::Recordset &bill);

    core::FixedString<10> strCounty1Name;
    std::array<core::FixedString<10>, 5> strSpecialNames;

private:
    enum class Outcome { Printed, IncompleteAdjustment };

    // The totals block's sums of the columns.
    struct Closing {
        vb::Currency face, returned, penalty;
    };
    static Closing ClosingOf(const Totals &totals);

    Outcome PrintProof();
    void ClearReturnTotals();
    void AccumulateReturnTotals(const Amounts &amounts);
    void PrintReturnsPageHeader();
    void PrintReturnLine(const Amounts &amounts);
    void PrintReturnsTotals();
    // The seven (or two) column figures and the total, ending the line.
    void PrintFigures(const std::vector<std::string> &figures);
    double FigureRoom(std::size_t column) const;

    db::Recordset rsUnpaid;
    db::Recordset rsAdjust;
    db::Recordset rsVersion; // names rsAdjust or rsUnpaid

    Layout mLayout;
    Totals mTotals;
};
