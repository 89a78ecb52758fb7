#include "BillSections.h"
#include "ledger/Installation.h"
#include "ledger/StoredFlags.h"

#include "BillDrawing.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace taxbill {

namespace {

using namespace drawing;
using printing::B;
using printing::BF;
using printing::Point;
using printing::Step;
using vb::Currency;

// The tax table and the schedule start here: the payee and office hours stay above.
constexpr double kNoticeBandBottom = 2100;

constexpr std::array<PostagePermit, 9> kPermits{{
    {"020", "Tarrowby Ferry, PA.", "Permit No. 95"},
    {"030", "Brindlemoor, PA.", "Permit No. 94"},
    {"040", "Marrowick, PA.", "Permit No. 92"},
    {"050", "Fennick, PA.", "Permit No. 98"},
    {"060", "Kelvastonia, PA.", "Permit No. 67"},
    {"070", "Oskavale, PA.", "Permit No. 97"},
    {"100", "Fennick, PA.", "Permit No. 62"},
    {"120", "Brindlemoor, PA.", "Permit No. 66"},
    {"130", "Oskavale, PA.", "Permit No. 63"},
}};

} // namespace

const PostagePermit *PermitFor(std::string_view districtWard)
{
    for (const PostagePermit &p : kPermits)
        if (districtWard == p.code)
            return &p;
    return nullptr;
}

void PrintBillNotice(BillPrintContext &c) { BillSections().PrintBillNotice(c); }
void PrintTaxpayerCopy(BillPrintContext &c) { BillSections().PrintTaxpayerCopy(c); }
void PrintCollectorCopy(BillPrintContext &c) { BillSections().PrintCollectorCopy(c); }
void PrintBillMailer(BillPrintContext &c) { BillSections().PrintBillMailer(c); }

std::string BillSections::NoticeBillNumber(const BillPrintContext &c) const
{
    return "BILL # " + Text(c.rsBill, "BillNo");
}

double BillSections::Held(double measured) const { return Twips(measured); }

void BillSections::PrintRightAt(double right, double y, std::string_view text) const
{
    P().CurrentY(y);
    P().CurrentX(right - Held(P().TextWidth(text)));
    P().Print(text);
}

int BillSections::OfficeHoursColumn(BillPrintContext &c) const
{
    P().FontBold(false);
    int column = 0;
    for (const char *line : {"Line1", "Line2", "Line3"}) {
        const double width = P().TextWidth(vb::Trim(Text(c.rsMillfile, line)));
        if (width > column)
            column = Twips(width);
    }
    P().FontBold(true);
    // Short or no payee lines would leave the column on "Payable To:" and the
    // telephone under it cut: it then stands just clear of both.
    const std::string phone = Text(c.rsMillfile, NoticePayeeLines().back());
    const int clear = Twips(std::max(500 + P().TextWidth("Payable To:"), 600 + P().TextWidth(phone))) + 100;
    return std::min(std::max(column + 1000, clear), 4500);
}

int BillSections::NoticeBillNumberLeft(const BillPrintContext &c) const
{
    return 11050 - Twips(P().TextWidth(NoticeBillNumber(c)));
}

std::span<const char *const> BillSections::NoticePayeeLines() const
{
    static constexpr const char *kLines[] = {"Line1", "Line2", "Line3", "TCPhone"};
    return kLines;
}

void BillSections::StartNoticeFrames() const
{
    SetFace("ARIAL", 9);
    P().DrawWidth(3);
}

void BillSections::PrintNoticeProperty(BillPrintContext &c) const
{
    P().FontSize(8.5);
    PrintProperty(c, 3100, c.rsMaster, false);
}

void BillSections::PrintTermsFrom(BillPrintContext &c, int y)
{
    P().CurrentY(y);
    PrintTerms(c);
}

