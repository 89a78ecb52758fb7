#include "frmPrintLeftForCollectionReport.h"

#include "ReportFrame.h"

#include "Database.h"
#include "EditionSettings.h"
#include "MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace forms;

namespace {

const char *kCaption = "Print Tax Returns";
const char *kRunTitle = "Print Returns Report";

// The report spans x = 500 to 10750 of a coordinate system whose origin lies
// 700 twips right of the printable area's left edge.
constexpr double kLeft = 500;
constexpr double kRight = 10750;
constexpr double kBand = kRight - kLeft;
// Where the page totals begin on a page of the usual height.
constexpr double kPageTotalsTop = 13880;
// An entry is one 7-point line of its source, six rows, an empty line, and 10
// twips above and below them.
constexpr int kEntryLines = 8;
// The page totals: an empty line and at most six tax lines.
constexpr int kPageTotalsLines = 7;

const char *kAmountMask = "###,###,###.00";

// Both lists: every unpaid bill with the name of its latest address change.
const char *kUnpaidBills =
    "Select Distinct TCMaster.*, iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name) as MName from TCMaster "
    "left join TCAddress on TCMaster.BillNo=TCAddress.Billno where (TCAddress.AddrID=(Select max(AddrID) from "
    "TCAddress where TCAddress.BillNo=TCMaster.BillNo) or TCAddress.BillNo is Null) and PayFlag=' ' Order by "
    "iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name), TCMaster.BillNo";

std::string Amount(const vb::Currency &amount) { return vb::Format(vb::Variant(amount), kAmountMask); }

bool Blank(std::string_view text) { return vb::Trim(text).empty(); }

double Rounded(double twips) { return std::nearbyint(twips); }

// Texts of this report are placed on widths taken to whole twips.
void Text(printing::PrinterObject &p, double x, std::string_view text)
{
    p.CurrentX(x);
    if (!text.empty())
        p.PrintKeepLine(text);
}

void RightAt(printing::PrinterObject &p, double edge, std::string_view text, bool endLine = false)
{
    p.CurrentX(edge - Rounded(p.TextWidth(text)));
    if (endLine)
        p.Print(text);
    else
        p.PrintKeepLine(text);
}

void CentredOnPage(printing::PrinterObject &p, std::string_view text)
{
    p.CurrentX((kBand - Rounded(p.TextWidth(text))) / 2 + kLeft);
    p.Print(text);
}

void RuleAt(printing::PrinterObject &p, double y) { p.Line(printing::Point{kLeft, y}, printing::Point{kRight, y}); }

// An assessment as a plain whole number; a missing one is 0.
std::string Whole(const vb::Variant &value)
{
    return value.isNull() || value.isEmpty() ? std::string("0") : std::to_string(value.toLong());
}

long WholeValue(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : long(value.toLong()); }

} // namespace

frmPrintLeftForCollectionReport::frmPrintLeftForCollectionReport() : CommonForm("frmPrintLeftForCollectionReport")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    cmdPrint.SetCaption("&Print");
    cmdPrint.Move(1080, 1080, 1140, 390);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(2520, 1080, 1140, 390);
    cmdExit.SetCancel(true);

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
    for (Control *c : std::initializer_list<Control *>{&cmdPrint, &cmdExit, &txtControl, &txtMap, &txtName})
        c->SetTabIndex(tab++);

    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintLeftForCollectionReport::Form_Load()
{
    SizeAndCentre(4800, 3690);
    rsDistrict = db::Recordset();
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
}

void frmPrintLeftForCollectionReport::Form_Unload()
{
    CloseRecordsets();
    rsDistrict.Close();
}

void frmPrintLeftForCollectionReport::cmdExit_Click() { Unload(); }

void frmPrintLeftForCollectionReport::CloseRecordsets()
{
    for (db::Recordset *rs : {&rsCounty, &rsTwpboro, &rsMillfile, &rsSpectax, &rsRegular, &rsInterim1, &rsAddress,
                              &rsAdjust})
        rs->Close();
}

// ---------------------------------------------------------------- the run

