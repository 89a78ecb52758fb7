#include "SchoolReceiptReport.h"

#include "Database.h"
#include "MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <cmath>

using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace school {

namespace {

const char *kCaption = "Print Receipt Report";
const char *kMoney = "#,###,###.00";
constexpr double kReserve = 1000;

// Positions in kAmountColumns.
enum Column : std::size_t { School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Overage, Refund };

// The right edges of the eight amount columns, measured back from the printable
// width: the two faces, discounts, penalties, total due, Ov/Un, refund, total
// received.
constexpr std::array<double, 8> kEdgeBack{9800, 8300, 6800, 5300, 3800, 2800, 1500, 0};

std::string Money(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoney); }

// The figures an entry or a totals line prints, from the eight sums of a row or block.
std::array<vb::Currency, 8> Figures(const std::array<vb::Currency, 8> &a, vb::Currency &applied, vb::Currency &received)
{
    applied = a[School] + a[SDiscount] + a[SPenalty] + a[School1] + a[S1Discount] + a[S1Penalty];
    received = applied + a[Overage] + a[Refund];
    return {a[School], a[School1], a[SDiscount] + a[S1Discount], a[SPenalty] + a[S1Penalty],
            applied,   a[Overage], a[Refund],                     received};
}

void PrintFigures(printing::PrinterObject &p, const std::array<vb::Currency, 8> &figures)
{
    const double W = p.ScaleWidth();
    for (std::size_t i = 0; i < figures.size(); ++i)
        PrintRight(p, W - kEdgeBack[i], Money(figures[i]), i + 1 == figures.size() ? LineEnd::End : LineEnd::Keep);
}

// The recording date "yyyymmdd" at the head of a receipt number or range key.
std::optional<vb::Date> DateOfKey(const std::string &key)
{
    if (key.size() < 8 || !vb::IsNumeric(vb::Variant(key.substr(0, 8))))
        return std::nullopt;
    return vb::Date::parse(key.substr(4, 2) + "/" + key.substr(6, 2) + "/" + key.substr(0, 4));
}

bool ValidReceiptNumber(const std::string &text)
{
    const std::string number = vb::Trim(text);
    // The date part must make a date too: the voided section's window is taken from it.
    return vb::Len(number) == 12 && vb::IsNumeric(vb::Variant(text)) && DateOfKey(number).has_value();
}

} // namespace

const std::array<const char *, frmPrintReceiptReport::kColumns> frmPrintReceiptReport::kAmountColumns{
    "School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty", "Overage", "Refund"};

