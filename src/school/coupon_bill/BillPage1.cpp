// Page 1 of the coupon bill: the header with its two justified notices, the
// assessment and tax section, and the stubs' shared header and footer with the
// full-or-first-installment stub.
#include "school/coupon_bill/frmPrintTaxBillKV.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"

#include "school/coupon_bill/JustifiedPrinting.h"
#include "school/coupon_bill/PrintHelpers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace school {

using namespace coupon;

namespace {

constexpr std::array<const char *, 4> kBankruptcyJustified{
    "If you have filed for bankruptcy, this Notice is being provided for information",
    "purposes only; it is not an attempt to collect a debt. A tax sale may not be held",
    "regarding property which is protected by the automatic stay imposed by 11 U.S.C.",
    "Section 362 of theBankruptcy Code. Real estate taxes may remain a lien on real estate",
};
constexpr const char *kBankruptcyLast = "after Bankruptcy.You should contact your attorney to address your legal rights.";

constexpr std::array<const char *, 5> kReliefJustified{
    "Your enclosed tax bill may include a tax reduction for your homestead",
    "and/or farmstead property. If you are an eligible homestead and/or",
    "farmstead property owner, you have received tax relief through a homestead",
    "and/or farmstead exclusion which has been provided under the Pennsylvania",
    "Taxpayer Relief Act, a law passed by the Pennsylvania General Assembly",
};
constexpr const char *kReliefLast = "designed to reduce your property taxes.";

constexpr const char *kAssessmentMask = "#,###,###,##0";
constexpr const char *kExclusionAmountMask = "#,###,###,##0.00";
constexpr const char *kAmountMask = "#,###,###,###.00";

// The stub's column grid, from its left edge.
constexpr double kStubWidth = 5000;
constexpr double kSecondColumn = kStubWidth * 2 / 6;
constexpr double kThirdColumn = kStubWidth * 4 / 6;
constexpr double kSecondLabel = kSecondColumn + 50;
constexpr double kThirdLabel = kThirdColumn + 50;
constexpr double kCentre = kStubWidth * 3 / 6;
constexpr double kAmountRight = kStubWidth - 200;
constexpr double kBillNumber = kStubWidth * 5 / 6;

} // namespace

