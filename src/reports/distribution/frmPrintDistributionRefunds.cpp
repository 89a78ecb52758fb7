/*
 * Prints the refunds of one distribution, with their count and sum at the end. OK checks the
 * number typed, sets up the printer, reads the municipality and opens the matching TCRefund rows,
 * then hands the print run to PrintOrCancel so that Cancel can stop it. The run walks that one
 * recordset, which the entry printer reads at its current row, and starts a new page when an entry
 * would not fit. The municipality names must be set before the first page, because the heading
 * uses them.
 */
#include "reports/distribution/frmPrintDistributionRefunds.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "core/MdlPublicFunctions.h"
#include "ledger/StoredNumbers.h"

#include "vb/Runtime.h"

#include <cmath>

using core::EntryRate;
using core::FormatRight;
using core::gcnDatabase;

using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintLeft;
using reports::PrintRight;
using reports::SetUpProgressBoxes;

namespace {

const char *kCaption = "Print Distributed Refunds";
const char *kCheckTitle = "Print Refund Distributions";
const char *kMoney = "$###,###,###.00";
constexpr double kReserve = 1000;
// Sizes both the table of lines in PrintRefundEntry and the room tested before an entry is
// started, so it has to change together with that table.
constexpr int kEntryLines = 5;

} // namespace

// Uses the kind of municipality that cmdOK_Click stores just before the query; called earlier, it
// would give a title without the current one.
std::string frmPrintDistributionRefunds::ReportTitle() const
{
    return "Tax Collector Distributed Refunds - County / " + vb::Trim(mstrMunicipalKind.str());
}

frmPrintDistributionRefunds::frmPrintDistributionRefunds() : ReportForm("frmPrintDistributionRefunds")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    lblDisbNum.SetCaption("Refund Distribution Number:");
    lblDisbNum.SetAlignment(Alignment::RightJustify);
    lblDisbNum.Move(960, 240, 2055, 255);
    txtDisbNum.Move(3120, 240, 495, 285);
    cmdOK.SetCaption("OK");
    cmdOK.Move(960, 840, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2400, 840, 1140, 390);
    cmdCancel.SetCancel(true);

    SetUpProgressBoxes({
        {&lblRecnum, "Receipt #:", 960, 855, true, txtRecnum, 1920, 1680, 1455, 12},
        {nullptr, "", 0, 0, false, txtRecNumID, 3480, 1680, 255, 1},
        {&lblControl, "Control #:", 1440, 735, true, txtControl, 2280, 2040, 735, 6},
        {&lblMap, "Map #:", 720, 615, false, txtMap, 1320, 2400, 2295, 20},
        {&lblName, "Name:", 240, 495, true, txtName, 840, 2760, 3255, 30},
    });

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtDisbNum, &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    // The number box has no key filter of its own.
    txtDisbNum.KeyPress = [](int &) {};
    UpperCaseTyping();
    BusyOnMouseDown();
}

// Its top is half the backdrop's height less its own, minus 390: it stands higher.
void frmPrintDistributionRefunds::Form_Load() { LoadReportForm(4800, 3600, true); }

void frmPrintDistributionRefunds::Form_Unload()
{
    // Needed for a run that ends without printing through, since cmdOK_Click closes the recordset
    // itself only after a complete print.
    mrsRefunds.Close();
    UnloadReportForm();
}

void frmPrintDistributionRefunds::cmdCancel_Click() { Unload(); }

bool frmPrintDistributionRefunds::CheckNumber(int &number)
{
    const std::string text = vb::Trim(txtDisbNum.Text());
    const char *problem = nullptr;
    if (text.empty())
        problem = "Distribution number must be specified.";
    else if (!EntryRate(text, true))
        problem = "Distribution number must be numeric.";
    else {
        const double value = *EntryRate(text, true);
        // A number the 16-bit distribution number cannot hold is as invalid as a fraction.
        if (value != std::nearbyint(value) || value < -32768 || value > 32767)
            problem = "Invalid Distribution number.";
        else
            number = int(value);
    }
    if (!problem)
        return true;
    MsgBox(problem, vbOKOnly | vbCritical, kCheckTitle);
    txtDisbNum.SetFocus();
    return false;
}

// A refused number, a printer choice not made or a missing installation returns with the form
// still open. Once the query has run, the form unloads whether the refunds were printed, cancelled
// or not there at all.
void frmPrintDistributionRefunds::cmdOK_Click()
{
    mbBusy = false;
    int number = 0;
    if (!CheckNumber(number))
        return;
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORPortrait, 9);
    if (!HaveInstallation())
        return;
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    mstrMunicipalKind = mstrBoroTwp.str();

    mrsRefunds = db::Recordset();
    // RecNumID settles the order among refunds that share a receipt number.
    mrsRefunds.Open("Select * from TCRefund where DisbNum = ? order by RecNum, RecNumID", gcnDatabase,
                    {vb::Variant(number)});
    // Tested before the run starts, so that an empty distribution does not print a heading over a
    // zero total.
    if (mrsRefunds.Eof()) {
        MsgBox("There are no refunds to print.", vbOKOnly | vbExclamation, kCaption);
        Unload();
        return;
    }
    if (reports::PrintOrCancel(kCaption, cmdCancel, [this] { PrintRefunds(); }) == reports::RunEnd::Printed) {
        mrsRefunds.Close();
        MsgBox("Printing Complete", vbOKOnly, kCaption);
    }
    Unload();
}

