#include "ledger/Installation.h"
#include "ledger/AmountsDue.h"
#include "ledger/BillVersions.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "core/FlagConditions.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "core/Database.h"
#include "core/MdlPublicFunctions.h"
#include "core/TextFitting.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

using core::FormatRight;
using core::gcnDatabase;

using namespace forms;
using reports::LineEnd;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Returns - Proof";
const char *kAmountMask = "$#,###,###.00";
const char *kTotalMask = "$###,###,###.00";

std::string Money(const vb::Currency &amount, const char *mask) { return vb::Format(vb::Variant(amount), mask); }

vb::Currency Sum(const std::vector<vb::Currency> &amounts)
{
    vb::Currency sum;
    for (const vb::Currency &a : amounts)
        sum += a;
    return sum;
}

} // namespace

frmPrintReturnsProof::frmPrintReturnsProof() : ReportForm("frmPrintReturnsProof")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    cmdOK.SetCaption("OK");
    cmdOK.Move(960, 1080, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2400, 1080, 1140, 390);
    cmdCancel.SetCancel(true);

    returns::SetUpProgressBoxes({lblControl, txtControl, lblMap, txtMap, lblName, txtName}, true);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&cmdOK, &cmdCancel, &txtControl, &txtMap, &txtName})
        c->SetTabIndex(tab++);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintReturnsProof::Form_Load() { LoadReportForm(4800, 3690); }

void frmPrintReturnsProof::Form_Unload()
{
    rsUnpaid.Close();
    rsAdjust.Close();
    rsVersion = db::Recordset();
    UnloadReportForm();
}

void frmPrintReturnsProof::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the edition's columns

frmPrintReturnsProof::Layout frmPrintReturnsProof::PageLayout() const
{
    // Right edges of the seven body columns, measured back from the printable width.
    const double insets[] = {7500, 6500, 5500, 4500, 3500, 2500, 1500};
    const std::string names[] = {"County",
                                 vb::Trim(strCounty1Name.str()),
                                 vb::Trim(strSpecialNames[0].str()),
                                 vb::Trim(mstrBoroTwp.str()),
                                 vb::Trim(strSpecialNames[1].str()),
                                 vb::Trim(strSpecialNames[2].str()),
                                 vb::Trim(strSpecialNames[3].str())};
    Layout layout{"Tax Collector Returns Proof Report - County/" + vb::Trim(mstrBoroTwp.str()),
                  printing::vbPRORLandscape,
                  {},
                  kAmountMask,
                  returns::kIncompleteAdjustment};
    for (std::size_t i = 0; i < std::size(insets); ++i)
        layout.columns.push_back({names[i], "Face", insets[i]});
    return layout;
}

void frmPrintReturnsProof::ReadNames()
{
    ReadMunicipality();
    db::Recordset rs;
    ledger::OpenCountyMillfile(rs);
    strCounty1Name = rs.Eof() ? std::string() : rs["S1TaxName"].text();
    rs.Close();
    // A fourth row is kept where the heads never print it; a fifth has no place.
    const reports::SpecialTaxNames names =
        reports::ReadSpecialTaxNames(District(), Ward(), "Cnty Spc", {"Spec. #1", "Spec. #2", "Spec. #3", ""});
    strSpecialNames[0] = names.county;
    for (std::size_t slot = 0; slot < names.municipal.size(); ++slot)
        strSpecialNames[slot + 1] = names.municipal[slot];
}

bool frmPrintReturnsProof::Unpaid(const db::Recordset &bill) { return ledger::flag::IsBlank(bill["PayFlag"]); }

std::string frmPrintReturnsProof::Selection() const
{
    return "Select * from TCMaster where " + returns::UnpaidCondition() + " Order by BillNo";
}

std::optional<frmPrintReturnsProof::Amounts> frmPrintReturnsProof::AmountsOf(const db::Recordset &,
                                                                            const db::Recordset &version) const
{
    const returns::BodyAmounts face = returns::FacesOf(version);
    if (!returns::Returned(face))
        return std::nullopt;
    const returns::BodyAmounts penaltyPeriod = returns::PenaltyPeriodOf(version);
    return Amounts{{face.begin(), face.end()}, {penaltyPeriod.begin(), penaltyPeriod.end()}};
}

// ---------------------------------------------------------------- the run

void frmPrintReturnsProof::cmdOK_Click()
{
    mbBusy = false;
    if (!reports::ChooseReportPrinter())
        return;
    // Without the installation row there is no telling whose proof it would be.
    if (!HaveInstallation())
        return;
    printing::PrinterObject &p = printing::Printer();
    Outcome outcome = Outcome::Printed;
    const reports::RunEnd end = reports::PrintOrCancel(kCaption, cmdCancel, [&] {
        ReadNames();
        mLayout = PageLayout();
        reports::SetUpReportPage(p, mLayout.orientation, 9);
        ShowProgress({&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName});
        outcome = PrintProof();
    });
    rsUnpaid.Close();
    rsAdjust.Close();
    if (end == reports::RunEnd::Cancelled)
        Unload();
    if (end != reports::RunEnd::Printed)
        return;
    if (outcome == Outcome::IncompleteAdjustment) {
        // Totals without that bill's current version would be wrong: nothing is sent.
        p.KillDoc();
        MsgBox(mLayout.incompleteText, vbOKOnly | vbCritical, returns::kIntegrityTitle);
        Unload();
        return;
    }
    MsgBox("Printing Complete.", vbOKOnly, "Print Receipt Report");
    Unload();
}

