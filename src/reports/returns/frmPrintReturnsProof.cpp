#include "frmPrintReturnsProof.h"

#include "ReportFrame.h"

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

namespace {

const char *kCaption = "Print Returns - Proof";
const char *kAmountMask = "$#,###,###.00";
const char *kTotalMask = "$###,###,###.00";

// Right edges of the seven body columns, measured back from the printable width.
constexpr std::array<double, 7> kColumnInset{7500, 6500, 5500, 4500, 3500, 2500, 1500};

std::string Money(const vb::Currency &amount, const char *mask) { return vb::Format(vb::Variant(amount), mask); }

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

    struct Progress {
        Label &label;
        const char *caption;
        double labelLeft, labelWidth;
        bool rightAligned;
        TextBox &box;
        double left, top, width;
        int maxLength;
        const char *tip;
    };
    Progress progress[] = {
        {lblControl, "Control #:", 1560, 735, true, txtControl, 2400, 2040, 735, 6, "Enter Control #"},
        {lblMap, "Map #:", 840, 615, false, txtMap, 1440, 2400, 2295, 20, "Enter Map #3"},
        {lblName, "Name:", 360, 495, true, txtName, 960, 2760, 3255, 30, "Enter Name"},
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
        e.box.SetToolTipText(e.tip);
        e.box.SetFont(boxFont);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
    }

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
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 9);

    Refresh();
    for (Control *c : std::initializer_list<Control *>{&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName})
        c->SetVisible(true);
    Refresh();

    Outcome outcome = Outcome::Printed;
    const bool printed = reports::PrintOrDiscard(kCaption, [&] {
        ReadNames();
        outcome = PrintProof();
    });
    rsUnpaid.Close();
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

void frmPrintReturnsProof::ReadNames()
{
    const std::string district = rsDistrict["District"].text();
    const std::string ward = rsDistrict["Ward"].text();

    db::Recordset rs;
    rs.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    // The installation's own District and Ward choose its special taxes below,
    // also when its municipality row is missing.
    std::string twpDistrict = district, twpWard = ward;
    if (rs.Eof()) {
        strTwpboro = "";
        strMunicipalKind = "Township";
    } else {
        strTwpboro = rs["Twpboro"].text();
        strMunicipalKind = rs["BTFlag"].text() == "B" ? "Borough" : "Township";
        twpDistrict = rs["District"].text();
        twpWard = rs["Ward"].text();
    }

    rs = db::Recordset();
    rs.Open("Select * from Millfile where District='00' and Ward='0'", gcnDatabase);
    strCounty1Name = rs.Eof() ? std::string() : rs["S1TaxName"].text();

    rs = db::Recordset();
    rs.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    strSpecialNames[0] = rs.Eof() ? std::string("Cnty Spc") : rs["Desc1"].text();

    for (int i = 1; i <= 3; ++i)
        strSpecialNames[i] = "Spec. #" + vb::Format(vb::Variant(i), "#");
    rs = db::Recordset();
    rs.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase, {twpDistrict, twpWard});
    // A fourth row is kept where the heads never print it; a fifth has no place.
    for (std::size_t i = 1; i < strSpecialNames.size() && !rs.Eof(); ++i, rs.MoveNext())
        strSpecialNames[i] = rs["Desc1"].text();
    rs.Close();
}

frmPrintReturnsProof::Outcome frmPrintReturnsProof::PrintProof()
{
    printing::PrinterObject &p = printing::Printer();
    ClearReturnTotals();
    rsUnpaid = db::Recordset();
    rsUnpaid.Open("Select * from TCMaster where PayFlag = ' ' and " + returns::UnpaidFaceCondition() +
                      " Order by BillNo",
                  gcnDatabase);
    PrintReturnsPageHeader();
    for (; !rsUnpaid.Eof(); rsUnpaid.MoveNext()) {
        // A whole line must fit; under the 1000-twip reserve it always does.
        if (reports::PastPageBreak(p, 1000) || !reports::Fits(p, p.TextHeight()))
            PrintReturnsPageHeader();
        txtControl.SetText(rsUnpaid["Control"].text());
        txtMap.SetText(rsUnpaid["Map"].text());
        txtName.SetText(rsUnpaid["Name"].text());
        txtControl.Refresh();
        txtMap.Refresh();
        txtName.Refresh();
        if (rsUnpaid["AdjFlag"].text() == "A") {
            if (!returns::OpenCurrentVersion(rsAdjust, gcnDatabase, rsUnpaid["BillNo"]))
                return Outcome::IncompleteAdjustment;
            rsVersion = rsAdjust;
        } else {
            rsVersion = rsUnpaid;
        }
        PrintReturnLine();
        AccumulateReturnTotals();
    }
    PrintReturnsPageHeader();
    PrintReturnsTotals();
    rsUnpaid.Close();
    reports::EndReportJob(p);
    return Outcome::Printed;
}

