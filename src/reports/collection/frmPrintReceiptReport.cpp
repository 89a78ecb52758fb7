#include "ledger/AmountSums.h"
#include "ledger/Installation.h"
#include "ledger/StoredNumbers.h"
#include "ledger/TaxingBodies.h"
#include "frmPrintReceiptReport.h"

#include "core/TextFitting.h"

#include "core/Database.h"
#include "core/ReceiptRanges.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

using core::FixedString;
using core::FormatRight;
using core::gcnDatabase;
using core::gstrReceiptOrder;

using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Receipt Report";
const char *kMoney = "#,###,###.00";
constexpr double kReserve = 1000;

// The county's money columns: per body its face, discount and penalty, then the
// overage and the refund.
constexpr std::size_t kBodies = ledger::kBodies;
constexpr std::size_t kOverage = ledger::kCountyReceiptAmounts.size();
constexpr std::size_t kRefund = kOverage + 1;
constexpr std::array<const char *, kRefund + 1> kCountyColumns = [] {
    std::array<const char *, kRefund + 1> columns{};
    std::copy(ledger::kCountyReceiptAmounts.begin(), ledger::kCountyReceiptAmounts.end(), columns.begin());
    columns[kOverage] = "Overage";
    columns[kRefund] = "Refund";
    return columns;
}();

std::string Money(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoney); }

// The date part must make a date too: the run's void window is taken from it.
std::optional<vb::Date> DateOfKey(const std::string &key) { return receipt_ranges::RecordingDay(key); }

} // namespace

vb::Currency frmPrintReceiptReport::Totals::Sum(std::string_view column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (column == columns[i])
            return sums[i];
    return {};
}

frmPrintReceiptReport::frmPrintReceiptReport() : ReportForm("frmPrintReceiptReport")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    lblPrintBy.SetCaption("Print By:");
    lblPrintBy.Move(240, 240, 735, 255);
    FontInfo underlined = lblPrintBy.Font();
    underlined.Underline = true;
    lblPrintBy.SetFont(underlined);
    optDate.SetCaption("Date");
    optDate.Move(600, 720, 1095, 255);
    optDate.SetValue(true);
    optRecNum.SetCaption("Receipt #");
    optRecNum.Move(600, 1200, 1095, 255);

    struct Entry {
        Label &label;
        const char *caption;
        double labelLeft, labelTop, labelWidth;
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    Entry entries[] = {
        {lblStartDate, "Start Date:", 2880, 240, 975, txtStartDate, 3960, 240, 975, 10},
        {lblEndDate, "End Date:", 2880, 600, 975, txtEndDate, 3960, 600, 975, 10},
        {lblStartRecNum, "Start Receipt #:", 2160, 1080, 1215, txtStartRecNum, 3480, 1080, 1455, 12},
        {lblEndRecNum, "End Receipt #:", 2160, 1440, 1215, txtEndRecNum, 3480, 1440, 1455, 12},
    };
    for (Entry &e : entries) {
        e.label.SetCaption(e.caption);
        e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.labelLeft, e.labelTop, e.labelWidth, 255);
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
    }
    for (Control *c : std::initializer_list<Control *>{&lblStartRecNum, &txtStartRecNum, &lblEndRecNum, &txtEndRecNum})
        c->SetEnabled(false);
    txtStartRecNum.SetToolTipText("Enter Payment Date");
    txtEndRecNum.SetToolTipText("Enter Payment Date");

    cmdOK.SetCaption("OK");
    cmdOK.Move(1440, 2040, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2880, 2040, 1140, 390);
    cmdCancel.SetCancel(true);

    reports::SetUpProgressBoxes({
        {&lblRecnum, "Receipt #:", 1560, 855, false, txtRecnum, 2520, 2640, 1455, 12},
        {nullptr, "", 0, 0, false, txtVoid, 4080, 2640, 255, 1},
        {&lblControl, "Control #:", 2040, 735, false, txtControl, 2880, 3000, 735, 6},
        {&lblMap, "Map #:", 1320, 615, false, txtMap, 1920, 3360, 2295, 20},
        {&lblName, "Name:", 840, 495, false, txtName, 1440, 3720, 3255, 30},
    });

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&optDate, &optRecNum, &txtStartDate, &txtEndDate,
                                                       &txtStartRecNum, &txtEndRecNum, &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);

    optDate.Click = [this] { optDate_Click(); };
    optRecNum.Click = [this] { optRecNum_Click(); };
    reports::MoveFocusWhenFull(txtStartDate, txtEndDate, 10, true);
    reports::MoveFocusWhenFull(txtEndDate, cmdOK, 10, true);
    reports::MoveFocusWhenFull(txtStartRecNum, txtEndRecNum, 12, true);
    reports::MoveFocusWhenFull(txtEndRecNum, cmdOK, 12, true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintReceiptReport::Form_Load() { LoadReportForm(5685, 4635); }

void frmPrintReceiptReport::Form_Activate()
{
    if (optDate.Value())
        txtStartDate.SetFocus();
    else
        txtStartRecNum.SetFocus();
}

void frmPrintReceiptReport::Form_Unload()
{
    for (db::Cursor *rows : {&mrsReceipts, &mrsVoids, &mrsCurrent})
        rows->Close();
    mrsMillfile.Close();
    UnloadReportForm();
}

void frmPrintReceiptReport::optDate_Click()
{
    for (Control *c : std::initializer_list<Control *>{&txtStartDate, &txtEndDate, &lblStartDate, &lblEndDate})
        c->SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtStartRecNum, &txtEndRecNum, &lblStartRecNum, &lblEndRecNum})
        c->SetEnabled(false);
    txtStartDate.SetFocus();
}

