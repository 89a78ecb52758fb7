#include "frmPrintReceiptReport.h"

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

namespace {

const char *kCaption = "Print Receipt Report";
const char *kMoney = "#,###,###.00";
constexpr double kReserve = 1000;
constexpr double kMapCentre = 2450;

// The right edges of the thirteen amount columns, measured back from the
// printable width: seven faces, discounts, penalties, total due, Ov/Un, refund,
// total received.
constexpr std::array<double, 13> kEdgeBack{11300, 10300, 9300, 8300, 7300, 6300, 5300, 4300, 3300, 2300, 1800, 1000, 0};

// Positions in kAmountColumns: per body face, discount, penalty; then the two.
constexpr std::size_t kBodies = 7;
constexpr std::size_t kOverage = 21;
constexpr std::size_t kRefund = 22;

std::string Money(vb::Currency amount) { return vb::Format(vb::Variant(amount), kMoney); }

bool TwelveCharacterNumber(const std::string &text)
{
    return vb::Len(vb::Trim(text)) == 12 && vb::IsNumeric(vb::Variant(text));
}

// "mm/dd/yyyy" of the date part ("yyyymmdd") of a receipt number.
std::string DateOfReceiptNumber(const std::string &recNum)
{
    return vb::Mid(recNum, 5, 2) + "/" + vb::Mid(recNum, 7, 2) + "/" + vb::Mid(recNum, 1, 4);
}

// "mm/dd/yy" of a range key, as the voided section's window is written.
std::string ShortDateOfKey(const std::string &key)
{
    return vb::Mid(key, 5, 2) + "/" + vb::Mid(key, 7, 2) + "/" + vb::Mid(key, 3, 2);
}

vb::Date DateOf(const std::string &text)
{
    std::optional<vb::Date> d = vb::Date::parse(text);
    if (!d)
        throw vb::Error(vb::ErrorNumber::TypeMismatch, "\"" + text + "\" is not a date");
    return *d;
}

} // namespace

const std::array<const char *, frmPrintReceiptReport::kColumns> frmPrintReceiptReport::kAmountColumns{
    "County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
    "PC2Face", "Twp",    "DTwp",    "PTwp",   "S1Face",  "DS1Face", "PS1Face", "S2Face",
    "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face", "Overage", "Refund"};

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
    txtStartRecNum.SetToolTipText("Enter Payment Date");
    txtEndRecNum.SetToolTipText("Enter Payment Date");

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
    for (db::Recordset *rs : {&mrsReceipts, &mrsVoids, &mrsMillfile, &mrsSpectax, &mrsCurrent})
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
    // The date part must make a date too: the run's void window is taken from it.
    auto valid = [](const std::string &number) {
        return TwelveCharacterNumber(number) && vb::Date::parse(DateOfReceiptNumber(number)).has_value();
    };
    if (!valid(txtStartRecNum.Text())) {
        MsgBox("Start Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation,
               "Enter Start Receipt Number");
        txtStartRecNum.SetFocus();
        return false;
    }
    if (!valid(txtEndRecNum.Text())) {
        MsgBox("End Receipt Number Must Be A Valid Receipt Number", vbOKOnly | vbExclamation, "Enter End Receipt Number");
        txtEndRecNum.SetFocus();
        return false;
    }
    return true;
}

void frmPrintReceiptReport::PrintReport()
{
    printing::PrinterObject &p = printing::Printer();
    ReadMunicipality();
    ReadTaxingBodyNames();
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

void frmPrintReceiptReport::ReadTaxingBodyNames()
{
    mrsMillfile.Open("Select * from Millfile where District='00' and Ward='0'", gcnDatabase);
    mstrS1TaxName = mrsMillfile.Eof() ? std::string() : mrsMillfile["S1TaxName"].text();

    mrsSpectax.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    mstrSpecTaxName[0] = mrsSpectax.Eof() ? std::string("Cnty Spc") : mrsSpectax["Desc1"].text();
    for (int slot = 1; slot <= 3; ++slot)
        mstrSpecTaxName[slot] = "Spec. #" + std::to_string(slot);

    mrsSpectax.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase,
                    {District(), Ward()});
    mintSpecTax = 0;
    // The name table has five slots; further rows name no column of the report.
    for (; !mrsSpectax.Eof() && mintSpecTax < int(mstrSpecTaxName.size()) - 1; mrsSpectax.MoveNext()) {
        ++mintSpecTax;
        mstrSpecTaxName[mintSpecTax] = mrsSpectax["Desc1"].text();
    }
}

