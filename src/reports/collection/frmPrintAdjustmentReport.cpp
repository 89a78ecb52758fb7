#include "frmPrintAdjustmentReport.h"

#include "Database.h"

#include "vb/Runtime.h"

#include <cmath>

using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Adjustment Report";
const char *kAmount = "$#,###,##0.00";
const char *kAssessed = "#,###,###,##0";
constexpr double kReserve = 1000;

// Whole numbers read from a row; a Null counts as 0.
int32_t Whole(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? 0 : int32_t(v.toLong()); }

std::string Amount(vb::Currency c) { return vb::Format(vb::Variant(c), kAmount); }
std::string Assessed(int64_t n) { return vb::Format(vb::Variant(static_cast<long long>(n)), kAssessed); }

// Per order option: the caption, and the order of each section's statement.
struct Order {
    const char *caption;
    const char *added;
    const char *adjusted; // also the exonerations'
};
constexpr Order kOrders[] = {
    {"Control Number Order", " order by TCMaster.Control, TCMaster.BillNo", " order by Control, BillNo, AdjNo"},
    {"Map Number Order", " order by TCMaster.Map, TCMaster.BillNo", " order by Map, BillNo, AdjNo"},
    {"Name Order", " order by TCMaster.Name, TCMaster.BillNo", " order by Name, BillNo, AdjNo"},
    {"Bill Number Order", " order by TCMaster.BillNo", " order by BillNo, AdjNo"},
};

} // namespace

const std::array<const char *, frmPrintAdjustmentReport::kBodies> frmPrintAdjustmentReport::kFaceColumns{
    "County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

vb::Currency frmPrintAdjustmentReport::Version::Tax() const
{
    vb::Currency tax;
    for (vb::Currency f : faces)
        tax += f;
    return tax;
}

frmPrintAdjustmentReport::Version frmPrintAdjustmentReport::VersionOf(const db::Recordset &row)
{
    Version v;
    v.land = Whole(row["AssLand"]);
    v.impr = Whole(row["AssImpr"]);
    for (std::size_t i = 0; i < kBodies; ++i)
        v.faces[i] = row[kFaceColumns[i]].money();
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

void frmPrintAdjustmentReport::Form_Load() { LoadReportForm(4800, 4620); }

void frmPrintAdjustmentReport::Form_Unload()
{
    for (db::Recordset *rs :
         {&mrsBill, &mrsAdjust, &mrsPriorAdjust, &mrsPrevious, &mrsControlAdjust, &mrsMillfile, &mrsSpectax})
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

void frmPrintAdjustmentReport::PrintReport()
{
    ReadMunicipality();
    ReadTaxingBodyNames();
    mbPrinted = false;
    for (void (frmPrintAdjustmentReport::*section)() : {&frmPrintAdjustmentReport::PrintAddedBills,
                                                        &frmPrintAdjustmentReport::PrintAdjustedBills,
                                                        &frmPrintAdjustmentReport::PrintExoneratedBills}) {
        ClearSectionTotals();
        (this->*section)();
    }
    reports::EndReportJob(printing::Printer(), mbPrinted);
}

void frmPrintAdjustmentReport::ReadTaxingBodyNames()
{
    mrsMillfile.Open("Select * from Millfile where District+Ward='000'", gcnDatabase);
    const std::string s1 = mrsMillfile.Eof() ? std::string() : mrsMillfile["S1TaxName"].text();
    mstrS1TaxName = vb::Trim(s1).empty() ? std::string() : s1;

    mrsSpectax.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    mstrSpecTaxName[0] = mrsSpectax.Eof() ? std::string() : mrsSpectax["Desc1"].text();
    for (int place = 1; place <= 3; ++place)
        mstrSpecTaxName[place] = "";

    mrsSpectax.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase,
                    {District(), Ward()});
    mintSpecTax = 0;
    // Five places; rows beyond them name no column of the county editions.
    for (; !mrsSpectax.Eof() && mintSpecTax < int(mstrSpecTaxName.size()) - 1; mrsSpectax.MoveNext()) {
        ++mintSpecTax;
        mstrSpecTaxName[mintSpecTax] = mrsSpectax["Desc1"].text();
    }
}

void frmPrintAdjustmentReport::ClearSectionTotals()
{
    mintTransCount = 0;
    mlngSecPrevLand = mlngSecPrevImpr = mlngSecAdjLand = mlngSecAdjImpr = 0;
    mcurSecPrevTax = mcurSecAdjTax = vb::Currency();
    mcurSecPrev.fill(vb::Currency());
    mcurSecAdj.fill(vb::Currency());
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

    static const char *kTitles[] = {"Added Bills", "Adjusted Bills", "Exonerated Bills"};
    std::string sql;
    switch (section) {
    case Section::Added:
        sql = std::string("Select TCMaster.*, TCAdds.Reason, TCAdds.AdjDate from TCAdds inner join TCMaster on "
                          "(TCAdds.BillNo=TCMaster.BillNo) where AdjDate >= ? and AdjDate <= ?") +
              order->added;
        break;
    case Section::Adjusted:
        sql = std::string("Select * from TCAdjust where AdjDate >= ? and AdjDate <= ? and AdjFlag <> 'X'") +
              order->adjusted;
        break;
    case Section::Exonerated:
        sql = std::string("Select * from TCAdjust where AdjDate >= ? and AdjDate <= ? and AdjFlag = 'X'") +
              order->adjusted;
        break;
    }
    db::Recordset &rows = section == Section::Added ? mrsBill : mrsAdjust;
    rows = db::Recordset();
    rows.Open(sql, gcnDatabase,
              {vb::Variant(reports::DateOfBox(txtStartDate)), vb::Variant(reports::DateOfBox(txtEndDate))});
    mstrSectionTitle = kTitles[int(section)];
    if (rows.Eof())
        return;
    mbPrinted = true;
    PrintAdjustmentPageHeader();

    printing::PrinterObject &p = printing::Printer();
    db::Recordset sectionRows = rows; // Added Bills reads the bill from the same rows
    for (; !sectionRows.Eof(); sectionRows.MoveNext()) {
        Progress(txtControl, sectionRows["Control"]);
        Progress(txtMap, sectionRows["Map"]);
        Progress(txtName, sectionRows["Name"]);
        Progress(txtBillNo, sectionRows["BillNo"]);
        FillEntry(section, sectionRows);

        mlngSecPrevLand += mPrev.land;
        mlngSecPrevImpr += mPrev.impr;
        mcurSecPrevTax += mPrev.Tax();
        mlngSecAdjLand += mAdj.land;
        mlngSecAdjImpr += mAdj.impr;
        mcurSecAdjTax += mAdj.Tax();
        for (std::size_t i = 0; i < kBodies; ++i) {
            mcurSecPrev[i] += mPrev.faces[i];
            mcurSecAdj[i] += mAdj.faces[i];
        }

        p.FontBold(false);
        // Lines 1 and 2, the county line, the further bodies, the empty line and the rule.
        if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, 4 + PrintedBodyLines())))
            PrintAdjustmentPageHeader();
        PrintAdjustmentLine();
    }
    p.FontBold(false);
    if (!reports::Fits(p, reports::Lines(p, 2 + PrintedBodyLines())))
        PrintAdjustmentPageHeader();
    PrintAdjustmentTotals();
}

