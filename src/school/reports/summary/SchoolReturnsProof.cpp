#include "SchoolReturnsProof.h"

#include "ReportFrame.h"
#include "SchoolReturnTexts.h"

#include "Database.h"
#include "MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>

using namespace forms;
using reports::LineEnd;
using reports::PrintCentredOn;
using reports::PrintLeft;
using reports::PrintRight;

namespace school {

namespace {

const char *kCaption = "Print Returns - Proof";
const char *kLineMask = "$#,###,###.00";
const char *kTotalMask = "$###,###,###.00";

// The print line is past this reserve above the page's foot: a new page.
constexpr double kPageReserve = 1000;

std::string Money(const vb::Currency &amount, const char *mask) { return vb::Format(vb::Variant(amount), mask); }

// Bills paid in part by installments count their unpaid installments only. The
// amount test binds to the installment bills alone, as written.
const char *kUnpaidBills = "Select * from TCMaster where PayFlag = ' ' or (PayFlag = 'I' and (Pay1Flag = ' ' or "
                           "Pay2Flag = ' ' or Pay3Flag = ' ')) and School+School1 > 0 Order by BillNo";

} // namespace

frmPrintReturnsProof::frmPrintReturnsProof() : CommonForm("frmPrintReturnsProof")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    cmdOK.SetCaption("OK");
    cmdOK.Move(960, 1080, 1140, 390);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2400, 1080, 1140, 390);
    cmdCancel.SetCancel(true);
    SetUpProgressBoxes({lblControl, txtControl, lblMap, txtMap, lblName, txtName});

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&cmdOK, &cmdCancel, &txtControl, &txtMap, &txtName})
        c->SetTabIndex(tab++);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintReturnsProof::Form_Load()
{
    SizeAndCentre(4800, 3690);
    rsDistrict = db::Recordset();
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    bFirstPage = true;
}

void frmPrintReturnsProof::Form_Unload()
{
    rsDistrict.Close();
    rsUnpaid.Close();
    rsAdjust.Close();
}

void frmPrintReturnsProof::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void frmPrintReturnsProof::cmdOK_Click()
{
    mbBusy = false;
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORPortrait, 9);
    Refresh();

    Outcome outcome = Outcome::Printed;
    const bool printed = reports::PrintOrDiscard(kCaption, [&] {
        db::Recordset rs;
        rs.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase,
                {rsDistrict["District"], rsDistrict["Ward"]});
        strTwpboro = rs.Eof() ? std::string() : rs["Twpboro"].text();
        rs.Close();
        for (Control *c :
             std::initializer_list<Control *>{&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName})
            c->SetVisible(true);
        Refresh();
        outcome = PrintProof();
    });
    rsUnpaid.Close();
    rsAdjust.Close();
    if (!printed)
        return;
    if (outcome == Outcome::IncompleteAdjustment) {
        // Totals without that bill's current version would be wrong: nothing is sent.
        p.KillDoc();
        MsgBox(kIncompleteAdjustment, vbOKOnly | vbCritical, kIntegrityTitle);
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
    rsUnpaid.Open(kUnpaidBills, gcnDatabase);
    PrintReturnsPageHeader();
    for (; !rsUnpaid.Eof(); rsUnpaid.MoveNext()) {
        // Tested for every row read, printed or not; a whole line must also fit.
        if (reports::PastPageBreak(p, kPageReserve) || !reports::Fits(p, p.TextHeight()))
            PrintReturnsPageHeader();
        Progress(txtControl, rsUnpaid["Control"]);
        Progress(txtMap, rsUnpaid["Map"]);
        Progress(txtName, rsUnpaid["Name"]);
        if (rsUnpaid["AdjFlag"].text() == "A") {
            rsAdjust = db::Recordset();
            rsAdjust.Open("Select * from TCAdjust where Billno = ? Order by AdjNo", gcnDatabase,
                          {rsUnpaid["BillNo"]});
            if (rsAdjust.Eof())
                return Outcome::IncompleteAdjustment;
            rsAdjust.MoveLast();
            rsVersion = rsAdjust;
        } else {
            rsVersion = rsUnpaid;
        }
        if (rsVersion["School"].money() + rsVersion["School1"].money() > vb::Currency()) {
            AccumulateReturnTotals();
            PrintReturnLine();
        }
    }
    PrintReturnsPageHeader();
    PrintReturnsTotals();
    rsUnpaid.Close();
    reports::EndReportJob(p);
    return Outcome::Printed;
}

