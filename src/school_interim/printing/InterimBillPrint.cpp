#include "InterimBillPrint.h"

#include "taxbill/BillDrawing.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <array>
#include <cmath>

namespace school_interim {

namespace {

using printing::B;
using printing::BF;
using printing::Point;
using printing::PrinterObject;
using printing::Step;
using taxbill::drawing::Fit;

PrinterObject &P() { return printing::Printer(); }

// Positions read back from the printer are kept as whole twips.
int Twips(double value) { return int(std::nearbyint(value)); }

void SetFont(const char *name, double size, bool bold)
{
    P().FontName(name);
    P().FontSize(size);
    P().FontBold(bold);
}

void PrintAt(double x, double y, std::string_view text)
{
    P().CurrentX(x);
    P().CurrentY(y);
    P().Print(text);
}

void PrintX(double x, std::string_view text)
{
    P().CurrentX(x);
    P().Print(text);
}

// The text ends at `right`, measured in the current font.
void PrintRightAt(BillPrintState &s, double right, double y, std::string_view text)
{
    s.mvTextWidth = P().TextWidth(text);
    PrintAt(right - s.mvTextWidth, y, text);
}

std::string Text(const db::Recordset &rs, std::string_view column) { return rs[column].text(); }

bool Missing(const vb::Variant &v) { return v.isNull() || v.isEmpty(); }

std::string Amount(const vb::Variant &value)
{
    return vb::Format(vb::Variant(Missing(value) ? vb::Currency() : value.money()), "#########.00");
}
double Number(const vb::Variant &value) { return Missing(value) ? 0.0 : value.toDouble(); }
std::string Percent(const vb::Variant &percentage) { return vb::Format(vb::Variant(Number(percentage) / 100.0), "##.00%"); }
std::string DateText(const vb::Variant &value) { return Missing(value) ? std::string() : vb::Format(value, "mm/dd/yyyy"); }
long long Whole(const vb::Variant &value) { return Missing(value) ? 0 : value.toLong(); }
std::string Assessment(long long value) { return vb::Format(vb::Variant(value), "###########0"); }

// "  I2-45": the run number, then the interim bill number without its blanks.
std::string InterimPart(const db::Recordset &bill)
{
    const vb::Variant iBillNo = bill["IBillNo"];
    return "I" + Text(bill, "IntNo") + "-" + (Missing(iBillNo) ? std::string() : vb::Format(iBillNo, "####0"));
}

std::string CityLine(const db::Recordset &rs)
{
    return vb::RTrim(Text(rs, "City")) + " " + Text(rs, "State") + "  " + Text(rs, "ZipCode") + " " +
           Text(rs, "ZipCode2");
}

std::string AcreageText(const db::Recordset &rs)
{
    const vb::Variant acreage = rs["Acreage"];
    const std::string text = acreage.text();
    const bool zero = vb::Trim(text).empty() || (vb::IsNumeric(acreage) && vb::CDbl(acreage) == 0);
    return zero ? "ACREAGE: " : "ACREAGE: " + text;
}

// The three schedule rows from `rowY` in the current font (Arial 9 regular);
// each row takes the Y its last item left.
void PrintSchedule(BillPrintState &s, int rowY)
{
    const db::Recordset &bill = s.rsBill;
    const db::Recordset &mill = s.rsMillfile;
    s.mintLineY = rowY;
    PrintAt(4700, s.mintLineY, "Before");
    PrintAt(5700, s.mintLineY, DateText(mill["DiscDate"]));
    PrintAt(6750, s.mintLineY, "@");
    PrintRightAt(s, 7700, s.mintLineY, Percent(mill["SD"]));
    PrintAt(8100, s.mintLineY, "Discount");
    PrintRightAt(s, 11000, s.mintLineY, Amount(bill["SDiscount"]));
    s.mintLineY = Twips(P().CurrentY());

    PrintAt(4700, s.mintLineY, "Between");
    PrintAt(5700, s.mintLineY, DateText(mill["FaceDate1"]));
    PrintRightAt(s, 7700, s.mintLineY, "And");
    PrintAt(8100, s.mintLineY, DateText(mill["FaceDate2"]));
    PrintRightAt(s, 11000, s.mintLineY, Amount(bill["School"]));
    s.mintLineY = Twips(P().CurrentY());

    PrintAt(4700, s.mintLineY, "Beginning");
    PrintAt(5700, s.mintLineY, DateText(mill["PenDate"]));
    PrintAt(6750, s.mintLineY, "@");
    PrintRightAt(s, 7700, s.mintLineY, Percent(mill["SP"]));
    PrintAt(8100, s.mintLineY, "Penalty");
    PrintRightAt(s, 11000, s.mintLineY, Amount(bill["SPenalty"]));
}

// The seven property rows from `rowY`: left column at 4700, figures ending at
// 7500, right column at 8000. The control number carries the installation's
// District and Ward, whatever the bill row holds; the notice leaves a line
// between the descriptions and the assessments.
void PrintProperty(BillPrintState &s, int rowY, bool gapAfterDescriptions)
{
    const db::Recordset &bill = s.rsBill;
    const long long land = Whole(bill["AssLand"]);
    const long long impr = Whole(bill["AssImpr"]);
    struct Row {
        std::string left;
        std::string figure; // empty: no figure on the row
        std::string right;
    };
    const Row rows[] = {
        {"Control #: " + Text(s.rsDistrict, "District") + "-" + Text(s.rsDistrict, "Ward") + "-" +
             Text(bill, "Control"),
         "", Text(bill, "Desc1")},
        {"Map #: " + Text(bill, "Map"), "", Text(bill, "Desc2")},
        {Text(bill, "LDesc"), "", Text(bill, "Desc3")},
        {"ASSESSED LAND -", Assessment(land), Text(s.rsTwpboro, "Twpboro")},
        {"ASSESSED IMPR -", Assessment(impr), AcreageText(bill)},
        {"ASSESSED TOTAL -", Assessment(land + impr),
         "DEED REF: " + Text(bill, "DeedBook") + "/" + Text(bill, "DeedPage")},
        {"INTERIM ASSESSMENT -", Assessment(impr - Whole(bill["OldImpr"])),
         "INTERIM DATE: " + DateText(bill["IntDate"])},
    };
    s.mintLineY = rowY;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        // Each text stops short of the next one on its row, the right column at the bill's edge.
        const double leftEnd = row.figure.empty() ? 8000 : 7500 - P().TextWidth(row.figure);
        PrintAt(4700, s.mintLineY, Fit(row.left, leftEnd - 50 - 4700));
        if (!row.figure.empty())
            PrintRightAt(s, 7500, s.mintLineY, row.figure);
        PrintAt(8000, s.mintLineY, Fit(row.right, 11050 - 8000));
        if (i == 2 && gapAfterDescriptions)
            P().Print();
        s.mintLineY = Twips(P().CurrentY());
    }
}

// A frame of four relative lines from its top left corner, back at that corner.
void Frame(double left, double top, double width, double height)
{
    P().CurrentX(left);
    P().CurrentY(top);
    P().Line(Step(width, 0));
    P().Line(Step(0, height));
    P().Line(Step(-width, 0));
    P().Line(Step(0, -height));
}

constexpr std::array<PostageIndicium, 9> kIndicia{{
    {"020", "Tarrowby Ferry, PA.", "Permit No. 95"},
    {"030", "Quenlow, PA.", "Permit No. 68"},
    {"040", "Ollendale, PA.", "Permit No. 92"},
    {"050", "Fennick, PA.", "Permit No. 98"},
    {"060", "Kelvastonia, PA.", "Permit No. 67"},
    {"070", "Oskavale, PA.", "Permit No. 97"},
    {"100", "Wystrel, PA.", "Permit No. 97"},
    {"120", "Quenlow, PA.", "Permit No. 61"},
    {"130", "Oskavale, PA.", "Permit No. 63"},
}};

} // namespace