// Expects mrsRefunds open on its first row and leaves it at the end. Count and sum start from zero
// here and grow only after an entry is printed: refunds of 10.00, 20.00 and 5.00 end as 3 and
// 35.00.
void frmPrintDistributionRefunds::PrintRefunds()
{
    printing::PrinterObject &p = printing::Printer();
    mbFirstPage = true;
    PrintRefundHeader();
    ShowProgress({&lblRecnum, &txtRecnum, &txtRecNumID, &lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName});
    mintRefundCount = 0;
    mcurRefundTotal = vb::Currency();
    for (; !mrsRefunds.Eof(); mrsRefunds.MoveNext()) {
        // Set ahead of the fit test, which measures the lines on the printer as it stands. The 50
        // added there is the gap of 25 above and 25 below the rule that closes an entry.
        p.FontSize(8);
        p.FontBold(false);
        // The five lines and the rule under them stay together.
        if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, kEntryLines) + 50))
            PrintRefundHeader();
        Progress(txtRecnum, mrsRefunds["RecNum"]);
        Progress(txtRecNumID, mrsRefunds["RecNumID"]);
        Progress(txtControl, mrsRefunds["Control"]);
        Progress(txtMap, mrsRefunds["Map"]);
        Progress(txtName, mrsRefunds["Name"]);
        PrintRefundEntry();
        ++mintRefundCount;
        mcurRefundTotal += mrsRefunds["Refund"].money();
    }
    // An entry may end close to the foot of the page: the totals go on the next one then.
    p.FontSize(8);
    p.FontBold(false);
    // Four lines are what PrintRefundTotals takes: a blank one, the count, another blank one and
    // the amount.
    if (!reports::Fits(p, reports::Lines(p, 4)))
        PrintRefundHeader();
    PrintRefundTotals();
    reports::EndReportJob(p);
}

void frmPrintDistributionRefunds::PrintRefundHeader()
{
    printing::PrinterObject &p = printing::Printer();
    BeginPage(p);
    const std::string title = WithInterim(ReportTitle());
    // Taken from the box again rather than from the checked number, on each new page, so the box
    // must keep its entry until the run is over.
    mstrPrintLine = "Distribution # " + vb::Format(vb::Variant(vb::Trim(txtDisbNum.Text())), "##0");
    mintHeadingTop = int(reports::PrintHeaderTop(p, Municipality(p), "", title, mstrPrintLine));
    p.Print();
    p.FontSize(8);
    p.CurrentX(0);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
}

// Prints the current row of mrsRefunds without moving it; the caller has already made sure that
// the whole entry fits on the page.
void frmPrintDistributionRefunds::PrintRefundEntry()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    const db::Recordset &row = mrsRefunds;

    mstrBillText = FormatRight(row["BillNo"], "####0");
    const int64_t adjNo =
        ledger::StoredWhole(row["AdjNo"], "TCRefund.AdjNo", "the refund of receipt # " + row["RecNum"].text());
    // Only an adjustment above zero is added to the bill number: bill 12345 with adjustment 2
    // prints as 12345-2, with adjustment 0 as 12345.
    if (adjNo > 0)
        mstrBillText += "-" + vb::Format(vb::Variant(adjNo), "#0");

    // A refund without a date keeps its line, with nothing after the label, so the entry stays
    // five lines high.
    const std::string refundDate = row["RDate"].isNull() ? std::string() : vb::Format(row["RDate"], "mm/dd/yyyy");
    // The first member tells how many of the three texts are in use, and must match the texts
    // given, because the last one counted is the one that ends the printed line.
    struct Line {
        int elements;
        std::string text[3];
    };
    const Line lines[kEntryLines] = {
        {3, {vb::Trim(row["Name"].text()), "Bill #: " + mstrBillText, "Control #: " + row["Control"].text()}},
        {2, {vb::Trim(row["Addr1"].text()), "Receipt #: " + row["RecNum"].text()}},
        {2, {vb::Trim(row["Addr2"].text()), "Refund: " + vb::Format(vb::Variant(row["Refund"].money()), kMoney)}},
        {2,
         {vb::Trim(row["City"].text()) + ", " + row["State"].text() + ".  " + row["ZipCode"].text() + " " +
              row["ZipCode2"].text(),
          "Reason: " + vb::Trim(row["Desc1"].text())}},
        {1, {"Refund Date: " + refundDate}},
    };
    // Left edges of the texts, from the printable width: at 11000 they are 100, 5600 and 7100.
    // Only the first line of an entry reaches the third.
    const double columns[3] = {100, W / 2 + 100, W / 2 + 1600};
    p.FontBold(false);
    for (const Line &line : lines)
        for (int c = 0; c < line.elements; ++c)
            PrintLeft(p, columns[c], line.text[c], c == line.elements - 1 ? LineEnd::End : LineEnd::Keep);
    p.CurrentY(p.CurrentY() + 25);
    p.CurrentX(0);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
}

// Relies on the count and sum that PrintRefunds has gathered, so it belongs after the loop.
void frmPrintDistributionRefunds::PrintRefundTotals()
{
    printing::PrinterObject &p = printing::Printer();
    // The entries' font, also when the totals open a page of their own.
    p.FontBold(false);
    p.Print();
    PrintLeft(p, 100, "Total Refunds Printed: " + std::to_string(mintRefundCount), LineEnd::End);
    p.Print();
    PrintLeft(p, 100, "Total Refund Amount: " + vb::Format(vb::Variant(mcurRefundTotal), kMoney), LineEnd::End);
}