void frmPrintReceiptReport::SetRangeKeys()
{
    if (optDate.Value()) {
        const std::string start = txtStartDate.Text(), end = txtEndDate.Text();
        mstrStartKey = vb::Mid(start, 7, 4) + vb::Mid(start, 1, 2) + vb::Mid(start, 4, 2);
        mstrEndKey = vb::Mid(end, 7, 4) + vb::Mid(end, 1, 2) + vb::Mid(end, 4, 2) + "9999";
        return;
    }
    mstrStartKey = vb::Left(txtStartRecNum.Text(), 8);
    mstrEndKey = txtEndRecNum.Text();
    txtStartDate.SetText(DateOfReceiptNumber(txtStartRecNum.Text()));
    txtEndDate.SetText(DateOfReceiptNumber(txtEndRecNum.Text()));
}

std::string frmPrintReceiptReport::OrderTail() const
{
    return gstrReceiptOrder == "BILL" ? " order by BillNo, AdjNo, RecNum" : " order by RecNum";
}

void frmPrintReceiptReport::PrintReceiptsSection(printing::PrinterObject &p)
{
    const bool byDate = optDate.Value();
    const std::string first = byDate ? mstrStartKey.str() : txtStartRecNum.Text();
    const std::string last = byDate ? mstrEndKey.str() : txtEndRecNum.Text();
    mrsReceipts = db::Recordset();
    mrsReceipts.Open("Select * from TCReceipt where RecNum >= ? and RecNum <= ?" + OrderTail(), gcnDatabase,
                     {first, last});
    mstrSection = "R";
    PrintReceiptPageHeader();
    mrsCurrent = mrsReceipts;

    if (mrsReceipts.Eof()) {
        PrintCentred(p, "***  NO RECEIPTS FOUND  ***");
    } else {
        const db::Params window{vb::Variant(reports::DateOfBox(txtStartDate)),
                                vb::Variant(reports::DateOfBox(txtEndDate))};
        for (; !mrsReceipts.Eof(); mrsReceipts.MoveNext()) {
            // Whether the void follows is known before the page test, so the
            // receipt and its void stay together on one page.
            mrsVoids.Open("Select * from TCVoidReceipt where Recnum = ? and VDate >= ? and Vdate <= ?", gcnDatabase,
                          {mrsReceipts["RecNum"], window[0], window[1]});
            const bool voided = !mrsVoids.Eof();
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
    // The voids within the period of receipts outside the printed range: before
    // its first number or after its last one.
    const std::string first = byDate ? mstrStartKey.str() : txtStartRecNum.Text();
    const std::string from = byDate ? txtStartDate.Text() : ShortDateOfKey(mstrStartKey);
    const std::string to = byDate ? txtEndDate.Text() : ShortDateOfKey(mstrEndKey);
    mrsVoids = db::Recordset();
    mrsVoids.Open("Select * from TCVoidReceipt where (RecNum < ? or RecNum > ?) and VDate >= ? and Vdate <= ?" +
                      OrderTail(),
                  gcnDatabase, {first, mstrEndKey.str(), vb::Variant(DateOf(from)), vb::Variant(DateOf(to))});
    mstrSection = "V";
    PrintReceiptPageHeader();
    mrsCurrent = mrsVoids;

    if (mrsVoids.Eof()) {
        PrintCentred(p, "***  NO VOIDED RECEIPTS FOUND  ***");
    } else {
        for (; !mrsVoids.Eof(); mrsVoids.MoveNext()) {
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
    mintHeaderTop = int(std::nearbyint(p.CurrentY()));
    p.Print(reports::DateLine());
    PrintLeft(p, 0, mstrTwpboro.str(), LineEnd::End);
    p.CurrentY(mintHeaderTop);
    mstrPrintLine = reports::PageLine(p);
    PrintRight(p, W, mstrPrintLine, LineEnd::End);
    mstrPrintLine = mstrOrderCaption.str();
    PrintRight(p, W, mstrPrintLine, LineEnd::End);

    p.CurrentY(mintHeaderTop);
    p.FontSize(12);
    p.FontBold(true);
    mstrPrintLine = mstrSection == "R" ? "Tax Collector Receipt Report - County/"
                                       : "Tax Collector Voided Receipt Report - County/";
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        mstrPrintLine += vb::Trim(mstrBoroTwp.str()) + reports::InterimText(intNo);
    else
        mstrPrintLine += mstrBoroTwp.str();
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
        std::string row1, row2;
        double at;   // left: the start; centred: the centre; right: the distance back from W
        char align;  // 'L', 'C', 'R'
    };
    const std::array<Head, 16> heads{{
        {"Bill #", "Name", 0, 'L'},
        {"Control #", "Rec#/Chk#", 800, 'L'},
        {"Map", "Number", kMapCentre, 'C'},
        {"County", "Face", kEdgeBack[0], 'R'},
        {vb::Trim(mstrS1TaxName.str()), "Face", kEdgeBack[1], 'R'},
        {vb::Trim(mstrSpecTaxName[0].str()), "Face", kEdgeBack[2], 'R'},
        {vb::Trim(mstrBoroTwp.str()), "Face", kEdgeBack[3], 'R'},
        {vb::Trim(mstrSpecTaxName[1].str()), "Face", kEdgeBack[4], 'R'},
        {vb::Trim(mstrSpecTaxName[2].str()), "Face", kEdgeBack[5], 'R'},
        {vb::Trim(mstrSpecTaxName[3].str()), "Face", kEdgeBack[6], 'R'},
        {"Discounts", "Applied", kEdgeBack[7], 'R'},
        {"Penalties", "Applied", kEdgeBack[8], 'R'},
        {"Total", "Due", kEdgeBack[9], 'R'},
        {"Ov/", "Un", kEdgeBack[10], 'R'},
        {"Refund", "Amount", kEdgeBack[11], 'R'},
        {"Total", "Received", kEdgeBack[12], 'R'},
    }};
    for (int row = 1; row <= 2; ++row) {
        for (std::size_t i = 0; i < heads.size(); ++i) {
            mstrPrintLine = row == 1 ? heads[i].row1 : heads[i].row2;
            const LineEnd end = i + 1 == heads.size() ? LineEnd::End : LineEnd::Keep;
            switch (heads[i].align) {
            case 'L': PrintLeft(p, heads[i].at, mstrPrintLine, end); break;
            case 'C': PrintCentredOn(p, heads[i].at, mstrPrintLine, end); break;
            default: PrintRight(p, W - heads[i].at, mstrPrintLine, end); break;
            }
        }
    }
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    p.Print();
}

// ---------------------------------------------------------------- entries

void frmPrintReceiptReport::PrintReceiptLine() { PrintEntry(mrsReceipts); }

void frmPrintReceiptReport::PrintVoidLine() { PrintEntry(mrsVoids); }

void frmPrintReceiptReport::PrintEntry(const db::Recordset &row)
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    p.FontSize(8);
    p.FontBold(false);

    std::array<vb::Currency, kColumns> amounts;
    for (std::size_t i = 0; i < kColumns; ++i)
        amounts[i] = row[kAmountColumns[i]].money();
    vb::Currency faces[kBodies], discounts, penalties;
    mcurTotalDue = vb::Currency();
    for (std::size_t body = 0; body < kBodies; ++body) {
        faces[body] = amounts[body * 3];
        discounts += amounts[body * 3 + 1];
        penalties += amounts[body * 3 + 2];
        mcurTotalDue += amounts[body * 3] + amounts[body * 3 + 1] + amounts[body * 3 + 2];
    }
    mcurTotalReceived = mcurTotalDue + amounts[kOverage] + amounts[kRefund];

    const vb::Variant adjNo = row["AdjNo"];
    mstrBillNo = row["BillNo"].text();
    if (!adjNo.isNull() && adjNo.toDouble() > 0)
        mstrBillNo += "-" + FormatRight(adjNo, "00");

    mstrPrintLine = vb::Trim(mstrBillNo);
    PrintRight(p, 600, mstrPrintLine);
    mstrPrintLine = vb::Trim(row["Control"].text());
    PrintLeft(p, 800, mstrPrintLine);
    mstrPrintLine = vb::Trim(row["Map"].text());
    PrintLeft(p, 1700, mstrPrintLine);
    const std::array<vb::Currency, 13> figures{faces[0], faces[1], faces[2], faces[3],        faces[4],
                                               faces[5], faces[6], discounts, penalties,     mcurTotalDue,
                                               amounts[kOverage], amounts[kRefund], mcurTotalReceived};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        mstrPrintLine = Money(figures[i]);
        PrintRight(p, W - kEdgeBack[i], mstrPrintLine, i + 1 == figures.size() ? LineEnd::End : LineEnd::Keep);
    }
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
    const double W = p.ScaleWidth();
    vb::Currency faces[kBodies], discounts, penalties;
    mcurTotalDue = vb::Currency();
    for (std::size_t body = 0; body < kBodies; ++body) {
        faces[body] = block.sums[body * 3];
        discounts += block.sums[body * 3 + 1];
        penalties += block.sums[body * 3 + 2];
    }
    for (std::size_t i = 0; i < kOverage; ++i)
        mcurTotalDue += block.sums[i];
    mcurTotalReceived = vb::Currency();
    for (std::size_t i = 0; i < kColumns; ++i)
        mcurTotalReceived += block.sums[i];

    p.FontBold(false);
    p.Print();
    p.Print();
    reports::Rule(p);
    p.Print();
    p.Print();
    mstrPrintLine = "Number Of Transactions:  " + vb::Format(vb::Variant(long(block.count)), "###,##0");
    PrintLeft(p, 500, mstrPrintLine);
    const std::array<vb::Currency, 13> figures{faces[0], faces[1], faces[2], faces[3],        faces[4],
                                               faces[5], faces[6], discounts, penalties,     mcurTotalDue,
                                               block.sums[kOverage], block.sums[kRefund], mcurTotalReceived};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        mstrPrintLine = Money(figures[i]);
        PrintRight(p, W - kEdgeBack[i], mstrPrintLine, i + 1 == figures.size() ? LineEnd::End : LineEnd::Keep);
    }
}