void frmPrintTaxBillKV::PrintBillHeader()
{
    const double x0 = lngPrintX;
    const double w = P().ScaleWidth();

    P().CurrentY(lngPrintY);
    lngTopY = Whole(P().CurrentY());
    Font("ARIAL", 9);
    // The county and the label end short of the right column; a long county
    // takes the blanks first, then prints a point or two smaller, whole.
    const std::string county = "COUNTY OF " + CountyName();
    const double room = w / 3 * 2 - 100 - (x0 + 1000);
    const auto labelWidth = [&] {
        P().FontSize(8);
        const double width = P().TextWidth(strDistrictLabel);
        P().FontSize(9);
        return width;
    }();
    int blanks = 10;
    while (blanks > 1 && P().TextWidth(county + vb::Space(blanks)) + labelWidth > room)
        --blanks;
    core::KeepFitted(P(), x0 + 1000, county + vb::Space(blanks), room);
    const double label = P().CurrentX();
    P().FontSize(8);
    core::PrintFitted(P(), label, strDistrictLabel, x0 + 1000 + room - label);
    MoveY(100);
    P().FontBold(true);
    At(x0 + 750, "MAKE CHECK PAYABLE AND MAIL TO:");
    P().FontBold(false);
    strPrintText = txtYear.Text() + " TAX NOTICE";
    // A quarter of the title's width, not half: the title sits right of centre.
    At(w / 2 - P().TextWidth(strPrintText) / 4, strPrintText);
    MoveY(100);
    // The payee's and taxpayer's lines stop short of the hours and notices column.
    const double column = w / 2 - 50 - (x0 + 1250);
    // A payee or address line too wide even a point or two smaller breaks onto
    // the next, closing up as it prints smaller so that the block stays above
    // the cut line: no word of it is lost.
    const double payeeTop = P().CurrentY();
    const double line8 = P().TextHeight();
    core::PrintPacked(P(), x0 + 1250, vb::UCase(vb::Trim(rsTwpboro["Twpboro"].text())) + " TAX COLLECTOR", column);
    for (const char *line : {"Line1", "Line2", "Line3"})
        core::PrintPacked(P(), x0 + 1250, rsMillfile[line].text(), column);
    // What the payee lines broken onto the next took beyond their four lines.
    const double broken = std::max(0.0, P().CurrentY() - payeeTop - 4 * line8);
    EmptyLines();
    At(x0 + 1250, "Address Service Requested");
    // The payee lines' breaks take the empty lines before the taxpayer, by
    // the height they took, so that the block stays above the cut line.
    MoveY(std::max(line8, 3 * line8 - broken));
    P().FontBold(true);
    At(x0 + 750, "TAXPAYER:");
    P().FontBold(false);
    EmptyLines(2);
    P().CurrentX(x0 + 1250);
    P().FontSize(7);
    MoveY(-50);
    EmptyLines();
    MoveY(50);
    P().FontSize(8);
    At(x0 + 1250, FitText(rsCurrentAddress["Name"].text(), column));
    for (const char *line : {"Addr1", "Addr2", "Addr3", "Addr4"}) {
        const std::string value = rsCurrentAddress[line].text();
        if (!vb::Trim(value).empty())
            core::PrintPacked(P(), x0 + 1250, value, column);
    }
    core::PrintPacked(P(), x0 + 1250, vb::Trim(rsCurrentAddress["City"].text()) + " " + rsCurrentAddress["State"].text() + " " +
                          rsCurrentAddress["ZipCode"].text(), column);
    MoveY(100);
    // The barcode line holds no text yet; it only keeps its place.
    P().CurrentX(x0 + 1250);
    Font("USPSIMBStandard", 12);
    EmptyLines();

    const double r = w / 3 * 2;
    P().CurrentY(lngTopY);
    Font("ARIAL", 8, true);
    AtOpen(r, "BILL #:");
    P().FontBold(false);
    At(r + 1000, vb::Trim(rsAmounts["BillNo"].text()));
    P().FontBold(true);
    AtOpen(r, "Bill Date:");
    P().FontBold(false);
    At(r + 1000, DateText(rsMillfile["MailDate"]));
    Font("ARIAL", 10, true);
    At(r, "TAXPAYER COPY");
    P().FontBold(false);
    EmptyLines();
    P().FontSize(8);
    At(w / 2, "Receiving Hours:");
    // The hours stop at the page's edge: a line too wide there even a point or
    // two smaller moves left toward its label as far as it needs.
    for (const char *line : {"Line4", "Line5", "Line6", "Line7"}) {
        const std::string hours = rsMillfile[line].text();
        const double x = std::max(w / 2 + 100, std::min(w / 2 + 500, w - core::ShrunkWidth(P(), hours)));
        core::PrintFitted(P(), x, hours, w - x);
    }
    At(w / 2, "Telephone:");
    At(w / 2 + 500, rsMillfile["TCPhone"].text());
    EmptyLines();
    P().CurrentX(w / 2);
    PrintBankruptcyNotice();
    PrintTaxReliefNotice();
}

void frmPrintTaxBillKV::PrintBankruptcyNotice()
{
    const double left = P().ScaleWidth() / 2;
    Font("Arial Narrow", 8);
    lngTextWidth = Measure(kBankruptcyJustified.back());
    for (const char *line : kBankruptcyJustified) {
        strPrintText = line;
        P().CurrentX(left);
        PrintJustified(strPrintText, lngTextWidth);
    }
    At(left, kBankruptcyLast);
    P().FontName("Arial");
}

void frmPrintTaxBillKV::PrintTaxReliefNotice()
{
    const double left = P().ScaleWidth() / 2;
    EmptyLines();
    Font("Arial Narrow", 8, true);
    // Measured bold, so the regular lines come out a little wider than the longest.
    lngTextWidth = Measure(kReliefJustified[3]);
    strPrintText = "NOTICE OF PROPERTY TAX RELIEF";
    At(left + lngTextWidth / 2.0 - P().TextWidth(strPrintText) / 2, strPrintText);
    P().FontBold(false);
    for (const char *line : kReliefJustified) {
        strPrintText = line;
        P().CurrentX(left);
        PrintJustified(strPrintText, lngTextWidth);
    }
    At(left, kReliefLast);
    P().FontName("Arial");
}