std::string NoticeTitle(const vb::Date &today, std::string_view schoolName)
{
    return "SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR " + std::to_string(today.year() - 1) + "-" +
           std::to_string(today.year()) + " - " + vb::RTrim(schoolName);
}

const PostageIndicium *PostageIndiciumFor(std::string_view districtWard)
{
    for (const PostageIndicium &p : kIndicia)
        if (districtWard == p.code)
            return &p;
    return nullptr;
}

void PrintBillNotice(BillPrintState &s)
{
    const db::Recordset &bill = s.rsBill;
    const db::Recordset &mill = s.rsMillfile;

    // Title bar: white on black, centred on the bar even when wider than it.
    P().Line(Point{500, 600}, Step(10550, 250), printing::vbBlack, BF);
    SetFont("ARIAL", 9, true);
    P().ForeColor(printing::vbWhite);
    s.mvTitleWidth = P().TextWidth(s.mstrNoticeTitle);
    PrintAt(500 + (10550 - s.mvTitleWidth) / 2, 625, s.mstrNoticeTitle);
    P().ForeColor(printing::vbBlack);

    // Payee lines stop short of the office hours.
    PrintAt(500, 925, "Payable To:");
    for (const char *line : {"Line1", "Line2", "Line3"})
        PrintX(600, Fit(Text(mill, line), 4000 - 50 - 600));
    P().FontBold(false);
    PrintAt(4000, 925, "Office Hours:");
    for (const char *line : {"Line4", "Line5", "Line6", "Line7"})
        PrintX(4100, Text(mill, line));

    // The bill number keeps its blanks; the interim bill number loses them.
    P().FontBold(true);
    PrintRightAt(s, 11050, 925, vb::Trim(s.mstrCounty.str()));
    P().Print();
    P().FontSize(14);
    PrintX(8000, "BILL # " + Text(bill, "BillNo") + "  " + InterimPart(bill));
    P().FontSize(9);

    // Frames and headings; the interiors stay unpainted.
    P().DrawWidth(3);
    P().FillColor(printing::vbWhite);
    P().Line(Point{500, 2100}, Step(1500, 250), B);
    P().Line(Point{2000, 2100}, Step(1100, 250), B);
    P().Line(Point{3100, 2100}, Step(1400, 250), B);
    P().Line(Point{500, 2350}, Step(4000, 2325), B);
    P().FontName("ARIAL NARROW");
    PrintAt(975, 2125, "TAXES");
    PrintAt(2150, 2125, "TAX RATE");
    PrintAt(3250, 2125, "FACE AMOUNT");
    P().Line(Point{4600, 2100}, Step(6450, 250), B);
    P().Line(Point{4600, 2350}, Step(6450, 700), B);
    PrintAt(4700, 2125, "PAYMENT SCHEDULE");
    P().FontBold(false);
    P().FontName("ARIAL");
    PrintAt(8725, 2125, "MAILING DATE: " + DateText(mill["MailDate"]));

    // The one tax row; the total is the school face of the current version.
    PrintAt(600, 2375, "SCHOOL R/E");
    PrintRightAt(s, 3000, 2375, vb::Format(vb::Variant(Number(mill["SMR"])), "###.000") + " ML");
    PrintRightAt(s, 4450, 2375, Amount(bill["School"]));
    PrintAt(600, 4425, "*** TOTAL TAX DUE ***");
    PrintRightAt(s, 4450, 4425, Amount(bill["School"]));

    PrintSchedule(s, 2375);
    PrintProperty(s, 3200, true);
}