void frmPrintReceiptReport::optRecNum_Click()
{
    for (Control *c : std::initializer_list<Control *>{&txtStartRecNum, &txtEndRecNum, &lblStartRecNum, &lblEndRecNum})
        c->SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtStartDate, &txtEndDate, &lblStartDate, &lblEndDate})
        c->SetEnabled(false);
    txtStartRecNum.SetFocus();
}

void frmPrintReceiptReport::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void frmPrintReceiptReport::cmdOK_Click()
{
    mbBusy = false;
    if (!CheckRange())
        return;
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 8);
    ShowProgress({&lblRecnum, &txtRecnum, &txtVoid, &lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName});
    if (!HaveInstallation())
        return;
    if (reports::PrintOrCancel(kCaption, cmdCancel, [this] { PrintReport(); }) == reports::RunEnd::Printed)
        MsgBox("Printing Complete.", vbOKOnly, kCaption);
    Unload();
}

bool frmPrintReceiptReport::CheckRange()
{
    if (optDate.Value())
        return reports::CheckDateBoxes(txtStartDate, txtEndDate);
    if (!receipt_ranges::IsReceiptNumber(txtStartRecNum.Text())) {
        MsgBox("Start Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation,
               "Enter Start Receipt Number");
        txtStartRecNum.SetFocus();
        return false;
    }
    if (!receipt_ranges::IsReceiptNumber(txtEndRecNum.Text())) {
        MsgBox("End Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation, "Enter End Receipt Number");
        txtEndRecNum.SetFocus();
        return false;
    }
    return true;
}

void frmPrintReceiptReport::PrintReport()
{
    printing::PrinterObject &p = printing::Printer();
    // The order is the menu item's of this run.
    if (gstrReceiptOrder == "BILL")
        mstrOrderCaption = "Bill Number Order";
    else if (gstrReceiptOrder == "RECN")
        mstrOrderCaption = "Receipt Number Order";
    ReadMunicipality();
    ReadTaxingBodyNames();
    SetRangeKeys();
    // In every edition, whether or not its layout reads them: every total the
    // run adds up, and every entry but the void of a receipt of the range (whose
    // amounts are added up where it prints), is at most these.
    mBounds = FigureBounds(MoneyColumns());
    mLayout = PageLayout();
    FitColumnsToWidth();
    ClearSectionTotals();
    ClearReportTotals();
    PrintReceiptsSection(p);
    PrintVoidedSection(p);
    mstrSection = "R";
    PrintReceiptPageHeader();
    PrintReportTotals();
    reports::EndReportJob(p);
}

void frmPrintReceiptReport::ReadTaxingBodyNames()
{
    ledger::OpenCountyMillfile(mrsMillfile);
    mstrS1TaxName = mrsMillfile.Eof() ? std::string() : mrsMillfile["S1TaxName"].text();

    // The name table has five slots; further rows name no column of the report.
    const reports::SpecialTaxNames names =
        reports::ReadSpecialTaxNames(District(), Ward(), "Cnty Spc", reports::NumberedNames("Spec. #", 4));
    mstrSpecTaxName[0] = names.county;
    for (std::size_t slot = 0; slot < names.municipal.size(); ++slot)
        mstrSpecTaxName[slot + 1] = names.municipal[slot];
}

// The most any figure of the run can be in each money column, the totals too:
// each amount column's values without their signs, added up over the receipts
// of the range and the voids the report lists besides.
std::vector<vb::Currency> frmPrintReceiptReport::FigureBounds(const std::vector<std::string> &columns) const
{
    const bool byDate = optDate.Value();
    const std::string first = byDate ? mstrStartKey.str() : vb::Trim(txtStartRecNum.Text());
    const std::string last = byDate ? mstrEndKey.str() : vb::Trim(txtEndRecNum.Text());
    struct Rows {
        const char *table;
        std::string where;
        db::Params params;
    };
    const Rows sources[] = {
        {"TCReceipt", "RecNum >= ? and RecNum <= ?", {first, last}},
        {"TCVoidReceipt", receipt_ranges::kVoidsOfOtherRanges, receipt_ranges::VoidParams(first, RangeDays(first, last))},
    };
    // The engine's sum of each column, written "<before>column<after>", over each source.
    const auto engineSums = [&](const char *before, const char *after) {
        std::string select;
        for (const std::string &column : columns)
            select += (select.empty() ? "" : ", ") + (before + column + after);
        std::vector<db::Recordset> sums;
        for (const Rows &r : sources)
            sums.push_back(gcnDatabase.Execute("Select " + select + " from " + r.table + " where " + r.where, r.params));
        return sums;
    };
    // Sums in floating point cannot overflow. Where all of them together stay
    // under half of what an amount holds, neither can the exact sums nor any
    // figure worked out of them (the widest, Total Received, adds up every
    // column), and the engine adds them up.
    double together = 0;
    for (const db::Recordset &rs : engineSums("Sum(CDbl(Abs(", ")))"))
        for (int i = 0; i < rs.FieldCount(); ++i)
            together += rs.Fields(i).isNull() ? 0.0 : rs.Fields(i).toDouble();
    std::vector<vb::Currency> amounts(columns.size());
    if (together < vb::Currency::fromRaw(INT64_MAX).toDouble() / 2) {
        for (const db::Recordset &rs : engineSums("Sum(Abs(", "))"))
            for (std::size_t i = 0; i < amounts.size(); ++i)
                amounts[i] += rs.Fields(int(i)).money();
        return Figures(amounts);
    }
    // Otherwise row by row, so that a row that takes a sum past what an amount
    // holds is said by its row before a page is begun.
    std::string select = "RecNum";
    for (const std::string &column : columns)
        select += ", " + column;
    // Total Received's bound: every column added up.
    vb::Currency all;
    for (const Rows &r : sources) {
        // Read forward a batch at a time: a period's receipts are never held whole.
        db::Recordset rs = gcnDatabase.Execute("Select " + select + " from " + r.table + " where " + r.where, r.params);
        for (; !rs.Eof(); rs.MoveNext())
            ledger::AddedUp(rs, r.table, [&] {
                for (std::size_t i = 0; i < amounts.size(); ++i) {
                    vb::Currency amount = rs.Fields(int(i) + 1).money();
                    if (amount < vb::Currency())
                        amount = -amount;
                    amounts[i] += amount;
                    all += amount;
                }
            });
    }
    return Figures(amounts);
}

// What the entries of the run need of the line: where the first figure may
// end at the earliest (after the control number and the map, two points
// smaller at the most, each a little apart, and the figure itself), and the
// least room each figure keeps before the column ahead (its widest, two points
// smaller, and a blank).
frmPrintReceiptReport::EntryNeeds frmPrintReceiptReport::MeasureEntries() const
{
    printing::PrinterObject &p = printing::Printer();
    const double size = p.FontSize();
    const bool bold = p.FontBold();
    p.FontSize(8);
    p.FontBold(false);
    std::string columns = "Control, Map";
    for (const std::string &column : mLayout.columns)
        columns += ", " + column;
    EntryNeeds needs{0, std::vector<double>(mLayout.edgeBack.size(), 0.0)};
    const double blank = reports::Blank(p);
    const auto measure = [&](const std::string &from, const db::Params &params) {
        // Read forward a batch at a time: a period's distinct entries are never held whole.
        db::Recordset rs = gcnDatabase.Execute("Select Distinct " + columns + " from " + from, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<vb::Currency> amounts;
            for (const std::string &column : mLayout.columns)
                amounts.push_back(rs[column].money());
            const std::vector<vb::Currency> figures = Figures(amounts);
            const double controlEnd = 800 + p.TextWidth(vb::Trim(rs["Control"].text()));
            needs.firstEnd = std::max(needs.firstEnd, controlEnd + 60 + core::ShrunkWidth(p, vb::Trim(rs["Map"].text())) +
                                                          60 + p.TextWidth(Money(figures[0])));
            for (std::size_t i = 0; i < figures.size() && i < needs.least.size(); ++i)
                needs.least[i] = std::max(needs.least[i], core::ShrunkWidth(p, Money(figures[i])) + blank);
        }
    };
    const bool byDate = optDate.Value();
    const std::string first = byDate ? mstrStartKey.str() : vb::Trim(txtStartRecNum.Text());
    const std::string last = byDate ? mstrEndKey.str() : vb::Trim(txtEndRecNum.Text());
    measure("TCReceipt where RecNum >= ? and RecNum <= ?", {first, last});
    measure("TCVoidReceipt where " + std::string(receipt_ranges::kVoidsOfOtherRanges),
            receipt_ranges::VoidParams(first, RangeDays(first, last)));
    p.FontSize(size);
    p.FontBold(bold);
    return needs;
}

// On a printer whose printable width is narrower than the columns were laid
// out for (a queue that declares wide margins), the money columns draw closer
// together just so far that the map and the first figure still fit whole
// beside each other: each gap gives in proportion to the room it has beyond
// its widest figure. Where the width suffices they keep their places.
void frmPrintReceiptReport::FitColumnsToWidth()
{
    const double W = printing::Printer().ScaleWidth();
    std::vector<double> &e = mLayout.edgeBack;
    if (e.size() < 2)
        return;
    const EntryNeeds needs = MeasureEntries();
    // A twip over what the widths add up to, so that a map that just fits is not
    // cut by the rounding of its measure.
    const double shortfall = needs.firstEnd + 1 - (W - e[0]);
    if (shortfall <= 0)
        return;
    std::vector<double> spare(e.size(), 0.0);
    double allSpare = 0;
    for (std::size_t i = 1; i < e.size(); ++i) {
        spare[i] = std::max(0.0, e[i - 1] - e[i] - needs.least[i]);
        allSpare += spare[i];
    }
    if (allSpare <= 0)
        return;
    const double share = std::min(1.0, shortfall / allSpare);
    const std::vector<double> before = e;
    for (std::size_t i = e.size() - 1; i > 0; --i)
        e[i - 1] = e[i] + (before[i - 1] - before[i]) - spare[i] * share;
    for (Head &head : mLayout.heads)
        if (head.align == 'R')
            for (std::size_t i = 0; i < before.size(); ++i)
                if (head.at == before[i]) {
                    head.at = e[i];
                    break;
                }
}

std::vector<std::string> frmPrintReceiptReport::MoneyColumns() const
{
    return {std::begin(kCountyColumns), std::end(kCountyColumns)};
}

frmPrintReceiptReport::Layout frmPrintReceiptReport::PageLayout() const
{
    // The right edges of the thirteen amount columns, measured back from the
    // printable width: seven faces, discounts, penalties, total due, Ov/Un,
    // refund, total received, 1000 apart but Ov/Un 500 from total due.
    std::vector<double> e{11300, 10300, 9300, 8300, 7300, 6300, 5300, 4300, 3300, 2300, 1800, 1000, 0};
    // Where the run's widest figure of a column would leave no blank before the
    // column ahead, seven-digit figures do not fit the landscape width at 8
    // points: the columns from the county special tax's to Ov/Un then stand 925
    // apart (Ov/Un too), so that every column holds them a point smaller.
    {
        printing::PrinterObject &p = printing::Printer();
        const double size = p.FontSize();
        p.FontSize(8);
        bool fits = true;
        for (std::size_t i = 1; i < e.size() && i < mBounds.size(); ++i)
            fits = fits && p.TextWidth(Money(-mBounds[i])) + p.TextWidth(" ") <= e[i - 1] - e[i];
        p.FontSize(size);
        if (!fits)
            e = {11300, 10300, 9325, 8400, 7475, 6550, 5625, 4700, 3775, 2850, 1925, 1000, 0};
    }
    auto name = [](const FixedString<10> &n) { return vb::Trim(n.str()); };
    return {"Tax Collector Receipt Report - ",
            "Tax Collector Voided Receipt Report - ",
            MoneyColumns(),
            e,
            {{"Bill #", "Name", 0, 'L'},
             {"Control #", "Rec#/Chk#", 800, 'L'},
             {"Map", "Number", 2450, 'C'},
             {"County", "Face", e[0], 'R'},
             {name(mstrS1TaxName), "Face", e[1], 'R'},
             {name(mstrSpecTaxName[0]), "Face", e[2], 'R'},
             {vb::Trim(mstrBoroTwp.str()), "Face", e[3], 'R'},
             {name(mstrSpecTaxName[1]), "Face", e[4], 'R'},
             {name(mstrSpecTaxName[2]), "Face", e[5], 'R'},
             {name(mstrSpecTaxName[3]), "Face", e[6], 'R'},
             {"Discounts", "Applied", e[7], 'R'},
             {"Penalties", "Applied", e[8], 'R'},
             {"Total", "Due", e[9], 'R'},
             {"Ov/", "Un", e[10], 'R'},
             {"Refund", "Amount", e[11], 'R'},
             {"Total", "Received", e[12], 'R'}}};
}

std::vector<vb::Currency> frmPrintReceiptReport::Figures(const std::vector<vb::Currency> &a) const
{
    std::vector<vb::Currency> figures(kBodies);
    vb::Currency discounts, penalties, due;
    for (std::size_t body = 0; body < kBodies; ++body) {
        figures[body] = a[body * 3];
        discounts += a[body * 3 + 1];
        penalties += a[body * 3 + 2];
        due += a[body * 3] + a[body * 3 + 1] + a[body * 3 + 2];
    }
    figures.insert(figures.end(), {discounts, penalties, due, a[kOverage], a[kRefund], due + a[kOverage] + a[kRefund]});
    return figures;
}

std::string frmPrintReceiptReport::TitleTail() const
{
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        return "County/" + vb::Trim(mstrBoroTwp.str()) + reports::InterimText(intNo);
    return "County/" + mstrBoroTwp.str();
}

void frmPrintReceiptReport::SetRangeKeys()
{
    if (optDate.Value()) {
        const std::string start = txtStartDate.Text(), end = txtEndDate.Text();
        mstrStartKey = vb::Mid(start, 7, 4) + vb::Mid(start, 1, 2) + vb::Mid(start, 4, 2);
        mstrEndKey = vb::Mid(end, 7, 4) + vb::Mid(end, 1, 2) + vb::Mid(end, 4, 2) + "9999";
        return;
    }
    mstrStartKey = vb::Left(vb::Trim(txtStartRecNum.Text()), 8);
    mstrEndKey = vb::Trim(txtEndRecNum.Text());
    // The void window of a run by receipt numbers is the days of its two numbers,
    // with four-digit years.
    txtStartDate.SetText(vb::Format(vb::Variant(*DateOfKey(mstrStartKey)), "mm/dd/yyyy"));
    txtEndDate.SetText(vb::Format(vb::Variant(*DateOfKey(mstrEndKey)), "mm/dd/yyyy"));
}

receipt_ranges::RangeDays frmPrintReceiptReport::RangeDays(const std::string &first, const std::string &last) const
{
    return receipt_ranges::DaysOf(gcnDatabase, first, last, reports::DateOfBox(txtStartDate),
                                  reports::DateOfBox(txtEndDate));
}

std::string frmPrintReceiptReport::OrderTail() const
{
    return gstrReceiptOrder == "BILL" ? " order by BillNo, AdjNo, RecNum" : " order by RecNum";
}

void frmPrintReceiptReport::PrintReceiptsSection(printing::PrinterObject &p)
{
    const bool byDate = optDate.Value();
    const std::string first = byDate ? mstrStartKey.str() : vb::Trim(txtStartRecNum.Text());
    const std::string last = byDate ? mstrEndKey.str() : vb::Trim(txtEndRecNum.Text());
    mrsReceipts = db::Cursor();
    mrsReceipts.Open("Select * from TCReceipt where RecNum >= ? and RecNum <= ?" + OrderTail(), gcnDatabase,
                     {first, last});
    mstrSection = "R";
    PrintReceiptPageHeader();
    mrsCurrent = mrsReceipts;

    if (mrsReceipts.Eof()) {
        PrintCentred(p, "***  NO RECEIPTS FOUND  ***");
    } else {
        const vb::Date voidedBy = RangeDays(first, last).voidedBy;
        for (; !mrsReceipts.Eof(); mrsReceipts.MoveNext()) {
            // Whether the void follows is known before the page test, so the
            // receipt and its void stay together on one page.
            // Voided after the range, the receipt counts here and its void is
            // taken off in the range it lies in; a void without a date lies with
            // its receipt.
            mrsVoids.Open("Select * from TCVoidReceipt where Recnum = ? and (VDate is null or VDate <= ?)", gcnDatabase,
                          {mrsReceipts["RecNum"], voidedBy});
            const bool voided = !mrsVoids.Eof();
            p.FontBold(false);
            if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, voided ? 6 : 3)))
                PrintReceiptPageHeader();
            Progress(txtRecnum, mrsReceipts["RecNum"]);
            Progress(txtControl, mrsReceipts["Control"]);
            Progress(txtMap, mrsReceipts["Map"]);
            Progress(txtName, mrsReceipts["Name"]);
            PrintReceiptLine();
            if (voided)
                PrintVoidLine();
            else
                AccumulateReceiptTotals();
        }
        PrintSectionTotals();
    }
    mrsReceipts.Close();
    ClearSectionTotals();
}

