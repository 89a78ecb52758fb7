#include "SchoolAdjustmentReport.h"

#include "Database.h"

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

const char *kCaption = "Print Adjustment Report";
const char *kAmount = "$#,###,##0.00";
const char *kAssessed = "#,###,###,##0";

// Whole numbers read from a row; a Null counts as 0.
int32_t Whole(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? 0 : int32_t(v.toLong()); }

std::string Amount(vb::Currency c) { return vb::Format(vb::Variant(c), kAmount); }
std::string Assessed(int64_t n) { return vb::Format(vb::Variant(static_cast<long long>(n)), kAssessed); }

// Per order option: the caption and the columns ahead of the bill number in
// each section's order clause ("" for bill-number order).
struct Order {
    const char *caption;
    const char *added;
    const char *adjusted;
};
constexpr Order kOrders[] = {
    {"Control Number Order", "TCMaster.Control, ", "Control, "},
    {"Map Number Order", "TCMaster.Map, ", "Map, "},
    {"Name Order", "TCMaster.Name, ", "Name, "},
    {"Bill Number Order", "", ""},
};

// The page-break reserve of each section: an exoneration keeps more room.
constexpr double kReserve[] = {1000, 1000, 2000};
const char *kTitles[] = {"Added Bills", "Adjusted Bills", "Exonerated Bills"};

const struct {
    const char *flag;
    const char *text;
} kPaid[] = {{"D", "***  Paid at Discount  ***"}, {"F", "***  Paid at Face  ***"}, {"P", "***  Paid at Penalty  ***"}};

} // namespace

frmPrintAdjustmentReport::Version frmPrintAdjustmentReport::VersionOf(const db::Recordset &row)
{
    Version v;
    v.land = Whole(row["AssLand"]);
    v.impr = Whole(row["AssImpr"]);
    v.school = row["School"].money();
    v.school1 = row["School1"].money();
    return v;
}

frmPrintAdjustmentReport::frmPrintAdjustmentReport() : ReportForm("frmPrintAdjustmentReport")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    fraPrintOrder.SetCaption("Print Order");
    fraPrintOrder.Move(240, 240, 1455, 1455);
    struct Option {
        OptionButton &option;
        const char *caption;
        double top;
    };
    Option options[] = {{optControl, "Control #", 360}, {optMap, "Map #", 600}, {optName, "Name", 840},
                        {optBill, "Bill #", 1080}};
    for (Option &o : options) {
        o.option.SetCaption(o.caption);
        o.option.Move(120, o.top, 1215, 255);
    }
    optControl.SetValue(true);

    lblStartDate.SetCaption("Start Date:");
    lblStartDate.SetAlignment(Alignment::RightJustify);
    lblStartDate.Move(1920, 360, 975, 255);
    txtStartDate.Move(3000, 360, 975, 285);
    txtStartDate.SetMaxLength(10);
    lblEndDate.SetCaption("End Date:");
    lblEndDate.SetAlignment(Alignment::RightJustify);
    lblEndDate.Move(1920, 840, 975, 255);
    txtEndDate.Move(3000, 840, 975, 285);
    txtEndDate.SetMaxLength(10);
    cmdPrint.SetCaption("&Print");
    cmdPrint.Move(1680, 2040, 1215, 495);

    struct Progress {
        Label &label;
        const char *caption;
        double labelLeft, labelWidth;
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    Progress progress[] = {
        {lblControl, "Control #:", 1440, 735, txtControl, 2280, 2760, 975, 6},
        {lblMap, "Map #:", 840, 615, txtMap, 1440, 3120, 2295, 20},
        {lblName, "Name:", 360, 495, txtName, 960, 3480, 3255, 30},
        {lblBillNo, "Bill #:", 1560, 615, txtBillNo, 2280, 3840, 615, 6},
    };
    FontInfo progressFont;
    progressFont.Bold = true;
    for (Progress &e : progress) {
        e.label.SetCaption(e.caption);
        e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.labelLeft, e.top, e.labelWidth, 255);
        e.label.SetVisible(false);
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
        e.box.SetFont(progressFont);
    }

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&optControl, &optMap, &optName, &optBill, &txtStartDate,
                                                       &txtEndDate, &cmdPrint, &txtControl, &txtMap, &txtName,
                                                       &txtBillNo})
        c->SetTabIndex(tab++);

    reports::MoveFocusWhenFull(txtStartDate, txtEndDate, 10, false);
    reports::MoveFocusWhenFull(txtEndDate, cmdPrint, 10, false);
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintAdjustmentReport::Form_Load()
{
    LoadReportForm(4800, 4620);
    mstrS1TaxName = "";
    mbInterimBillNo = false;
    if (mrsDistrict.Eof())
        return;
    const vb::Variant intNo = IntNo();
    mbInterimBillNo = !intNo.isNull() && !intNo.isEmpty() && intNo.toDouble() != 0;
    mrsMillfile.Open("Select * from Millfile where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    if (!mrsMillfile.Eof()) {
        const std::string name = mrsMillfile["S1TaxName"].text();
        if (!vb::Trim(name).empty())
            mstrS1TaxName = name;
    }
}