namespace {

// The section's width split in n equal columns, from its left edge l.
struct SectionGrid {
    double l = 0;
    double w = 0;

    double RightEdge(int k, int n) const { return l + k * w / n; }
    double RightX(int k, int n, const std::string &text) const { return RightEdge(k, n) - Measure(text) - 50; }
    double CentreX(int k, int n, const std::string &text) const
    {
        return RightEdge(k, n) - w / (2 * n) - Measure(text) / 2.0;
    }
    void LeftIn(int k, int n, const std::string &text) const { AtOpen(RightEdge(k - 1, n) + 50, text); }
    void RightIn(int k, int n, const std::string &text) const { AtOpen(RightX(k, n, text), text); }
    void CentreIn(int k, int n, const std::string &text) const { AtOpen(CentreX(k, n, text), text); }
    void CentreInEnd(int k, int n, const std::string &text) const { At(CentreX(k, n, text), text); }
    void Bar() const { FilledBox(l, P().CurrentY(), w, 100); }
    void RuleAcross() const { Rule(l, P().CurrentY(), w); }
};

// The bill's assessment and exclusions as the section prints them.
struct Assessed {
    int64_t land = 0, impr = 0, hsExclusion = 0, fsExclusion = 0;
    vb::Currency hsReduction, fsReduction, school;
    // Their sums and the base less each, each within 64 bits.
    int64_t base = 0, exclusions = 0;
    int64_t Base() const { return base; }