void frmPrintLeftForCollectionReport::cmdPrint_Click()
{
    mbBusy = false;
    try {
        gcnInterim1.Close();
    } catch (const std::exception &) {
        // Closed already, or never opened.
    }
    try {
        gcnInterim1.Open(EditionSettingsFor(Edition::County).InterimDataSources.front());
    } catch (const std::exception &) {
        MsgBox("Interim #1 File Not Found.", vbOKOnly, kRunTitle);
        Unload();
        return;
    }

    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    p.Orientation(printing::vbPRORPortrait);
    p.PaperSize(printing::vbPRPSLetter);
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(-700);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontItalic(false);
    p.FontStrikethru(false);
    p.FontUnderline(false);
    p.FontName("ARIAL");
    p.FontSize(7);
    mdblEntryLine = p.TextHeight();
    p.FontSize(8);
    p.FontBold(true);
    p.FontTransparent(false);
    p.DrawWidth(3);
    Refresh();

    Outcome outcome = Outcome::Printed;
    const bool printed = reports::PrintOrDiscard(kRunTitle, [&] {
        ReadNames();
        Refresh();
        for (Control *c :
             std::initializer_list<Control *>{&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName})
            c->SetVisible(true);
        Refresh();
        outcome = PrintReturns();
    });
    CloseRecordsets();
    if (!printed) {
        gcnInterim1.Close();
        return;
    }
    if (outcome != Outcome::Printed) {
        // Entries already drawn would go out without their totals: nothing is sent.
        p.KillDoc();
        MsgBox(outcome == Outcome::IncompleteAddress ? returns::kIncompleteAddress : returns::kIncompleteAdjustment,
               vbOKOnly | vbCritical, returns::kIntegrityTitle);
        Unload();
        return;
    }
    gcnInterim1.Close();
    MsgBox("Printing Complete.", vbOKOnly, kRunTitle);
    Unload();
}

void frmPrintLeftForCollectionReport::ReadNames()
{
    const std::string district = rsDistrict["District"].text();
    const std::string ward = rsDistrict["Ward"].text();

    rsCounty = db::Recordset();
    rsCounty.Open("Select * from tbl_County", gcnDatabase);
    rsTwpboro = db::Recordset();
    rsTwpboro.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});

    rsMillfile = db::Recordset();
    rsMillfile.Open("Select * from Millfile where District='00' and Ward='0'", gcnDatabase);
    strCounty1Name = rsMillfile.Eof() ? std::string() : rsMillfile["S1TaxName"].text();

    rsSpectax = db::Recordset();
    rsSpectax.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    strCounty2Name = rsSpectax.Eof() ? std::string() : rsSpectax["Desc1"].text();

    rsSpectax = db::Recordset();
    rsSpectax.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase,
                   {rsTwpboro["District"], rsTwpboro["Ward"]});
    for (int i = 1; i <= 3; ++i)
        strSpecialNames[i] = "";
    // A fourth row is kept where nothing prints it; a fifth has no place.
    for (std::size_t i = 1; i < strSpecialNames.size() && !rsSpectax.Eof(); ++i, rsSpectax.MoveNext())
        strSpecialNames[i] = rsSpectax["Desc1"].text();

    rsMillfile = db::Recordset();
    rsMillfile.Open("Select * from Millfile where District=? and Ward=?", gcnDatabase, {district, ward});
}

frmPrintLeftForCollectionReport::Outcome frmPrintLeftForCollectionReport::PrintReturns()
{
    printing::PrinterObject &p = printing::Printer();
    bFirstPage = true;
    ClearPageTotals();
    ClearRegularInterimTotals();
    ClearDistrictTotals();

    rsRegular = db::Recordset();
    rsRegular.Open(kUnpaidBills, gcnDatabase);
    rsInterim1 = db::Recordset();
    rsInterim1.Open(kUnpaidBills, gcnInterim1);
    PrintReturnsHeader();

    while (!rsRegular.Eof() || !rsInterim1.Eof()) {
        // Both lists are in name order: the smaller name goes first, by character
        // codes; a name in both databases goes to the main database first.
        const bool interim = rsRegular.Eof() ||
                             (!rsInterim1.Eof() && rsInterim1["MName"].text() < rsRegular["MName"].text());
        if (interim) {
            rsCurrent = rsInterim1;
            cnCurrent = gcnInterim1;
            strSource = "Interim #1";
        } else {
            rsCurrent = rsRegular;
            cnCurrent = gcnDatabase;
            strSource = "";
        }

        txtControl.SetText(rsCurrent["Control"].text());
        txtMap.SetText(rsCurrent["Map"].text());
        txtName.SetText(rsCurrent["Name"].text());
        txtControl.Refresh();
        txtMap.Refresh();
        txtName.Refresh();

        const vb::Variant billNo = rsCurrent["BillNo"];
        if (rsCurrent["CAddrFlag"].text() == "A") {
            rsAddress = db::Recordset();
            rsAddress.Open("Select * from TCAddress where Billno = ? order by BillNo, AddrID", cnCurrent, {billNo});
            if (rsAddress.Eof())
                return Outcome::IncompleteAddress;
            rsAddress.MoveLast();
            rsNameAddress = rsAddress;
        } else {
            rsNameAddress = rsCurrent;
        }

        db::Recordset version = rsCurrent;
        if (rsCurrent["AdjFlag"].text() == "A") {
            if (!returns::OpenCurrentVersion(rsAdjust, cnCurrent, billNo))
                return Outcome::IncompleteAdjustment;
            version = rsAdjust;
        }

        if (rsCurrent["PayFlag"].text() == " " && returns::Sum(returns::FacesOf(version)) > vb::Currency()) {
            rsVersion = version;
            PrintReturnEntry();
            AccumulateReturnTotals();
        }
        rsCurrent.MoveNext();
    }

    if (PageTotals.count >= 1)
        PrintPageTotals();
    PrintReturnsTotalsHeader();
    PrintRegularTotals();
    PrintInterim1Totals();
    PrintDistrictTotals();
    PrintCertification();
    rsRegular.Close();
    rsInterim1.Close();

    p.NewPage();
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.EndDoc();
    return Outcome::Printed;
}

