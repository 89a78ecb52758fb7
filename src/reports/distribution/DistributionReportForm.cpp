#include "DistributionReportForm.h"

#include "ledger/AmountSums.h"
#include "ledger/Installation.h"
#include "ledger/Distributions.h"
#include "ledger/StoredNumbers.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "core/MdlPublicFunctions.h"
#include "core/TextFitting.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cmath>

using core::EntryWholeNumber;
using core::FormatRight;
using core::UpperCaseKey;
using core::gcnDatabase;

using namespace forms;

namespace reports {

namespace {

const char *kTitle = "Print Distribution Report";
const char *kMoney = "#,###,###.00";
constexpr double kReserve = 1000;

std::string Money(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoney); }

std::string DateText(const vb::Variant &date) { return date.isNull() ? std::string() : vb::Format(date, "mm/dd/yyyy"); }

} // namespace

vb::Currency DistributionReportForm::Totals::Total() const
{
    vb::Currency total;
    for (vb::Currency sum : sums)
        total += sum;
    return total;
}

DistributionReportForm::DistributionReportForm(std::string name, std::string caption) : ReportForm(std::move(name))
{
    SetMDIChild(true);
    SetCaption(std::move(caption));

    struct Prompt {
        Label &label;
        const char *caption;
        double left, top, width;
        bool right;
    };
    Prompt prompts[] = {
        {lblDisbDate, "Last Distribution:", 240, 120, 1215, true},
        {lblDisbNum, "Last Dist. #:", 2640, 120, 1095, true},
        {lblPrintDisbNum, "Print Dist. #:", 1440, 600, 1095, true},
    };
    for (Prompt &e : prompts) {
        e.label.SetCaption(e.caption);
        if (e.right)
            e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.left, e.top, e.width, 255);
    }

    struct Box {
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    Box boxes[] = {
        {txtDisbDate, 1560, 120, 975, 10},
        {txtDisbNum, 3840, 120, 375, 2},
        {txtPrintDisbNum, 2640, 600, 375, 2},
    };
    for (Box &e : boxes) {
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
    }
    for (TextBox *box : {&txtDisbDate, &txtDisbNum})
        box->SetEnabled(false);

    SetUpProgressBoxes({
        {&lblRecnum, "Receipt #:", 1080, 855, true, txtRecnum, 2040, 1680, 1455, 12},
        {nullptr, "", 0, 0, false, txtVoid, 3600, 1680, 255, 1},
        {&lblControl, "Control #:", 1560, 735, true, txtControl, 2400, 2040, 735, 6},
        {&lblMap, "Map #:", 840, 615, false, txtMap, 1440, 2400, 2295, 20},
        {&lblName, "Name:", 360, 495, true, txtName, 960, 2760, 3255, 30},
    });

    cmdOK.SetCaption("OK");
    cmdOK.Move(960, 1080, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2400, 1080, 1140, 390);
    cmdCancel.SetCancel(true);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtPrintDisbNum, &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);

    txtPrintDisbNum.KeyPress = [this](int &KeyAscii) { txtPrintDisbNum_KeyPress(KeyAscii); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

// ---------------------------------------------------------------- the form

void DistributionReportForm::Form_Load()
{
    LoadReportForm(4800, 3690);
    mrsMillfile = db::Recordset();
    ledger::OpenInstallationMillfile(mrsMillfile, District(), Ward());
    mstrBatchTaxYear = ledger::DistributionTaxYear();

    mrsDisbDates = db::Recordset();
    mrsDisbDates.Open("Select * from tbl_DisbDates order by DisbNum", gcnDatabase);
    mstrFromDate = "";
    mstrToDate = "";
    if (!mrsDisbDates.Eof()) {
        mrsDisbDates.MoveLast();
        txtDisbDate.SetText(DateText(mrsDisbDates["DisbDate"]));
        txtDisbNum.SetText(mrsDisbDates["DisbNum"].text());
        txtPrintDisbNum.SetText(mrsDisbDates["DisbNum"].text());
        mstrToDate = DateText(mrsDisbDates["DisbDate"]);
        mrsDisbDates.MovePrevious();
        if (mrsDisbDates.Bof())
            mstrFromDate = "03/01/" + mstrBatchTaxYear.str();
        else
            mstrFromDate = DateText(mrsDisbDates["DisbDate"]);
    }
    mbFirstPage = true;
}

void DistributionReportForm::Form_Activate()
{
    if (!mrsDisbDates.IsOpen() || !mrsDisbDates.Eof())
        return;
    MsgBox("There are no distributions to print.", vbOKOnly | vbExclamation, kTitle);
    Unload();
}

void DistributionReportForm::Form_Unload()
{
    for (db::Recordset *rs :
         {&mrsMillfile, &mrsDisbDates, &mrsDistribution, &mrsVoidDistribution, &mrsCurrent})
        rs->Close();
    UnloadReportForm();
}

void DistributionReportForm::txtPrintDisbNum_KeyPress(int &KeyAscii) { UpperCaseKey(KeyAscii); }

void DistributionReportForm::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void DistributionReportForm::cmdOK_Click()
{
    mbBusy = false;
    // A distribution number is a whole number: "1.5" or "0,1" names no distribution.
    const std::optional<int32_t> number = EntryWholeNumber(txtPrintDisbNum.Text());
    if (!number) {
        MsgBox("Distribution Number Must Be Numeric", vbOKOnly | vbExclamation, "Enter Distribution Number");
        txtPrintDisbNum.SetFocus();
        return;
    }
    txtPrintDisbNum.SetText(vb::Format(vb::Variant(long(*number)), "00"));

    if (!ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    SetUpReportPage(p, printing::vbPRORLandscape, 9);
    ShowProgress({&lblRecnum, &txtRecnum, &txtVoid, &lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName});
    if (!HaveInstallation())
        return;
    mbNothingDistributed = false;
    if (PrintOrCancel(kTitle, cmdCancel, [this] { PrintReport(); }) == RunEnd::Printed) {
        if (mbNothingDistributed)
            MsgBox("There Are No Receipts Distributed For This Distribution Number.", vbOKOnly | vbExclamation,
                   kTitle);
        else
            MsgBox("Printing Complete.", vbOKOnly, kTitle);
    }
    Unload();
}

void DistributionReportForm::PrintReport()
{
    printing::PrinterObject &p = printing::Printer();
    RangeOfDistribution(long(EntryWholeNumber(txtPrintDisbNum.Text()).value_or(0)));
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    mstrMunicipalKind = mstrBoroTwp.str();
    ReadBodyNames();
    // A number never made (no date on file, no row under it) has no page to
    // print: the run says so instead of sending pages of zero totals.
    const std::string disbNum = TaxYearOfRun() + txtPrintDisbNum.Text();
    mbNothingDistributed = !mbHaveRange;
    for (const char *table : {"TCDistribution", "TCVoidDistribution"})
        if (!gcnDatabase.Execute(std::string("Select Top 1 RecNum from ") + table + " where DisbNum = ?", {disbNum})
                 .Eof())
            mbNothingDistributed = false;
    if (mbNothingDistributed) {
        p.KillDoc();
        return;
    }
    mLayout = Layout();
    ClearSectionTotals();
    ClearGrandTotals();
    PrintSection(false);
    PrintSection(true);
    mstrSection = "R";
    PrintDistributionHeader();
    PrintGrandTotals();
    EndReportJob(p);
}

// The heading shows the range of the distribution printed: from the date of the
// one before it (or March 1 of the tax year) to its own date. A number with no
// date on file has no range: the heading shows none rather than another's.
void DistributionReportForm::RangeOfDistribution(long number)
{
    db::Recordset dates = gcnDatabase.Execute("Select * from tbl_DisbDates where DisbNum <= ? order by DisbNum",
                                              {vb::Variant(number)});
    std::string before, own;
    bool found = false;
    for (; !dates.Eof(); dates.MoveNext()) {
        if (dates["DisbNum"].number() == double(number)) {
            own = DateText(dates["DisbDate"]);
            found = true;
            break;
        }
        before = DateText(dates["DisbDate"]);
    }
    mbHaveRange = found;
    if (!found) {
        mstrFromDate = "";
        mstrToDate = "";
        return;
    }
    mstrToDate = own;
    mstrFromDate = before.empty() ? "03/01/" + mstrBatchTaxYear.str() : before;
}

void DistributionReportForm::PrintSection(bool voids)
{
    printing::PrinterObject &p = printing::Printer();
    const std::string disbNum = TaxYearOfRun() + txtPrintDisbNum.Text();
    db::Recordset &rows = voids ? mrsVoidDistribution : mrsDistribution;
    db::Recordset &other = voids ? mrsDistribution : mrsVoidDistribution;
    rows = db::Recordset();
    rows.Open(std::string("Select * from ") + (voids ? "TCVoidDistribution" : "TCDistribution") +
                  " where DisbNum = ? order by BillNo, AdjNo, RecNum",
              gcnDatabase, {disbNum});
    mstrSection = voids ? "V" : "R";
    PrintDistributionHeader();
    mrsCurrent = rows;

    if (rows.Eof()) {
        mstrPrintLine = voids ? "***  NO VOIDED RECEIPTS FOUND  ***" : "***  NO RECEIPTS FOUND  ***";
        PrintCentred(p, mstrPrintLine);
    } else {
        const std::string otherTable = voids ? "TCDistribution" : "TCVoidDistribution";
        for (; !rows.Eof(); rows.MoveNext()) {
            // A receipt and its void in the same distribution cancel out: neither prints.
            other = gcnDatabase.Execute("Select * from " + otherTable + " where Recnum = ? and DisbNum = ?",
                                        {rows["RecNum"], rows["DisbNum"]});
            if (!other.Eof())
                continue;
            p.FontSize(8);
            p.FontBold(false);
            if (PastPageBreak(p, kReserve) || !Fits(p, Lines(p, 1)))
                PrintDistributionHeader();
            Progress(txtRecnum, rows["RecNum"]);
            if (voids)
                Progress(txtVoid, vb::Variant("V"));
            Progress(txtControl, rows["Control"]);
            Progress(txtMap, rows["Map"]);
            Progress(txtName, rows["Name"]);
            if (voids)
                PrintVoidedDistributionLine();
            else
                PrintDistributionLine();
            AccumulateDistributionTotals();
        }
        // The block: an empty line, a rule, 25 twips, its line (and the second
        // one that totals too wide for their columns take), 25 twips, a rule.
        p.FontSize(8);
        p.FontBold(false);
        if (!Fits(p, Lines(p, 3) + 50))
            PrintDistributionHeader();
        PrintSectionTotals();
    }
    rows.Close();
    if (!voids)
        ClearSectionTotals();
}

// ---------------------------------------------------------------- totals

void DistributionReportForm::ResetTotals(Totals &totals) const
{
    totals.count = 0;
    totals.sums.assign(mLayout.groups.size() * 3, vb::Currency());
}

void DistributionReportForm::ClearSectionTotals() { ResetTotals(mSectionTotals); }

void DistributionReportForm::ClearGrandTotals() { ResetTotals(mGrandTotals); }

void DistributionReportForm::AccumulateDistributionTotals()
{
    // Totals past what an amount holds, their total line's too, are said by the
    // row that took them there.
    const std::string table = mstrSection == "V" ? "TCVoidDistribution" : "TCDistribution";
    ledger::AddedUp(mrsCurrent, table, [this] {
        for (Totals *totals : {&mSectionTotals, &mGrandTotals}) {
            ++totals->count;
            std::size_t i = 0;
            for (const DistributionLayout::Group &g : mLayout.groups)
                for (const char *column : {g.face, g.discount, g.penalty})
                    totals->sums[i++] += mrsCurrent[column].money();
            (void)totals->Total();
        }
    });
}

// ---------------------------------------------------------------- page

void DistributionReportForm::PrintDistributionHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    mstrPrintLine = WithInterim(std::string(mstrSection == "R" ? "Tax Collector Distribution Report - "
                                                               : "Tax Collector Voided Distribution Report - ") +
                                mLayout.bodyTitle);
    std::string distributionLine = "Distribution #" + vb::Format(vb::Variant(txtPrintDisbNum.Text()), "00");
    if (mbHaveRange)
        distributionLine += " from " + mstrFromDate.str() + " To " + mstrToDate.str();
    mintHeadingTop = int(PrintHeaderTop(p, Municipality(p), "", mstrPrintLine, distributionLine));
    p.Print();

    p.FontSize(8);
    Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    PrintLeft(p, 100, "Bill");
    PrintLeft(p, 900, "Control");
    PrintCentredOn(p, 2400, "Map");
    PrintCentredOn(p, mLayout.receiptHeadCentre, "Receipt");
    const DistributionLayout::Group *previous = nullptr;
    for (const DistributionLayout::Group &g : mLayout.groups) {
        mstrPrintLine = vb::Trim(g.head);
        // A tax's name keeps to its column, short of the "Disc/" before it: it
        // prints up to two points smaller, and only what is too wide even so is cut.
        const double room = previous ? previous->discPenBack - g.faceBack - 10 : kNoNeighbour;
        const std::string head = mstrPrintLine;
        PrintInRoom(p, head, room, GiveWay{0, int(core::kMostShrink)}, [&] {
            mstrPrintLine = previous ? CutToWidth(p, head, room) : head;
            PrintRight(p, W - g.faceBack, mstrPrintLine);
        });
        PrintRight(p, W - g.discPenBack, "Disc/");
        previous = &g;
    }
    PrintRight(p, W, "Total", LineEnd::End);
    PrintLeft(p, 100, "Number");
    PrintLeft(p, 900, "Number");
    PrintCentredOn(p, 2400, "Number");
    PrintCentredOn(p, mLayout.numberHeadCentre, "Number");
    PrintRight(p, mLayout.nameHeadEdge, "Name");
    for (const DistributionLayout::Group &g : mLayout.groups) {
        PrintRight(p, W - g.faceBack, g.faceSubHead);
        PrintRight(p, W - g.discPenBack, "Pen");
    }
    PrintRight(p, W, "Due", LineEnd::End);
    p.CurrentY(p.CurrentY() + 25);
    Rule(p);
    p.Print();
}

void DistributionReportForm::PrintDistributionLine() { PrintLine(mrsDistribution, false); }

void DistributionReportForm::PrintVoidedDistributionLine() { PrintLine(mrsVoidDistribution, true); }

void DistributionReportForm::PrintLine(const db::Recordset &row, bool voidLine)
{
    printing::PrinterObject &p = printing::Printer();

    const std::string table = voidLine ? "TCVoidDistribution" : "TCDistribution";
    ledger::AmountsAddUp(row, table);
    mcurLineTotal = vb::Currency();
    for (const DistributionLayout::Group &g : mLayout.groups)
        for (const char *column : {g.face, g.discount, g.penalty})
            mcurLineTotal += row[column].money();

    // A version of 100 or more still prints whole: the text is padded, never cut.
    mstrBillText = row["BillNo"].text();
    // One the column holds beyond the programs' whole numbers is said, by its row.
    const int64_t adjNo = ledger::StoredWhole(row["AdjNo"], voidLine ? "TCVoidDistribution.AdjNo" : "TCDistribution.AdjNo",
                                              "receipt # " + row["RecNum"].text());
    if (adjNo > 0)
        mstrBillText += "-" + FormatRight(vb::Variant(adjNo), "00");
    if (mstrBillText.size() < mLayout.billTextWidth)
        mstrBillText.resize(mLayout.billTextWidth, ' ');

    p.FontBold(false);
    PrintLeft(p, 100, mstrBillText);
    PrintLeft(p, 900, row["Control"].text());
    // A long map stops short of the receipt number.
    const double receiptX = voidLine ? mLayout.voidReceiptX : mLayout.receiptX;
    // A map too long for its room prints up to two points smaller before any of it is cut.
    const std::string map = row["Map"].text();
    const double room = receiptX - 60 - 1800;
    reports::PrintInRoom(p, vb::RTrim(map), room, {0, 2},
                         [&] { PrintLeft(p, 1800, reports::CutToWidth(p, map, room)); });
    PrintLeft(p, receiptX, vb::Trim(row["RecNum"].text()));

    std::vector<vb::Currency> figures;
    for (const DistributionLayout::Group &g : mLayout.groups) {
        figures.push_back(row[g.face].money());
        figures.push_back(row[g.discount].money() + row[g.penalty].money());
    }
    figures.push_back(mcurLineTotal);

    std::string name = vb::Trim(row["Name"].text());
    const double nameX = voidLine ? mLayout.voidNameX : mLayout.nameX;
    // The first amount keeps the line's size: its width is the 8-point one.
    const double limit = (FigureRights(p, figures).front() - p.TextWidth(Money(figures.front()))) - 100;
    while (!name.empty() && nameX + p.TextWidth(name) > limit)
        name.pop_back();
    PrintLeft(p, nameX, name);
    PrintFigures(p, figures);
}

// The right edges of the amount columns, measured back from the printable
// width: each body's face and Disc/Pen, then the total at the width itself.
std::vector<double> DistributionReportForm::FigureEdges() const
{
    std::vector<double> edges;
    for (const DistributionLayout::Group &g : mLayout.groups) {
        edges.push_back(g.faceBack);
        edges.push_back(g.discPenBack);
    }
    edges.push_back(0);
    return edges;
}

// An amount of a detail line that does not leave a blank after the column
// before it even two points smaller (a nine-digit negative total in the last
// 900 twips) cannot move right: the amount before it stands back by what it
// lacks, twenty twips or so, which that one's own room still holds.
std::vector<double> DistributionReportForm::FigureRights(printing::PrinterObject &p,
                                                         const std::vector<vb::Currency> &figures) const
{
    const double W = p.ScaleWidth();
    const std::vector<double> edges = FigureEdges();
    const GiveWay way{Blank(p), int(core::kMostShrink)};
    std::vector<double> rights;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        rights.push_back(W - edges[i]);
        texts.push_back(Money(figures[i]));
    }
    return StandBackRights(p, rights, texts, way, way.gap);
}