    // As stored, however large: the bill prints them and works no amount out from
    // them. `table`: the row's own, TCMaster or TCAdjust.
    static Assessed Of(const db::Recordset &a, const std::string &table)
    {
        const std::string row = "bill " + vb::Trim(a["BillNo"].text());
        auto whole = [&](const char *column) { return ledger::ShownWholeNumber(a[column], table + "." + column, row); };
        Assessed v{whole("AssLand"), whole("AssImpr"), whole("HSExclusion"), whole("FSExclusion"),
                   a["HSReduction"].money(), a["FSReduction"].money(), a["School"].money()};
        v.base = ledger::AddShownWhole(v.land, v.impr, a["AssImpr"], table + ".AssImpr", row);
        v.exclusions = ledger::AddShownWhole(v.hsExclusion, v.fsExclusion, a["FSExclusion"], table + ".FSExclusion", row);
        for (auto [exclusion, column] : {std::pair{v.hsExclusion, "HSExclusion"}, {v.fsExclusion, "FSExclusion"},
                                         {v.exclusions, "FSExclusion"}})
            ledger::AddShownWhole(v.base, -exclusion, a[column], table + "." + column, row);
        return v;
    }
};

std::string Assessment(int64_t v) { return vb::Format(vb::Variant(static_cast<long long>(v)), kAssessmentMask); }
std::string ExclusionAmount(vb::Currency v) { return vb::Format(vb::Variant(v), kExclusionAmountMask); }

// The framed row of land, building, total, class, parcel and bill number from
// `top`, with the bar under it; where the next table starts.
int32_t PrintAssessmentRow(const SectionGrid &g, double top, const Assessed &v, const std::string &parcel,
                           const std::string &billNo)
{
    P().CurrentX(g.l);
    P().CurrentY(top);
    Font("Arial", 7);
    const double h1 = Whole(P().TextHeight("A") + 100);
    Frame(g.l, top, g.w, h1);
    for (int k = 1; k <= 5; ++k)
        Divider(g.RightEdge(k, 6), top, h1);
    P().CurrentY(top + 50);
    g.LeftIn(1, 6, "LAND");
    g.RightIn(1, 6, Assessment(v.land));
    g.LeftIn(2, 6, "BLDG");
    g.RightIn(2, 6, Assessment(v.impr));
    g.LeftIn(3, 6, "TOTAL");
    g.RightIn(3, 6, Assessment(v.Base()));
    g.LeftIn(4, 6, "CLASS");
    g.LeftIn(5, 6, "PARCEL");
    g.RightIn(5, 6, parcel);
    g.LeftIn(6, 6, "BILL #");
    g.CentreInEnd(6, 6, billNo);
    MoveY(50);
    g.Bar();
    return Whole(P().CurrentY());
}

// The exclusion and tax liability table framed from `top`: its headings and
// the homestead, farmstead and total rows; where it ends.
int32_t PrintExclusionTable(const SectionGrid &g, int32_t top, const Assessed &v, const db::Recordset &a)
{
    P().CurrentY(top + 50);
    struct Heading {
        const char *text;
        bool narrow;
    };
    constexpr std::array<Heading, 8> kHeadings{{{"ASSESSMENT", false},
                                                 {"BASE ASSESSMENT", true},
                                                 {"LESS EXCLUSION", true},
                                                 {"NET BASE ASSMNT", true},
                                                 {"TAX LIABILITY", false},
                                                 {"BASE AMOUNT", true},
                                                 {"LESS EXCLUSION", true},
                                                 {"NET BASE AMOUNT", true}}};
    for (int k = 1; k <= 8; ++k) {
        const Heading &h = kHeadings[k - 1];
        if (h.narrow)
            Font("Arial Narrow", 7);
        else
            Font("Arial", 8);
        if (k < 8)
            g.CentreIn(k, 8, h.text);
        else
            g.CentreInEnd(k, 8, h.text);
    }
    Font("Arial", 8);

    struct ExclusionRow {
        const char *label;
        bool printed;
        int64_t exclusion;
        vb::Currency reduction;
        bool endsLine;
    };
    const int64_t base = v.Base();
    const std::array<ExclusionRow, 3> rows{{
        {"HOMESTEAD", ledger::flag::Letter(a["HomesteadFlag"]) == "H", v.hsExclusion, v.hsReduction, true},
        {"FARMSTEAD", ledger::flag::Letter(a["FarmsteadFlag"]) == "F", v.fsExclusion, v.fsReduction, false},
        {"TOTAL", true, v.exclusions, v.hsReduction + v.fsReduction, false},
    }};
    for (const ExclusionRow &row : rows) {
        MoveY(50);
        g.RuleAcross();
        MoveY(50);
        P().FontSize(8);
        g.CentreIn(1, 8, row.label);
        P().FontSize(7);
        if (row.printed) {
            g.RightIn(2, 8, Assessment(base));
            g.RightIn(3, 8, Assessment(row.exclusion));
            g.RightIn(4, 8, Assessment(base - row.exclusion));
        }
        g.CentreIn(5, 8, row.label);
        if (row.printed) {
            g.RightIn(6, 8, ExclusionAmount(v.school + row.reduction));
            g.RightIn(7, 8, ExclusionAmount(row.reduction));
            const std::string net = ExclusionAmount(v.school);
            if (row.endsLine)
                At(g.RightX(8, 8, net), net);
            else
                g.RightIn(8, 8, net);
        }
        EmptyLines();
    }
    MoveY(50);
    g.Bar();
    const int32_t bottom = Whole(P().CurrentY());
    Frame(g.l, top, g.w, bottom - top);
    for (int k = 1; k <= 7; ++k)
        Divider(g.RightEdge(k, 8), top, bottom - top);
    return bottom;
}

// The tax table framed from `top`: the school tax's line with its mills and
// three period amounts, then the dates and amounts to pay by; where it ends.
int32_t PrintTaxTable(const SectionGrid &g, int32_t top, const db::Recordset &a, const db::Recordset &millfile,
                      const std::string &year)
{
    const std::string taxLabel = "SCH  " + year + " - " + vb::DoubleToString(vb::Val(year) + 1);
    auto amount = [&](const char *column) { return MoneyText(a, column, kAmountMask); };
    Font("Arial", 8, true);
    P().CurrentY(top + 50);
    g.CentreIn(1, 5, "Type Tax");
    P().FontSize(7);
    g.CentreIn(2, 5, "Mills");
    g.CentreIn(3, 5, PlainNumber(millfile["SD"]) + "% Discount");
    g.CentreIn(4, 5, "Net Base Amount");
    g.CentreInEnd(5, 5, PlainNumber(millfile["SP"]) + "% Penalty");
    P().FontBold(false);
    MoveY(50);
    g.RuleAcross();
    MoveY(50);
    P().FontSize(9);
    g.CentreIn(1, 5, taxLabel);
    P().FontSize(7);
    g.CentreIn(2, 5, vb::Format(vb::Variant(NumberValue(millfile["SMR"])), "###0.######"));
    g.CentreIn(3, 5, amount("SDiscount"));
    g.CentreIn(4, 5, amount("School"));
    g.CentreInEnd(5, 5, amount("SPenalty"));
    EmptyLines(3);
    MoveY(50);
    g.RuleAcross();
    const int32_t payments = Whole(P().CurrentY());

    struct PaymentRow {
        const char *label;
        std::array<std::string, 3> values;
    };
    const std::array<PaymentRow, 2> paymentRows{{
        {"AMOUNT IF PAID BY",
         {DateText(millfile["DiscDate"]), DateText(millfile["FaceDate2"]), DateText(millfile["LastDate"])}},
        {"PAY THIS AMOUNT", {amount("SDiscount"), amount("School"), amount("SPenalty")}},
    }};
    for (std::size_t i = 0; i < paymentRows.size(); ++i) {
        const PaymentRow &row = paymentRows[i];
        if (i > 0) {
            MoveY(50);
            g.RuleAcross();
        }
        MoveY(50);
        Font("Arial", 7, true);
        AtOpen(g.l + g.w / 5 - Measure(row.label) / 2.0, row.label);
        P().FontBold(false);
        g.CentreIn(3, 5, row.values[0]);
        g.CentreIn(4, 5, row.values[1]);
        g.CentreInEnd(5, 5, row.values[2]);
    }
    MoveY(50);
    g.RuleAcross();
    const int32_t bottom = Whole(P().CurrentY());
    Frame(g.l, top, g.w, bottom - top);
    // The two payment rows have no rule between columns 1 and 2.
    Divider(g.RightEdge(1, 5), top, payments - top);
    for (int k = 2; k <= 4; ++k)
        Divider(g.RightEdge(k, 5), top, bottom - top);
    return bottom;
}

// The notes box under `above`: its height measured first, then the notes inside.
void PrintNotesBox(const SectionGrid &g, int32_t above)
{
    const int32_t n = above + 75;
    P().FontSize(8);
    P().CurrentY(n);
    MoveY(75);
    EmptyLines();
    for (int i = 0; i < 5; ++i) {
        MoveY(25);
        EmptyLines();
    }
    MoveY(75);
    const int32_t m = Whole(P().CurrentY());
    Frame(g.l, n, g.w, m - n);

    struct Note {
        const char *text;
        bool bold;
    };
    constexpr std::array<Note, 5> kNotes{{
        {"RETURN BOTH STUBS WITH A SELF-ADDRESSED STAMPRED ENVELOPE FOR A RETURN RECEIPT.", false},
        {"IF PROPERTY WAS SOLD OR TAXES PAID BY A MORTGAGE COMPANY, FORWARD TAXES TO APPROPRIATE PARTY.", true},
        {"CERTIFIED CHECK OR MONEY ORDER ONLY AFTER DECEMBER 15.", true},
        {"PAYABLE IN UNITED STATES CURRENCY ONLY. RECEIPT NOT VALID UNTIL CHECK CLEARS BANK.", false},
        {"PAYMENT OF FIRST INSTALLMENT COMMITS TAXPAYER TO THE INSTALLMENT FORM OF REMITTANCE.", false},
    }};
    P().CurrentY(n + 75);
    for (const Note &note : kNotes) {
        P().FontBold(note.bold);
        At(g.l + 50, note.text);
        MoveY(25);
    }
    P().FontBold(false);
    AtOpen(g.l + 50, "UNPAID ACCOUNTS RETURNED FOR COLLECTION AFTER DECEMBER 31 TO ");
    P().FontBold(true);
    P().Print("COUNTY TAX CLAIM BUREAU.");
    P().FontBold(false);
    MoveY(75);
}

} // namespace