void frmPrintReceiptReport::PrintVoidedSection(printing::PrinterObject &p)
{
    const bool byDate = optDate.Value();
    // The voids lying in the range of receipts printed and counted in another
    // range; a receipt of the range never comes here, so no void is listed or
    // counted twice.
    const std::string first = byDate ? mstrStartKey.str() : vb::Trim(txtStartRecNum.Text());
    const std::string last = byDate ? mstrEndKey.str() : vb::Trim(txtEndRecNum.Text());
    mrsVoids = db::Cursor();
    mrsVoids.Open(std::string("Select * from TCVoidReceipt where ") + receipt_ranges::kVoidsOfOtherRanges +
                      OrderTail(),
                  gcnDatabase, receipt_ranges::VoidParams(first, RangeDays(first, last)));
    mstrSection = "V";
    PrintReceiptPageHeader();
    mrsCurrent = mrsVoids;

    if (mrsVoids.Eof()) {
        PrintCentred(p, "***  NO VOIDED RECEIPTS FOUND  ***");
    } else {
        for (; !mrsVoids.Eof(); mrsVoids.MoveNext()) {
            p.FontBold(false);
            if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, 3)))
                PrintReceiptPageHeader();
            Progress(txtRecnum, mrsVoids["RecNum"]);
            Progress(txtVoid, vb::Variant("V"));
            Progress(txtControl, mrsVoids["Control"]);
            Progress(txtMap, mrsVoids["Map"]);
            Progress(txtName, mrsVoids["Name"]);
            PrintVoidLine();
            AccumulateReceiptTotals();
        }
        PrintSectionTotals();
    }
    mrsVoids.Close();
}

