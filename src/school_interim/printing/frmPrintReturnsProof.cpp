#include "frmPrintReturnsProof.h"

#include "reports/returns/ReturnBills.h"

#include "core/Database.h"
#include "core/MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>

using namespace forms;
using reports::LineEnd;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace school_interim {

namespace {

const char *kCaption = "Print Returns - Proof";
const char *kLineMask = "$#,###,###.00";
const char *kTotalMask = "$###,###,###.00";

vb::Currency Amount(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? vb::Currency() : value.money(); }
std::string Money(const vb::Currency &amount, const char *mask) { return vb::Format(vb::Variant(amount), mask); }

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

    struct Progress {
        Label &label;
        const char *caption;
        double labelLeft, labelWidth;
        bool rightAligned;
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    Progress progress[] = {
        {lblControl, "Control #:", 1560, 735, true, txtControl, 2400, 2040, 735, 6},
        {lblMap, "Map #:", 840, 615, false, txtMap, 1440, 2400, 2295, 20},
        {lblName, "Name:", 360, 495, true, txtName, 960, 2760, 3255, 30},
    };
    FontInfo boxFont;
    boxFont.Bold = true;
    for (Progress &e : progress) {
        e.label.SetCaption(e.caption);
        if (e.rightAligned)
            e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.labelLeft, e.top, e.labelWidth, 255);
        e.label.SetVisible(false);
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        e.box.SetFont(boxFont);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
    }

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&cmdOK, &cmdCancel, &txtControl, &txtMap, &txtName})
        c->SetTabIndex(tab++);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmPrintReturnsProof::Form_Load() { LoadReportForm(4800, 3690); }

void frmPrintReturnsProof::Form_Unload()
{
    rsMaster.Close();
    rsAdjust.Close();
    rsBill = db::Recordset();
    UnloadReportForm();
}

void frmPrintReturnsProof::cmdCancel_Click() { Unload(); }

void frmPrintReturnsProof::ReadTwpboro()
{
    mrsTwpboro = db::Recordset();
    mrsTwpboro.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    mstrTwpboro = mrsTwpboro.Eof() ? std::string() : mrsTwpboro["Twpboro"].text();
}

void frmPrintReturnsProof::cmdOK_Click()
{
    mbBusy = false;
    if (!reports::ChooseReportPrinter())
        return;
    // Without the installation row there is no telling whose proof it would be.
    if (!HaveInstallation())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORPortrait, 9);
    Refresh();
    ReadTwpboro();
    ShowProgress({&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName});

    Outcome outcome = Outcome::Printed;
    const bool printed = reports::PrintOrDiscard(kCaption, [&] { outcome = PrintProof(); });
    rsMaster.Close();
    rsAdjust.Close();
    if (!printed)
        return;
    if (outcome == Outcome::IncompleteAdjustment) {
        // Totals without that bill's current version would be wrong: nothing is sent.
        p.KillDoc();
        MsgBox(returns::kIncompleteAdjustment, vbOKOnly | vbCritical, returns::kIntegrityTitle);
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
    rsMaster = db::Recordset();
    // A Null face counts as none, so a bill still owing its other school tax is listed.
    rsMaster.Open("Select * from TCMaster where PayFlag = ' ' and nz(School,0)+nz(School1,0) > 0 Order by BillNo",
                  gcnDatabase);
    PrintReturnsPageHeader();
    for (; !rsMaster.Eof(); rsMaster.MoveNext()) {
        if (reports::PastPageBreak(p, 1000))
            PrintReturnsPageHeader();
        Progress(txtControl, rsMaster["Control"]);
        Progress(txtMap, rsMaster["Map"]);
        Progress(txtName, rsMaster["Name"]);
        if (rsMaster["AdjFlag"].text() == "A") {
            if (!returns::OpenCurrentVersion(rsAdjust, gcnDatabase, rsMaster["BillNo"]))
                return Outcome::IncompleteAdjustment;
            rsBill = rsAdjust;
        } else {
            rsBill = rsMaster;
        }
        PrintReturnLine();
        AccumulateReturnTotals();
    }
    // The totals always begin a page of their own.
    PrintReturnsPageHeader();
    PrintReturnsTotals();
    rsMaster.Close();
    reports::EndReportJob(p);
    return Outcome::Printed;
}

void frmPrintReturnsProof::ClearReturnTotals()
{
    mintReturnCount = 0;
    mcurSchool = mcurSPenalty = mcurSchool1 = mcurS1Penalty = vb::Currency();
}