void frmPrintTaxBillKV::PrintAssessmentAndTax()
{
    const SectionGrid grid{double(lngPrintX), double(Whole(P().ScaleWidth() - 2 * lngPrintX))};
    const db::Recordset &a = rsAmounts;
    const Assessed assessed = Assessed::Of(a, a == rsAdjust ? "TCAdjust" : "TCMaster");
    const std::string parcel = rsMaster["District"].text() + rsMaster["Ward"].text() + a["Control"].text();
    const int32_t exclusions = PrintAssessmentRow(grid, lngPrintY, assessed, parcel, a["BillNo"].text());
    const int32_t taxes = PrintExclusionTable(grid, exclusions, assessed, a);
    const int32_t notes = PrintTaxTable(grid, taxes, a, rsMillfile, txtYear.Text());
    PrintNotesBox(grid, notes);
}

void frmPrintTaxBillKV::PrintStubHeader(const std::string &title)
{
    const double x = lngPrintX;
    P().CurrentY(lngPrintY);
    lngTopY = lngPrintY;
    Font("ARIAL", 8);
    PrintCountyAndDistrict(x);
    MoveY(100);
    Font("ARIAL", 12, true);
    strPrintText = title;
    lngTextWidth = Measure(strPrintText);
    At(x + kCentre - lngTextWidth / 2.0, strPrintText);
    Font("ARIAL", 8);
    MoveY(50);
    AtOpen(x, "BILLING DATE:   " + DateText(rsMillfile["MailDate"]));
    AtOpen(x + kCentre, "BILL NUMBER");
    At(x + kBillNumber, vb::Trim(rsAmounts["BillNo"].text()));
    MoveY(50);
}