// ---------------------------------------------------------------- page header

void frmPrintReceiptReport::PrintReceiptPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    const bool byDate = optDate.Value();
    const std::string range = "Transactions From " + vb::Trim(byDate ? txtStartDate.Text() : txtStartRecNum.Text()) +
                              " To " + vb::Trim(byDate ? txtEndDate.Text() : txtEndRecNum.Text());
    reports::PrintHeaderTop(p, Municipality(p), mstrOrderCaption.str(),
                            (mstrSection == "R" ? mLayout.receiptTitle : mLayout.voidTitle) + TitleTail(), range);
    p.Print();

    p.FontSize(8);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    const std::vector<Head> &heads = mLayout.heads;
    // A centred head stops a blank short of the right-aligned head after it:
    // on a narrow printable width the first money column comes nearer.
    std::vector<double> at(heads.size());
    for (std::size_t i = 0; i < heads.size(); ++i) {
        at[i] = heads[i].at;
        if (heads[i].align != 'C' || i + 1 == heads.size() || heads[i + 1].align != 'R')
            continue;
        const double half = std::max(p.TextWidth(heads[i].row1), p.TextWidth(heads[i].row2)) / 2;
        const double nextLeft =
            W - heads[i + 1].at - std::max(p.TextWidth(heads[i + 1].row1), p.TextWidth(heads[i + 1].row2));
        at[i] = std::min(at[i], nextLeft - reports::Blank(p) - half);
    }
    for (int row = 1; row <= 2; ++row) {
        for (std::size_t i = 0; i < heads.size(); ++i) {
            mstrPrintLine = row == 1 ? heads[i].row1 : heads[i].row2;
            const LineEnd end = i + 1 == heads.size() ? LineEnd::End : LineEnd::Keep;
            // A right-aligned head keeps to its column: a long tax name prints up
            // to two points smaller, and only what still does not fit is cut.
            if (heads[i].align == 'R' && i > 0 && heads[i - 1].align == 'R') {
                const double room = heads[i - 1].at - heads[i].at;
                const std::string head = mstrPrintLine;
                reports::PrintInRoom(p, head, room, {60, 2}, [&] {
                    mstrPrintLine = reports::CutToWidth(p, head, room - 60);
                    PrintRight(p, W - heads[i].at, mstrPrintLine);
                });
                if (end == LineEnd::End)
                    p.Print();
                continue;
            }
            switch (heads[i].align) {
            case 'L': PrintLeft(p, heads[i].at, mstrPrintLine, end); break;
            case 'C': PrintCentredOn(p, at[i], mstrPrintLine, end); break;
            default: PrintRight(p, W - heads[i].at, mstrPrintLine, end); break;
            }
        }
    }
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    p.CurrentX(0);
    p.Print();
}