// An amount that would not leave a blank's width between itself and the column
// before it (seven digits where the columns stand 900 or 1000 twips apart)
// prints up to two points smaller rather than run into its neighbour. The first
// column has the name before it, which gives way to it instead. A total too
// wide even so takes a second line under the totals, clear of the totals there;
// on a detail line the amount before it stands back instead (FigureRights).
void DistributionReportForm::PrintFigures(printing::PrinterObject &p, const std::vector<vb::Currency> &figures,
                                          double countEnd)
{
    const double W = p.ScaleWidth();
    const double y = p.CurrentY();
    const std::vector<double> edges = FigureEdges();
    const std::vector<double> rights = FigureRights(p, figures);
    const double lineHeight = Lines(p, 1);
    const GiveWay way{Blank(p), int(core::kMostShrink)};
    // Where what stands on the totals line and on the line under it ends.
    TotalsEnds ends{countEnd, -kNoNeighbour};
    int lines = 1;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        mstrPrintLine = Money(figures[i]);
        const double right = W - edges[i];
        // Its room runs back to the edge of the column before it.
        if (countEnd < 0)
            PrintFigureRight(p, rights[i], mstrPrintLine, i > 0 ? rights[i] - (W - edges[i - 1]) : kNoNeighbour,
                             way);
        else
            lines = std::max(lines, PrintTotalRight(p, right, mstrPrintLine, ends, y + lineHeight) + 1);
    }
    // The line ends as one of the line's own font, whatever size its last amount took.
    p.CurrentX(0);
    p.CurrentY(y + lines * lineHeight);
}

void DistributionReportForm::PrintSectionTotals() { PrintTotalsBlock(mSectionTotals); }

void DistributionReportForm::PrintGrandTotals() { PrintTotalsBlock(mGrandTotals); }

void DistributionReportForm::PrintTotalsBlock(const Totals &totals)
{
    printing::PrinterObject &p = printing::Printer();
    mcurLineTotal = totals.Total();
    p.FontBold(false);
    p.Print();
    Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    mstrPrintLine = "Number Of Transactions:  " + vb::Format(vb::Variant(long(totals.count)), "###,##0");
    PrintLeft(p, 1500, mstrPrintLine);
    const double countEnd = 1500 + p.TextWidth(mstrPrintLine);
    std::vector<vb::Currency> figures;
    for (std::size_t i = 0; i < mLayout.groups.size(); ++i) {
        figures.push_back(totals.sums[3 * i]);
        figures.push_back(totals.sums[3 * i + 1] + totals.sums[3 * i + 2]);
    }
    figures.push_back(mcurLineTotal);
    PrintFigures(p, figures, countEnd);
    p.CurrentY(p.CurrentY() + 25);
    Rule(p);
}

} // namespace reports