void frmPrintTaxBillKV::PrintStubFooter()
{
    const double x = lngPrintX;
    P().FontSize(7);
    At(x, "PROPERTY DESCRIPTION");
    At(x, "CERTIFIED CHECK OR MONEY ORDER ONLY AFTER DEC 15");
    P().FontSize(8);
    At(x + 300, FitText(rsAmounts["Desc1"].text(), kStubWidth - 300));
    EmptyLines();
    P().FontSize(7);
    AtOpen(x, "PARCEL NUMBER");
    P().FontSize(8);
    At(x + 1750, rsMaster["District"].text() + rsMaster["Ward"].text() + rsAmounts["Control"].text());
    EmptyLines();
    P().FontSize(7);
    AtOpen(x, "TAXPAYER");
    const double caption = P().TextWidth("TAXPAYER");
    P().FontSize(8);
    // The taxpayer's lines stop at the stub's right edge. Where a line is too
    // wide there even a point or two smaller, the address lines move left to
    // just after the caption rather than break a word.
    const std::string city = vb::Trim(rsCurrentAddress["City"].text()) + " " + rsCurrentAddress["State"].text() + " " +
                             rsCurrentAddress["ZipCode"].text() + " " + rsCurrentAddress["ZipCode2"].text();
    std::vector<std::string> lines;
    for (const char *line : {"Addr1", "Addr2"}) {
        const std::string value = rsCurrentAddress[line].text();
        if (!vb::Trim(value).empty())
            lines.push_back(value);
    }
    lines.push_back(city);
    const bool fits = std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string &l) { return core::FitsShrunk(P(), l, kStubWidth - 1750); });
    const double left = fits ? x + 1750 : x + std::ceil(caption) + 100;
    const double column = x + kStubWidth - left;
    At(x + 1750, FitText(rsCurrentAddress["Name"].text(), kStubWidth - 1750));
    // The address block always takes the same height, four lines: lines
    // broken onto the next take its empty lines first, closing up as they
    // print smaller, so that the stub keeps inside the page.
    const double blockEnd = P().CurrentY() + 4 * P().TextHeight();
    for (const std::string &line : lines)
        core::PrintPacked(P(), left, line, column);
    P().CurrentY(std::max(P().CurrentY(), blockEnd));
    P().FontItalic(true);
    for (const char *line : {"Return both stubs to your tax collector",
                             "with a self-addressed stamped envelope for a return receipt"}) {
        strPrintText = line;
        lngTextWidth = Measure(strPrintText);
        At(x + kCentre - lngTextWidth / 2.0, strPrintText);
    }
    P().FontItalic(false);
}