void BillSections::PrintTerms(BillPrintContext &c)
{
    PrintX(4700, "Pay Tax Collector before " + DateText(c.rsMillfile["LastDate"]));
    PrintX(4700, "If taxes are escrowed, forward bill to mortgage holder for payment.");
    PrintX(4700, "After " + DateText(c.rsMillfile["TaxDate"]) + ", taxes are payable to Tax Claim Bureau,");
    // The bureau's address breaks at a blank onto the next line where it would
    // run past the county name's edge.
    const std::string bureau = vb::Trim(Text(c.rsCounty, "Address2")) + ", " + vb::Trim(Text(c.rsCounty, "City")) +
                               ", " + Text(c.rsCounty, "State") + ".  " + Text(c.rsCounty, "ZipCode");
    for (const std::string &line : core::WrapToWidth(P(), bureau, 11050 - 4700))
        PrintFittedUpTo(4700, 11100, line);
}

void BillSections::PrintPaymentTerms(BillPrintContext &c) const
{
    // Until when the collector is paid, and the tax claim bureau after the tax date.
    P().FontSize(8.5);
    PrintTermsFrom(c, 4300);

    P().CurrentY(P().CurrentY() + 100);
    P().FontSize(8);
    for (const char *line : {
             "If you have filed for bankruptcy, this Notice is being provided for information purposes",
             "only; it is not an attempt to collect a debt. A tax sale may not be held regarding property",
             "which is protected by the automatic stay imposed by 11 U.S.C. Section 362 of the",
             "Bankruptcy Code. Real estate taxes may remain a lien on real estate after Bankruptcy.",
             "You should contact your attorney to address your legal rights.",
         })
        PrintX(4700, line);
}

void BillSections::PrintCollectorBillNumber(BillPrintContext &c) const
{
    PrintRightAt(11050, 7000, "BILL # " + Text(c.rsBill, "BillNo"));
}

void BillSections::PrintCollectorTitle(BillPrintContext &c) const
{
    const double size = P().FontSize();
    const double y = P().CurrentY();
    const double height = P().TextHeight();
    PrintX(500, FittedTitle(c, 11050 - 500));
    P().FontSize(size);
    P().CurrentY(y + height);
}

void BillSections::PrintCollectorProperty(BillPrintContext &c) const
{
    P().Print();
    PrintProperty(c, Twips(P().CurrentY()), CollectorPropertySource(c), false);
}

const db::Recordset &BillSections::CollectorPropertySource(const BillPrintContext &c) const { return c.rsMaster; }

int BillSections::PrintSchedule(BillPrintContext &c, int rowY) const { return drawing::PrintSchedule(c, rowY); }

std::optional<Imprint> BillSections::PermitImprint(std::string_view districtWard) const
{
    if (const PostagePermit *p = PermitFor(districtWard))
        return Imprint{p->town, p->permit};
    return std::nullopt;
}

void BillSections::PrintTaxRows(BillPrintContext &c) const
{
    const db::Recordset &bill = c.rsBill;

    // A county levy without an amount takes no line; a local special
    // tax without one keeps its line, blank.
    c.intPrintY = 2375;
    auto row = [&](const std::string &label, const std::string &rate, Currency amount) {
        // A long tax name stops short of its rate.
        P().CurrentY(c.intPrintY);
        PrintUpTo(600, rate.empty() ? 4450 - Twips(P().TextWidth(Amount(amount))) : 3000 - Twips(P().TextWidth(rate)),
                  label);
        if (!rate.empty())
            PrintRightAt(3000, c.intPrintY, rate);
        PrintRightAt(4450, c.intPrintY, Amount(amount));
        c.intPrintY = Twips(P().CurrentY());
    };
    auto blank = [&] {
        P().CurrentY(c.intPrintY);
        P().Print();
        c.intPrintY = Twips(P().CurrentY());
    };
    row("COUNTY R/E", Mills(c.dblCountyMill), bill["County"].money());
    if (!bill["C1Face"].money().isZero())
        row(c.strCounty1TaxName, Mills(c.dblCounty1Mill), bill["C1Face"].money());
    if (!bill["C2Face"].money().isZero())
        row(c.astrSpecName[0], Mills(c.adblSpecMill[0]), bill["C2Face"].money());
    blank();
    const std::string code = Text(c.rsTwpboro, "District") + Text(c.rsTwpboro, "Ward");
    const std::string local = code == "130"                           ? "TWP/F/RD"
                              : ledger::flag::IsBorough(c.rsTwpboro["BTFlag"]) ? "BORO R/E"
                                                                      : "TWP R/E";
    row(local, Mills(c.dblLocalMill), bill["Twp"].money());
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        const Currency amount = bill[kFace[3 + slot]].money();
        if (amount.isZero()) {
            blank();
            continue;
        }
        row(c.astrSpecName[slot], c.adblSpecMill[slot] != 0 ? Mills(c.adblSpecMill[slot]) : "", amount);
    }
}