// ---------------------------------------------------------------- totals

void frmPrintLeftForCollectionReport::ClearPageTotals() { PageTotals = ReturnTotals(); }

void frmPrintLeftForCollectionReport::ClearRegularInterimTotals()
{
    RegularTotals = ReturnTotals();
    Interim1Totals = ReturnTotals();
}

void frmPrintLeftForCollectionReport::ClearDistrictTotals() { DistrictTotals = ReturnTotals(); }

void frmPrintLeftForCollectionReport::AccumulateReturnTotals()
{
    const returns::BodyAmounts face = returns::FacesOf(rsVersion);
    const returns::BodyAmounts penaltyPeriod = returns::PenaltyPeriodOf(rsVersion);
    auto add = [&](ReturnTotals &t) {
        ++t.count;
        for (std::size_t i = 0; i < face.size(); ++i) {
            t.face[i] += face[i];
            t.penalty[i] += penaltyPeriod[i] - face[i];
        }
    };
    add(PageTotals);
    const std::string source = vb::Trim(strSource.str());
    if (source.empty())
        add(RegularTotals);
    else if (source == "Interim #1")
        add(Interim1Totals);
    add(DistrictTotals);
}

void frmPrintLeftForCollectionReport::AddTaxLine(int &line, const std::string &label, vb::Currency face,
                                                 vb::Currency penalty, bool namedBody)
{
    ++line;
    strTaxLabel[line] = label;
    curTaxFace[line] = face;
    curTaxPenalty[line] = penalty;
    if (namedBody)
        bTotalRules = true;
}

void frmPrintLeftForCollectionReport::FillEntryTaxLines(const returns::BodyAmounts &face,
                                                        const returns::BodyAmounts &penalty)
{
    for (int i = 1; i <= 6; ++i) {
        strTaxLabel[i].clear();
        curTaxFace[i] = curTaxPenalty[i] = vb::Currency();
    }
    bTotalRules = false;
    int n = 0;
    AddTaxLine(n, "County R/E", face[0], penalty[0]);
    if (!Blank(strCounty1Name.str()))
        AddTaxLine(n, ProperCaseDots(strCounty1Name.str()), face[1], penalty[1], true);
    if (!Blank(strCounty2Name.str()))
        AddTaxLine(n, vb::UCase(strCounty2Name.str()), face[2], penalty[2], true);
    AddTaxLine(n, "County Tot", face[0] + face[1] + face[2], penalty[0] + penalty[1] + penalty[2]);
    // The local special taxes are not itemised: they go with the municipality.
    AddTaxLine(n, rsTwpboro["BTFlag"].text() == "B" ? "Boro R/E" : "Twp R/E",
               face[3] + face[4] + face[5] + face[6], penalty[3] + penalty[4] + penalty[5] + penalty[6]);
    AddTaxLine(n, "Total Tax", returns::Sum(face), returns::Sum(penalty));
}

void frmPrintLeftForCollectionReport::DrawSumRules(double r1, double r2, double r3)
{
    printing::PrinterObject &p = printing::Printer();
    const double y = Rounded(p.CurrentY());
    const double w = Rounded(p.TextWidth("100,000.00"));
    for (double r : {r1, r2, r3})
        p.Line(printing::Point{r - w, y - 5}, printing::Point{r, y - 5});
    p.CurrentY(y);
}

