#include "ledger/Installation.h"
#include "ledger/InterimFiles.h"
#include "ledger/ReferenceRows.h"
#include "ledger/BillHistory.h"
#include "ledger/BillVersions.h"
#include "frmPrintLeftForCollectionReport.h"
#include "LeftForCollectionPage.h"

#include "core/FlagConditions.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "core/TextFitting.h"
#include "reports/common/ReportFrame.h"

#include "core/Database.h"
#include "core/EditionSettings.h"
#include "core/MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

using core::CommonForm;
using core::EditionSettingsFor;
using core::FixedString;
using core::FormatRight;
using core::gcnDatabase;
using core::ProperCase;
using core::ProperCaseDots;

using namespace forms;

namespace returns::page {

std::string Amount(const vb::Currency &amount) { return vb::Format(vb::Variant(amount), kAmountMask); }

bool BlankText(std::string_view text) { return vb::Trim(text).empty(); }

double Rounded(double twips) { return std::nearbyint(twips); }

void Text(printing::PrinterObject &p, double x, std::string_view text)
{
    p.CurrentX(x);
    if (!text.empty())
        p.PrintKeepLine(text);
}

void RightAt(printing::PrinterObject &p, double edge, std::string_view text, bool endLine)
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

std::size_t CentredFitted(printing::PrinterObject &p, std::string_view text)
{
    const std::vector<std::string> lines = core::FitOrWrap(p, text, kBand);
    for (const std::string &line : lines) {
        const double size = p.FontSize();
        p.FontSize(core::SizeToFit(p, line, kBand));
        const double width = Rounded(p.TextWidth(line));
        p.FontSize(size);
        core::PrintFitted(p, (kBand - width) / 2 + kLeft, line, kBand);
    }
    return lines.size();
}

void RuleAt(printing::PrinterObject &p, double y) { p.Line(printing::Point{kLeft, y}, printing::Point{kRight, y}); }


} // namespace returns::page

using namespace returns::page;

// ---------------------------------------------------------------- totals

frmPrintLeftForCollectionReport::ReturnTotals frmPrintLeftForCollectionReport::NoTotals() const
{
    ReturnTotals t;
    t.face.assign(mLayout.bodies, vb::Currency());
    t.penalty.assign(mLayout.bodies, vb::Currency());
    return t;
}

void frmPrintLeftForCollectionReport::AccumulateReturnTotals(const ReturnTotals &amounts)
{
    // Added into copies first: a sum past what an amount holds leaves every
    // total as it was.
    const std::array<ReturnTotals *, 3> totals{&PageTotals, &mSourceTotals[mSource], &DistrictTotals};
    std::array<ReturnTotals, 3> added;
    for (std::size_t k = 0; k < totals.size(); ++k) {
        ReturnTotals &t = added[k] = *totals[k];
        ++t.count;
        for (std::size_t i = 0; i < t.face.size(); ++i) {
            t.face[i] += amounts.face[i];
            t.penalty[i] += amounts.penalty[i];
        }
    }
    // The page and closing totals print their tax lines added up further: a
    // bill that takes those past what an amount holds is found here, at its
    // own row, not when the totals print.
    AddUpTaxLines(added[0], false);
    AddUpTaxLines(added[1], true);
    AddUpTaxLines(added[2], true);
    for (std::size_t k = 0; k < totals.size(); ++k)
        *totals[k] = std::move(added[k]);
}

void frmPrintLeftForCollectionReport::AddUpTaxLines(const ReturnTotals &totals, bool closing)
{
    ClearTaxLines();
    FillTaxLines(totals, closing);
    for (int n = 1; n <= mintTaxLines; ++n)
        (void)(curTaxFace[n] + curTaxPenalty[n]);
    ClearTaxLines();
}

void frmPrintLeftForCollectionReport::ClearTaxLines()
{
    for (std::size_t i = 0; i < strTaxLabel.size(); ++i) {
        strTaxLabel[i].clear();
        curTaxFace[i] = curTaxPenalty[i] = vb::Currency();
    }
    mintTaxLines = 0;
    bTotalRules = false;
}

void frmPrintLeftForCollectionReport::AddTaxLine(const std::string &label, vb::Currency face, vb::Currency penalty,
                                                 bool namedBody)
{
    const int line = ++mintTaxLines;
    strTaxLabel[line] = label;
    curTaxFace[line] = face;
    curTaxPenalty[line] = penalty;
    if (namedBody)
        bTotalRules = true;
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
    // A long body name stops short of its face amount, a point or two smaller.
    const double x = tag == " " ? 7350 : 6300;
    const std::string face = Amount(curTaxFace[line]);
    const std::array<std::string, 3> amounts{face, Amount(curTaxPenalty[line]),
                                             Amount(curTaxFace[line] + curTaxPenalty[line])};
    const std::array<double, 3> rights = AmountRights({9050, 9900, 10750}, amounts);
    core::KeepFitted(p, x, strTaxLabel[line], rights[0] - Rounded(p.TextWidth(face)) - 60 - x);
    PrintAmounts({9050, 9900, 10750}, rights, amounts);
    // Each rule ends under the figure above it, which may stand back.
    if (bTotalRules && (strTaxLabel[line] == "Total Tax" || strTaxLabel[line] == "County Tot"))
        DrawSumRules(mAboveRights[0], mAboveRights[1], mAboveRights[2]);
    mAboveRights = rights;
    p.Print();
}

