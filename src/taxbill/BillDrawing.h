#pragma once
// Drawing helpers shared by the sections of every edition's tax bill page: text
// placed at twip positions on the current printer, the bill's number formats,
// the body columns, and the payment schedule and property rows that all the
// bills print alike.
#include "BillPrintContext.h"

#include "core/TextFitting.h"
#include "ledger/TaxingBodies.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace taxbill::drawing {


using printing::PrinterObject;
using printing::Step;
using vb::Currency;

inline PrinterObject &P() { return printing::Printer(); }

// A position or width kept as a whole number of twips, halves to the even
// neighbour, as the bill's integer working values hold them.
inline int Twips(double value) { return int(std::nearbyint(value)); }

// Face and size only: the weight stays as the section before left it.
inline void SetFace(const char *name, double size)
{
    P().FontName(name);
    P().FontSize(size);
}

inline void SetFont(const char *name, double size, bool bold)
{
    SetFace(name, size);
    P().FontBold(bold);
}

inline void PrintAt(double x, double y, std::string_view text)
{
    P().CurrentX(x);
    P().CurrentY(y);
    P().Print(text);
}

// On the line the previous text left.
inline void PrintX(double x, std::string_view text)
{
    P().CurrentX(x);
    P().Print(text);
}

// The text ends at `right`: its width in the current font, rounded to a whole
// twip, taken off in whole twips.
inline void PrintRight(int right, std::string_view text)
{
    P().CurrentX(right - Twips(P().TextWidth(text)));
    P().Print(text);
}

// The longest beginning of text at most width wide in the current font: a long
// name stops at its column instead of running into the next.
inline std::string Fit(std::string_view text, double width)
{
    return P().CutToWidth(text, width);
}

// Printed at x, cut where it would reach within 50 twips of `right`.
inline void PrintUpTo(double x, double right, std::string_view text) { PrintX(x, Fit(text, right - 50 - x)); }

// The bill's title within `width` at the current font: the font a point or two
// smaller where needed (it stays set), then the tail of the title's name cut.
inline std::string FittedTitle(const BillPrintContext &c, double width)
{
    P().FontSize(core::SizeToFit(P(), c.strBillTitle, width));
    const std::string &name = c.strBillTitleName;
    const std::string_view title(c.strBillTitle);
    if (P().TextWidth(title) <= width || name.empty() || !title.ends_with(name))
        return c.strBillTitle;
    const std::string head(title.substr(0, title.size() - name.size()));
    return head + Fit(name, width - P().TextWidth(head));
}

// Printed at x, a point or two smaller where it would reach within 50 twips of
// `right`: a line whose words must all print.
inline void PrintFittedUpTo(double x, double right, std::string_view text)
{
    core::PrintFitted(P(), x, text, right - 50 - x);
}

// The same, but a line too wide even so breaks at blanks onto the lines below
// (free lines of its block); returns how many lines it took.
inline int PrintWrappedUpTo(double x, double right, std::string_view text)
{
    return core::PrintWrapped(P(), x, text, right - 50 - x);
}

// The same in a crowded band: a line that prints smaller takes only its own
// size's line (core::PrintPacked).
inline int PrintPackedUpTo(double x, double right, std::string_view text)
{
    return core::PrintPacked(P(), x, text, right - 50 - x);
}

inline void PrintRightAt(int right, double y, std::string_view text)
{
    P().CurrentY(y);
    PrintRight(right, text);
}

inline std::string Text(const db::Recordset &rs, std::string_view column) { return rs[column].text(); }

inline std::string Amount(Currency value) { return vb::Format(vb::Variant(value), "#########.00"); }
inline std::string Mills(double value) { return vb::Format(vb::Variant(value), "###.000") + " ML"; }
inline std::string Percent(double percentage) { return vb::Format(vb::Variant(percentage / 100.0), "##.00%"); }
inline std::string DateText(const vb::Variant &value)
{
    return value.isNull() || value.isEmpty() ? std::string() : vb::Format(value, "mm/dd/yyyy");
}
inline double Number(const vb::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}
inline int64_t Whole(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : value.toLong(); }
inline std::string Assessment(int64_t value)
{
    return vb::Format(vb::Variant(static_cast<long long>(value)), "###########0");
}