void PrintTaxpayerCopy(BillPrintState &s)
{
    const db::Recordset &address = s.rsBillAddress;
    const db::Recordset &mill = s.rsMillfile;

    PrintAt(500, 4850, "Taxes are due and payable and payment is");
    PrintX(500, "requested from:");
    P().Print();
    // The taxpayer's lines stop short of the notices beside them.
    for (const std::string &line : {Text(address, "Name"), Text(address, "Addr1"), Text(address, "Addr2"),
                                    CityLine(address)})
        PrintX(1000, Fit(line, 4700 - 50 - 1000));

    // The right column begins one line below 4850.
    PrintAt(4700, 4850, "");
    PrintX(4700, "Pay Tax Collector before " + DateText(mill["LastDate"]));
    PrintX(4700, "If taxes are escrowed, forward bill to mortgage holder for payment.");
    PrintX(4700, "After " + DateText(mill["TaxDate"]) + ", taxes are payable to Tax Claim Bureau,");
    PrintX(4700, vb::Trim(Text(s.rsCounty, "Address2")) + ", " + vb::Trim(Text(s.rsCounty, "City")) + ", " +
                     Text(s.rsCounty, "State") + ".  " + Text(s.rsCounty, "ZipCode"));
    P().FontSize(12);
    P().FontBold(true);
    PrintX(4700, "INTERIM TAX BILL");

    // The note's box follows the note's width on this printer.
    SetFont("ARIAL", 9, true);
    const char *note = "Return both copies with a self addressed stamped envelope for receipt";
    s.mvTitleWidth = P().TextWidth(note);
    P().Line(Point{500, 6375}, Point{600 + s.mvTitleWidth, 6625}, B);
    PrintAt(550, 6400, note);

    P().FontBold(false);
    P().Line(Point{7000, 6375}, Point{11000, 6375});
    s.mintLineY = Twips(P().CurrentY());
    PrintAt(7000, s.mintLineY, "Amount Paid");
    PrintAt(8500, s.mintLineY, "Date");
    PrintAt(9950, s.mintLineY, "Tax Collector");
    P().FontSize(12);
    P().FontBold(true);
    PrintX(7000, "TAXPAYER COPY");
    P().FontSize(9);
    P().FontBold(false);
}

