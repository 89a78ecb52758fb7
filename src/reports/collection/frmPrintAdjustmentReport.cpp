#include "ledger/BillVersions.h"
#include "ledger/StoredFlags.h"
#include "ledger/Installation.h"
#include "ledger/StoredNumbers.h"
#include "ledger/TaxingBodies.h"
#include "frmPrintAdjustmentReport.h"

#include "core/FlagConditions.h"
#include "core/Database.h"

#include "core/TextFitting.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <functional>

using core::FlagOtherThan;
using core::gcnDatabase;

using namespace forms;
using reports::LineEnd;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Adjustment Report";
const char *kAmount = "$#,###,##0.00";
const char *kAssessed = "#,###,###,##0";
constexpr double kReserve = 1000;
// Room between a column's edge and the one ahead of it: the next column's, or
// the body labels' before the previous amounts of the body lines.
constexpr double kColumnRoom = 1000;
constexpr double kBodyRoom = 3000;

std::string Amount(vb::Currency c) { return vb::Format(vb::Variant(c), kAmount); }
std::string Assessed(int64_t n) { return vb::Format(vb::Variant(static_cast<long long>(n)), kAssessed); }

// Per order option: the caption and the columns ahead of the bill number in
// each section's order clause ("" for bill-number order).
struct Order {
    const char *caption;
    const char *added;
    const char *adjusted; // also the exonerations'
};
constexpr Order kOrders[] = {
    {"Control Number Order", "TCMaster.Control, ", "Control, "},
    {"Map Number Order", "TCMaster.Map, ", "Map, "},
    {"Name Order", "TCMaster.Name, ", "Name, "},
    {"Bill Number Order", "", ""},
};

const char *kTitles[] = {"Added Bills", "Adjusted Bills", "Exonerated Bills"};

const struct {
    const char *flag;
    const char *text;
} kPaid[] = {{"D", "***  Paid at Discount  ***"}, {"F", "***  Paid at Face  ***"}, {"P", "***  Paid at Penalty  ***"}};

} // namespace

const std::array<const char *, frmPrintAdjustmentReport::kBodies> frmPrintAdjustmentReport::kFaceColumns =
    ledger::ColumnOfEach(&ledger::BodyColumns::face);

vb::Currency frmPrintAdjustmentReport::Version::Tax() const
{
    vb::Currency tax;
    for (vb::Currency f : faces)
        tax += f;
    return tax;
}

frmPrintAdjustmentReport::Version frmPrintAdjustmentReport::NoVersion() const
{
    Version v;
    v.faces.assign(mBodies.size(), vb::Currency());
    return v;
}

frmPrintAdjustmentReport::Version frmPrintAdjustmentReport::VersionOf(const db::Recordset &row,
                                                                      const std::string &table) const
{
    Version v;
    v.source = row;
    v.table = table;
    v.row = "bill " + vb::Trim(row["BillNo"].text()) +
            (table == "TCAdjust" ? ", adjustment " + ledger::ShownWhole(row["AdjNo"]) : std::string());
    v.storedLand = row["AssLand"];
    v.storedImpr = row["AssImpr"];
    v.land = ledger::ShownWholeNumber(v.storedLand, table + ".AssLand", v.row);
    v.impr = ledger::ShownWholeNumber(v.storedImpr, table + ".AssImpr", v.row);
    // The faces are added up into the version's tax.
    ledger::AmountsAddUp(row, table, v.row);
    for (const Body &body : mBodies)
        v.faces.push_back(row[body.column].money());
    return v;
}

frmPrintAdjustmentReport::frmPrintAdjustmentReport() : OrderedReportForm("frmPrintAdjustmentReport", kCaption) {}

void frmPrintAdjustmentReport::Form_Load() { LoadReportForm(4800, 4620); }

void frmPrintAdjustmentReport::Form_Unload()
{
    for (db::Recordset *rs : {&mrsRows, &mrsBill, &mrsPrevious, &mrsMillfile})
        rs->Close();
    // The versions name the rows they were read from.
    mPrev = mAdj = Version();
    UnloadReportForm();
}