void frmPrintReturnsProof::AccumulateReturnTotals()
{
    ++mintReturnCount;
    mcurSchool += Amount(rsBill["School"]);
    mcurSPenalty += Amount(rsBill["SPenalty"]);
    mcurSchool1 += Amount(rsBill["School1"]);
    mcurS1Penalty += Amount(rsBill["S1Penalty"]);
}

void frmPrintReturnsProof::PrintReturnsPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    p.FontSize(9);
    p.FontBold(false);
    const double y0 = std::nearbyint(p.CurrentY());

    PrintLeft(p, 0, reports::DateLine(), LineEnd::End);
    PrintLeft(p, 0, mstrTwpboro.str(), LineEnd::End);
    p.CurrentY(y0);
    PrintRight(p, W, reports::PageLine(p), LineEnd::End);

    p.CurrentY(y0);
    p.FontSize(12);
    p.FontBold(true);
    std::string title = "Tax Collector Returns Proof Report - School";
    const vb::Variant intNo = IntNo();
    if (reports::IsInterim(intNo))
        title += reports::InterimText(intNo);
    reports::PrintCentred(p, title);
    p.Print();
    p.FontSize(8);

    p.Line(printing::Step(W, 0));
    p.CurrentY(p.CurrentY() + 25);
    PrintLeft(p, 0, "Bill");
    PrintLeft(p, 900, "Control");
    PrintCentredOn(p, 2400, "Map");
    PrintRight(p, W - 3000, "School");
    PrintRight(p, W - 1500, "School");
    PrintRight(p, W, "Total Face", LineEnd::End);

    PrintLeft(p, 0, "Number");
    PrintLeft(p, 900, "Number");
    PrintCentredOn(p, 2400, "Number");
    PrintRight(p, 5300, "Name");
    PrintRight(p, W - 3000, "Face");
    PrintRight(p, W - 1500, "Debt");
    PrintRight(p, W, "Returned", LineEnd::End);

    p.CurrentY(p.CurrentY() + 25);
    p.Line(printing::Step(W, 0));
    p.Print();
}

void frmPrintReturnsProof::PrintReturnLine()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    PrintRight(p, 550, vb::Trim(rsBill["BillNo"].text()));
    if (rsMaster["AdjFlag"].text() == "A")
        p.PrintKeepLine("-" + FormatRight(rsAdjust["AdjNo"], "00"));
    PrintLeft(p, 900, rsMaster["Control"].text());
    PrintLeft(p, 1800, rsMaster["Map"].text());
    PrintLeft(p, 3800, rsMaster["Name"].text());
    const vb::Currency school = Amount(rsBill["School"]);
    const vb::Currency school1 = Amount(rsBill["School1"]);
    PrintRight(p, W - 3000, Money(school, kLineMask));
    PrintRight(p, W - 1500, Money(school1, kLineMask));
    PrintRight(p, W, Money(school + school1, kLineMask), LineEnd::End);
}

void frmPrintReturnsProof::PrintReturnsTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    mcurTotalFace = mcurSchool + mcurSchool1;
    mcurTotalPenalty = mcurSPenalty + mcurS1Penalty;

    PrintRight(p, 3000, "Number Of Returns:");
    PrintRight(p, 4500, vb::Format(vb::Variant(long(mintReturnCount)), "###,##0"));
    PrintRight(p, W - 3000, Money(mcurSchool, kTotalMask));
    PrintRight(p, W - 1500, Money(mcurSchool1, kTotalMask));
    PrintRight(p, W, Money(mcurSchool + mcurSchool1, kTotalMask), LineEnd::End);
    p.Print();
    p.Print();
    p.Print();

    PrintRight(p, 3000, "Total Face Amount:");
    PrintRight(p, 4500, Money(mcurTotalFace, kTotalMask), LineEnd::End);
    PrintRight(p, 3000, "Total Penalty Amount:");
    PrintRight(p, 4500, Money(mcurTotalPenalty - mcurTotalFace, kTotalMask), LineEnd::End);

    p.CurrentY(p.CurrentY() + 50);
    const std::string returned = Money(mcurTotalPenalty, kTotalMask);
    const double width = p.TextWidth(returned);
    p.CurrentX(4500 - width);
    p.Line(printing::Step(width, 0));
    p.CurrentY(p.CurrentY() + 50);

    PrintRight(p, 3000, "Total Returned:");
    PrintRight(p, 4500, returned, LineEnd::End);
}

} // namespace school_interim