// ---------------------------------------------------------------- totals

void frmPrintReturnsProof::ClearReturnTotals() { mTotals = Totals(); }

void frmPrintReturnsProof::AccumulateReturnTotals()
{
    ++mTotals.Returns;
    curSchoolFace = curSchoolDebt = vb::Currency();
    const std::string payFlag = rsUnpaid["PayFlag"].text();
    if (payFlag == " ") {
        curSchoolFace = rsVersion["School"].money();
        curSchoolDebt = rsVersion["School1"].money();
        mTotals.SchoolFace += curSchoolFace;
        mTotals.SchoolPenaltyPeriod += rsVersion["SPenalty"].money();
        mTotals.DebtFace += curSchoolDebt;
        mTotals.DebtPenaltyPeriod += rsVersion["S1Penalty"].money();
    } else if (payFlag == "I") {
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            if (!vb::Trim(rsUnpaid["Pay" + i + "Flag"].text()).empty())
                continue;
            const vb::Currency face = rsVersion["Payment" + i].money();
            curSchoolFace += face;
            mTotals.SchoolFace += face;
            mTotals.SchoolPenaltyPeriod += rsVersion["PenPayment" + i].money();
        }
    }
}

// ---------------------------------------------------------------- printing

void frmPrintReturnsProof::PrintReturnsPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    if (bFirstPage)
        bFirstPage = false;
    else
        p.NewPage();
    p.FontSize(9);
    p.FontBold(false);
    const double y0 = std::nearbyint(p.CurrentY());

    PrintLeft(p, 0, reports::DateLine(), LineEnd::End);
    PrintLeft(p, 0, strTwpboro.str(), LineEnd::End);
    p.CurrentY(y0);
    PrintRight(p, W, reports::PageLine(p), LineEnd::End);

    p.CurrentY(y0);
    p.FontSize(12);
    p.FontBold(true);
    std::string title = "Tax Collector Returns Proof Report - School";
    const vb::Variant intNo = rsDistrict.Eof() ? vb::Variant(0) : rsDistrict["IntNo"];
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
    PrintRight(p, 550, vb::Trim(rsVersion["BillNo"].text()));
    if (rsUnpaid["AdjFlag"].text() == "A")
        p.PrintKeepLine("-" + FormatRight(rsAdjust["AdjNo"], "00"));
    PrintLeft(p, 900, rsUnpaid["Control"].text());
    PrintLeft(p, 1800, rsUnpaid["Map"].text());
    PrintLeft(p, 3800, rsUnpaid["Name"].text());
    PrintRight(p, W - 3000, Money(curSchoolFace, kLineMask));
    PrintRight(p, W - 1500, Money(curSchoolDebt, kLineMask));
    PrintRight(p, W, Money(curSchoolFace + curSchoolDebt, kLineMask), LineEnd::End);
}

void frmPrintReturnsProof::PrintReturnsTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    const vb::Currency totalFace = mTotals.SchoolFace + mTotals.DebtFace;
    const vb::Currency totalReturned = mTotals.SchoolPenaltyPeriod + mTotals.DebtPenaltyPeriod;

    PrintRight(p, 3000, "Number Of Returns:");
    PrintRight(p, 4500, vb::Format(vb::Variant(long(mTotals.Returns)), "###,##0"));
    PrintRight(p, W - 3000, Money(mTotals.SchoolFace, kTotalMask));
    PrintRight(p, W - 1500, Money(mTotals.DebtFace, kTotalMask));
    PrintRight(p, W, Money(totalFace, kTotalMask), LineEnd::End);
    p.Print();
    p.Print();
    p.Print();

    PrintRight(p, 3000, "Total Face Amount:");
    PrintRight(p, 4500, Money(totalFace, kTotalMask), LineEnd::End);
    PrintRight(p, 3000, "Total Penalty Amount:");
    PrintRight(p, 4500, Money(totalReturned - totalFace, kTotalMask), LineEnd::End);

    p.CurrentY(p.CurrentY() + 50);
    const std::string returned = Money(totalReturned, kTotalMask);
    const double width = p.TextWidth(returned);
    p.CurrentX(4500 - width);
    p.Line(printing::Step(width, 0));
    p.CurrentY(p.CurrentY() + 50);

    PrintRight(p, 3000, "Total Returned:");
    PrintRight(p, 4500, returned, LineEnd::End);
}

} // namespace school