frmPrintReturnsProof::Outcome frmPrintReturnsProof::PrintProof()
{
    printing::PrinterObject &p = printing::Printer();
    ClearReturnTotals();
    rsUnpaid = db::Recordset();
    // A bill whose flag is no letter can be told neither paid nor unpaid.
    ledger::flag::StopAtNoLetter("TCMaster", ledger::flag::kBillFlags);
    rsUnpaid.Open(Selection(), gcnDatabase);
    PrintReturnsPageHeader();
    for (; !rsUnpaid.Eof(); rsUnpaid.MoveNext()) {
        Progress(txtControl, rsUnpaid["Control"]);
        Progress(txtMap, rsUnpaid["Map"]);
        Progress(txtName, rsUnpaid["Name"]);
        if (ledger::flag::IsAdjusted(rsUnpaid["AdjFlag"])) {
            if (!ledger::OpenCurrentVersion(rsAdjust, gcnDatabase, rsUnpaid["BillNo"]))
                return Outcome::IncompleteAdjustment;
            rsVersion = rsAdjust;
        } else {
            rsVersion = rsUnpaid;
        }
        // The version's amounts are added up for its line and the totals.
        const std::string table = ledger::BillTableOf(rsVersion);
        const std::string row = "bill " + vb::Trim(rsVersion["BillNo"].text());
        ledger::AmountsAddUp(rsVersion, table, row);
        const std::optional<Amounts> amounts = AmountsOf(rsUnpaid, rsVersion);
        if (!amounts)
            continue;
        // Only a line that prints may start a page: a bill left off after a full
        // page leaves no page of its heading alone. A whole line must fit.
        if (reports::PastPageBreak(p, 1000) || !reports::Fits(p, p.TextHeight()))
            PrintReturnsPageHeader();
        PrintReturnLine(*amounts);
        ledger::AddedUp(rsVersion, table, row, [&] { AccumulateReturnTotals(*amounts); });
    }
    // The totals always begin a page of their own.
    PrintReturnsPageHeader();
    PrintReturnsTotals();
    rsUnpaid.Close();
    reports::EndReportJob(p);
    return Outcome::Printed;
}

// ---------------------------------------------------------------- totals

void frmPrintReturnsProof::ClearReturnTotals()
{
    mTotals = Totals();
    mTotals.face.assign(mLayout.columns.size(), vb::Currency());
    mTotals.penaltyPeriod.assign(mLayout.columns.size(), vb::Currency());
}

void frmPrintReturnsProof::AccumulateReturnTotals(const Amounts &amounts)
{
    Totals totals = mTotals;
    ++totals.count;
    for (std::size_t i = 0; i < totals.face.size(); ++i) {
        totals.face[i] += amounts.face[i];
        totals.penaltyPeriod[i] += amounts.penaltyPeriod[i];
    }
    // The totals block adds the columns up: a bill that takes that past what
    // an amount holds is found here, at its own row, not at the last page.
    (void)ClosingOf(totals);
    mTotals = std::move(totals);
}

frmPrintReturnsProof::Closing frmPrintReturnsProof::ClosingOf(const Totals &totals)
{
    Closing c;
    c.face = Sum(totals.face);
    c.returned = Sum(totals.penaltyPeriod);
    c.penalty = c.returned - c.face;
    return c;
}

// ---------------------------------------------------------------- printing