// The table the bill's current version is read from.
inline std::string VersionTable(const BillPrintContext &c) { return c.rsBill == c.rsAdjust ? "TCAdjust" : "TCMaster"; }

// An assessment of the current version as stored, however large: the bill
// prints it and works no amount out from it.
inline int64_t StoredAssessment(const BillPrintContext &c, const char *column)
{
    return ledger::ShownWholeNumber(c.rsBill[column], VersionTable(c) + "." + column,
                                    "bill " + vb::Trim(Text(c.rsBill, "BillNo")));
}

// The seven taxing bodies in the bill's order: county, second county levy,
// county special tax, township or borough, the three local special taxes.
using Columns = std::array<const char *, ledger::kBodies>;
constexpr Columns kFace = ledger::ColumnOfEach(&ledger::BodyColumns::face);
constexpr Columns kDiscount = ledger::ColumnOfEach(&ledger::BodyColumns::discount);
constexpr Columns kPenalty = ledger::ColumnOfEach(&ledger::BodyColumns::penalty);

// A discount or penalty amount stored as Null is its face.
inline Currency Total(const db::Recordset &rs, const Columns &columns)
{
    Currency sum;
    for (const char *c : columns)
        sum += ledger::PeriodAmount(rs, c);
    return sum;
}

inline std::string CityLine(const db::Recordset &rs)
{
    return vb::RTrim(Text(rs, "City")) + " " + Text(rs, "State") + "  " + Text(rs, "ZipCode") + " " +
           Text(rs, "ZipCode2");
}

inline std::string AcreageText(const db::Recordset &rs)
{
    const vb::Variant acreage = rs["Acreage"];
    const std::string text = acreage.text();
    const bool zero = vb::Trim(text).empty() || (vb::IsNumeric(acreage) && vb::CDbl(acreage) == 0);
    return zero ? "ACREAGE: " : "ACREAGE: " + text;
}

// Penalty percentage of the schedule's last row, ending at 7700: one 9-point
// percentage when the local penalty equals the county's, else the two in 6-point
// bold, each percentage ending at 7450 with its body named after it.
inline void PrintPenaltyPercent(BillPrintContext &c, int rowY)
{
    const double localPenalty = c.dblLocalPenalty;
    if (localPenalty == c.intCountyPenalty) {
        PrintRightAt(7700, rowY, Percent(c.intCountyPenalty));
        return;
    }
    P().FontSize(6);
    P().FontBold(true);
    P().CurrentY(rowY - 40);
    const std::string county = Percent(c.intCountyPenalty);
    c.intIndex = Twips(P().TextWidth(county));
    PrintX(7450 - c.intIndex, county + " County");
    const std::string local = Percent(localPenalty);
    c.intIndex = Twips(P().TextWidth(local));
    PrintX(7450 - c.intIndex, local + (ledger::flag::IsBorough(c.rsTwpboro["BTFlag"]) ? " Boro" : " Twp"));
    P().FontSize(9);
    P().FontBold(false);
}

// The three rows of the payment schedule from rowY, Arial 9 regular; returns
// the Y the penalty row leaves.
inline int PrintSchedule(BillPrintContext &c, int rowY)
{
    const db::Recordset &bill = c.rsBill;
    const db::Recordset &mill = c.rsMillfile;

    PrintAt(4700, rowY, "Before");
    PrintAt(5700, rowY, DateText(mill["DiscDate"]));
    PrintAt(6750, rowY, "@");
    PrintRightAt(7700, rowY, Percent(c.intCountyDiscount));
    PrintAt(8100, rowY, "Discount");
    PrintRightAt(11000, rowY, Amount(Total(bill, kDiscount)));
    rowY = Twips(P().CurrentY());

    PrintAt(4700, rowY, "Between");
    PrintAt(5700, rowY, DateText(mill["FaceDate1"]));
    PrintRightAt(7700, rowY, "And");
    PrintAt(8100, rowY, DateText(mill["FaceDate2"]));
    PrintRightAt(11000, rowY, Amount(Total(bill, kFace)));
    rowY = Twips(P().CurrentY());

    PrintAt(4700, rowY, "Beginning");
    PrintAt(5700, rowY, DateText(mill["PenDate"]));
    PrintAt(6750, rowY, "@");
    PrintPenaltyPercent(c, rowY);
    PrintAt(8100, rowY, "Penalty");
    PrintRightAt(11000, rowY, Amount(Total(bill, kPenalty)));
    return Twips(P().CurrentY());
}