void frmPrintLeftForCollectionReport::PrintTotalsTaxLine(int line)
{
    printing::PrinterObject &p = printing::Printer();
    const std::string &label = strTaxLabel[line];
    // A label shorter than three characters is simply no total line.
    const bool total = vb::Right(label, 3) == "Tot";
    const std::string face = Amount(curTaxFace[line]);
    // A long body name stops short of its face amount, a point or two smaller.
    core::KeepFitted(p, 3500, label, 6050 - Rounded(p.TextWidth(face)) - 60 - 3500);
    const std::array<std::string, 3> amounts{face, Amount(curTaxPenalty[line]),
                                             Amount(curTaxFace[line] + curTaxPenalty[line])};
    PrintAmounts({6050, 8400, 10750}, AmountRights({6050, 8400, 10750}, amounts), amounts);
    if (bTotalRules && (label == "Total Tax" || total))
        DrawSumRules(6050, 8400, 10750);
    p.Print();
    if (total)
        p.Print();
}

// A seven-digit penalty fits its 850 twips at the line's size but leaves less
// than a blank after the face: the face stands back by what it lacks (a few
// twips) rather than the penalty print smaller; the total likewise moves the
// penalty back.
std::array<double, 3> frmPrintLeftForCollectionReport::AmountRights(const std::array<double, 3> &edges,
                                                                    const std::array<std::string, 3> &amounts)
{
    printing::PrinterObject &p = printing::Printer();
    const std::vector<double> rights =
        reports::StandBackRights(p, {edges.begin(), edges.end()}, {amounts.begin(), amounts.end()},
                                 returns::kAmountGiveWay, reports::Blank(p));
    return {rights[0], rights[1], rights[2]};
}

void frmPrintLeftForCollectionReport::PrintAmounts(const std::array<double, 3> &edges,
                                                   const std::array<double, 3> &rights,
                                                   const std::array<std::string, 3> &amounts)
{
    // The face has the label on its left, which is cut to leave it room; the
    // penalty and the total print smaller rather than over their neighbour.
    printing::PrinterObject &p = printing::Printer();
    RightAt(p, rights[0], amounts[0]);
    for (std::size_t i = 1; i < edges.size(); ++i)
        reports::PrintInRoom(p, amounts[i], rights[i] - edges[i - 1], returns::kAmountGiveWay,
                             [&] { RightAt(p, rights[i], amounts[i]); });
}

double frmPrintLeftForCollectionReport::PageTotalsTop() const
{
    // On a device with a shorter printable area the totals move up so that their
    // last line still lies on the page.
    const printing::PrinterObject &p = printing::Printer();
    return std::min(kPageTotalsTop, std::floor(p.ScaleHeight() - mLayout.pageTotalsLines * mdblEntryLine));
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
    // Eight entries end with their own rule just above the totals.
    if (PageTotals.count == 8) {
        p.CurrentY(top);
    } else {
        p.CurrentY(top - 10);
        RuleAt(p, top);
        p.CurrentY(top);
    }
    ClearTaxLines();
    FillTaxLines(PageTotals, false);
    p.FontBold(true);
    p.Print();
    Text(p, kLeft, "Page Totals: " + std::to_string(PageTotals.count));
    for (int n = 1; n <= mintTaxLines; ++n)
        if (!BlankText(strTaxLabel[n]))
            PrintTaxLine(n, "P");
    PageTotals = NoTotals();
}

void frmPrintLeftForCollectionReport::PrintClosingTotals(const ReturnTotals &totals, const std::string &heading)
{
    printing::PrinterObject &p = printing::Printer();
    ClearTaxLines();
    FillTaxLines(totals, true);

    int lines = mLayout.closingFeedsBefore + 1 + mLayout.closingFeedsAfter;
    for (int i = 1; i <= mintTaxLines; ++i)
        lines += vb::Right(strTaxLabel[i], 3) == "Tot" ? 2 : 1;
    KeepOnPage(lines * p.TextHeight());

    for (int i = 0; i < mLayout.closingFeedsBefore; ++i)
        p.Print();
    p.FontBold(true);
    p.Print();
    Text(p, kLeft, heading + std::to_string(totals.count));
    for (int i = 1; i <= mintTaxLines; ++i)
        if (!BlankText(strTaxLabel[i]))
            PrintTotalsTaxLine(i);
    for (int i = 0; i < mLayout.closingFeedsAfter; ++i)
        p.Print();
}