// ---------------------------------------------------------------- entries

void frmPrintReceiptReport::PrintReceiptLine() { PrintEntry(mrsReceipts); }

void frmPrintReceiptReport::PrintVoidLine() { PrintEntry(mrsVoids); }

// A figure that would leave no blank before the column ahead prints up to two
// points smaller. The first column has the map before it, which gives way
// instead. On a totals line a figure too wide for its column even so stands on
// the free line above, where it need only clear the figures already there.
void frmPrintReceiptReport::PrintFigures(const std::vector<vb::Currency> &figures,
                                         std::optional<reports::TotalsEnds> countEnds)
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    const std::vector<double> &edge = mLayout.edgeBack;
    const reports::GiveWay way{reports::Blank(p), int(core::kMostShrink)};
    const double y = p.CurrentY();
    const double lineAbove = y - p.TextHeight();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        mstrPrintLine = Money(figures[i]);
        const double right = W - edge[i];
        if (countEnds)
            reports::PrintTotalRight(p, right, mstrPrintLine, *countEnds, lineAbove);
        else
            reports::PrintFigureRight(p, right, mstrPrintLine, i > 0 ? edge[i - 1] - edge[i] : reports::kNoNeighbour,
                                      way);
    }
    p.CurrentY(y);
    p.Print();
}