void frmPrintLeftForCollectionReport::PrintTaxLine(int line, const std::string &tag)
{
    printing::PrinterObject &p = printing::Printer();
    Text(p, tag == " " ? 7350 : 6300, strTaxLabel[line]);
    RightAt(p, 9050, Amount(curTaxFace[line]));
    RightAt(p, 9900, Amount(curTaxPenalty[line]));
    RightAt(p, 10750, Amount(curTaxFace[line] + curTaxPenalty[line]));
    if (bTotalRules && (strTaxLabel[line] == "Total Tax" || strTaxLabel[line] == "County Tot"))
        DrawSumRules(9050, 9900, 10750);
    p.Print();
}

void frmPrintLeftForCollectionReport::PrintTotalsTaxLine(int line)
{
    printing::PrinterObject &p = printing::Printer();
    const std::string &label = strTaxLabel[line];
    // A label shorter than three characters is simply no total line.
    const bool total = vb::Right(label, 3) == "Tot";
    Text(p, 3500, label);
    RightAt(p, 6050, Amount(curTaxFace[line]));
    RightAt(p, 8400, Amount(curTaxPenalty[line]));
    RightAt(p, 10750, Amount(curTaxFace[line] + curTaxPenalty[line]));
    if (bTotalRules && (label == "Total Tax" || total))
        DrawSumRules(6050, 8400, 10750);
    p.Print();
    if (total)
        p.Print();
}

double frmPrintLeftForCollectionReport::PageTotalsTop() const
{
    // On a device with a shorter printable area the totals move up so that their
    // last line still lies on the page.
    const printing::PrinterObject &p = printing::Printer();
    return std::min(kPageTotalsTop, std::floor(p.ScaleHeight() - kPageTotalsLines * mdblEntryLine));
}

bool frmPrintLeftForCollectionReport::EntryFits() const
{
    const printing::PrinterObject &p = printing::Printer();
    return p.CurrentY() + 10 + kEntryLines * mdblEntryLine + 10 <= PageTotalsTop();
}

void frmPrintLeftForCollectionReport::PrintPageTotals()
{
    printing::PrinterObject &p = printing::Printer();
    const double top = PageTotalsTop();
    if (PageTotals.count == 8) {
        p.CurrentY(top);
    } else {
        p.CurrentY(top - 10);
        RuleAt(p, top);
    }
    FillEntryTaxLines(PageTotals.face, PageTotals.penalty);
    p.FontBold(true);
    p.Print();
    Text(p, kLeft, "Page Totals: " + std::to_string(PageTotals.count));
    for (int n = 1; n <= 6; ++n)
        if (!Blank(strTaxLabel[n]))
            PrintTaxLine(n, "P");
    ClearPageTotals();
}

void frmPrintLeftForCollectionReport::PrintClosingTotals(const ReturnTotals &totals, const std::string &heading)
{
    printing::PrinterObject &p = printing::Printer();
    for (int i = 1; i <= 10; ++i) {
        strTaxLabel[i].clear();
        curTaxFace[i] = curTaxPenalty[i] = vb::Currency();
    }
    bTotalRules = false;
    const returns::BodyAmounts &f = totals.face;
    const returns::BodyAmounts &pen = totals.penalty;
    const bool borough = rsTwpboro["BTFlag"].text() == "B";
    int n = 0;
    AddTaxLine(n, "County R/E", f[0], pen[0]);
    if (!Blank(strCounty1Name.str()))
        AddTaxLine(n, ProperCaseDots(strCounty1Name.str()), f[1], pen[1], true);
    if (!Blank(strCounty2Name.str()))
        AddTaxLine(n, vb::UCase(strCounty2Name.str()), f[2], pen[2], true);
    AddTaxLine(n, "County Tot", f[0] + f[1] + f[2], pen[0] + pen[1] + pen[2]);
    AddTaxLine(n, borough ? "Boro R/E" : "Twp R/E", f[3], pen[3]);
    for (int s = 1; s <= 3; ++s)
        if (!Blank(strSpecialNames[s].str()))
            AddTaxLine(n, ProperCaseDots(strSpecialNames[s].str()), f[3 + s], pen[3 + s], true);
    AddTaxLine(n, borough ? "Boro Tot" : "Twp Tot", f[3] + f[4] + f[5] + f[6], pen[3] + pen[4] + pen[5] + pen[6]);
    AddTaxLine(n, "Total Tax", returns::Sum(f), returns::Sum(pen));

    int lines = 2;
    for (int i = 1; i <= n; ++i)
        lines += vb::Right(strTaxLabel[i], 3) == "Tot" ? 2 : 1;
    KeepOnPage(lines * p.TextHeight());

    p.FontBold(true);
    p.Print();
    Text(p, kLeft, heading + std::to_string(totals.count));
    for (int i = 1; i <= 10; ++i)
        if (!Blank(strTaxLabel[i]))
            PrintTotalsTaxLine(i);
    p.Print();
}