void frmPrintLeftForCollectionReport::KeepOnPage(double height)
{
    printing::PrinterObject &p = printing::Printer();
    if (reports::Fits(p, height))
        return;
    // A page of the closing sections is headed like the first of them.
    PrintReturnsTotalsHeader();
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
    const std::string code =
        rsTwpboro.Eof() ? std::string() : rsTwpboro["District"].text() + "-" + rsTwpboro["Ward"].text() + " ";
    const std::string municipality = rsTwpboro.Eof() ? std::string() : rsTwpboro["Twpboro"].text();
    // The installation keeps left of the county name centred on its line: the
    // municipality's name gives way, its code does not.
    const std::string county = rsCounty.Eof() ? std::string() : vb::UCase(rsCounty["County"].text());
    p.FontSize(10);
    const double countyLeft = (kBand - Rounded(p.TextWidth(county))) / 2 + kLeft;
    p.FontSize(8);
    // A long name prints a point or two smaller, or breaks at its blanks onto
    // the lines below, left of the title lines.
    const std::string year = rsMillfile.Eof() ? std::string() : rsMillfile["TaxYear"].text();
    const std::string returnLine = "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR " + year;
    const double nameLeft = kLeft + p.TextWidth(code);
    double nameRoom = countyLeft - 100 - nameLeft;
    if (!core::FitsShrunk(p, vb::RTrim(municipality), nameRoom)) {
        p.FontSize(10);
        const double lowest = std::max(p.TextWidth("REAL ESTATE"), p.TextWidth(returnLine));
        p.FontSize(8);
        nameRoom = std::min(nameRoom, (kBand - Rounded(lowest)) / 2 + kLeft - 100 - nameLeft);
    }
    std::vector<std::string> name = core::FitOrWrap(p, vb::RTrim(municipality), nameRoom);
    if (name.empty())
        name.emplace_back();
    // A name on one line follows its code; one broken onto more lines prints
    // them all at the smallest size.
    const auto printName = [&](const std::string &line) {
        p.FontSize(8 - core::kMostShrink);
        Text(p, nameLeft, p.CutToWidth(line, nameRoom));
        p.FontSize(8);
    };
    if (name.size() == 1 && core::FitsShrunk(p, code + name.front(), nameLeft - kLeft + nameRoom)) {
        core::KeepFitted(p, kLeft, code + name.front(), nameLeft - kLeft + nameRoom);
    } else {
        Text(p, kLeft, code);
        printName(name.front());
    }
    RightAt(p, kRight, "Page: " + std::to_string(p.Page()), true);
    for (std::size_t i = 1; i < name.size(); ++i) {
        p.CurrentY(top + double(i) * p.TextHeight());
        printName(name[i]);
        p.CurrentY(top + double(i) * p.TextHeight());
        if (i == 1)
            RightAt(p, kRight, vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"), true);
        else
            p.Print();
    }
    if (name.size() == 1)
        RightAt(p, kRight, vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"), true);

    p.FontSize(10);
    p.CurrentY(top);
    CentredOnPage(p, county);
    CentredOnPage(p, "REAL ESTATE");
    CentredOnPage(p, returnLine);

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

    const double measure = p.TextWidth(mLayout.measure);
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

    const double measure = p.TextWidth(mLayout.measure);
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
    KeepOnPage(mLayout.certificationFeeds * small + 16 * large);

    for (int i = 0; i < mLayout.certificationFeeds; ++i)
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
    // A long municipality's name takes a line of the space before the signature.
    const std::size_t taken = CentredFitted(p, "by the " + collector + " Tax Collector as signed above.");
    for (std::size_t i = taken; i < 4; ++i)
        p.Print();
    CentredOnPage(p, signature);
    CentredOnPage(p, "Tax Claim Director");
}

// ---------------------------------------------------------------- one entry

void frmPrintLeftForCollectionReport::PrintReturnEntry(const ReturnTotals &amounts)
{
    printing::PrinterObject &p = printing::Printer();
    if (p.CurrentY() > p.ScaleHeight() - 2600 || !EntryFits()) {
        PrintPageTotals();
        PrintReturnsHeader();
    }

    if (ledger::flag::IsAdjusted(rsCurrent["AdjFlag"]))
        strBillText = rsAdjust["BillNo"].text() + "-" +
                      FormatRight(vb::Variant(ledger::StoredWhole(rsAdjust["AdjNo"], "TCAdjust.AdjNo",
                                                                  "bill " + vb::Trim(rsAdjust["BillNo"].text()))),
                                  "00");
    else
        strBillText = rsCurrent["BillNo"].text();

    for (int i = 1; i <= 6; ++i)
        strAddressLine[i].clear();
    int next = 1;
    for (const char *column : {"Addr1", "Addr2"}) {
        const std::string line = rsNameAddress[column].text();
        if (!BlankText(line))
            strAddressLine[next++] = line;
    }
    strAddressLine[next] = vb::Trim(rsNameAddress["City"].text()) + ", " + rsNameAddress["State"].text() + ".  " +
                           rsNameAddress["ZipCode"].text() + " " + rsNameAddress["ZipCode2"].text();

    ClearTaxLines();
    FillTaxLines(amounts, false);

    p.FontSize(7);
    p.FontBold(true);
    p.CurrentY(p.CurrentY() + 10);
    p.CurrentX(kLeft);
    p.Print(SourceLine(mSource, rsCurrent));

    // A city line too long for its column breaks at a blank onto the free line
    // under it, so that its ZIP code prints.
    const double addressRoom = 3350 - 60 - kLeft;
    if (next < 4 && p.TextWidth(strAddressLine[next]) > addressRoom) {
        const std::vector<std::string> parts = core::WrapToWidth(p, strAddressLine[next], addressRoom);
        strAddressLine[next] = parts.front();
        std::string rest;
        for (std::size_t i = 1; i < parts.size(); ++i)
            rest += (rest.empty() ? "" : " ") + parts[i];
        strAddressLine[next + 1] = rest;
    }

    // The assessments print as stored, however large: no amount is worked out from them.
    const std::string table = rsVersion == rsAdjust ? "TCAdjust" : "TCMaster";
    const std::string versionRow = "bill " + vb::Trim(rsVersion["BillNo"].text());
    const int64_t land = ledger::ShownWholeNumber(rsVersion["AssLand"], table + ".AssLand", versionRow);
    const int64_t impr = ledger::ShownWholeNumber(rsVersion["AssImpr"], table + ".AssImpr", versionRow);
    const int64_t total = ledger::AddShownWhole(land, impr, rsVersion["AssImpr"], table + ".AssImpr", versionRow);
    struct Row {
        std::string left, middle, label, value;
    };
    const Row rows[6] = {
        {rsCurrent["District"].text() + "-" + rsCurrent["Ward"].text() + "-" + rsCurrent["Control"].text(),
         rsCurrent["Map"].text(), "Land", std::to_string(land)},
        // The name the entry is sorted by.
        {rsCurrent["MName"].text(), rsCurrent["Desc1"].text(), "", ""},
        {strAddressLine[1], rsCurrent["Desc2"].text(), "Impr", std::to_string(impr)},
        {strAddressLine[2], rsCurrent["Desc3"].text(), "", ""},
        {strAddressLine[3], "Deed Book/Page: " + rsCurrent["DeedBook"].text() + "/" + rsCurrent["DeedPage"].text(),
         "Total", std::to_string(total)},
        {strAddressLine[4],
         "LandUse: " + rsCurrent["LandUse"].text() + "   " + "Acreage: " + rsCurrent["Acreage"].text(), "", ""},
    };
    for (int r = 0; r < 6; ++r) {
        const Row &row = rows[r];
        // Each column's text keeps to its column: a long one is cut.
        const std::string bill = "Bill # " + vb::Trim(strBillText.str());
        const double leftEnd = r == 0 ? 3200 - Rounded(p.TextWidth(bill)) : 3350;
        // An address line prints a point or two smaller before it is cut.
        const double leftRoom = leftEnd - 60 - kLeft;
        reports::PrintInRoom(p, vb::RTrim(row.left), leftRoom, {0, r >= 2 ? 2 : 0},
                             [&] { Text(p, kLeft, reports::CutToWidth(p, row.left, leftRoom)); });
        if (r == 0)
            RightAt(p, 3200, bill);
        // A value too wide for its place moves its label left, and the
        // description with it.
        const double valueLeft = 7200 - Rounded(p.TextWidth(row.value));
        const double labelAt = std::min(6250.0, valueLeft - 40 - Rounded(p.TextWidth(row.label)));
        // A description's tail gives way; the deed, land use and acreage line
        // prints a point or two smaller first.
        const double middleRoom = (row.label.empty() ? 6250 : labelAt) - 60 - 3350;
        reports::PrintInRoom(p, vb::RTrim(row.middle), middleRoom, {0, r >= 4 ? 2 : 0},
                             [&] { Text(p, 3350, reports::CutToWidth(p, row.middle, middleRoom)); });
        if (!row.label.empty()) {
            Text(p, labelAt, row.label);
            RightAt(p, 7200, row.value);
        }
        const int line = r + 1;
        if (!BlankText(strTaxLabel[line]))
            PrintTaxLine(line, " ");
        else
            p.Print();
    }
    p.Print();
    RuleAt(p, p.CurrentY() + 10);
}