Currency BillSections::TotalTaxDue(const BillPrintContext &c) const { return Total(c.rsBill, kFace); }

void BillSections::PrintBillNotice(BillPrintContext &c) const
{
    const db::Recordset &mill = c.rsMillfile;

    // Title bar: black, with the title centred in white. The bar takes the line
    // width in force at the start of the page.
    P().Line(Point{500, 600}, Step(10550, 250), BF);
    SetFont("ARIAL", 9, true);
    P().ForeColor(printing::vbWhite);
    P().CurrentY(625);
    // The title stays on its bar.
    const std::string title = FittedTitle(c, 10550 - 200);
    const double titleWidth = Held(P().TextWidth(title));
    c.intTextWidth = Twips(titleWidth);
    P().CurrentX((10550 - titleWidth) / 2.0 + 500);
    P().Print(title);
    P().FontSize(9);
    P().ForeColor(printing::vbBlack);

    // Payee, bold; the office hours beside it, regular, up to the bill number.
    // A line wider than its room prints smaller, or breaks onto the line below
    // at the smaller size; the telephone then stands beside "Payable To:" where
    // the band above the tax table has no line left for it.
    c.intOfficeHoursX = OfficeHoursColumn(c);
    PrintAt(500, 925, "Payable To:");
    const std::span<const char *const> payee = NoticePayeeLines();
    for (const char *line : payee.first(payee.size() - 1))
        PrintPackedUpTo(600, c.intOfficeHoursX, Text(mill, line));
    const std::string phone = Text(mill, payee.back());
    if (P().CurrentY() + P().TextHeight() > kNoticeBandBottom) {
        const double y = P().CurrentY();
        PrintAt(500 + Twips(P().TextWidth("Payable To: ")), 925, phone);
        P().CurrentY(y);
    } else {
        PrintFittedUpTo(600, c.intOfficeHoursX, phone);
    }
    P().FontBold(false);
    PrintAt(c.intOfficeHoursX, 925, "Office Hours:");
    // The bill number's rows: two 9-point lines below the county name, 14 point.
    const double lineHeight = P().TextHeight();
    const double billTop = 925 + 2 * lineHeight;
    const auto [hoursRight, billBottom] = [&] {
        P().FontSize(14);
        P().FontBold(true);
        const int left = NoticeBillNumberLeft(c) - 100;
        const double bottom = billTop + P().TextHeight();
        P().FontSize(9);
        P().FontBold(false);
        return std::pair{left, bottom};
    }();
    // Above and below the bill number an hours line has the width of the page.
    // Rows that only touch (to a twip) leave each other room.
    const double x = c.intOfficeHoursX + 100;
    const auto rightAt = [&](double y, double height) {
        return y + 1 < billBottom && y + height > billTop + 1 ? hoursRight : 11050;
    };
    constexpr const char *kHours[] = {"Line4", "Line5", "Line6", "Line7"};
    double end = P().CurrentY();
    for (const char *column : kHours) {
        const std::string line = Text(mill, column);
        const double height = core::PackedHeight(P(), line, 11050 - 50 - x);
        end += core::PackedHeight(P(), line, rightAt(end, height) - 50 - x);
    }
    if (end <= kNoticeBandBottom) {
        for (const char *column : kHours) {
            const std::string line = Text(mill, column);
            const double y = P().CurrentY();
            PrintPackedUpTo(x, rightAt(y, core::PackedHeight(P(), line, 11050 - 50 - x)), line);
        }
    } else {
        // Broken beside the bill number they would run into the tax table's
        // frames: the whole block takes the smallest size's lines.
        const double size = P().FontSize();
        P().FontSize(size - core::kMostShrink);
        for (const char *column : kHours) {
            const std::string line = Text(mill, column);
            const double width = rightAt(P().CurrentY(), P().TextHeight()) - 50 - x;
            for (const std::string &part : core::WrapToWidth(P(), line, width))
                PrintX(x, P().CutToWidth(part, width));
        }
        P().FontSize(size);
    }

    // County name and bill number at the right; the bill number keeps its blanks.
    P().FontBold(true);
    PrintRightAt(11050, 925, vb::Trim(c.udtMunicipality.County.str()));
    P().Print();
    P().FontSize(14);
    PrintX(NoticeBillNumberLeft(c), NoticeBillNumber(c));

    // Frames and headings of the tax table and the payment schedule, still bold.
    StartNoticeFrames();
    P().Line(Point{500, 2100}, Step(1500, 250), B);
    P().CurrentY(2100);
    P().Line(Step(1100, 250), B);
    P().CurrentY(2100);
    P().Line(Step(1400, 250), B);
    P().Line(Point{500, 2350}, Step(4000, 2325), B);
    P().FontName("ARIAL NARROW");
    PrintAt(975, 2125, "TAXES");
    PrintAt(2150, 2125, "TAX RATE");
    PrintAt(3250, 2125, "FACE AMOUNT");
    P().Line(Point{4600, 2100}, Step(6450, 250), B);
    P().Line(Point{4600, 2350}, Step(6450, 700), B);
    PrintAt(4700, 2125, "PAYMENT SCHEDULE");
    SetFont("ARIAL", 9, false);
    PrintAt(8725, 2125, "MAILING DATE: " + DateText(mill["MailDate"]));

    PrintTaxRows(c);
    // The total stands at its own Y, whatever rows came above it.
    PrintAt(600, 4425, "*** TOTAL TAX DUE ***");
    PrintRightAt(4450, 4425, Amount(TotalTaxDue(c)));

    PrintSchedule(c, 2375);

    PrintNoticeProperty(c);
}