// ---------------------------------------------------------------- the run

void frmPrintAdjustmentReport::cmdPrint_Click()
{
    if (!StartRun(printing::vbPRORLandscape, 9))
        return;
    if (reports::PrintOrDiscard(kCaption, [this] { PrintReport(); })) {
        // A range that holds no change (a start after its end included) prints
        // nothing, and says so as the address report does.
        if (mbPrinted)
            MsgBox("Printing complete.", vbOKOnly, kCaption);
        else
            MsgBox("There are no adjustments made in this date range.", vbOKOnly | vbExclamation, kCaption);
    }
    Unload();
}

void frmPrintAdjustmentReport::PrintReport()
{
    ReadMunicipality();
    ReadTaxingBodyNames();
    mBodies = Bodies();
    mLayout = PageLayout();
    mbPrinted = false;
    for (void (frmPrintAdjustmentReport::*section)() : {&frmPrintAdjustmentReport::PrintAddedBills,
                                                        &frmPrintAdjustmentReport::PrintAdjustedBills,
                                                        &frmPrintAdjustmentReport::PrintExoneratedBills}) {
        ClearSectionTotals();
        (this->*section)();
    }
    reports::EndReportJob(printing::Printer(), mbPrinted);
}

std::string frmPrintAdjustmentReport::Labelled(const std::string &name)
{
    return vb::Trim(name).empty() ? std::string() : vb::Trim(name) + ":";
}

void frmPrintAdjustmentReport::ReadTaxingBodyNames()
{
    ledger::OpenCountyMillfile(mrsMillfile);
    const std::string s1 = mrsMillfile.Eof() ? std::string() : mrsMillfile["S1TaxName"].text();
    mstrS1TaxName = vb::Trim(s1).empty() ? std::string() : s1;

    // Five places; rows beyond them name no column of the county editions.
    const reports::SpecialTaxNames names = reports::ReadSpecialTaxNames(District(), Ward(), "", {"", "", "", ""});
    mstrSpecTaxName[0] = names.county;
    for (std::size_t slot = 0; slot < names.municipal.size(); ++slot)
        mstrSpecTaxName[slot + 1] = names.municipal[slot];
}

std::vector<frmPrintAdjustmentReport::Body> frmPrintAdjustmentReport::Bodies() const
{
    return {{"COUNTY:", kFaceColumns[0]},
            {Labelled(mstrS1TaxName.str()), kFaceColumns[1]},
            {Labelled(mstrSpecTaxName[0].str()), kFaceColumns[2]},
            {vb::UCase(vb::Trim(mstrBoroTwp.str())) + ":", kFaceColumns[3]},
            {Labelled(mstrSpecTaxName[1].str()), kFaceColumns[4]},
            {Labelled(mstrSpecTaxName[2].str()), kFaceColumns[5]},
            {Labelled(mstrSpecTaxName[3].str()), kFaceColumns[6]}};
}

frmPrintAdjustmentReport::Layout frmPrintAdjustmentReport::PageLayout() const
{
    return {"Tax Collector Adjustment Report - County / " + vb::Trim(mstrBoroTwp.str()), {1000, 1000, 1000}, false, 0, 1, true};
}

void frmPrintAdjustmentReport::ClearSectionTotals()
{
    mintTransCount = 0;
    mlngSecPrevLand = mlngSecPrevImpr = mlngSecAdjLand = mlngSecAdjImpr = 0;
    mcurSecPrevTax = mcurSecAdjTax = vb::Currency();
    mcurSecPrev.assign(mBodies.size(), vb::Currency());
    mcurSecAdj.assign(mBodies.size(), vb::Currency());
}

int frmPrintAdjustmentReport::PrintedBodyLines() const
{
    int lines = 0;
    for (const Body &body : mBodies)
        lines += body.label.empty() ? 0 : 1;
    return mLayout.keepsSecondLine ? std::max(lines, 2) : lines;
}

