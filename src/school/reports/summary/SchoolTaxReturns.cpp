#include "SchoolTaxReturns.h"

#include "ReportFrame.h"
#include "SchoolReturnTexts.h"

#include "Database.h"
#include "EditionSettings.h"
#include "MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

using namespace forms;

namespace school {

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
// An entry: its source line, six rows and an empty line, 10 twips above and below.
constexpr int kEntryLines = 8;
// The page totals: an empty line and at most two tax lines.
constexpr int kPageTotalsLines = 3;

const char *kAmountMask = "###,###,###.00";

std::string UnpaidBills(const std::string &payCondition)
{
    return "Select Distinct TCMaster.*, iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name) as MName from "
           "TCMaster left join TCAddress on TCMaster.BillNo=TCAddress.Billno where (TCAddress.AddrID=(Select "
           "max(AddrID) from TCAddress where TCAddress.BillNo=TCMaster.BillNo) or TCAddress.BillNo is Null) and " +
           payCondition +
           " Order by iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name), TCMaster.BillNo";
}
// The interim databases hold no installments.
const std::string kInterimCondition = "PayFlag=' '";
const std::string kMainCondition =
    "(PayFlag=' ' or (PayFlag = 'I' and (Pay1Flag = ' ' or Pay2Flag = ' ' or Pay3Flag = ' ')))";

const char *kSources[] = {"", "Interim #1", "Interim #2"};

std::string Amount(const vb::Currency &amount) { return vb::Format(vb::Variant(amount), kAmountMask); }

bool Blank(std::string_view text) { return vb::Trim(text).empty(); }

double Rounded(double twips) { return std::nearbyint(twips); }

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
    p.CurrentX(kLeft + (kBand - Rounded(p.TextWidth(text))) / 2);
    p.Print(text);
}

void RuleAt(printing::PrinterObject &p, double y) { p.Line(printing::Point{kLeft, y}, printing::Point{kRight, y}); }

long Whole(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : long(value.toLong()); }

// The merge compares names by character code; a missing name compares false.
using MergeName = std::optional<std::string>;
bool Lower(const MergeName &a, const MergeName &b) { return a && b && *a < *b; }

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
    SetUpProgressBoxes({lblControl, txtControl, lblMap, txtMap, lblName, txtName});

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
    for (db::Recordset *rs : {&rsCounty, &rsTwpboro, &rsMillfile, &rsLists[0], &rsLists[1], &rsLists[2],
                              &rsReturnAdjust, &rsAddressRows})
        rs->Close();
}

void frmPrintLeftForCollectionReport::CloseInterims()
{
    for (db::Connection *cn : {&gcnInterim1, &gcnInterim2}) {
        try {
            cn->Close();
        } catch (const std::exception &) {
            // Closed already, or never opened.
        }
    }
}

// ---------------------------------------------------------------- the run

void frmPrintLeftForCollectionReport::cmdPrint_Click()
{
    mbBusy = false;
    CloseInterims();
    const std::vector<std::string> &sources = EditionSettingsFor(Edition::School).InterimDataSources;
    const struct {
        db::Connection &cn;
        const char *missing;
    } interims[] = {{gcnInterim1, "Interim #1 File Not Found."}, {gcnInterim2, "Interim #2 File Not Found."}};
    for (std::size_t i = 0; i < 2; ++i) {
        try {
            interims[i].cn.Open(sources.at(i));
        } catch (const std::exception &) {
            MsgBox(interims[i].missing, vbOKOnly, kRunTitle);
            Unload();
            return;
        }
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
        const std::string district = rsDistrict["District"].text(), ward = rsDistrict["Ward"].text();
        rsCounty = db::Recordset();
        rsCounty.Open("Select * from tbl_County", gcnDatabase);
        rsTwpboro = db::Recordset();
        rsTwpboro.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
        rsMillfile = db::Recordset();
        rsMillfile.Open("Select * from Millfile where District=? and Ward=?", gcnDatabase, {district, ward});
        strS1TaxName = rsMillfile.Eof() ? std::string() : rsMillfile["S1TaxName"].text();
        for (Control *c :
             std::initializer_list<Control *>{&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName})
            c->SetVisible(true);
        Refresh();
        outcome = PrintReturns();
    });
    CloseRecordsets();
    if (!printed) {
        CloseInterims();
        return;
    }
    if (outcome != Outcome::Printed) {
        // Entries already drawn would go out without their totals: nothing is sent.
        p.KillDoc();
        CloseInterims();
        MsgBox(outcome == Outcome::IncompleteAddress ? kIncompleteAddress : kIncompleteAdjustment,
               vbOKOnly | vbCritical, kIntegrityTitle);
        Unload();
        return;
    }
    CloseInterims();
    MsgBox("Printing Complete.", vbOKOnly, kRunTitle);
    Unload();
}