void BillSections::PrintTaxpayerCopy(BillPrintContext &c) const
{
    const db::Recordset &address = c.rsBillAddress;

    // Who is asked to pay, in the face and weight the notice left.
    P().FontSize(9);
    PrintAt(500, 4850, "Taxes are due and payable and payment is");
    PrintX(500, "requested from:");
    // The taxpayer's lines stop short of the notices beside them: the name is
    // cut there, an address line prints smaller, and a city line too long even
    // so breaks onto a second line, the block then taking the blank line above.
    c.strPrintLine = CityLine(address);
    const std::vector<std::string> city = core::FitOrWrap(P(), c.strPrintLine, 4700 - 50 - 1000);
    if (city.size() == 1)
        P().Print();
    // An address line too wide at 1000 even a point or two smaller starts as far
    // left as it needs, up to the page's margin at 500.
    auto addressLine = [&](const std::string &line) {
        const int least = int(std::ceil(core::ShrunkWidth(P(), line)));
        PrintFittedUpTo(std::clamp(4700 - 50 - least, 500, 1000), 4700, line);
    };
    PrintUpTo(1000, 4700, Text(address, "Name"));
    addressLine(Text(address, "Addr1"));
    addressLine(Text(address, "Addr2"));
    for (const std::string &line : city)
        addressLine(line);

    PrintPaymentTerms(c);

    // The receipt box: as wide as the instruction measures on this printer, plus 100.
    SetFont("ARIAL", 9, true);
    const char *instruction = "Return both copies with a self addressed stamped envelope for receipt";
    const double instructionWidth = Held(P().TextWidth(instruction));
    c.intTextWidth = Twips(instructionWidth);
    P().Line(Point{500, 6375}, Step(instructionWidth + 100, 250), B);
    PrintAt(550, 6400, instruction);
    P().FontBold(false);
    P().Line(Point{7000, 6375}, Point{11000, 6375});
    c.intPrintY = Twips(P().CurrentY());
    PrintAt(7000, c.intPrintY, "Amount Paid");
    PrintAt(8500, c.intPrintY, "Date");
    PrintAt(9950, c.intPrintY, "Tax Collector");
    P().FontSize(12);
    P().FontBold(true);
    PrintX(7000, "TAXPAYER COPY");
    P().FontSize(9);
    P().FontBold(false);
}