void frmPrintTaxBillKV::PrintDateAndAmountCells(const char *dateField, const char *amountLabel,
                                                const char *amountField, bool lineBetween)
{
    const double x = lngPrintX;
    P().FontSize(7);
    P().CurrentY(lngLineY + 15);
    At(x + kSecondLabel, "If Paid By");
    P().FontSize(8);
    if (lineBetween)
        EmptyLines();
    strPrintText = DateText(rsMillfile[dateField]);
    lngTextWidth = Measure(strPrintText);
    At(x + kCentre - lngTextWidth / 2.0, strPrintText);
    P().FontSize(7);
    P().CurrentY(lngLineY + 15);
    At(x + kThirdLabel, amountLabel);
    P().FontSize(8);
    if (lineBetween)
        EmptyLines();
    strPrintText = MoneyText(rsAmounts, amountField, kAmountMask);
    lngTextWidth = Measure(strPrintText);
    At(x + kAmountRight - lngTextWidth, strPrintText);
}

void frmPrintTaxBillKV::PrintFullOrFirstStub()
{
    const double x = lngPrintX;
    PrintStubHeader("Full or First Installment");
    lngTopY = Whole(P().CurrentY());
    lngLineY = lngTopY;

    P().CurrentY(lngLineY + 100);
    Font("ARIAL", 8, true);
    At(x + 50, "Full Payment");
    P().FontBold(false);
    PrintDateAndAmountCells("DiscDate", "Discount Tax", "SDiscount", false);
    MoveY(15);
    Rule(x, P().CurrentY(), kStubWidth);
    lngLineY = Whole(P().CurrentY());

    P().CurrentY(lngLineY + 50);
    P().FontSize(8);
    P().FontBold(true);
    P().FontItalic(true);
    for (const char *word : {"Circle", "Amount", "Paid"})
        At(x + 50, word);
    P().FontBold(false);
    P().FontItalic(false);
    PrintDateAndAmountCells("FaceDate2", "Base Tax", "School", false);
    Rule(x + kSecondColumn, P().CurrentY(), kStubWidth - kSecondColumn);
    lngLineY = Whole(P().CurrentY());
    // The penalty period is labelled "Base Tax" as well.
    PrintDateAndAmountCells("LastDate", "Base Tax", "SPenalty", false);

    lngLineY = Whole(P().CurrentY());
    FilledBox(x, lngLineY, kStubWidth, 150);
    P().CurrentY(lngLineY + 5);
    P().ForeColor(printing::vbWhite);
    P().FontBold(true);
    P().FontSize(7);
    strPrintText = "OR";
    lngTextWidth = Measure(strPrintText);
    At(x + kCentre - lngTextWidth / 2.0, strPrintText);
    P().ForeColor(printing::vbBlack);

    lngLineY = Whole(P().CurrentY());
    P().CurrentY(lngLineY + 100);
    P().FontSize(8);
    P().FontBold(true);
    At(x + 50, "Installment Plan");
    P().FontBold(false);
    MoveY(125);
    lngBottomY = Whole(P().CurrentY());
    PrintDateAndAmountCells("Payment1Date", "First Payment", "Payment1", false);

    lngBoxHeight = lngBottomY - lngTopY;
    Frame(x, lngTopY, kStubWidth, lngBoxHeight);
    Divider(x + kStubWidth / 3, lngTopY, lngBoxHeight);
    Divider(x + kStubWidth * 2 / 3, lngTopY, lngBoxHeight);
    P().CurrentY(lngBottomY + 50);
    PrintStubFooter();
}

} // namespace school