void frmPrintAdjustmentReport::Form_Unload()
{
    for (db::Recordset *rs : {&mrsMillfile, &mrsRows, &mrsMaster, &mrsEarlier})
        rs->Close();
    UnloadReportForm();
}

// ---------------------------------------------------------------- the run

void frmPrintAdjustmentReport::cmdPrint_Click()
{
    mbBusy = false;
    if (!reports::CheckDateBoxes(txtStartDate, txtEndDate))
        return;
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 9);
    ShowProgress({&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName, &lblBillNo, &txtBillNo});
    if (!HaveInstallation())
        return;
    if (reports::PrintOrDiscard(kCaption, [this] { PrintReport(); }))
        MsgBox("Printing complete.", vbOKOnly, kCaption);
    Unload();
}

void frmPrintAdjustmentReport::ReadMunicipality()
{
    // The interim editions' databases carry no BTFlag: only the name is read.
    mrsTwpboro.Open("Select Twpboro from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    mstrTwpboro = mrsTwpboro.Eof() ? std::string() : mrsTwpboro["Twpboro"].text();
}

void frmPrintAdjustmentReport::PrintReport()
{
    ReadMunicipality();
    mbPrinted = false;
    for (void (frmPrintAdjustmentReport::*section)() : {&frmPrintAdjustmentReport::PrintAddedBills,
                                                        &frmPrintAdjustmentReport::PrintAdjustedBills,
                                                        &frmPrintAdjustmentReport::PrintExoneratedBills}) {
        ClearSectionTotals();
        (this->*section)();
    }
    reports::EndReportJob(printing::Printer(), mbPrinted);
}

void frmPrintAdjustmentReport::ClearSectionTotals()
{
    mintTransCount = 0;
    mlngPrevLand = mlngPrevImpr = mlngCurLand = mlngCurImpr = 0;
    mcurPrevTax = mcurPrevSchool = mcurPrevSchool1 = vb::Currency();
    mcurCurTax = mcurCurSchool = mcurCurSchool1 = vb::Currency();
}

std::string frmPrintAdjustmentReport::SecondLevyLabel() const
{
    const std::string name = vb::Trim(mstrS1TaxName.str());
    return name.empty() ? std::string() : name + ":";
}

// ---------------------------------------------------------------- sections

void frmPrintAdjustmentReport::PrintAddedBills() { PrintSection(Section::Added); }
void frmPrintAdjustmentReport::PrintAdjustedBills() { PrintSection(Section::Adjusted); }
void frmPrintAdjustmentReport::PrintExoneratedBills() { PrintSection(Section::Exonerated); }

void frmPrintAdjustmentReport::PrintSection(Section section)
{
    const OptionButton *chosen[] = {&optControl, &optMap, &optName, &optBill};
    const Order *order = &kOrders[0];
    for (int i = 0; i < 4; ++i)
        if (chosen[i]->Value()) {
            order = &kOrders[i];
            break;
        }
    mstrOrderCaption = order->caption;
    const std::string bill = mbInterimBillNo ? "IBillNo" : "BillNo";

    std::string sql;
    switch (section) {
    case Section::Added:
        // Paired by the bill number in every edition: the interim editions give
        // every bill they add the same interim number, which would pair each
        // addition with all of them.
        sql = "Select TCMaster.*, TCAdds.Reason, TCAdds.AdjDate from TCAdds inner join TCMaster on "
              "(TCAdds.BillNo=TCMaster.BillNo) where AdjDate >= ? and AdjDate <= ? order by " +
              std::string(order->added) + "TCMaster." + bill;
        break;
    case Section::Adjusted:
        sql = "Select * from TCAdjust where AdjDate >= ? and AdjDate <= ? and AdjFlag <> 'X' order by " +
              std::string(order->adjusted) + bill + ", AdjNo";
        break;
    case Section::Exonerated:
        sql = "Select * from TCAdjust where AdjDate >= ? and AdjDate <= ? and AdjFlag = 'X' order by " +
              std::string(order->adjusted) + bill + ", AdjNo";
        break;
    }
    mrsRows = db::Recordset();
    mrsRows.Open(sql, gcnDatabase,
                 {vb::Variant(reports::DateOfBox(txtStartDate)), vb::Variant(reports::DateOfBox(txtEndDate))});
    mstrSectionTitle = kTitles[int(section)];
    if (mrsRows.Eof())
        return;
    mbPrinted = true;
    PrintAdjustmentPageHeader();

    printing::PrinterObject &p = printing::Printer();
    for (; !mrsRows.Eof(); mrsRows.MoveNext()) {
        Progress(txtControl, mrsRows["Control"]);
        Progress(txtMap, mrsRows["Map"]);
        Progress(txtName, mrsRows["Name"]);
        Progress(txtBillNo, mrsRows[bill]);
        FillEntry(section, mrsRows);

        mlngPrevLand += mPrev.land;
        mlngPrevImpr += mPrev.impr;
        mcurPrevTax += mPrev.Tax();
        mcurPrevSchool += mPrev.school;
        mcurPrevSchool1 += mPrev.school1;
        mlngCurLand += mCur.land;
        mlngCurImpr += mCur.impr;
        mcurCurTax += mCur.Tax();
        mcurCurSchool += mCur.school;
        mcurCurSchool1 += mCur.school1;

        p.FontBold(false);
        // Four lines, the empty line, the rule and one more empty line.
        if (reports::PastPageBreak(p, kReserve[int(section)]) || !reports::Fits(p, reports::Lines(p, 6)))
            PrintAdjustmentPageHeader();
        PrintAdjustmentLine();
    }
    p.FontBold(false);
    // The totals line, two empty lines, the School line and the second levy's.
    if (!reports::Fits(p, reports::Lines(p, 4 + (SecondLevyLabel().empty() ? 0 : 1))))
        PrintAdjustmentPageHeader();
    PrintAdjustmentTotals();
}

void frmPrintAdjustmentReport::FillEntry(Section section, const db::Recordset &row)
{
    const std::string bill = mbInterimBillNo ? "IBillNo" : "BillNo";
    if (section == Section::Added) {
        mrsMaster = row;
    } else {
        mrsMaster = db::Recordset();
        mrsMaster.Open("Select * from TCMaster where Control = ?", gcnDatabase, {row["Control"]});
    }
    // A changed row whose bill is not on file names itself and is compared with nothing.
    const bool onFile = !mrsMaster.Eof();
    const db::Recordset &identity = onFile ? mrsMaster : row;
    mBill = {identity["Control"].text(), identity["Name"].text(), identity[bill].text(), identity["Map"].text(),
             onFile ? mrsMaster["PayFlag"].text() : std::string()};
    const Version billed = onFile ? VersionOf(mrsMaster) : Version();

    mintAdjNo = section == Section::Added ? 0 : Whole(row["AdjNo"]);
    mstrReason = row["Reason"].text();
    mstrAdjDate = row["AdjDate"].text();

    switch (section) {
    case Section::Added:
        mPrev = Version();
        mCur = VersionOf(row);
        break;
    case Section::Adjusted:
        mrsEarlier = db::Recordset();
        mrsEarlier.Open("Select * from TCAdjust where BillNo = ? and AdjNo < ? order by Billno, AdjNo", gcnDatabase,
                        {row["BillNo"], row["AdjNo"]});
        if (mrsEarlier.Eof()) {
            mPrev = billed;
        } else {
            mrsEarlier.MoveLast();
            mPrev = VersionOf(mrsEarlier);
        }
        mCur = VersionOf(row);
        break;
    case Section::Exonerated:
        mrsEarlier = db::Recordset();
        mrsEarlier.Open("Select * from TCAdjust where Control = ? order by BillNo, AdjNo", gcnDatabase,
                        {row["Control"]});
        mrsEarlier.Find("AdjNo=" + std::to_string(mintAdjNo));
        if (!mrsEarlier.Eof())
            mrsEarlier.MovePrevious();
        mPrev = mrsEarlier.Eof() || mrsEarlier.Bof() ? billed : VersionOf(mrsEarlier);
        mCur = Version();
        break;
    }
}

// ---------------------------------------------------------------- page header

void frmPrintAdjustmentReport::PrintAdjustmentPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    p.FontSize(9);
    p.FontBold(false);
    mintHeaderTop = int(std::nearbyint(p.CurrentY()));

    p.CurrentX(0);
    p.Print(reports::DateLine());
    PrintLeft(p, 0, mstrTwpboro.str(), LineEnd::End);
    p.CurrentY(mintHeaderTop);
    mstrPrintLine = reports::PageLine(p);
    PrintRight(p, W, mstrPrintLine, LineEnd::End);
    mstrPrintLine = vb::RTrim(mstrOrderCaption.str());
    PrintRight(p, W, mstrPrintLine, LineEnd::End);

    p.CurrentY(mintHeaderTop);
    p.FontSize(12);
    p.FontBold(true);
    mstrPrintLine = "Tax Collector Adjustment Report - School";
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        mstrPrintLine += reports::InterimText(intNo);
    PrintCentred(p, mstrPrintLine);
    mstrPrintLine = "Transactions From " + vb::Trim(txtStartDate.Text()) + " To " + vb::Trim(txtEndDate.Text());
    PrintCentred(p, mstrPrintLine);
    p.FontSize(10);
    PrintLeft(p, 0, mstrSectionTitle.str(), LineEnd::End);

    p.FontSize(8);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);

    struct Head {
        const char *text;
        double at;  // left: the start; centred: the centre; right and 'c': the distance back from W
        char align; // 'L', 'C', 'R', 'c' (centred, measured back from W)
    };
    static const Head line1[] = {{"Control #", 0, 'L'},
                                 {"Name", 2100, 'C'},
                                 {"-----  Previous Assessment  -----", 7900, 'R'},
                                 {"-----  Adjusted Assessment  -----", 4900, 'R'},
                                 {"Net", 3900, 'R'},
                                 {"Adjust", 0, 'R'}};
    static const Head line2[] = {{"Bill #", 0, 'L'},   {"Map #", 2100, 'C'},  {"Land", 9900, 'R'},
                                 {"Impr", 8900, 'R'},  {"Tax", 7900, 'R'},    {"Land", 6900, 'R'},
                                 {"Impr", 5900, 'R'},  {"Tax", 4900, 'R'},    {"Change", 3900, 'R'},
                                 {"Reason", 2350, 'c'}, {"Date", 0, 'R'}};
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
    p.CurrentX(0);
    p.Print();
}