void frmPrintReceiptReport::PrintEntry(const db::Cursor &row)
{
    printing::PrinterObject &p = printing::Printer();
    p.FontSize(8);
    p.FontBold(false);

    // The void of a receipt of the range is printed under it, in no bound and
    // no total: its amounts are added up here.
    if (mstrSection == "R" && row == mrsVoids)
        ledger::AmountsAddUp(row, "TCVoidReceipt");
    std::vector<vb::Currency> amounts;
    for (const std::string &column : mLayout.columns)
        amounts.push_back(row[column].money());

    const vb::Variant adjNo = row["AdjNo"];
    mstrBillNo = row["BillNo"].text();
    if (!adjNo.isNull() && !adjNo.isEmpty() && adjNo.toDouble() > 0)
        mstrBillNo += "-" + FormatRight(adjNo, "00");

    // The bill text ends at 600, but never starts left of the page.
    mstrPrintLine = vb::Trim(mstrBillNo);
    PrintLeft(p, std::max(0.0, 600 - p.TextWidth(mstrPrintLine)), mstrPrintLine);
    mstrPrintLine = vb::Trim(row["Control"].text());
    PrintLeft(p, 800, mstrPrintLine);
    const double controlEnd = 800 + p.TextWidth(mstrPrintLine);
    // The map stops short of the figure this line prints in the first column; a
    // map that does not fit prints up to two points smaller, and moves left
    // towards the control number as far as it must.
    const std::vector<vb::Currency> figures = Figures(amounts);
    const double firstFigure = p.ScaleWidth() - mLayout.edgeBack[0] - p.TextWidth(Money(figures[0]));
    const std::string map = vb::Trim(row["Map"].text());
    constexpr double kMapX = 1700;
    const double mapX = firstFigure - 60 - p.TextWidth(map) >= kMapX
                            ? kMapX
                            : std::min(kMapX, std::max(controlEnd + 60, firstFigure - 60 - core::ShrunkWidth(p, map)));
    const double room = firstFigure - 60 - mapX;
    reports::PrintInRoom(p, map, room, {0, 2}, [&] { PrintLeft(p, mapX, reports::CutToWidth(p, map, room)); });
    PrintFigures(figures);
    PrintLeft(p, 0, row["Name"].text(), LineEnd::End);
    PrintLeft(p, 0, row["RecNum"].text() + " / " + row["CheckNum"].text(), LineEnd::End);
}