// ---------------------------------------------------------------- sections

void frmPrintAdjustmentReport::PrintAddedBills() { PrintSection(Section::Added); }
void frmPrintAdjustmentReport::PrintAdjustedBills() { PrintSection(Section::Adjusted); }
void frmPrintAdjustmentReport::PrintExoneratedBills() { PrintSection(Section::Exonerated); }

void frmPrintAdjustmentReport::PrintSection(Section section)
{
    const Order &order = kOrders[ChosenOrder()];
    mstrOrderCaption = order.caption;
    const std::string bill = BillColumn();

    std::string sql;
    switch (section) {
    case Section::Added:
        // Paired by the bill number in every edition: the interim editions give
        // every bill they add the same interim number, which would pair each
        // addition with all of them.
        sql = "Select TCMaster.*, TCAdds.Reason, TCAdds.AdjDate from TCAdds inner join TCMaster on "
              "(TCAdds.BillNo=TCMaster.BillNo) where " + reports::InDateRange("TCAdds.AdjDate") + " order by " +
              std::string(order.added) + "TCMaster." + bill;
        break;
    case Section::Adjusted:
        // A change without a flag is an adjustment: it is not left out of both sections.
        sql = "Select * from TCAdjust where " + reports::InDateRange("AdjDate") + " and " + FlagOtherThan("AdjFlag", 'X') +
              " order by " +
              std::string(order.adjusted) + bill + ", AdjNo";
        break;
    case Section::Exonerated:
        sql = "Select * from TCAdjust where " + reports::InDateRange("AdjDate") + " and " + core::FlagIs("AdjFlag", 'X') + " order by " +
              std::string(order.adjusted) + bill + ", AdjNo";
        break;
    }
    const db::Params dates{vb::Variant(reports::DateOfBox(txtStartDate)), vb::Variant(reports::DateOfBox(txtEndDate))};
    // A version whose flag is no letter is neither an adjustment nor an exoneration.
    if (section != Section::Added)
        ledger::flag::StopAtNoLetter("TCAdjust", {"AdjFlag"}, reports::InDateRange("AdjDate"), dates);
    mrsRows = db::Recordset();
    mrsRows.Open(sql, gcnDatabase, dates);
    mstrSectionTitle = kTitles[int(section)];
    if (mrsRows.Eof())
        return;
    mbPrinted = true;
    PrintAdjustmentPageHeader();

    printing::PrinterObject &p = printing::Printer();
    for (; !mrsRows.Eof(); mrsRows.MoveNext()) {
        ShowBill(mrsRows, bill);
        FillEntry(section, mrsRows);

        auto add = [](int64_t &sum, int64_t value, const Version &v, const vb::Variant &stored, const char *column) {
            sum = ledger::AddShownWhole(sum, value, stored, v.table + column, v.row);
        };
        add(mlngSecPrevLand, mPrev.land, mPrev, mPrev.storedLand, ".AssLand");
        add(mlngSecPrevImpr, mPrev.impr, mPrev, mPrev.storedImpr, ".AssImpr");
        add(mlngSecAdjLand, mAdj.land, mAdj, mAdj.storedLand, ".AssLand");
        add(mlngSecAdjImpr, mAdj.impr, mAdj, mAdj.storedImpr, ".AssImpr");
        AddToSectionTotals();

        p.FontBold(false);
        // Lines 1 and 2, the body lines, the empty line and the rule.
        if (reports::PastPageBreak(p, mLayout.reserve[int(section)]) ||
            !reports::Fits(p, reports::Lines(p, 4 + PrintedBodyLines())))
            PrintAdjustmentPageHeader();
        PrintAdjustmentLine();
    }
    p.FontBold(false);
    int bodies = 0;
    for (const Body &body : mBodies)
        bodies += body.label.empty() ? 0 : 1;
    if (!reports::Fits(p, reports::Lines(p, 1 + mLayout.blanksBeforeBodyTotals + bodies + mLayout.spareTotalsLines)))
        PrintAdjustmentPageHeader();
    PrintAdjustmentTotals();
}

