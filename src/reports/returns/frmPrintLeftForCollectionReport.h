#pragma once
// "Print Tax Returns": the return of uncollected taxes handed over to the tax
// claim office. The unpaid bills of the main database and of the edition's
// interim databases, merged in the order of their current names, one entry of
// eight lines each with its tax lines; page totals at the foot of every page;
// then a closing page with the totals of each database and of the district and
// the certification. The county editions return their seven taxing bodies; the
// school editions derive and return the two school levies.
#include "ReturnBills.h"

#include "core/CommonForm.h"
#include "core/Database.h"
#include "core/Globals.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Currency.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class frmPrintLeftForCollectionReport : public core::CommonForm {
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
        std::vector<vb::Currency> face, penalty;
    };

protected:
    // A database the returns are read from: the main one first.
    struct Source {
        std::string label;       // the entry's source line and the closing heading's start
        const db::Reader *cn;    // the main database or an interim one, read
        int interim;             // 1 or 2: an interim one, opened and closed by the run; 0: the main one
        const char *missingText; // the message when an interim one cannot be opened
        std::string dataSource;  // an interim one's data source
    };
    // What an edition returns differently; the run itself is shared.
    struct Layout {
        std::vector<Source> sources;
        int bodies;               // taxing bodies or levies of a bill
        int pageTotalsLines;      // an empty line and the most tax lines of the page totals
        int closingFeedsBefore;   // empty lines before each closing block
        int closingFeedsAfter;    // and after it
        int certificationFeeds;   // empty lines before the certification
        std::string measure;      // the tax label the R/E heads are centred on
        const char *incompleteAddress, *incompleteAdjustment;
    };
    virtual Layout RunLayout() const;
    // The names of the taxing bodies, read at the start of a run.
    virtual void ReadNames();
    // The condition on the payment flags of a database's unpaid bills.
    virtual std::string PayCondition(std::size_t source) const;
    // The face and penalty the bill returns per body; none when it is not returned.
    virtual std::optional<ReturnTotals> AmountsOf(const db::Recordset &bill, const db::Recordset &version) const;
    // The tax lines of an entry or the page totals, or of a closing block.
    virtual void FillTaxLines(const ReturnTotals &amounts, bool closing);
    // The source line of an entry.
    virtual std::string SourceLine(std::size_t source, const db::Recordset &bill) const;

    // A bill's blank flag: a Null or empty flag is blank too.
    static bool Blank(const vb::Variant &flag);
    void ClearTaxLines();
    void AddTaxLine(const std::string &label, vb::Currency face, vb::Currency penalty, bool namedBody = false);
    const ReturnTotals &SourceTotals(std::size_t source) const { return mSourceTotals.at(source); }
    const ReturnTotals &DistrictTotalsOfRun() const { return DistrictTotals; }

    db::Recordset rsDistrict;
    db::Recordset rsCounty;
    db::Recordset rsTwpboro;
    db::Recordset rsMillfile;

private:
    enum class Outcome { Printed, IncompleteAddress, IncompleteAdjustment };

    bool OpenInterims();
    void CloseInterims();
    Outcome PrintReturns();
    void CloseRecordsets();

    // Totals and tax lines.
    ReturnTotals NoTotals() const;
    void AccumulateReturnTotals(const ReturnTotals &amounts);
    // The tax lines of such totals worked out as they print, and let go.
    void AddUpTaxLines(const ReturnTotals &totals, bool closing);
    void PrintTaxLine(int line, const std::string &tag);
    void PrintTotalsTaxLine(int line);
    void PrintPageTotals();
    void PrintClosingTotals(const ReturnTotals &totals, const std::string &heading);
    void DrawSumRules(double r1, double r2, double r3);
    // Where the face, penalty and total of a tax line end: at their columns'
    // edges, or back from them so that each leaves a blank before the next.
    std::array<double, 3> AmountRights(const std::array<double, 3> &edges, const std::array<std::string, 3> &amounts);
    // The face, penalty and total of a tax line, right-aligned at `rights`.
    void PrintAmounts(const std::array<double, 3> &edges, const std::array<double, 3> &rights,
                      const std::array<std::string, 3> &amounts);

    // Headings and certification.
    void PrintReturnsHeader();
    void PrintReturnsTotalsHeader();
    void PrintHeadingTop();
    void PrintCertification();

    // One entry.
    void PrintReturnEntry(const ReturnTotals &amounts);

    // Where the page totals begin, and whether the entry about to print still
    // ends above them.
    double PageTotalsTop() const;
    bool EntryFits() const;
    // A closing block that would run below the page goes on a fresh page.
    void KeepOnPage(double height);

    std::vector<db::Recordset> rsLists; // one per source
    db::Recordset rsCurrent;            // the current list's row
    std::size_t mSource = 0;
    db::Recordset rsAddress;
    db::Recordset rsNameAddress; // names rsAddress or rsCurrent
    db::Recordset rsAdjust;
    db::Recordset rsVersion; // names rsAdjust or rsCurrent

    Layout mLayout;
    bool bFirstPage = true;
    // Which database and bill an integrity stop was found in.
    std::string mstrStopAt;

    ReturnTotals PageTotals, DistrictTotals;
    std::vector<ReturnTotals> mSourceTotals;

    std::array<std::string, 12> strTaxLabel;
    std::array<vb::Currency, 12> curTaxFace{};
    std::array<vb::Currency, 12> curTaxPenalty{};
    int mintTaxLines = 0;
    bool bTotalRules = false;
    // Where the figures of the last tax line printed end: the sum rules under them.
    std::array<double, 3> mAboveRights{9050, 9900, 10750};

    std::array<std::string, 12> strAddressLine;
    core::FixedString<8> strBillText;

    double mdblEntryLine = 0; // the height of one 7-point entry line

protected:
    core::FixedString<10> strCounty1Name;
    core::FixedString<10> strCounty2Name;
    std::array<core::FixedString<10>, 5> strSpecialNames;
};