frmPrintLeftForCollectionReport::Outcome frmPrintLeftForCollectionReport::PrintReturns()
{
    printing::PrinterObject &p = printing::Printer();
    bFirstPage = true;
    ClearPageTotals();
    ClearRegularInterimTotals();
    ClearDistrictTotals();

    db::Connection connections[] = {gcnDatabase, gcnInterim1, gcnInterim2};
    for (std::size_t i = 0; i < rsLists.size(); ++i) {
        rsLists[i] = db::Recordset();
        rsLists[i].Open(UnpaidBills(i == 0 ? kMainCondition : kInterimCondition), connections[i]);
    }
    PrintReturnsHeader();

    auto name = [&](std::size_t i) -> MergeName {
        const vb::Variant v = rsLists[i]["MName"];
        if (v.isNull())
            return std::nullopt;
        return v.text();
    };
    for (;;) {
        const bool m = !rsLists[0].Eof(), i1 = !rsLists[1].Eof(), i2 = !rsLists[2].Eof();
        std::size_t take;
        if (m && i1 && i2) {
            const MergeName nm = name(0), n1 = name(1), n2 = name(2);
            if (Lower(n1, nm) || Lower(n2, nm))
                take = Lower(n2, n1) && Lower(n2, nm) ? 2 : 1;
            else
                take = 0;
        } else if (m && i1) {
            take = Lower(name(1), name(0)) ? 1 : 0;
        } else if (m && i2) {
            take = Lower(name(2), name(0)) ? 2 : 0;
        } else if (i1 && i2) {
            take = Lower(name(2), name(1)) ? 2 : 1;
        } else if (m || i1 || i2) {
            take = m ? 0 : i1 ? 1 : 2;
        } else {
            break;
        }

        rsReturn = rsLists[take];
        strSourceLabel = std::string(kSources[take]);
        const db::Connection &cn = connections[take];
        const vb::Variant billNo = rsReturn["BillNo"];
        Progress(txtControl, rsReturn["Control"]);
        Progress(txtMap, rsReturn["Map"]);
        Progress(txtName, rsReturn["Name"]);

        if (rsReturn["CAddrFlag"].text() == "A") {
            rsAddressRows = db::Recordset();
            rsAddressRows.Open("Select * from TCAddress where Billno = ? order by BillNo, AddrID", cn, {billNo});
            if (rsAddressRows.Eof())
                return Outcome::IncompleteAddress;
            rsAddressRows.MoveLast();
            rsReturnAddress = rsAddressRows;
        } else {
            rsReturnAddress = rsReturn;
        }
        if (rsReturn["AdjFlag"].text() == "A") {
            rsReturnAdjust = db::Recordset();
            rsReturnAdjust.Open("Select * from TCAdjust where Billno = ? Order by AdjNo", cn, {billNo});
            if (rsReturnAdjust.Eof())
                return Outcome::IncompleteAdjustment;
            rsReturnAdjust.MoveLast();
            rsReturnBill = rsReturnAdjust;
        } else {
            rsReturnBill = rsReturn;
        }

        if (rsReturnBill["School"].money() + rsReturnBill["School1"].money() > vb::Currency()) {
            PrintReturnEntry();
            AccumulateReturnTotals();
        }
        rsLists[take].MoveNext();
    }

    if (PageTotals.Count > 0)
        PrintPageTotals();
    PrintReturnsTotalsHeader();
    PrintRegularTotals();
    PrintInterim1Totals();
    PrintInterim2Totals();
    PrintDistrictTotals();
    PrintCertification();
    for (db::Recordset &rs : rsLists)
        rs.Close();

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
    RegularTotals = Interim1Totals = Interim2Totals = ReturnTotals();
}

void frmPrintLeftForCollectionReport::ClearDistrictTotals() { DistrictTotals = ReturnTotals(); }

