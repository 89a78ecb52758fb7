#include "BillPage.h"

#include "core/TextFitting.h"

#include "core/MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>

using core::ProperCase;

namespace school::taxbill {

namespace {

using printing::B;
using printing::BF;
using printing::Point;
using printing::PrinterObject;
using printing::Step;
using vb::Currency;

PrinterObject &P() { return printing::Printer(); }

constexpr const char *kArial = "ARIAL";
constexpr const char *kNarrow = "ARIAL NARROW";
constexpr const char *kBarcode = "IDAutomationC39S";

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

// On the next line: only X is set.
void PrintX(double x, std::string_view text)
{
    P().CurrentX(x);
    P().Print(text);
}

void KeepX(double x, std::string_view text)
{
    P().CurrentX(x);
    P().PrintKeepLine(text);
}

// Ends at `right`; the width taken in whole twips, as the page keeps it.
void KeepRight(int right, std::string_view text)
{
    P().CurrentX(right - Twips(P().TextWidth(text)));
    P().PrintKeepLine(text);
}

void PrintRight(int right, std::string_view text)
{
    P().CurrentX(right - Twips(P().TextWidth(text)));
    P().Print(text);
}

// Centred in a 1400-twip column of the tax table, with the fraction kept.
void CentreIn(double left, double y, std::string_view text)
{
    P().CurrentY(y);
    P().CurrentX(left + (1400 - P().TextWidth(text)) / 2);
    P().Print(text);
}

// A label at x and an amount ending at right on one line; where a wide amount
// leaves the label too little room, it prints a point or two smaller first.
void LabelAndAmount(double x, std::string_view label, int right, const std::string &amount)
{
    core::KeepFitted(P(), x, label, right - Twips(P().TextWidth(amount)) - 50 - x);
    PrintRight(right, amount);
}


std::string Amount(Currency value) { return vb::Format(vb::Variant(value), "#########.00"); }
// The mask's minus is a printed "less". Less a negative exclusion is more, so
// it prints with a plus: one sign, and never the look of an ordinary exclusion.
std::string Exclusion(Currency value)
{
    if (value < Currency())
        return "+" + vb::Format(vb::Variant(-value), "#########.00");
    return vb::Format(vb::Variant(value), "-#########.00");
}
std::string Mills(double value) { return vb::Format(vb::Variant(value), "###.####") + " ML"; }
// Up to two decimals, trailing zeros dropped (2 gives "2%", 1.5 "1.5%"), so the
// table states the rate the coupons state.
std::string Percent(double value)
{
    std::string text = vb::Format(vb::Variant(value), "0.00");
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text + "%";
}
std::string Assessment(double value) { return vb::Format(vb::Variant(value), "###########0"); }
std::string Reduction(Currency value) { return vb::Format(vb::Variant(value), "$#,###,###,##0.00"); }

bool Blank(const db::Recordset &rs, std::string_view column) { return vb::Trim(Text(rs, column)).empty(); }

std::string CityLine(const db::Recordset &rs)
{
    return vb::RTrim(Text(rs, "City")) + " " + Text(rs, "State") + "  " + Text(rs, "ZipCode");
}

constexpr const char *kTaxCollector = " Tax Coll.";

std::string MunicipalityName(const BillPageState &s) { return vb::Trim(ProperCase(Text(s.rsTwpboro, "Twpboro"))); }

std::string MunicipalityLine(const BillPageState &s) { return MunicipalityName(s) + kTaxCollector; }

// The municipality line is left out of the KV payee block for District "06".
bool PrintsMunicipality(const BillPageState &s, Layout layout)
{
    return layout == Layout::General || Text(s.rsMillfile, "District") != "06";
}

} // namespace

std::string FitText(std::string_view text, double width)
{
    return P().CutToWidth(text, width);
}

int Twips(double value) { return int(std::nearbyint(value)); }

Layout LayoutOf(std::string_view schoolName)
{
    return vb::UCase(vb::Left(schoolName, 16)) == "EAST KELVASTONIA" ? Layout::KV : Layout::General;
}

void PrintHeading(BillPageState &s, Layout layout)
{
    const int top = s.BillTop;
    P().CurrentX(500);
    P().CurrentY(top);
    P().DrawWidth(5);
    P().Line(Step(0, 600), Step(10550, 350), BF);
    s.LineY = top + 950;

    const std::string school = ProperCase(vb::RTrim(Text(s.rsTwpboro, "SchoolName")));
    std::string years = s.TaxYear;
    if (layout == Layout::General)
        years += "-" + std::to_string(std::stol(vb::Trim(s.TaxYear)) + 1);
    // The title stays on its bar: too long, it prints a point or two smaller,
    // and a school name that still does not fit loses its tail.
    const std::string head = "SCHOOL REAL ESTATE TAX NOTICE FOR TAX YEAR " + years + " - ";
    const std::string tail = " School Dist.";
    constexpr double kBarRoom = 10550 - 200;
    SetFont(kArial, 10, true);
    s.BillTitle = head + school + tail;
    P().FontSize(core::SizeToFit(P(), s.BillTitle, kBarRoom));
    s.BillTitle = head + FitText(school, kBarRoom - P().TextWidth(head + tail)) + tail;
    P().ForeColor(printing::RGB(255, 255, 255));
    PrintAt(500 + (10550 - P().TextWidth(s.BillTitle)) / 2, top + 650, s.BillTitle);
    P().ForeColor(printing::RGB(0, 0, 0));
    P().FontSize(10);

    // The hours column stands clear of the widest payee line, the municipality
    // line measured even where it is not printed.
    SetFont(kArial, 9, false);
    double widest = 0;
    for (const std::string &t : {vb::Trim(Text(s.rsMillfile, "Line1")), MunicipalityLine(s),
                                 vb::Trim(Text(s.rsMillfile, "Line2")), vb::Trim(Text(s.rsMillfile, "Line3"))})
        widest = std::max(widest, P().TextWidth(t));
    s.HoursX = std::min(Twips(widest) + 1000, 4000);

    // Payee lines wider than the room the hours column leaves them (measured
    // regular, printed bold) print a point or two smaller there, or break onto
    // further lines; no word of them is lost.
    const double payeeWidth = s.HoursX - 50 - 600;
    // The lines close up where they print smaller (PrintPacked).
    SetFont(kArial, 9, true);
    PrintAt(500, top + 1025, "Payable To:");
    const double besideHeading = 500 + P().TextWidth("Payable To: ");
    int payeeLines = core::PrintPacked(P(), 600, Text(s.rsMillfile, "Line1"), payeeWidth);
    int ownLines = 3;
    if (PrintsMunicipality(s, layout)) {
        payeeLines += core::PrintPacked(P(), 600, MunicipalityLine(s), payeeWidth);
        ++ownLines;
    }
    payeeLines += core::PrintPacked(P(), 600, Text(s.rsMillfile, "Line2"), payeeWidth);
    payeeLines += core::PrintPacked(P(), 600, Text(s.rsMillfile, "Line3"), payeeWidth);
    const double phoneY = P().CurrentY();
    s.BandCrowded = payeeLines > ownLines;

    // The county name, the bill's number and its bar code at the right: a long
    // county moves both to the left. Beyond kCountyRoom it prints a point or two
    // smaller, on its line's foot, so the hours beside keep a column of their own.
    constexpr double kCountyRoom = 3000;
    SetFont(kArial, 9, true);
    const std::string county = vb::Trim(s.HeadingInfo.County.str());
    P().CurrentY(top + 1025);
    const double countyLine = P().TextHeight();
    P().FontSize(core::SizeToFit(P(), county, kCountyRoom));
    const int w = Twips(P().TextWidth(county));
    P().CurrentY(top + 1025 + countyLine - P().TextHeight());
    PrintRight(11050, county);
    P().FontSize(9);
    P().CurrentY(top + 1025 + countyLine + 50);
    P().FontSize(18);
    // Under the county name's left edge, but never past the bill's right edge.
    const std::string billNo = "BILL # " + Text(s.rsMaster, "BillNo");
    const int billLeft = std::min(11050 - w, 11050 - Twips(P().TextWidth(billNo)));
    PrintX(billLeft, billNo);
    SetFont(kBarcode, 12, false);
    PrintX(11050 - w, "");
    const double rightEnd = P().CurrentY();

    // The hours stop short of the county name and the bill's number while
    // beside them, and have the
    // width to the bill's edge below the bar code; a line still too wide
    // breaks onto the next.
    SetFont(kArial, 9, false);
    PrintAt(s.HoursX, top + 1025, "Office Hours:");
    const double hoursLeft = s.HoursX + 100;
    for (const char *line : {"Line4", "Line5", "Line6", "Line7", "PLine1", "PLine2"}) {
        const double right = P().CurrentY() >= rightEnd ? 11050 : billLeft - 100;
        core::PrintPacked(P(), hoursLeft, Text(s.rsMillfile, line), right - hoursLeft);
    }
    const double hoursEnd = P().CurrentY();

    // The telephone ends the payee lines; where they broke onto further lines
    // and it would make the band deeper than the hours, it stands beside
    // "Payable To:" instead.
    const std::string phone = vb::Trim(Text(s.rsMillfile, "TCPhone"));
    const double besideRoom = s.HoursX - 50 - besideHeading;
    P().CurrentY(phoneY);
    if (s.BandCrowded && phoneY + P().TextHeight() > hoursEnd && core::FitsShrunk(P(), phone, besideRoom)) {
        P().CurrentY(top + 1025);
        core::PrintFitted(P(), besideHeading, phone, besideRoom);
        P().CurrentY(phoneY);
    } else {
        core::PrintPacked(P(), 600, phone, payeeWidth);
    }
    s.BandTop = Twips(std::max(P().CurrentY(), hoursEnd) + 50);
}

namespace {

bool PrintsLevy(const BillPageState &s, const char *face, const char *rate)
{
    return Money(s.rsAmounts, face) != Currency() || Number(s.rsMillfile, rate) != 0;
}

// The lower row holds the levy lines, the exclusion line and the total from
// BandTop + 650; with a second levy they need more than its 725 twips.
int TableGrowth(const BillPageState &s, Layout layout)
{
    const int levies = int(PrintsLevy(s, "School", "SMR")) + int(PrintsLevy(s, "School1", "S1MR"));
    // One levy's lines stand inside the row as drawn.
    if (levies < 2)
        return 0;
    P().FontName(kArial);
    P().FontSize(9);
    P().FontBold(false);
    const double h = P().TextHeight();
    const double gaps = layout == Layout::General ? 50.0 * std::max(levies - 1, 0) : 50.0;
    const double bottom = 650 + (std::max(levies, 1) + 2) * h + gaps + 10;
    return std::max(0, Twips(std::ceil(bottom)) - 1300);
}

} // namespace

void PrintTaxTable(BillPageState &s, Layout layout)
{
    constexpr std::array<double, 5> widths{1500, 1100, 1400, 1400, 1400};
    s.TableGrowth = TableGrowth(s, layout);
    s.LineY = s.BandTop;
    P().CurrentY(s.LineY);
    P().DrawWidth(5);
    for (double height : {575.0, 725.0 + s.TableGrowth}) {
        P().CurrentX(500);
        for (double w : widths) {
            P().CurrentY(s.LineY);
            P().Line(Step(w, height), B);
        }
        s.LineY += 575;
    }
    s.LineY -= 575 + 550;

    SetFont(kNarrow, 8, true);
    CentreIn(3100, s.LineY, "DISCOUNT AMOUNT");
    CentreIn(4500, s.LineY, "FACE AMOUNT");
    CentreIn(5900, s.LineY, "PENALTY AMOUNT");
    s.LineY = Twips(P().CurrentY());

    P().FontSize(9);
    PrintAt(975, s.LineY, "TAXES");
    if (layout == Layout::General) {
        PrintAt(2150, s.LineY, "TAX RATE");
    } else {
        PrintAt(2175, s.LineY - 100, "MILLAGE");
        PrintX(2150, "TAX RATE");
    }

    P().FontSize(8);
    CentreIn(3100, s.LineY, "Until " + DateText(s.rsMillfile["DiscDate"], "mm/dd/yy"));
    CentreIn(4500, s.LineY, "Between " + DateText(s.rsMillfile["FaceDate1"], "mm/dd/yy"));
    CentreIn(5900, s.LineY, "Starting " + DateText(s.rsMillfile["PenDate"], "mm/dd/yy"));
    s.LineY = Twips(P().CurrentY());

    CentreIn(3100, s.LineY, "(School @ " + Percent(Number(s.rsMillfile, "SD")) + ")");
    CentreIn(4500, s.LineY, "And " + DateText(s.rsMillfile["FaceDate2"], "mm/dd/yy"));
    CentreIn(5900, s.LineY, "(School @ " + Percent(Number(s.rsMillfile, "SP")) + ")");

    SetFont(kArial, 9, true);
    PrintAt(7500, s.BandTop,
            (layout == Layout::General ? "MAILING DATE: " : "BILLING DATE: ") +
                DateText(s.rsMillfile["MailDate"], "mm/dd/yyyy"));
}

namespace {

// A tax name at 550 inside its column (its rule at 2000): a wider name moves
// left up to the box's edge, and is cut only beyond that.
void KeepName(const std::string &name)
{
    constexpr int right = 1990;
    const std::string fitted = FitText(name, right - 510);
    KeepX(std::min(550, right - Twips(P().TextWidth(fitted))), fitted);
}

} // namespace

void PrintTaxLines(BillPageState &s, Layout layout)
{
    s.TotalDiscount = s.TotalFace = s.TotalPenalty = Currency();
    s.LineY = s.BandTop + 650;
    SetFont(kArial, 9, false);
    const int gap = layout == Layout::General ? 50 : 0;
    const Currency excFace = Money(s.rsAmounts, "ExcFace");

    struct Levy {
        const char *name; // null: the Millfile's name of the second levy
        const char *face, *discount, *penalty, *rate;
        bool withExclusion; // the school face is printed before the exclusion
    };
    constexpr std::array<Levy, 2> levies{{
        {"SCHOOL", "School", "SDiscount", "SPenalty", "SMR", true},
        {nullptr, "School1", "S1Discount", "S1Penalty", "S1MR", false},
    }};
    for (const Levy &levy : levies) {
        const Currency face = Money(s.rsAmounts, levy.face);
        const double rate = Number(s.rsMillfile, levy.rate);
        if (face == Currency() && rate == 0)
            continue;
        P().CurrentY(s.LineY);
        KeepName(levy.name ? std::string(levy.name) : Text(s.rsMillfile, "S1TaxName"));
        KeepRight(3000, Mills(rate));
        KeepRight(5850, Amount(levy.withExclusion ? face + excFace : face));
        P().Print();
        s.LineY = Twips(P().CurrentY() + gap);
        s.TotalDiscount += Money(s.rsAmounts, levy.discount);
        s.TotalFace += face;
        s.TotalPenalty += Money(s.rsAmounts, levy.penalty);
    }

    const bool excluded = excFace != Currency();
    if (layout == Layout::General) {
        if (excluded) {
            KeepX(550, "ACT 1 EXCL.");
            KeepRight(4450, Exclusion(excFace));
            KeepRight(5850, Exclusion(excFace));
            KeepRight(7250, Exclusion(excFace));
        }
        P().Print();
    } else {
        if (excluded) {
            P().CurrentY(s.LineY);
            KeepName("HOME/FARMSTD");
            KeepRight(5850, Exclusion(excFace));
        }
        P().Print();
        s.LineY = Twips(P().CurrentY() + 50);
        P().CurrentY(s.LineY);
    }

    KeepX(550, "TOTAL TAX DUE");
    KeepRight(4450, Amount(s.TotalDiscount));
    KeepRight(5850, Amount(s.TotalFace));
    KeepRight(7250, Amount(s.TotalPenalty));
    P().Print();
}

void PrintPropertyBlock(BillPageState &s, Layout layout)
{
    // The block's texts stop at the bill's right edge.
    constexpr double kPropertyWidth = 11050 - 7750;
    const db::Recordset &a = s.rsAmounts;
    const std::string key =
        Text(s.rsMaster, "District") + "-" + Text(s.rsMaster, "Ward") + "-" + Text(s.rsMaster, "Control");
    const bool general = layout == Layout::General;

    P().FontSize(8);
    P().CurrentY(s.BandTop + 300);
    PrintX(7750, FitText((general ? "Control #: " : "Parcel #: ") + key, kPropertyWidth));
    if (general) {
        std::string deed = vb::Trim(Text(a, "DeedBook")) + "/" + vb::Trim(Text(a, "DeedPage"));
        if (vb::Trim(deed) == "/")
            deed.clear();
        const vb::Variant acreage = a["Acreage"];
        std::string acres;
        if (!vb::Trim(acreage.text()).empty())
            acres = vb::IsNumeric(acreage) ? vb::Format(vb::Variant(vb::CDbl(acreage)), "#########.###")
                                           : acreage.text();
        PrintX(7750, FitText("Map #: " + Text(a, "Map"), kPropertyWidth));
        // A name or description prints a point or two smaller before its tail
        // gives way.
        for (const std::string &text : {Text(s.rsTwpboro, "Twpboro"), Text(a, "LDesc"), Text(a, "Desc1"),
                                        Text(a, "Desc2"), Text(a, "Desc3")})
            core::PrintFitted(P(), 7750, text, kPropertyWidth);
        PrintX(7750, FitText("Deed Ref: " + deed, kPropertyWidth));
        PrintX(7750, FitText("Acreage: " + acres, kPropertyWidth));
    } else {
        PrintX(7750, FitText(Text(a, "Desc1"), kPropertyWidth));
    }

    auto row = [](const char *label, double amount) { LabelAndAmount(7750, label, 10900, Assessment(amount)); };
    auto rule = [](int right) {
        P().CurrentY(P().CurrentY() - 150);
        P().CurrentX(right - Twips(P().TextWidth("________")));
        P().PrintRule("________");
    };
    const double land = Number(a, "AssLand"), impr = Number(a, "AssImpr");
    const double hs = Number(a, "HSExclusion"), fs = Number(a, "FSExclusion");
    const bool excluded = hs + fs > 0;

    P().CurrentY(P().CurrentY() + 50);
    row("ASSESSED LAND -", land);
    row(general ? "ASSESSED IMPR -" : "ASSESSED BLDG -", impr);
    rule(10900);
    row("ASSESSED TOTAL -", land + impr);

    // Without exclusions the block keeps its height, so the notices below stand
    // at the same place on every bill.
    auto blankRuleBlank = [] {
        P().Print();
        P().CurrentY(P().CurrentY() - 150);
        P().Print();
        P().Print();
    };
    P().CurrentY(P().CurrentY() + 50);
    if (excluded) {
        row(general ? "ACT 1 EXCLUSION -" : "LESS EXCLUSION -", -(hs + fs));
        rule(10900);
        row(general ? "ACT 1 ADJUSTED TOTAL -" : "NET BASE ASSESSMENT -", land + impr - hs - fs);
    } else {
        blankRuleBlank();
    }
    if (!general) {
        P().CurrentY(P().CurrentY() + 100);
        s.PropertyBottom = Twips(P().CurrentY());
    }

    P().FontBold(false);
    P().FontSize(9);
    s.LineY = s.BandTop + 1350 + s.TableGrowth;
    P().CurrentY(s.LineY);
    if (!excluded) {
        P().Print();
        blankRuleBlank();
        return;
    }
    auto summary = [](const char *label, const std::string &amount) { LabelAndAmount(4500, label, 7300, amount); };
    if (general) {
        summary("Homestead Exclusion", Assessment(hs));
        summary("Farmstead Exclusion", Assessment(fs));
        rule(7300);
        summary("Total Act 1 Exclusion", Assessment(hs + fs));
    } else {
        const Currency hr = Money(a, "HSReduction"), fr = Money(a, "FSReduction");
        summary("Homestead Exclusion", Reduction(hr));
        summary("Farmstead Exclusion", Reduction(fr));
        rule(7300);
        summary("Total Exclusion", Reduction(hr + fr));
    }
}

void PrintNotices(BillPageState &s, Layout layout)
{
    const bool general = layout == Layout::General;
    int noticeTop = 0;
    if (general) {
        noticeTop = Twips(P().CurrentY() + 50);
    } else {
        SetFont(kArial, 9, true);
        P().CurrentY(P().CurrentY() + 25);
        PrintX(4500, "CERTIFIED CHECK OR MONEY");
        PrintX(4500, "ORDER ONLY AFTER DEC. 15.");
        noticeTop = s.PropertyBottom;
    }

    SetFont(kArial, 9, false);
    const int w = Twips(P().TextWidth("made to accommodate the disabled."));
    const int boxLeft = general ? 7200 - w : 7750;
    // 600 high: the third line's letters end inside it.
    constexpr double boxHeight = 600;
    P().Line(Point{double(boxLeft), double(noticeTop)}, Step(w + 100, boxHeight), B);
    PrintAt(boxLeft + 50, noticeTop, "If the tax office is not accessible to");
    PrintX(boxLeft + 50, "the disabled, arrangements will be");
    PrintX(boxLeft + 50, "made to accommodate the disabled.");

    // The taxpayer block takes the same height whatever address lines it has; a
    // Null address line is a blank one, so nothing below it moves up.
    const db::Recordset &addr = s.rsCurrentAddress;
    // The taxpayer's lines stop short of the exclusion summary and the notice box.
    const double addressWidth = (general ? std::min(4500, boxLeft) : 4500) - 50 - 750;
    s.LineY = s.BandTop + 1350 + s.TableGrowth;
    if (general) {
        PrintAt(500, s.LineY, "Taxes are due and payable and");
        PrintX(500, "payment is requested from:");
    } else {
        PrintAt(500, s.LineY, "TAXPAYER:");
    }
    P().FontBold(true);
    P().CurrentY(P().CurrentY() + 25);
    // The block moves to the left margin when a line is too wide at 750 even a
    // point or two smaller, and a line too wide there too breaks onto the next.
    const std::string city = general ? CityLine(addr) : CityLine(addr) + " " + Text(addr, "ZipCode2");
    std::vector<std::string> lines;
    for (const char *column : {"Addr1", "Addr2"})
        if (!Blank(addr, column))
            lines.push_back(Text(addr, column));
    lines.push_back(city);
    const double right = 750 + addressWidth;
    const bool fits = std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string &l) { return core::FitsShrunk(P(), l, addressWidth); });
    const double left = fits ? 750 : 500;
    // The name prints a point or two smaller before its tail gives way.
    core::PrintFitted(P(), left, vb::UCase(Text(addr, "Name")), right - left);
    std::vector<bool> missing;
    for (const char *column : {"Addr1", "Addr2"}) {
        const bool blank = Blank(addr, column);
        if (!blank)
            core::PrintWrapped(P(), left, Text(addr, column), right - left);
        missing.push_back(blank);
    }
    core::PrintWrapped(P(), left, city, right - left);
    for (bool blank : missing)
        if (blank)
            P().Print();
    P().Print();
    const int addressEnd = Twips(P().CurrentY());
    P().FontBold(false);
    constexpr const char *kEscrow = "If taxes are escrowed, forward bill to mortgage holder for payment";
    const int w3 = Twips(P().TextWidth(kEscrow));
    int escrowTop = addressEnd + 325;
    s.LineY = addressEnd - 125;
    P().CurrentY(s.LineY);

    if (general) {
        const db::Recordset &c = s.rsCounty;
        PrintX(500, "Pay Tax Collector before " + DateText(s.rsMillfile["LastDate"], "mm/dd/yyyy") + ". On or after " +
                        DateText(s.rsMillfile["TaxDate"], "mm/dd/yyyy") + ",");
        PrintX(500, "charges are added and unpaid taxes are payable to Tax Claim Bureau,");
        // A long bureau address reaches the escrow box beside it: the box then
        // stands under the address, which breaks onto a second line where it
        // would leave the page.
        const std::string bureau = vb::Trim(Text(c, "Address1")) + "  " + vb::Trim(Text(c, "Address2")) + "  " +
                                   vb::Trim(Text(c, "City")) + ", " + Text(c, "State") + ".  " + Text(c, "ZipCode");
        const std::vector<std::string> bureauLines = core::WrapToWidth(P(), bureau, 11050 - 500);
        const bool besideBox = bureauLines.size() > 1 || 500 + P().TextWidth(bureau) + 100 > 10950 - w3;
        for (const std::string &line : bureauLines)
            PrintX(500, line);
        if (besideBox)
            escrowTop = std::max(escrowTop, Twips(std::ceil(P().CurrentY())) + 25);
    } else {
        P().FontBold(true);
        PrintX(500, "IF PROPERTY WAS SOLD, OR TAXES PAID BY A MORTGAGE CO., FORWARD BILL TO APPROPRIATE PARTY.");
        P().FontBold(false);
        PrintX(500, "PAYABLE IN UNITED STATES CURRENCY ONLY. RECEIPT NOT VALID UNTIL CHECK CLEARS BANK.");
        PrintX(500, "PAYMENT OF FIRST INSTALLMENT COMMITS TAXPAYER TO THE INSTALLMENT FORM OF REMITTANCE.");
        KeepX(500, "UNPAID ACCOUNTS RETURNED FOR COLLECTION AFTER DEC. 31 TO ");
        P().FontBold(true);
        P().Print("COUNTY TAX CLAIM BUREAU.");
        P().FontBold(false);
    }

    s.LineY = Twips(P().CurrentY() + 50);
    SetFont(kArial, 10, true);
    PrintAt(550, s.LineY, "TAXPAYER OR MORTGAGE HOLDER COPY");
    const int stripTop = Twips(P().CurrentY() + 50);
    constexpr const char *kReturn = "Return both copies with a self addressed stamped envelope for receipt";
    P().FontSize(9);
    const int w2 = Twips(P().TextWidth(kReturn));
    P().Line(Point{500, double(stripTop)}, Step(w2 + 100, 250), B);
    PrintAt(550, stripTop + 25, kReturn);
    P().Line(Point{7000, double(stripTop + 100)}, Point{11000, double(stripTop + 100)});
    P().FontBold(false);
    P().CurrentY(stripTop + 100);
    KeepX(7000, "Amount Paid");
    KeepX(8500, "Date");
    PrintX(9950, "Tax Collector");
    s.PageBottom = Twips(std::ceil(P().CurrentY()));
    s.BandTop = stripTop;
    s.LineY = stripTop + 100;

    if (general) {
        P().Line(Point{double(10950 - w3), double(escrowTop)}, Step(w3 + 100, 250), B);
        PrintAt(11000 - w3, escrowTop + 25, kEscrow);
    }
}