vb::Currency frmPrintReceiptReport::Totals::Sum(std::string_view column) const
{
    for (std::size_t i = 0; i < kColumns; ++i)
        if (column == kAmountColumns[i])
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

    cmdOK.SetCaption("OK");
    cmdOK.Move(1440, 2040, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2880, 2040, 1140, 390);
    cmdCancel.SetCancel(true);

    struct Progress {
        Label *label;
        const char *caption;
        double labelLeft, labelWidth;
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    Progress progress[] = {
        {&lblRecnum, "Receipt #:", 1560, 855, txtRecnum, 2520, 2640, 1455, 12},
        {nullptr, "", 0, 0, txtVoid, 4080, 2640, 255, 1},
        {&lblControl, "Control #:", 2040, 735, txtControl, 2880, 3000, 735, 6},
        {&lblMap, "Map #:", 1320, 615, txtMap, 1920, 3360, 2295, 20},
        {&lblName, "Name:", 840, 495, txtName, 1440, 3720, 3255, 30},
    };
    FontInfo progressFont;
    progressFont.Bold = true;
    for (Progress &e : progress) {
        if (e.label) {
            e.label->SetCaption(e.caption);
            e.label->Move(e.labelLeft, e.top, e.labelWidth, 255);
            e.label->SetVisible(false);
        }
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
        e.box.SetFont(progressFont);
    }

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

void frmPrintReceiptReport::Form_Load()
{
    LoadReportForm(5685, 4635);
    if (gstrReceiptOrder == "BILL")
        mstrOrderCaption = "Bill Number Order";
    else if (gstrReceiptOrder == "RECN")
        mstrOrderCaption = "Receipt Number Order";
}

void frmPrintReceiptReport::Form_Activate()
{
    if (optDate.Value())
        txtStartDate.SetFocus();
    else
        txtStartRecNum.SetFocus();
}

void frmPrintReceiptReport::Form_Unload()
{
    for (db::Recordset *rs : {&mrsReceipts, &mrsVoids, &mrsCurrent})
        rs->Close();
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
    if (reports::PrintOrDiscard(kCaption, [this] { PrintReport(); }))
        MsgBox("Printing Complete.", vbOKOnly, kCaption);
    Unload();
}

bool frmPrintReceiptReport::CheckRange()
{
    if (optDate.Value())
        return reports::CheckDateBoxes(txtStartDate, txtEndDate);
    if (!ValidReceiptNumber(txtStartRecNum.Text())) {
        MsgBox("Start Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation,
               "Enter Start Receipt Number");
        txtStartRecNum.SetFocus();
        return false;
    }
    if (!ValidReceiptNumber(txtEndRecNum.Text())) {
        MsgBox("End Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation, "Enter End Receipt Number");
        txtEndRecNum.SetFocus();
        return false;
    }
    return true;
}

void frmPrintReceiptReport::ReadMunicipality()
{
    // The school databases of the interim editions carry no BTFlag: only the name is read.
    mrsTwpboro.Open("Select Twpboro from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    mstrTwpboro = mrsTwpboro.Eof() ? std::string() : mrsTwpboro["Twpboro"].text();
}

void frmPrintReceiptReport::PrintReport()
{
    printing::PrinterObject &p = printing::Printer();
    ReadMunicipality();
    SetRangeKeys();
    ClearSectionTotals();
    ClearReportTotals();
    PrintReceiptsSection(p);
    PrintVoidedSection(p);
    mstrSection = "R";
    PrintReceiptPageHeader();
    PrintReportTotals();
    reports::EndReportJob(p);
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
    mrsReceipts = db::Recordset();
    mrsReceipts.Open("Select * from TCReceipt where RecNum >= ? and RecNum <= ?" + OrderTail(), gcnDatabase,
                     {first, last});
    mstrSection = "R";
    PrintReceiptPageHeader();
    mrsCurrent = mrsReceipts;

    if (mrsReceipts.Eof()) {
        PrintCentred(p, "***  NO RECEIPTS FOUND  ***");
    } else {
        for (; !mrsReceipts.Eof(); mrsReceipts.MoveNext()) {
            // A receipt's void, whenever it was made, stands under the receipt and
            // takes it out of the sums. It is looked up before the page test so
            // the pair stays on one page.
            mrsVoids.Open("Select * from TCVoidReceipt where Recnum = ?", gcnDatabase, {mrsReceipts["RecNum"]});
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
    // The voids within the period of receipts outside the printed range: below
    // its first number, or above its last one. A receipt of the range never
    // comes here, so no void is listed or counted twice.
    const std::string first = byDate ? mstrStartKey.str() : vb::Trim(txtStartRecNum.Text());
    const vb::Date from = byDate ? reports::DateOfBox(txtStartDate) : *DateOfKey(mstrStartKey);
    const vb::Date to = byDate ? reports::DateOfBox(txtEndDate) : *DateOfKey(mstrEndKey);
    mrsVoids = db::Recordset();
    mrsVoids.Open("Select * from TCVoidReceipt where (RecNum < ? or RecNum > ?) and VDate >= ? and Vdate <= ?" +
                      OrderTail(),
                  gcnDatabase, {first, mstrEndKey.str(), vb::Variant(from), vb::Variant(to)});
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

    p.FontSize(9);
    p.FontBold(false);
    mintPageTopY = int(std::nearbyint(p.CurrentY()));
    p.CurrentX(0);
    p.Print(reports::DateLine());
    PrintLeft(p, 0, mstrTwpboro.str(), LineEnd::End);
    p.CurrentY(mintPageTopY);
    mstrPrintLine = reports::PageLine(p);
    PrintRight(p, W, mstrPrintLine, LineEnd::End);
    mstrPrintLine = mstrOrderCaption.str();
    PrintRight(p, W, mstrPrintLine, LineEnd::End);

    p.CurrentY(mintPageTopY);
    p.FontSize(12);
    p.FontBold(true);
    mstrPrintLine = mstrSection == "R" ? "Tax Collector Receipt Report - School"
                                       : "Tax Collector Voided Receipt Report - School";
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        mstrPrintLine += reports::InterimText(intNo);
    PrintCentred(p, mstrPrintLine);
    const bool byDate = optDate.Value();
    mstrPrintLine = "Transactions From " + vb::Trim(byDate ? txtStartDate.Text() : txtStartRecNum.Text()) + " To " +
                    vb::Trim(byDate ? txtEndDate.Text() : txtEndRecNum.Text());
    PrintCentred(p, mstrPrintLine);
    p.Print();

    p.FontSize(8);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);

    struct Head {
        const char *row1, *row2;
        double at;  // left: the start; centred: the centre; right: the distance back from W
        char align; // 'L', 'C', 'R'
    };
    static const Head heads[] = {
        {"Bill #", "Name", 0, 'L'},          {"Control #", "Rec#/Chk#", 800, 'L'},
        {"Map", "Number", 2450, 'C'},        {"School", "Face", kEdgeBack[0], 'R'},
        {"Debt", "Face", kEdgeBack[1], 'R'}, {"Discounts", "Applied", kEdgeBack[2], 'R'},
        {"Penalties", "Applied", kEdgeBack[3], 'R'}, {"Total", "Due", kEdgeBack[4], 'R'},
        {"Ov/", "Un", kEdgeBack[5], 'R'},    {"Refund", "Amount", kEdgeBack[6], 'R'},
        {"Total", "Received", kEdgeBack[7], 'R'},
    };
    for (int row = 1; row <= 2; ++row) {
        for (std::size_t i = 0; i < std::size(heads); ++i) {
            mstrPrintLine = row == 1 ? heads[i].row1 : heads[i].row2;
            const LineEnd end = i + 1 == std::size(heads) ? LineEnd::End : LineEnd::Keep;
            switch (heads[i].align) {
            case 'L': PrintLeft(p, heads[i].at, mstrPrintLine, end); break;
            case 'C': PrintCentredOn(p, heads[i].at, mstrPrintLine, end); break;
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

void frmPrintReceiptReport::PrintEntry(const db::Recordset &row)
{
    printing::PrinterObject &p = printing::Printer();
    p.FontBold(false);

    std::array<vb::Currency, kColumns> amounts;
    for (std::size_t i = 0; i < kColumns; ++i)
        amounts[i] = row[kAmountColumns[i]].money();
    const std::array<vb::Currency, 8> figures = Figures(amounts, mcurTotalApplied, mcurTotalReceived);

    const vb::Variant adjNo = row["AdjNo"];
    mstrBillNoAdj = row["BillNo"].text();
    if (!adjNo.isNull() && !adjNo.isEmpty() && adjNo.toDouble() > 0)
        mstrBillNoAdj += "-" + FormatRight(adjNo, "00");

    PrintRight(p, 600, vb::Trim(mstrBillNoAdj));
    PrintLeft(p, 800, vb::Trim(row["Control"].text()));
    PrintLeft(p, 1700, vb::Trim(row["Map"].text()));
    PrintFigures(p, figures);
    PrintLeft(p, 0, row["Name"].text(), LineEnd::End);
    PrintLeft(p, 0, row["RecNum"].text() + " / " + row["CheckNum"].text(), LineEnd::End);
}

// ---------------------------------------------------------------- totals

void frmPrintReceiptReport::ClearSectionTotals() { mSection = Totals(); }

void frmPrintReceiptReport::ClearReportTotals() { mReport = Totals(); }

void frmPrintReceiptReport::AccumulateReceiptTotals()
{
    std::array<vb::Currency, kColumns> amounts;
    for (std::size_t i = 0; i < kColumns; ++i)
        amounts[i] = mrsCurrent[kAmountColumns[i]].money();
    for (Totals *block : {&mSection, &mReport}) {
        ++block->count;
        for (std::size_t i = 0; i < kColumns; ++i)
            block->sums[i] += amounts[i];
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
    const std::array<vb::Currency, 8> figures = Figures(block.sums, mcurTotalApplied, mcurTotalReceived);
    p.FontBold(false);
    p.Print();
    p.Print();
    reports::Rule(p);
    p.CurrentX(0);
    p.Print();
    p.Print();
    mstrPrintLine = "Number Of Transactions:  " + vb::Format(vb::Variant(long(block.count)), "###,##0");
    PrintLeft(p, 500, mstrPrintLine);
    PrintFigures(p, figures);
}

} // namespace school