void BillSections::PrintCollectorCopy(BillPrintContext &c) const
{
    const db::Recordset &address = c.rsBillAddress;

    P().FontSize(12);
    P().FontBold(true);
    PrintAt(500, 7000, "TAX COLLECTOR COPY - RETURN WITH PAYMENT FOR PROPER CREDIT");
    PrintCollectorBillNumber(c);
    P().FontSize(9);
    P().FontBold(false);
    PrintCollectorTitle(c);

    // The address and payee lines stop short of the payment schedule's box.
    P().CurrentY(7600);
    PrintUpTo(500, 4600, Text(address, "Name"));
    PrintFittedUpTo(500, 4600, Text(address, "Addr1"));
    PrintFittedUpTo(500, 4600, Text(address, "Addr2"));
    // A city line too long even a point or two smaller takes the blank line under it.
    c.strPrintLine = CityLine(address);
    const std::vector<std::string> city = core::FitOrWrap(P(), c.strPrintLine, 4600 - 50 - 500);
    for (const std::string &line : city)
        PrintFittedUpTo(500, 4600, line);
    if (city.size() == 1)
        P().Print();
    P().FontBold(true);
    PrintX(500, "Payable To:");
    // The payee lines have the free lines below them to break onto.
    for (const char *line : {"Line1", "Line2", "Line3"})
        PrintWrappedUpTo(600, 4600, Text(c.rsMillfile, line));
    P().FontBold(false);

    P().Line(Point{4600, 7500}, Step(6450, CollectorScheduleBoxHeight()), B);
    c.intPrintY = PrintSchedule(c, 7525);
    PrintCollectorProperty(c);
}

void BillSections::PrintBillMailer(BillPrintContext &c) const
{
    const db::Recordset &address = c.rsBillAddress;

    // Key line and return address, ruled off above the endorsement; regular, as
    // the collector copy left the weight.
    SetFace("ARIAL", 9);
    const ledger::Installation inst = ledger::InstallationOf(c.rsDistrict);
    PrintAt(1000, 11200,
            inst.District + "-" + inst.Ward + "-" + Text(c.rsBill, "Control") +
                KeyLineKind() + Text(c.rsBill, "BillNo") + KeyLineSuffix(c.rsBill));
    // The return address stops short of the postage imprint or the stamp frame.
    const std::optional<Imprint> permit = PermitImprint(Text(c.rsTwpboro, "District") + Text(c.rsTwpboro, "Ward"));
    for (const char *line : {"Line1", "Line2", "Line3"})
        PrintWrappedUpTo(1000, permit ? 8800 : 10000, Text(c.rsMillfile, line));
    P().Print();
    P().DrawWidth(3);
    P().CurrentX(1000);
    P().Line(Step(2200, 0));
    PrintX(1000, "Address Service Requested");

    P().FontSize(14);
    P().FontBold(true);
    const Heading heading = MailerHeading();
    PrintAt(heading.x, 12700, heading.text);
    P().FontBold(false);
    P().FontSize(12);

    // The addressee; empty address lines take no line.
    P().CurrentY(13150);
    P().Print();
    P().Print();
    PrintX(1000, Text(address, "Name"));
    for (const char *line : {"Addr1", "Addr2"})
        if (!vb::Trim(Text(address, line)).empty())
            PrintX(1000, Text(address, line));
    c.strPrintLine = CityLine(address);
    PrintX(1000, c.strPrintLine);

    // The installation's postage permit, or where the stamp goes.
    P().DrawWidth(5);
    if (permit) {
        Frame(8800, 11200, 2200, 1150);
        SetFace("ARIAL", 9);
        P().CurrentY(11200);
        P().Print();
        for (const char *line : {"First Class Mail", "U.S. Postage & Fees Paid", permit->town, permit->permit}) {
            const double offset = Held((2200 - P().TextWidth(line)) / 2);
            c.intIndex = Twips(offset);
            PrintX(8800 + offset, vb::Trim(line));
        }
    } else {
        Frame(10000, 11200, 1000, 1150);
        SetFace("ARIAL", 9);
        P().CurrentY(11200);
        P().Print();
        for (const char *line : {"     Place", "      U.S.", "   Postage", "      Here"})
            PrintX(10000, line);
    }
}

} // namespace taxbill