void frmPrintReturnsProof::PrintReturnsPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    reports::PrintHeaderTop(p, Municipality(p), "", WithInterim(mLayout.title));
    p.Print();
    p.FontSize(8);

    p.Line(printing::Step(W, 0));
    p.CurrentY(p.CurrentY() + 25);
    // A head keeps to its column: a long tax name prints up to two points
    // smaller, and one too wide even so breaks at its blanks onto lines above,
    // the header then taking a line more; only a word wider than the column is cut.
    const std::size_t columns = mLayout.columns.size();
    auto room = [&](std::size_t i) {
        return i == 0 ? mLayout.columns[i].inset : mLayout.columns[i - 1].inset - mLayout.columns[i].inset;
    };
    std::vector<std::vector<std::string>> heads(columns);
    std::size_t rows = 1;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string &head = mLayout.columns[i].row1;
        heads[i] = head.empty() ? std::vector<std::string>{} : core::FitOrWrap(p, head, room(i) - 60);
        rows = std::max(rows, heads[i].size());
    }
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < columns; ++i) {
            // The last line of every head stands on the header's own line.
            if (row + heads[i].size() < rows)
                continue;
            const std::string &text = heads[i][row + heads[i].size() - rows];
            const Column &c = mLayout.columns[i];
            reports::PrintInRoom(p, text, room(i), {60, 2},
                                 [&] { PrintRight(p, W - c.inset, reports::CutToWidth(p, text, room(i) - 60)); });
        }
        if (row + 1 < rows)
            p.Print();
    }
    PrintLeft(p, 0, "Bill");
    PrintLeft(p, 900, "Control");
    PrintCentredOn(p, 2400, "Map");
    PrintRight(p, W, "Total Face", LineEnd::End);

    PrintLeft(p, 0, "Number");
    PrintLeft(p, 900, "Number");
    PrintCentredOn(p, 2400, "Number");
    PrintRight(p, 5300, "Name");
    for (const Column &c : mLayout.columns)
        PrintRight(p, W - c.inset, c.row2);
    PrintRight(p, W, "Returned", LineEnd::End);

    p.CurrentY(p.CurrentY() + 25);
    p.Line(printing::Step(W, 0));
    p.Print();
}

void frmPrintReturnsProof::PrintReturnLine(const Amounts &amounts)
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    PrintRight(p, 550, vb::Trim(rsVersion["BillNo"].text()));
    if (ledger::flag::IsAdjusted(rsUnpaid["AdjFlag"]))
        p.PrintKeepLine("-" + FormatRight(vb::Variant(ledger::StoredWhole(rsAdjust["AdjNo"], "TCAdjust.AdjNo",
                                                                          "bill " + vb::Trim(rsAdjust["BillNo"].text()))),
                                          "00"));
    PrintLeft(p, 900, rsUnpaid["Control"].text());
    // The map keeps to its column: a long one is cut. The name keeps every
    // word: a point or two smaller, or broken at its blanks onto the lines
    // below the figures.
    PrintLeft(p, 1800, reports::CutToWidth(p, rsUnpaid["Map"].text(), 3800 - 60 - 1800));
    const double firstFigure = W - mLayout.columns.front().inset - p.TextWidth(Money(amounts.face.front(), kAmountMask));
    const double nameRoom = firstFigure - 60 - 3800;
    const std::vector<std::string> name = core::FitOrWrap(p, rsUnpaid["Name"].text(), nameRoom);
    core::KeepFitted(p, 3800, name.front(), nameRoom);
    std::vector<std::string> figures;
    for (const vb::Currency &face : amounts.face)
        figures.push_back(Money(face, kAmountMask));
    figures.push_back(Money(Sum(amounts.face), kAmountMask));
    PrintFigures(figures);
    for (std::size_t i = 1; i < name.size(); ++i)
        core::PrintFitted(p, 3800, name[i], nameRoom);
}

double frmPrintReturnsProof::FigureRoom(std::size_t column) const
{
    // The first column has the name on its left, which is cut to leave it room.
    const std::vector<Column> &c = mLayout.columns;
    if (column == 0)
        return reports::kNoNeighbour;
    const double left = c[column - 1].inset;
    const double right = column < c.size() ? c[column].inset : 0;
    return left - right;
}

void frmPrintReturnsProof::PrintFigures(const std::vector<std::string> &figures)
{
    // A figure wider than its column prints smaller rather than over its neighbour.
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const double edge = i < mLayout.columns.size() ? W - mLayout.columns[i].inset : W;
        reports::PrintFigureRight(p, edge, figures[i], FigureRoom(i), returns::kAmountGiveWay);
    }
    p.Print();
}

void frmPrintReturnsProof::PrintReturnsTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const Closing closing = ClosingOf(mTotals);
    const vb::Currency totalFace = closing.face;
    const vb::Currency totalReturned = closing.returned;

    PrintRight(p, 3000, "Number Of Returns:");
    PrintRight(p, 4500, vb::Format(vb::Variant(long(mTotals.count)), "###,##0"));
    std::vector<std::string> figures;
    for (const vb::Currency &face : mTotals.face)
        figures.push_back(Money(face, mLayout.totalsMask));
    figures.push_back(Money(totalFace, mLayout.totalsMask));
    PrintFigures(figures);
    p.Print();
    p.Print();
    p.Print();

    PrintRight(p, 3000, "Total Face Amount:");
    PrintRight(p, 4500, Money(totalFace, kTotalMask), LineEnd::End);
    PrintRight(p, 3000, "Total Penalty Amount:");
    PrintRight(p, 4500, Money(closing.penalty, kTotalMask), LineEnd::End);

    p.CurrentY(p.CurrentY() + 50);
    const std::string returned = Money(totalReturned, kTotalMask);
    const double width = p.TextWidth(returned);
    p.CurrentX(4500 - width);
    p.Line(printing::Step(width, 0));
    p.CurrentY(p.CurrentY() + 50);

    PrintRight(p, 3000, "Total Returned:");
    PrintRight(p, 4500, returned, LineEnd::End);
}