// ---------------------------------------------------------------- totals

void frmPrintReturnsProof::ClearReturnTotals()
{
    ProofTotals.count = 0;
    ProofTotals.face.fill(vb::Currency());
    ProofTotals.penaltyPeriod.fill(vb::Currency());
}

void frmPrintReturnsProof::AccumulateReturnTotals()
{
    ++ProofTotals.count;
    const returns::BodyAmounts face = returns::FacesOf(rsVersion);
    const returns::BodyAmounts penaltyPeriod = returns::PenaltyPeriodOf(rsVersion);
    for (std::size_t i = 0; i < face.size(); ++i) {
        ProofTotals.face[i] += face[i];
        ProofTotals.penaltyPeriod[i] += penaltyPeriod[i];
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
    std::string title = "Tax Collector Returns Proof Report - County/" + vb::Trim(strMunicipalKind.str());
    const vb::Variant intNo = rsDistrict.Eof() ? vb::Variant(0) : rsDistrict["IntNo"];
    if (reports::IsInterim(intNo))
        title += reports::InterimText(intNo);
    reports::PrintCentred(p, title);
    p.Print();
    p.FontSize(8);

    p.Line(printing::Step(W, 0));
    p.CurrentY(p.CurrentY() + 25);
    const std::string heads[7] = {"County",
                                  vb::Trim(strCounty1Name.str()),
                                  vb::Trim(strSpecialNames[0].str()),
                                  vb::Trim(strMunicipalKind.str()),
                                  vb::Trim(strSpecialNames[1].str()),
                                  vb::Trim(strSpecialNames[2].str()),
                                  vb::Trim(strSpecialNames[3].str())};
    PrintLeft(p, 0, "Bill");
    PrintLeft(p, 900, "Control");
    PrintCentredOn(p, 2400, "Map");
    for (std::size_t i = 0; i < kColumnInset.size(); ++i)
        if (!heads[i].empty())
            PrintRight(p, W - kColumnInset[i], heads[i]);
    PrintRight(p, W, "Total Face", LineEnd::End);

    PrintLeft(p, 0, "Number");
    PrintLeft(p, 900, "Number");
    PrintCentredOn(p, 2400, "Number");
    PrintRight(p, 5300, "Name");
    for (double inset : kColumnInset)
        PrintRight(p, W - inset, "Face");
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
    const returns::BodyAmounts face = returns::FacesOf(rsVersion);
    for (std::size_t i = 0; i < face.size(); ++i)
        PrintRight(p, W - kColumnInset[i], Money(face[i], kAmountMask));
    PrintRight(p, W, Money(returns::Sum(face), kAmountMask), LineEnd::End);
}

void frmPrintReturnsProof::PrintReturnsTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    ProofTotals.totalFace = returns::Sum(ProofTotals.face);
    ProofTotals.totalReturned = returns::Sum(ProofTotals.penaltyPeriod);

    PrintRight(p, 3000, "Number Of Returns:");
    PrintRight(p, 4500, vb::Format(vb::Variant(ProofTotals.count), "###,##0"));
    for (std::size_t i = 0; i < ProofTotals.face.size(); ++i)
        PrintRight(p, W - kColumnInset[i], Money(ProofTotals.face[i], kAmountMask));
    PrintRight(p, W, Money(ProofTotals.totalFace, kAmountMask), LineEnd::End);
    p.Print();
    p.Print();
    p.Print();

    PrintRight(p, 3000, "Total Face Amount:");
    PrintRight(p, 4500, Money(ProofTotals.totalFace, kTotalMask), LineEnd::End);
    PrintRight(p, 3000, "Total Penalty Amount:");
    PrintRight(p, 4500, Money(ProofTotals.totalReturned - ProofTotals.totalFace, kTotalMask), LineEnd::End);

    p.CurrentY(p.CurrentY() + 50);
    const std::string returned = Money(ProofTotals.totalReturned, kTotalMask);
    const double width = p.TextWidth(returned);
    p.CurrentX(4500 - width);
    p.Line(printing::Step(width, 0));
    p.CurrentY(p.CurrentY() + 50);

    PrintRight(p, 3000, "Total Returned:");
    PrintRight(p, 4500, returned, LineEnd::End);
}