// A text of the property description's right column: a point or two smaller
// where it would pass the bill's edge; one wider still runs on towards the
// paper's edge, where nothing else is printed beside it, and starts as far
// left of x as it must, but never nearer than a blank's width to `leftmost`.
inline void PrintDescription(double x, double leftmost, std::string_view text)
{
    const double edge = std::max(11100.0, P().ScaleWidth());
    if (core::FitsShrunk(P(), text, 11100 - 50 - x))
        PrintFittedUpTo(x, 11100, text);
    else if (core::FitsShrunk(P(), text, edge - 50 - x))
        PrintFittedUpTo(x, edge, text);
    else
        PrintFittedUpTo(std::max(leftmost + P().TextWidth(" "), edge - 50 - core::ShrunkWidth(P(), text)), edge,
                        text);
}

// The six rows of the property description from rowY in the font in use: the
// left column at 4700 (assessments ending at 7500), the right column at 8000.
// The control number takes its District and Ward from `districtWard`; a notice
// may leave a line between the descriptions and the assessments.
inline void PrintProperty(BillPrintContext &c, int rowY, const db::Recordset &districtWard,
                          bool gapAfterDescriptions)
{
    const db::Recordset &bill = c.rsBill;
    const int64_t land = StoredAssessment(c, "AssLand");
    const int64_t impr = StoredAssessment(c, "AssImpr");
    const int64_t total = ledger::AddShownWhole(land, impr, bill["AssImpr"], VersionTable(c) + ".AssImpr",
                                                "bill " + vb::Trim(Text(bill, "BillNo")));
    struct Row {
        std::string left;
        std::string assessment; // empty: no number on the row
        std::string right;
    };
    const Row rows[] = {
        {"Control #: " + Text(districtWard, "District") + "-" + Text(districtWard, "Ward") + "-" +
             Text(bill, "Control"),
         "", Text(bill, "Desc1")},
        {"Map #: " + Text(bill, "Map"), "", Text(bill, "Desc2")},
        {Text(bill, "LDesc"), "", Text(bill, "Desc3")},
        {"ASSESSED LAND -", Assessment(land), Text(c.rsTwpboro, "Twpboro")},
        {"ASSESSED IMPR -", Assessment(impr), AcreageText(bill)},
        {"ASSESSED TOTAL -", Assessment(total),
         "DEED REF: " + Text(bill, "DeedBook") + "/" + Text(bill, "DeedPage")},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        // Each text stops short of the next one on its row, the right column at the bill's edge.
        const double leftEnd = row.assessment.empty() ? 8000 : 7500 - Twips(P().TextWidth(row.assessment));
        P().CurrentY(rowY);
        PrintFittedUpTo(4700, leftEnd, row.left);
        if (!row.assessment.empty())
            PrintRightAt(7500, rowY, row.assessment);
        const double leftmost = row.assessment.empty() ? 4700 + std::min(P().TextWidth(row.left), leftEnd - 4700)
                                                       : 7500;
        P().CurrentY(rowY);
        PrintDescription(8000, leftmost, row.right);
        if (i == 2 && gapAfterDescriptions)
            P().Print();
        rowY = Twips(P().CurrentY());
    }
    c.intPrintY = rowY;
}


// A frame drawn as four relative lines from its top left corner.
inline void Frame(double left, double top, double width, double height)
{
    P().CurrentX(left);
    P().CurrentY(top);
    P().Line(Step(width, 0));
    P().Line(Step(0, height));
    P().Line(Step(-width, 0));
    P().Line(Step(0, -height));
}

} // namespace taxbill::drawing