void frmPrintAdjustmentReport::FillEntry(Section section, const db::Recordset &row)
{
    if (section != Section::Added) {
        mrsBill = db::Recordset();
        mrsBill.Open("Select * from TCMaster where Control = ?", gcnDatabase, {row["Control"]});
    }
    // A changed row whose bill is missing names itself and has nothing before it.
    const db::Recordset &identity = mrsBill.Eof() ? row : mrsBill;
    mBill = {identity["Control"].text(), identity["Name"].text(), identity["BillNo"].text(), identity["Map"].text(),
             mrsBill.Eof() ? std::string() : mrsBill["PayFlag"].text()};
    const Version billed = mrsBill.Eof() ? Version() : VersionOf(mrsBill);

    mintAdjNo = section == Section::Added ? 0 : Whole(row["AdjNo"]);
    mstrReason = row["Reason"].text();
    mstrAdjDate = row["AdjDate"].text();

    switch (section) {
    case Section::Added:
        mPrev = Version();
        mAdj = VersionOf(row);
        break;
    case Section::Adjusted:
        mrsPriorAdjust = db::Recordset();
        mrsPriorAdjust.Open("Select * from TCAdjust where BillNo = ? and AdjNo < ? order by Billno, AdjNo",
                            gcnDatabase, {row["BillNo"], row["AdjNo"]});
        if (!mrsPriorAdjust.Eof()) {
            mrsPriorAdjust.MoveLast();
            mrsPrevious = mrsPriorAdjust;
            mPrev = VersionOf(mrsPrevious);
        } else {
            mrsPrevious = mrsBill;
            mPrev = billed;
        }
        mAdj = VersionOf(row);
        break;
    case Section::Exonerated:
        mrsControlAdjust = db::Recordset();
        mrsControlAdjust.Open("Select * from TCAdjust where Control = ? order by BillNo, AdjNo", gcnDatabase,
                              {row["Control"]});
        mrsControlAdjust.Find("AdjNo=" + std::to_string(mintAdjNo));
        mrsControlAdjust.MovePrevious();
        if (mrsControlAdjust.Bof()) {
            mrsPrevious = mrsBill;
            mPrev = billed;
        } else {
            mrsPrevious = mrsControlAdjust;
            mPrev = VersionOf(mrsPrevious);
        }
        mAdj = Version();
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
    mintHeaderY = int(std::nearbyint(p.CurrentY()));

    p.CurrentX(0);
    p.Print(reports::DateLine());
    PrintLeft(p, 0, mstrTwpboro.str(), LineEnd::End);
    p.CurrentY(mintHeaderY);
    mstrPrintLine = reports::PageLine(p);
    PrintRight(p, W, mstrPrintLine, LineEnd::End);
    mstrPrintLine = vb::RTrim(mstrOrderCaption.str());
    PrintRight(p, W, mstrPrintLine, LineEnd::End);

    p.CurrentY(mintHeaderY);
    p.FontSize(12);
    p.FontBold(true);
    mstrPrintLine = "Tax Collector Adjustment Report - County / " + vb::Trim(mstrBoroTwp.str());
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        mstrPrintLine += reports::InterimText(intNo);
    PrintCentred(p, mstrPrintLine);
    mstrPrintLine = "Transactions From " + vb::Trim(txtStartDate.Text()) + " To " + vb::Trim(txtEndDate.Text());
    PrintCentred(p, mstrPrintLine);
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

std::array<std::string, frmPrintAdjustmentReport::kBodies> frmPrintAdjustmentReport::BodyLabels() const
{
    auto named = [](const std::string &name) { return vb::Trim(name).empty() ? std::string() : vb::Trim(name) + ":"; };
    return {"COUNTY:",
            named(mstrS1TaxName.str()),
            named(mstrSpecTaxName[0].str()),
            vb::UCase(vb::Trim(mstrBoroTwp.str())) + ":",
            named(mstrSpecTaxName[1].str()),
            named(mstrSpecTaxName[2].str()),
            named(mstrSpecTaxName[3].str())};
}

int frmPrintAdjustmentReport::PrintedBodyLines() const
{
    int lines = 0;
    for (const std::string &label : BodyLabels())
        lines += label.empty() ? 0 : 1;
    return lines;
}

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
    PrintRight(p, W - 6900, Assessed(mAdj.land));
    PrintRight(p, W - 5900, Assessed(mAdj.impr));
    PrintRight(p, W - 4900, Amount(mAdj.Tax()));
    PrintRight(p, W - 3900, Amount(mAdj.Tax() - mPrev.Tax()));
    PrintLeft(p, W - 3700, vb::Trim(mstrReason.str()));
    PrintRight(p, W, mstrAdjDate.str(), LineEnd::End);

    PrintLeft(p, 0, vb::Trim(mBill.billNo));
    if (mintAdjNo != 0)
        p.PrintKeepLine("-" + std::to_string(mintAdjNo));
    PrintLeft(p, 900, vb::Trim(mBill.map), LineEnd::End);

    static const struct {
        const char *flag;
        const char *text;
    } kPaid[] = {{"D", "***  Paid at Discount  ***"}, {"F", "***  Paid at Face  ***"}, {"P", "***  Paid at Penalty  ***"}};
    std::string paid;
    for (const auto &k : kPaid)
        if (mBill.payFlag == k.flag)
            paid = k.text;

    const std::array<std::string, kBodies> labels = BodyLabels();
    for (std::size_t i = 0; i < kBodies; ++i) {
        if (labels[i].empty())
            continue;
        if (i > 0 && !paid.empty()) {
            PrintLeft(p, 100, paid);
            paid.clear();
        }
        PrintRight(p, W - 10900, labels[i]);
        PrintRight(p, W - 7900, Amount(mPrev.faces[i]));
        PrintRight(p, W - 4900, Amount(mAdj.faces[i]));
        PrintRight(p, W - 3900, Amount(mAdj.faces[i] - mPrev.faces[i]), LineEnd::End);
    }
    p.Print();
    reports::Rule(p);
    p.Print();
    ++mintTransCount;
}

void frmPrintAdjustmentReport::PrintAdjustmentTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    p.FontBold(false);

    PrintLeft(p, 900, "Total Transactions: " + vb::Format(vb::Variant(long(mintTransCount)), "###,##0"));
    PrintRight(p, W - 9900, Assessed(mlngSecPrevLand));
    PrintRight(p, W - 8900, Assessed(mlngSecPrevImpr));
    PrintRight(p, W - 7900, Amount(mcurSecPrevTax));
    PrintRight(p, W - 6900, Assessed(mlngSecAdjLand));
    PrintRight(p, W - 5900, Assessed(mlngSecAdjImpr));
    PrintRight(p, W - 4900, Amount(mcurSecAdjTax));
    PrintRight(p, W - 3900, Amount(mcurSecAdjTax - mcurSecPrevTax), LineEnd::End);

    const std::array<std::string, kBodies> labels = BodyLabels();
    for (std::size_t i = 0; i < kBodies; ++i) {
        if (labels[i].empty())
            continue;
        PrintRight(p, W - 10900, labels[i]);
        PrintRight(p, W - 7900, Amount(mcurSecPrev[i]));
        PrintRight(p, W - 4900, Amount(mcurSecAdj[i]));
        PrintRight(p, W - 3900, Amount(mcurSecAdj[i] - mcurSecPrev[i]), LineEnd::End);
    }
}