void PrintCollectorCopy(BillPrintState &s)
{
    const db::Recordset &bill = s.rsBill;
    const db::Recordset &address = s.rsBillAddress;

    P().FontSize(12);
    P().FontBold(true);
    PrintAt(500, 7000, "TAX COLLECTOR COPY - RETURN WITH PAYMENT FOR PROPER CREDIT");
    PrintAt(9400, 7000, "BILL # " + Text(bill, "BillNo"));
    P().FontSize(9);
    P().FontBold(false);
    s.mintLineY = Twips(P().CurrentY());
    PrintAt(500, s.mintLineY, s.mstrNoticeTitle);
    // The interim numbers stand under the bill number, a little raised.
    P().FontSize(12);
    P().FontBold(true);
    PrintAt(9350, s.mintLineY - 50, " " + InterimPart(bill));
    P().FontSize(9);
    P().FontBold(false);

    // The address and payee lines stop short of the payment schedule's box.
    P().CurrentY(7600);
    for (const std::string &line : {Text(address, "Name"), Text(address, "Addr1"), Text(address, "Addr2"),
                                    CityLine(address)})
        PrintX(500, Fit(line, 4600 - 50 - 500));
    P().Print();
    P().FontBold(true);
    PrintX(500, "Payable To:");
    for (const char *line : {"Line1", "Line2", "Line3"})
        PrintX(600, Fit(Text(s.rsMillfile, line), 4600 - 50 - 600));
    P().FontBold(false);
    P().Line(Point{4600, 7500}, Point{11050, 8150}, B);

    PrintSchedule(s, 7525);
    PrintProperty(s, Twips(P().CurrentY() + 50), false);
}

void PrintBillMailer(BillPrintState &s)
{
    const db::Recordset &bill = s.rsBill;
    const db::Recordset &address = s.rsBillAddress;

    // The weight stays as the collector copy left it: regular.
    P().FontName("ARIAL");
    P().FontSize(9);
    PrintAt(1000, 11200,
            Text(s.rsDistrict, "District") + "-" + Text(s.rsDistrict, "Ward") + "-" + Text(bill, "Control") +
                " S R " + Text(bill, "BillNo") + "  " + InterimPart(bill));
    for (const char *line : {"Line1", "Line2", "Line3"})
        PrintX(1000, Text(s.rsMillfile, line));
    P().Print();
    P().DrawWidth(3);
    P().CurrentX(1000);
    P().Line(Step(2200, 0));
    PrintX(1000, "Address Service Requested");

    P().FontSize(14);
    P().FontBold(true);
    PrintAt(3250, 12700, "*** OFFICIAL SCHOOL INTERIM TAX BILL  ***");
    P().FontBold(false);
    P().FontSize(12);

    // The addressee; an empty address line takes no line.
    P().CurrentY(13150);
    P().Print();
    P().Print();
    PrintX(1000, Text(address, "Name"));
    for (const char *line : {"Addr1", "Addr2"}) {
        P().CurrentX(1000);
        if (!vb::Trim(Text(address, line)).empty())
            P().Print(Text(address, line));
    }
    PrintX(1000, CityLine(address));

    P().DrawWidth(5);
    const PostageIndicium *indicium =
        PostageIndiciumFor(Text(s.rsTwpboro, "District") + Text(s.rsTwpboro, "Ward"));
    if (indicium) {
        Frame(8800, 11200, 2200, 1150);
        P().FontName("ARIAL");
        P().FontSize(9);
        P().Print();
        for (const char *line : {"First Class Mail", "U.S. Postage & Fees Paid", indicium->postOffice,
                                 indicium->permit}) {
            s.mvTitleWidth = P().TextWidth(line);
            PrintX(8800 + (2200 - s.mvTitleWidth) / 2, vb::Trim(line));
        }
    } else {
        Frame(10000, 11200, 1000, 1150);
        P().FontName("ARIAL");
        P().FontSize(9);
        P().Print();
        for (const char *line : {"     Place", "      U.S.", "   Postage", "      Here"})
            PrintX(10000, line);
    }
}

} // namespace school_interim