void frmPrintLeftForCollectionReport::AccumulateReturnTotals()
{
    const std::string source = vb::Trim(strSourceLabel.str());
    const db::Recordset &v = rsReturnBill;
    if (source.empty() && rsReturn["PayFlag"].text() != " ") {
        // Paid in part by installments: the unpaid installments of the School levy.
        for (ReturnTotals *t : {&PageTotals, &RegularTotals, &DistrictTotals})
            ++t->Count;
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            if (rsReturn["Pay" + i + "Flag"].text() != " ")
                continue;
            const vb::Currency face = v["Payment" + i].money();
            const vb::Currency penalty = v["PenPayment" + i].money() - face;
            for (ReturnTotals *t : {&PageTotals, &RegularTotals, &DistrictTotals}) {
                t->SchoolFace += face;
                t->SchoolPenalty += penalty;
            }
        }
        return;
    }
    ReturnTotals *sourceTotals = source.empty()          ? &RegularTotals
                                 : source == "Interim #1" ? &Interim1Totals
                                 : source == "Interim #2" ? &Interim2Totals
                                                          : nullptr;
    const vb::Currency school = v["School"].money(), school1 = v["School1"].money();
    for (ReturnTotals *t : {&PageTotals, sourceTotals, &DistrictTotals}) {
        if (!t)
            continue;
        ++t->Count;
        t->SchoolFace += school;
        t->SchoolPenalty += v["SPenalty"].money() - school;
        t->School1Face += school1;
        t->School1Penalty += v["S1Penalty"].money() - school1;
    }
}

void frmPrintLeftForCollectionReport::LoadTaxLines(const ReturnTotals &totals)
{
    for (int i = 1; i <= 6; ++i) {
        TaxLabel[i].clear();
        TaxFace[i] = TaxPenalty[i] = vb::Currency();
    }
    TaxLabel[1] = "School R/E";
    TaxFace[1] = totals.SchoolFace;
    TaxPenalty[1] = totals.SchoolPenalty;
    if (!Blank(strS1TaxName.str())) {
        TaxLabel[2] = ProperCaseDots(strS1TaxName.str());
        TaxFace[2] = totals.School1Face;
        TaxPenalty[2] = totals.School1Penalty;
    }
}

void frmPrintLeftForCollectionReport::PrintTaxLine(int line, const std::string &tag)
{
    printing::PrinterObject &p = printing::Printer();
    Text(p, tag == " " ? 7350 : 6300, TaxLabel[line]);
    RightAt(p, 9050, Amount(TaxFace[line]));
    RightAt(p, 9900, Amount(TaxPenalty[line]));
    RightAt(p, 10750, Amount(TaxFace[line] + TaxPenalty[line]), true);
}

void frmPrintLeftForCollectionReport::PrintTotalsTaxLine(int line)
{
    printing::PrinterObject &p = printing::Printer();
    Text(p, 3500, TaxLabel[line]);
    RightAt(p, 6050, Amount(TaxFace[line]));
    RightAt(p, 8400, Amount(TaxPenalty[line]));
    RightAt(p, 10750, Amount(TaxFace[line] + TaxPenalty[line]), true);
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
    // Eight blocks end with their own rule just above the totals.
    if (PageTotals.Count == 8) {
        p.CurrentY(top);
    } else {
        p.CurrentY(top - 10);
        RuleAt(p, top);
        p.CurrentY(top);
    }
    LoadTaxLines(PageTotals);
    p.FontBold(true);
    p.Print();
    Text(p, kLeft, "Page Totals: " + std::to_string(PageTotals.Count));
    PrintTaxLine(1, "P");
    if (!Blank(TaxLabel[2]))
        PrintTaxLine(2, "P");
    ClearPageTotals();
}

void frmPrintLeftForCollectionReport::PrintClosingTotals(const ReturnTotals &totals, const std::string &heading)
{
    printing::PrinterObject &p = printing::Printer();
    LoadTaxLines(totals);
    const int lines = Blank(TaxLabel[2]) ? 5 : 6;
    KeepOnPage(lines * p.TextHeight());
    for (int i = 0; i < 3; ++i)
        p.Print();
    p.FontBold(true);
    p.Print();
    Text(p, kLeft, heading + std::to_string(totals.Count));
    PrintTotalsTaxLine(1);
    if (!Blank(TaxLabel[2]))
        PrintTotalsTaxLine(2);
}