void PrintSchoolBill(BillPageState &s, Layout layout)
{
    PrintHeading(s, layout);
    PrintTaxTable(s, layout);
    PrintTaxLines(s, layout);
    PrintPropertyBlock(s, layout);
    PrintNotices(s, layout);
}

void PrintBankruptcyNotice(const BillPageState &s)
{
    // Under a crowded band the notice gives the coupons below back some of the
    // room the band took: it closes up to the captions above it and prints
    // smaller.
    if (!s.BandCrowded)
        P().Print();
    P().FontName(kArial);
    P().FontSize(s.BandCrowded ? 12 - core::kMostShrink : 12);
    P().FontItalic(false);
    P().FontBold(false);
    for (const char *line : {
             "If you have filed for bankruptcy, this Notice is being provided for information purposes only;",
             "it is not an attempt to collect a debt. A tax sale may not be held regarding property",
             "which is protected by the automatic stay imposed by 11 U.S.C. Section 362 of the",
             "Bankruptcy Code. Real estate taxes may remain a lien on real estate after Bankruptcy.",
             "You should contact your attorney to address your legal rights.",
         })
        PrintX(1000, line);
}

void PrintBillMailer(BillPageState &s)
{
    const db::Recordset &m = s.rsMaster;
    s.LineY = s.BillTop;
    SetFont(kArial, 9, false);
    PrintAt(1250, s.LineY,
            Text(m, "District") + "-" + Text(m, "Ward") + "-" + Text(m, "Control") + " SC RE " + Text(m, "BillNo"));
    // The return address stops short of the postage box.
    constexpr double kReturnWidth = 9250 - 100 - 1250;
    core::PrintWrapped(P(), 1250, Text(s.rsMillfile, "Line1"), kReturnWidth);
    if (LayoutOf(Text(s.rsTwpboro, "SchoolName")) == Layout::General)
        PrintX(1250, vb::Trim(vb::UCase(Text(s.rsTwpboro, "Twpboro"))) + " TAX COLL.");
    for (const char *line : {"Line2", "Line3"})
        if (!Blank(s.rsMillfile, line))
            core::PrintWrapped(P(), 1250, Text(s.rsMillfile, line), kReturnWidth);
    P().Print();
    P().DrawWidth(5);
    const double ruleY = P().CurrentY();
    P().Line(Point{1250, ruleY}, Step(2250, 0));
    PrintAt(1250, ruleY, "Address Service Requested");

    SetFont(kArial, 14, true);
    PrintAt(2500, s.LineY + 2000, "*** OFFICIAL SCHOOL REAL ESTATE TAX BILL  ***");

    const db::Recordset &a = s.rsCurrentAddress;
    SetFont(kArial, 12, false);
    PrintAt(2000, s.LineY + 3250, vb::UCase(Text(a, "Name")));
    for (const char *line : {"Addr1", "Addr2"})
        if (!Blank(a, line))
            PrintX(2000, Text(a, line));
    PrintX(2000, CityLine(a));

    P().CurrentX(9250);
    P().CurrentY(s.LineY);
    P().Line(Step(1000, 0));
    P().Line(Step(0, 1150));
    P().Line(Step(-1000, 0));
    P().Line(Step(0, -1150));
    P().FontSize(9);
    P().CurrentY(s.LineY + P().TextHeight("X"));
    for (const char *line : {"     Place", "      U.S.", "   Postage", "      Here"})
        PrintX(9260, line);
}

} // namespace school::taxbill