// ---------------------------------------------------------------- totals

frmPrintReceiptReport::Totals frmPrintReceiptReport::NoTotals() const
{
    Totals t;
    t.columns = mLayout.columns;
    t.sums.assign(t.columns.size(), vb::Currency());
    return t;
}

void frmPrintReceiptReport::ClearSectionTotals() { mSection = NoTotals(); }

void frmPrintReceiptReport::ClearReportTotals() { mReport = NoTotals(); }

void frmPrintReceiptReport::AccumulateReceiptTotals()
{
    for (Totals *block : {&mSection, &mReport}) {
        ++block->count;
        for (std::size_t i = 0; i < block->columns.size(); ++i)
            block->sums[i] += mrsCurrent[block->columns[i]].money();
    }
}

void frmPrintReceiptReport::MakeRoomForTotals()
{
    printing::PrinterObject &p = printing::Printer();
    p.FontSize(8);
    p.FontBold(false);
    // Two empty lines, the rule, two more lines and the totals line.
    if (!reports::Fits(p, reports::Lines(p, 5)))
        PrintReceiptPageHeader();
}

void frmPrintReceiptReport::PrintSectionTotals()
{
    MakeRoomForTotals();
    PrintTotals(mSection);
}

void frmPrintReceiptReport::PrintReportTotals()
{
    MakeRoomForTotals();
    PrintTotals(mReport);
}

void frmPrintReceiptReport::PrintTotals(const Totals &block)
{
    printing::PrinterObject &p = printing::Printer();
    p.FontBold(false);
    p.Print();
    p.Print();
    reports::Rule(p);
    p.CurrentX(0);
    p.Print();
    p.Print();
    mstrPrintLine = "Number Of Transactions:  " + vb::Format(vb::Variant(long(block.count)), "###,##0");
    // A count that would run into the first total stands on the free line above.
    const std::vector<vb::Currency> figures = Figures(block.sums);
    const double firstFigure = p.ScaleWidth() - mLayout.edgeBack[0] - p.TextWidth(Money(figures[0]));
    // Where the count ends on the totals line and on the line above.
    reports::TotalsEnds ends{0, -reports::kNoNeighbour};
    const double countEnd = 500 + p.TextWidth(mstrPrintLine) + 60;
    if (countEnd > firstFigure) {
        p.CurrentY(p.CurrentY() - p.TextHeight());
        PrintLeft(p, 500, mstrPrintLine, LineEnd::End);
        ends[1] = countEnd;
    } else {
        PrintLeft(p, 500, mstrPrintLine);
        ends[0] = countEnd;
    }
    PrintFigures(figures, ends);
}
