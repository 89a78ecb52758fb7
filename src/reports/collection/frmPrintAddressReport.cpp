#include "frmPrintAddressReport.h"

#include "Database.h"

#include "vb/Runtime.h"

#include <cmath>

using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Change Of Address Report";
constexpr double kReserve = 2500;

struct Order {
    const char *orderBy;
    const char *caption;
};

} // namespace

frmPrintAddressReport::frmPrintAddressReport() : ReportForm("frmPrintAddressReport")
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
    chkReportable.SetCaption("Print Reportable Changes Only");
    chkReportable.Move(1920, 1440, 2535, 255);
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
                                                       &txtEndDate, &chkReportable, &cmdPrint, &txtControl, &txtMap,
                                                       &txtName, &txtBillNo})
        c->SetTabIndex(tab++);

    reports::MoveFocusWhenFull(txtStartDate, txtEndDate, 10, false);
    reports::MoveFocusWhenFull(txtEndDate, cmdPrint, 10, false);
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintAddressReport::ReadReportMunicipality() { ReadMunicipality(); }

std::string frmPrintAddressReport::CityLine(const db::Recordset &row) const
{
    std::string line = vb::Trim(row["City"].text()) + ", " + row["State"].text() + ".  " + row["ZipCode"].text();
    const std::string zip2 = row["ZipCode2"].text();
    if (!vb::Trim(zip2).empty())
        line = vb::Trim(line) + "-" + zip2;
    return line;
}

std::string frmPrintAddressReport::MunicipalityLine() const { return "County/" + vb::Trim(mstrBoroTwp.str()); }

void frmPrintAddressReport::Form_Load() { LoadReportForm(4800, 4620); }

void frmPrintAddressReport::Form_Unload()
{
    mrsAddress.Close();
    mrsMaster.Close();
    UnloadReportForm();
}

// ---------------------------------------------------------------- the run

void frmPrintAddressReport::cmdPrint_Click()
{
    mbBusy = false;
    if (!reports::CheckDateBoxes(txtStartDate, txtEndDate))
        return;
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORPortrait, 9);
    ShowProgress({&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName, &lblBillNo, &txtBillNo});
    if (!HaveInstallation())
        return;
    bool anything = false;
    const bool printed = reports::PrintOrDiscard(kCaption, [&] {
        ReadReportMunicipality();
        anything = PrintChanges();
    });
    if (printed && anything)
        MsgBox("Printing complete.", vbOKOnly, kCaption);
    mrsAddress.Close();
    Unload();
}

bool frmPrintAddressReport::PrintChanges()
{
    static const Order kOrders[] = {{"Control, AddrID", "Control Number Order"},
                                    {"Map, AddrID", "Map Number Order"},
                                    {"Name, AddrID", "Name Order"},
                                    {"BillNo, AddrID", "Bill Nummber Order"}};
    const OptionButton *chosen[] = {&optControl, &optMap, &optName, &optBill};
    const Order *order = &kOrders[0];
    for (int i = 0; i < 4; ++i)
        if (chosen[i]->Value()) {
            order = &kOrders[i];
            break;
        }
    const bool reportable = chkReportable.Value() == vbChecked;
    mrsAddress = db::Recordset();
    mrsAddress.Open(std::string("Select * from TCAddress where ADate >= ? and ADate <= ?") +
                        (reportable ? " and reportable" : "") + " order by " + order->orderBy,
                    gcnDatabase,
                    {vb::Variant(reports::DateOfBox(txtStartDate)), vb::Variant(reports::DateOfBox(txtEndDate))});
    mstrOrderCaption = order->caption;
    mstrLastControl = "";

    // The selection is known before anything is printed; nothing at all is
    // printed for an empty one.
    if (mrsAddress.Eof()) {
        MsgBox("There are no address changes made in this date range.", vbOKOnly | vbExclamation, kCaption);
        return false;
    }

    printing::PrinterObject &p = printing::Printer();
    PrintAddressPageHeader();
    for (; !mrsAddress.Eof(); mrsAddress.MoveNext()) {
        Progress(txtControl, mrsAddress["Control"]);
        Progress(txtMap, mrsAddress["Map"]);
        Progress(txtName, mrsAddress["Name"]);
        Progress(txtBillNo, mrsAddress["BillNo"]);
        mrsMaster = db::Recordset();
        mrsMaster.Open("Select * from TCMaster where Control = ?", gcnDatabase, {mrsAddress["Control"]});
        p.FontBold(false);
        // Six lines, the empty line and the rule under them.
        if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, 7)))
            PrintAddressPageHeader();
        PrintAddressChangeEntry();
    }
    reports::EndReportJob(p);
    return true;
}

void frmPrintAddressReport::PrintAddressPageHeader()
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
    mstrPrintLine = chkReportable.Value() == vbChecked ? "Tax Collector Reportable Address Change Report"
                                                      : "Tax Collector Address Change Report";
    PrintCentred(p, mstrPrintLine);
    mstrPrintLine = MunicipalityLine();
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        mstrPrintLine += reports::InterimText(intNo);
    PrintCentred(p, mstrPrintLine);
    mstrPrintLine = "Transactions From " + vb::Trim(txtStartDate.Text()) + " To " + vb::Trim(txtEndDate.Text());
    PrintCentred(p, mstrPrintLine);
    p.Print();

    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    PrintLeft(p, 250, "B E F O R E   C H A N G E");
    PrintLeft(p, W / 2 + 250, "A F T E R    C H A N G E", LineEnd::End);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    p.FontSize(9);
    p.FontBold(true);
    p.CurrentX(0);
    p.Print();
}

void frmPrintAddressReport::PrintAddressChangeEntry()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    const db::Recordset &change = mrsAddress;

    const std::string control = change["Control"].text();
    mstrBeforeControlMap = mstrBeforeName = mstrBeforeAddr1 = mstrBeforeAddr2 = mstrBeforeCityLine = "";
    if (mstrLastControl.str() != control) {
        // A change whose bill is not on file shows an empty before column.
        if (!mrsMaster.Eof()) {
            mstrBeforeControlMap = "Control #: " + mrsMaster["Control"].text() + "  Map #: " + change["Map"].text();
            mstrBeforeName = mrsMaster["Name"].text();
            mstrBeforeAddr1 = mrsMaster["Addr1"].text();
            mstrBeforeAddr2 = mrsMaster["Addr2"].text();
            mstrBeforeCityLine = CityLine(mrsMaster);
        }
        mstrLastControl = control;
    }
    mstrAfterCityLine = CityLine(change);

    p.FontBold(false);
    const std::string lines[6][2] = {
        {mstrBeforeControlMap, "Change #: " + change["AddrID"].text()},
        {mstrBeforeName, change["Name"].text()},
        {mstrBeforeAddr1, change["Addr1"].text()},
        {mstrBeforeAddr2, change["Addr2"].text()},
        {mstrBeforeCityLine, mstrAfterCityLine},
        {"Change Date: " + change["ADate"].text(), "Reason: " + change["Reason"].text()},
    };
    for (const auto &line : lines) {
        PrintLeft(p, 250, line[0]);
        PrintLeft(p, W / 2 + 250, line[1], LineEnd::End);
    }
    p.Print();
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 10);
    p.CurrentX(0);
    p.Print();
}