void frmPrintLeftForCollectionReport::PrintRegularTotals() { PrintClosingTotals(RegularTotals, "Regular Totals: "); }
void frmPrintLeftForCollectionReport::PrintInterim1Totals()
{
    PrintClosingTotals(Interim1Totals, "Interim #1 Totals: ");
}
void frmPrintLeftForCollectionReport::PrintInterim2Totals()
{
    PrintClosingTotals(Interim2Totals, "Interim #2 Totals: ");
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
    const std::string municipality =
        rsTwpboro.Eof() ? std::string()
                        : rsTwpboro["District"].text() + "-" + rsTwpboro["Ward"].text() + " " +
                              rsTwpboro["Twpboro"].text();
    Text(p, kLeft, municipality);
    RightAt(p, kRight, "Page: " + std::to_string(p.Page()), true);
    RightAt(p, kRight, vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"), true);

    p.FontSize(10);
    p.CurrentY(top);
    CentredOnPage(p, rsCounty.Eof() ? std::string() : vb::UCase(rsCounty["County"].text()));
    CentredOnPage(p, "REAL ESTATE");
    CentredOnPage(p, "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR " +
                         (rsMillfile.Eof() ? std::string() : rsMillfile["TaxYear"].text()));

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

    const double measure = p.TextWidth("School R/E");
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

    const double measure = p.TextWidth("School R/E");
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
    // Twenty feeds, eight certification lines and eight feeds between them.
    KeepOnPage(20 * small + 16 * large);

    for (int i = 0; i < 20; ++i)
        p.Print();
    p.FontSize(12);
    p.FontBold(true);
    const std::string collector =
        vb::Trim(ProperCase(rsTwpboro.Eof() ? std::string() : rsTwpboro["Twpboro"].text()));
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

    if (rsReturn["AdjFlag"].text() == "A")
        strBillText = rsReturnAdjust["BillNo"].text() + "-" + FormatRight(rsReturnAdjust["AdjNo"], "00");
    else
        strBillText = rsReturn["BillNo"].text();

    const db::Recordset &a = rsReturnAddress;
    for (int i = 1; i <= 6; ++i)
        AddressLine[i].clear();
    int next = 1;
    for (const char *column : {"Addr1", "Addr2"}) {
        const std::string line = a[column].text();
        if (!Blank(line))
            AddressLine[next++] = line;
    }
    AddressLine[next] = vb::Trim(a["City"].text()) + ", " + a["State"].text() + ".  " + a["ZipCode"].text() + " " +
                        a["ZipCode2"].text();

    const db::Recordset &v = rsReturnBill;
    const bool installments = rsReturn["PayFlag"].text() != " ";
    ReturnTotals bill;
    if (!installments) {
        bill.SchoolFace = v["School"].money();
        bill.SchoolPenalty = v["SPenalty"].money() - bill.SchoolFace;
    } else {
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            if (rsReturn["Pay" + i + "Flag"].text() != " ")
                continue;
            bill.SchoolFace += v["Payment" + i].money();
            bill.SchoolPenalty += v["PenPayment" + i].money() - v["Payment" + i].money();
        }
    }
    // The second levy's line is the whole levy, installment bills included.
    bill.School1Face = v["School1"].money();
    bill.School1Penalty = v["S1Penalty"].money() - bill.School1Face;
    LoadTaxLines(bill);

    p.FontSize(7);
    p.FontBold(true);
    p.CurrentY(p.CurrentY() + 10);
    std::string source = vb::Trim(strSourceLabel.str());
    if (rsReturn["PayFlag"].text() == "I")
        source = vb::Trim(source + " H/F");
    p.CurrentX(kLeft);
    p.Print(source);

    const long land = Whole(v["AssLand"]);
    const long impr = Whole(v["AssImpr"]);
    struct Row {
        std::string left, middle, label, value;
    };
    const Row rows[6] = {
        {rsReturn["District"].text() + "-" + rsReturn["Ward"].text() + "-" + rsReturn["Control"].text(),
         rsReturn["Map"].text(), "Land", std::to_string(land)},
        {a["Name"].text(), rsReturn["Desc1"].text(), "", ""},
        {AddressLine[1], rsReturn["Desc2"].text(), "Impr", std::to_string(impr)},
        {AddressLine[2], rsReturn["Desc3"].text(), "", ""},
        {AddressLine[3], "Deed Book/Page: " + rsReturn["DeedBook"].text() + "/" + rsReturn["DeedPage"].text(),
         "Total", std::to_string(land + impr)},
        {AddressLine[4],
         "LandUse: " + rsReturn["LandUse"].text() + "   " + "Acreage: " + rsReturn["Acreage"].text(), "", ""},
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
        if (!Blank(TaxLabel[line]))
            PrintTaxLine(line, " ");
        else
            p.Print();
    }
    p.Print();
    RuleAt(p, p.CurrentY() + 10);
}

} // namespace school