void frmPrintAdjustmentReport::AddToSectionTotals()
{
    // Each sum past what an amount holds is said by the row whose amounts take
    // it there; a change, by the version the change brought (an exoneration's,
    // the one it took away).
    const auto addedUp = [](const Version &v, const std::function<void()> &add) {
        if (v.source.IsOpen())
            ledger::AddedUp(v.source, v.table, v.row, add);
        else
            add();
    };
    vb::Currency prevTax, adjTax;
    std::vector<vb::Currency> prev = mcurSecPrev, adj = mcurSecAdj;
    addedUp(mPrev, [&] {
        prevTax = mcurSecPrevTax + mPrev.Tax();
        for (std::size_t i = 0; i < mBodies.size(); ++i)
            prev[i] += mPrev.faces[i];
    });
    addedUp(mAdj, [&] {
        adjTax = mcurSecAdjTax + mAdj.Tax();
        for (std::size_t i = 0; i < mBodies.size(); ++i)
            adj[i] += mAdj.faces[i];
    });
    // The changes the entry and the totals print.
    addedUp(mAdj.source.IsOpen() ? mAdj : mPrev, [&] {
        (void)(mAdj.Tax() - mPrev.Tax());
        (void)(adjTax - prevTax);
        for (std::size_t i = 0; i < mBodies.size(); ++i) {
            (void)(mAdj.faces[i] - mPrev.faces[i]);
            (void)(adj[i] - prev[i]);
        }
    });
    mcurSecPrevTax = prevTax;
    mcurSecAdjTax = adjTax;
    mcurSecPrev = std::move(prev);
    mcurSecAdj = std::move(adj);
}

void frmPrintAdjustmentReport::FillEntry(Section section, const db::Recordset &row)
{
    // The bill and its versions are found by the bill number: several bills
    // may share a parcel's control number.
    if (section == Section::Added) {
        mrsBill = row;
    } else {
        mrsBill = db::Recordset();
        ledger::OpenBill(mrsBill, gcnDatabase, row["BillNo"]);
    }
    // A changed row whose bill is not on file names itself and is compared with nothing.
    const bool onFile = !mrsBill.Eof();
    const db::Recordset &identity = onFile ? mrsBill : row;
    mBill = {identity["Control"].text(), identity["Name"].text(), identity[BillColumn()].text(),
             identity["Map"].text(), onFile ? mrsBill["PayFlag"].text() : std::string()};
    // In name order a change stands under its own row's name: it prints that
    // name, so a renamed bill is found where the reader looks for it.
    if (ChosenOrder() == NameOrder && section != Section::Added)
        mBill.name = row["Name"].text();
    const Version billed = onFile ? VersionOf(mrsBill, "TCMaster") : NoVersion();

    // The version's number prints beside the bill's: one the programs cannot
    // hold stops the report, naming it.
    mintAdjNo = section == Section::Added
                    ? 0
                    : int(ledger::StoredWhole(row["AdjNo"], "TCAdjust.AdjNo", "bill " + vb::Trim(row["BillNo"].text())));
    mstrReason = row["Reason"].text();
    mstrAdjDate = row["AdjDate"].text();

    if (section == Section::Added) {
        mPrev = NoVersion();
        mAdj = VersionOf(row, "TCMaster");
        return;
    }
    // The previous version: the bill's change just before this one, wherever
    // its date lies, or the bill as first billed.
    mrsPrevious = db::Recordset();
    mrsPrevious.Open("Select * from TCAdjust where BillNo = ? and AdjNo < ? order by Billno, AdjNo", gcnDatabase,
                     {row["BillNo"], row["AdjNo"]});
    if (mrsPrevious.Eof()) {
        mPrev = billed;
    } else {
        mrsPrevious.MoveLast();
        mPrev = VersionOf(mrsPrevious, "TCAdjust");
    }
    mAdj = section == Section::Adjusted ? VersionOf(row, "TCAdjust") : NoVersion();
}

// ---------------------------------------------------------------- page header