void frmPrintLeftForCollectionReport::PrintRegularTotals() { PrintClosingTotals(RegularTotals, "Regular Totals: "); }

void frmPrintLeftForCollectionReport::PrintInterim1Totals()
{
    PrintClosingTotals(Interim1Totals, "Interim #1 Totals: ");
}

void frmPrintLeftForCollectionReport::PrintDistrictTotals() { PrintClosingTotals(DistrictTotals, "District Totals: "); }

void frmPrintLeftForCollectionReport::KeepOnPage(double height)
{
    printing::PrinterObject &p = printing::Printer();
    if (!reports::Fits(p, height))
        p.NewPage();
}

// ---------------------------------------------------------------- headings

void frmPrintLeftForCollectionReport::PrintHeadingTop()
{
    printing::PrinterObject &p = printing::Printer();
    p.FontSize(10);
    p.FontBold(true);
    p.Print();
    const double top = Rounded(p.CurrentY());

    p.FontSize(8);
    Text(p, kLeft, rsTwpboro["District"].text() + "-" + rsTwpboro["Ward"].text() + " " + rsTwpboro["Twpboro"].text());
    RightAt(p, kRight, "Page: " + std::to_string(p.Page()), true);
    RightAt(p, kRight, vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"), true);

    p.FontSize(10);
    p.CurrentY(top);
    CentredOnPage(p, vb::UCase(rsCounty["County"].text()));
    CentredOnPage(p, "REAL ESTATE");
    CentredOnPage(p, "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR " + rsMillfile["TaxYear"].text());

    p.FontSize(8);
    p.Print();
    p.Print();
    RuleAt(p, p.CurrentY());
    p.CurrentY(p.CurrentY() + 25);
}

void frmPrintLeftForCollectionReport::PrintReturnsHeader()
{
    printing::PrinterObject &p = printing::Printer();
    if (bFirstPage)
        bFirstPage = false;
    else
        p.NewPage();
    PrintHeadingTop();

    const double measure = p.TextWidth("County R/E");
    Text(p, 500, "Control Number");
    Text(p, 3350, "Map Number");
    Text(p, (1000 - p.TextWidth("Assessed")) / 2 + 6250, "Assessed");
    Text(p, (measure - p.TextWidth("R/E")) / 2 + 7350, "R/E");
    RightAt(p, 9050, "Unpaid");
    RightAt(p, 9900, "Unpaid", true);

    Text(p, 500, "Name and Address");
    Text(p, 3350, "Property Description");
    Text(p, (1000 - p.TextWidth("Value")) / 2 + 6250, "Value");
    Text(p, (measure - p.TextWidth("Tax")) / 2 + 7350, "Tax");
    RightAt(p, 9050, "Face");
    RightAt(p, 9900, "Penalty");
    RightAt(p, 10750, "Total", true);

    RuleAt(p, p.CurrentY() + 5);
    p.CurrentY(p.CurrentY() + 25);
}

void frmPrintLeftForCollectionReport::PrintReturnsTotalsHeader()
{
    printing::PrinterObject &p = printing::Printer();
    p.NewPage();
    PrintHeadingTop();

    const double measure = p.TextWidth("County R/E");
    Text(p, (measure - p.TextWidth("R/E")) / 2 + 3500, "R/E");
    RightAt(p, 6050, "Unpaid");
    RightAt(p, 8400, "Unpaid", true);

    Text(p, 500, "Total Returns");
    Text(p, (measure - p.TextWidth("Tax")) / 2 + 3500, "Tax");
    RightAt(p, 6050, "Face");
    RightAt(p, 8400, "Penalty");
    RightAt(p, 10750, "Total", true);

    RuleAt(p, p.CurrentY() + 5);
    p.CurrentY(p.CurrentY() + 25);
}

void frmPrintLeftForCollectionReport::PrintCertification()
{
    printing::PrinterObject &p = printing::Printer();
    const double small = p.TextHeight();
    p.FontSize(12);
    const double large = p.TextHeight();
    p.FontSize(8);
    KeepOnPage(4 * small + 16 * large);

    for (int i = 0; i < 4; ++i)
        p.Print();
    p.FontSize(12);
    const std::string collector = vb::Trim(ProperCase(rsTwpboro["Twpboro"].text()));
    const std::string signature(43, '_');
    CentredOnPage(p, "I hereby certify that the above amounts and tax returns are correct and complete.");
    for (int i = 0; i < 3; ++i)
        p.Print();
    CentredOnPage(p, signature);
    CentredOnPage(p, collector + " Tax Collector");
    p.Print();
    p.Print();
    CentredOnPage(p, "I hereby certify that the above amounts and tax returns were returned to Tax Claim");
    CentredOnPage(p, "by the " + collector + " Tax Collector as signed above.");
    for (int i = 0; i < 3; ++i)
        p.Print();
    CentredOnPage(p, signature);
    CentredOnPage(p, "Tax Claim Director");
}

// ---------------------------------------------------------------- one entry

void frmPrintLeftForCollectionReport::PrintReturnEntry()
{
    printing::PrinterObject &p = printing::Printer();
    if (p.CurrentY() > p.ScaleHeight() - 2600 || !EntryFits()) {
        PrintPageTotals();
        PrintReturnsHeader();
    }

    if (rsCurrent["AdjFlag"].text() == "A")
        strBillText = rsAdjust["BillNo"].text() + "-" + FormatRight(rsAdjust["AdjNo"], "00");
    else
        strBillText = rsCurrent["BillNo"].text();

    for (int i = 1; i <= 6; ++i)
        strAddressLine[i].clear();
    int next = 1;
    for (const char *column : {"Addr1", "Addr2"}) {
        const std::string line = rsNameAddress[column].text();
        if (!Blank(line))
            strAddressLine[next++] = line;
    }
    strAddressLine[next] = vb::Trim(rsNameAddress["City"].text()) + ", " + rsNameAddress["State"].text() + ".  " +
                           rsNameAddress["ZipCode"].text() + " " + rsNameAddress["ZipCode2"].text();

    const returns::BodyAmounts face = returns::FacesOf(rsVersion);
    returns::BodyAmounts penalty = returns::PenaltyPeriodOf(rsVersion);
    for (std::size_t i = 0; i < face.size(); ++i)
        penalty[i] -= face[i];
    FillEntryTaxLines(face, penalty);

    p.FontSize(7);
    p.FontBold(true);
    p.CurrentY(p.CurrentY() + 10);
    p.CurrentX(kLeft);
    p.Print(strSource.str());

    const long land = WholeValue(rsVersion["AssLand"]);
    const long impr = WholeValue(rsVersion["AssImpr"]);
    struct Row {
        std::string left, middle, label, value;
    };
    const Row rows[6] = {
        {rsCurrent["District"].text() + "-" + rsCurrent["Ward"].text() + "-" + rsCurrent["Control"].text(),
         rsCurrent["Map"].text(), "Land", Whole(rsVersion["AssLand"])},
        {rsNameAddress["Name"].text(), rsCurrent["Desc1"].text(), "", ""},
        {strAddressLine[1], rsCurrent["Desc2"].text(), "Impr", Whole(rsVersion["AssImpr"])},
        {strAddressLine[2], rsCurrent["Desc3"].text(), "", ""},
        {strAddressLine[3], "Deed Book/Page: " + rsCurrent["DeedBook"].text() + "/" + rsCurrent["DeedPage"].text(),
         "Total", std::to_string(land + impr)},
        {strAddressLine[4],
         "LandUse: " + rsCurrent["LandUse"].text() + "   " + "Acreage: " + rsCurrent["Acreage"].text(), "", ""},
    };
    for (int r = 0; r < 6; ++r) {
        const Row &row = rows[r];
        Text(p, kLeft, row.left);
        if (r == 0)
            RightAt(p, 3200, "Bill # " + vb::Trim(strBillText.str()));
        Text(p, 3350, row.middle);
        if (!row.label.empty()) {
            Text(p, 6250, row.label);
            RightAt(p, 7200, row.value);
        }
        const int line = r + 1;
        if (!Blank(strTaxLabel[line]))
            PrintTaxLine(line, " ");
        else
            p.Print();
    }
    p.Print();
    RuleAt(p, p.CurrentY() + 10);
}