// ---------------------------------------------------------------- bill block and totals

void frmPrintAdjustmentReport::PrintAdjustmentLine()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    p.FontBold(false);

    PrintLeft(p, 0, mBill.control);
    PrintLeft(p, 900, vb::Trim(mBill.name));
    PrintRight(p, W - 9900, Assessed(mPrev.land));
    PrintRight(p, W - 8900, Assessed(mPrev.impr));
    PrintRight(p, W - 7900, Amount(mPrev.Tax()));
    PrintRight(p, W - 6900, Assessed(mCur.land));
    PrintRight(p, W - 5900, Assessed(mCur.impr));
    PrintRight(p, W - 4900, Amount(mCur.Tax()));
    PrintRight(p, W - 3900, Amount(mCur.Tax() - mPrev.Tax()));
    PrintLeft(p, W - 3700, vb::Trim(mstrReason.str()));
    PrintRight(p, W, mstrAdjDate.str(), LineEnd::End);

    std::string billNo = vb::Trim(mBill.billNo);
    if (mintAdjNo != 0)
        billNo += "-" + std::to_string(mintAdjNo);
    PrintLeft(p, 0, billNo);
    PrintLeft(p, 900, vb::Trim(mBill.map), LineEnd::End);

    PrintRight(p, W - 10900, "SCHOOL:");
    PrintRight(p, W - 7900, Amount(mPrev.school));
    PrintRight(p, W - 4900, Amount(mCur.school));
    PrintRight(p, W - 3900, Amount(mCur.school - mPrev.school), LineEnd::End);

    std::string paid;
    for (const auto &k : kPaid)
        if (mBill.payFlag == k.flag)
            paid = k.text;
    const std::string levy = SecondLevyLabel();
    if (levy.empty()) {
        if (paid.empty())
            p.Print();
        else
            PrintLeft(p, 100, paid, LineEnd::End);
    } else {
        if (!paid.empty())
            PrintLeft(p, 100, paid);
        PrintRight(p, W - 10900, levy);
        PrintRight(p, W - 7900, Amount(mPrev.school1));
        PrintRight(p, W - 4900, Amount(mCur.school1));
        PrintRight(p, W - 3900, Amount(mCur.school1 - mPrev.school1), LineEnd::End);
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

    PrintLeft(p, 900, "Total Transactions: " + vb::Format(vb::Variant(long(mintTransCount)), "###,##0"));
    PrintRight(p, W - 9900, Assessed(mlngPrevLand));
    PrintRight(p, W - 8900, Assessed(mlngPrevImpr));
    PrintRight(p, W - 7900, Amount(mcurPrevTax));
    PrintRight(p, W - 6900, Assessed(mlngCurLand));
    PrintRight(p, W - 5900, Assessed(mlngCurImpr));
    PrintRight(p, W - 4900, Amount(mcurCurTax));
    PrintRight(p, W - 3900, Amount(mcurCurTax - mcurPrevTax), LineEnd::End);
    p.Print();
    p.Print();

    struct Levy {
        std::string label;
        vb::Currency prev, cur;
    };
    const Levy levies[] = {{"SCHOOL:", mcurPrevSchool, mcurCurSchool},
                           {SecondLevyLabel(), mcurPrevSchool1, mcurCurSchool1}};
    for (const Levy &l : levies) {
        if (l.label.empty())
            continue;
        PrintRight(p, W - 10900, l.label);
        PrintRight(p, W - 7900, Amount(l.prev));
        PrintRight(p, W - 4900, Amount(l.cur));
        PrintRight(p, W - 3900, Amount(l.cur - l.prev), LineEnd::End);
    }
}

} // namespace school