void frmPrintAdjustmentReport::PrintAdjustmentPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    const std::string range = RangeLine();
    reports::PrintHeaderTop(p, Municipality(p), vb::RTrim(mstrOrderCaption.str()), WithInterim(mLayout.title),
                            range);
    p.FontSize(10);
    PrintLeft(p, 0, mstrSectionTitle.str(), LineEnd::End);

    p.FontSize(8);
    p.FontBold(true);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);

    struct Head {
        const char *text;
        double at;  // left: the start; centred: the centre; right: the distance back from W
        char align; // 'L', 'C', 'R'
    };
    static const Head line1[] = {{"Control #", 0, 'L'},
                                 {"Name", 2100, 'C'},
                                 {"-----  Previous Assessment  -----", 7900, 'R'},
                                 {"-----  Adjusted Assessment  -----", 4900, 'R'},
                                 {"Net", 3900, 'R'},
                                 {"Adjust", 0, 'R'}};
    static const Head line2[] = {{"Bill #", 0, 'L'}, {"Map #", 2100, 'C'}, {"Land", 9900, 'R'},  {"Impr", 8900, 'R'},
                                 {"Tax", 7900, 'R'}, {"Land", 6900, 'R'},  {"Impr", 5900, 'R'},  {"Tax", 4900, 'R'},
                                 {"Change", 3900, 'R'}, {"Reason", 2350, 'c'}, {"Date", 0, 'R'}};
    auto printHeads = [&](const Head *heads, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            mstrPrintLine = heads[i].text;
            const LineEnd end = i + 1 == count ? LineEnd::End : LineEnd::Keep;
            switch (heads[i].align) {
            case 'L': PrintLeft(p, heads[i].at, mstrPrintLine, end); break;
            case 'C': PrintCentredOn(p, heads[i].at, mstrPrintLine, end); break;
            case 'c': PrintCentredOn(p, W - heads[i].at, mstrPrintLine, end); break;
            default: PrintRight(p, W - heads[i].at, mstrPrintLine, end); break;
            }
        }
    };
    printHeads(line1, std::size(line1));
    printHeads(line2, std::size(line2));

    p.CurrentY(p.CurrentY() + 25);
    reports::Rule(p);
    p.Print();
}

// ---------------------------------------------------------------- entry and totals

void frmPrintAdjustmentReport::PrintBodyLine(const std::string &label, vb::Currency prev, vb::Currency adj)
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    PrintRight(p, W - 10900, label);
    PrintAmount(W - 7900, prev, kBodyRoom);
    PrintAmount(W - 4900, adj, kBodyRoom);
    PrintAmount(W - 3900, adj - prev, kColumnRoom, LineEnd::End);
}

// Seven digits with the sign are too wide for the 1000 twips between columns:
// such an amount prints up to two points smaller when it would leave no blank
// before it.
void frmPrintAdjustmentReport::PrintAmount(double edge, vb::Currency amount, double room, reports::LineEnd end)
{
    printing::PrinterObject &p = printing::Printer();
    mstrPrintLine = Amount(amount);
    reports::PrintFigureRight(p, edge, mstrPrintLine, room, {reports::Blank(p), int(core::kMostShrink)});
    if (end == LineEnd::End)
        p.Print();
}

// A total too wide for what stands before it on the totals line, even two
// points smaller, stands on the free line above, clear of the totals there.
void frmPrintAdjustmentReport::PrintTotalAmount(double edge, vb::Currency amount, reports::TotalsEnds &ends)
{
    printing::PrinterObject &p = printing::Printer();
    mstrPrintLine = Amount(amount);
    reports::PrintTotalRight(p, edge, mstrPrintLine, ends, p.CurrentY() - p.TextHeight());
}

void frmPrintAdjustmentReport::PrintAdjustmentLine()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    p.FontBold(false);

    // The name and the reason keep to their columns: a long one loses its tail.
    const double landLeft = W - 9900 - p.TextWidth(Assessed(mPrev.land));
    PrintLeft(p, 0, mBill.control);
    PrintLeft(p, 900, reports::CutToWidth(p, vb::Trim(mBill.name), landLeft - 60 - 900));
    PrintRight(p, W - 9900, Assessed(mPrev.land));
    PrintRight(p, W - 8900, Assessed(mPrev.impr));
    PrintAmount(W - 7900, mPrev.Tax(), kColumnRoom);
    PrintRight(p, W - 6900, Assessed(mAdj.land));
    PrintRight(p, W - 5900, Assessed(mAdj.impr));
    PrintAmount(W - 4900, mAdj.Tax(), kColumnRoom);
    PrintAmount(W - 3900, mAdj.Tax() - mPrev.Tax(), kColumnRoom);
    // The date prints with the blanks that fill it to ten, so it starts that
    // much further left: the reason stops short of where it starts, a point or
    // two smaller before its tail gives way.
    const double reasonRoom = 3700 - p.TextWidth(mstrAdjDate.str()) - 60;
    core::KeepFitted(p, W - 3700, vb::Trim(mstrReason.str()), reasonRoom);
    PrintRight(p, W, mstrAdjDate.str(), LineEnd::End);

    if (mLayout.versionApart) {
        PrintLeft(p, 0, vb::Trim(mBill.billNo));
        if (mintAdjNo != 0)
            p.PrintKeepLine("-" + std::to_string(mintAdjNo));
    } else {
        PrintLeft(p, 0, vb::Trim(mBill.billNo) + (mintAdjNo != 0 ? "-" + std::to_string(mintAdjNo) : ""));
    }
    // The map is a number and has its line to itself: it prints whole.
    PrintLeft(p, 900, vb::Trim(mBill.map), LineEnd::End);

    std::string paid;
    for (const auto &k : kPaid)
        if (mBill.payFlag == k.flag)
            paid = k.text;

    int printed = 0;
    for (std::size_t i = 0; i < mBodies.size(); ++i) {
        if (mBodies[i].label.empty())
            continue;
        if (i > 0 && !paid.empty()) {
            PrintLeft(p, 100, paid);
            paid.clear();
        }
        PrintBodyLine(mBodies[i].label, mPrev.faces[i], mAdj.faces[i]);
        ++printed;
    }
    if (mLayout.keepsSecondLine && printed < 2) {
        if (paid.empty())
            p.Print();
        else
            PrintLeft(p, 100, paid, LineEnd::End);
    }
    p.Print();
    reports::Rule(p);
    p.CurrentX(0);
    p.Print();
    ++mintTransCount;
}

void frmPrintAdjustmentReport::PrintAdjustmentTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    p.FontBold(false);

    mstrPrintLine = "Total Transactions: " + vb::Format(vb::Variant(long(mintTransCount)), "###,##0");
    PrintLeft(p, 900, mstrPrintLine);
    // Where what stands on the totals line and on the free line above it ends.
    reports::TotalsEnds ends{900 + p.TextWidth(mstrPrintLine), -reports::kNoNeighbour};
    auto assessed = [&](double edge, int64_t value) {
        PrintRight(p, edge, Assessed(value));
        ends[0] = edge;
    };
    assessed(W - 9900, mlngSecPrevLand);
    assessed(W - 8900, mlngSecPrevImpr);
    PrintTotalAmount(W - 7900, mcurSecPrevTax, ends);
    assessed(W - 6900, mlngSecAdjLand);
    assessed(W - 5900, mlngSecAdjImpr);
    PrintTotalAmount(W - 4900, mcurSecAdjTax, ends);
    PrintTotalAmount(W - 3900, mcurSecAdjTax - mcurSecPrevTax, ends);
    p.Print();
    for (int i = 0; i < mLayout.blanksBeforeBodyTotals; ++i)
        p.Print();

    for (std::size_t i = 0; i < mBodies.size(); ++i)
        if (!mBodies[i].label.empty())
            PrintBodyLine(mBodies[i].label, mcurSecPrev[i], mcurSecAdj[i]);
}
