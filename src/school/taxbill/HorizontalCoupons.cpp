/*
 * Draws the tear-off payment stubs on the lower part of a school bill, working straight on the
 * shared printer object. PrintHorizontalCoupons sets the left edge and width that the helpers
 * measure from, then stacks the stubs downward. The stub procedures run two columns: the address
 * block on the left, then back up to the same height for the centred wording or the payment box on
 * the right. Position travels through the printer's CurrentY, so a helper starts where the one
 * before it stopped, and a stub ends no higher than the lower of its columns.
 */
#include "HorizontalCoupons.h"

#include "core/TextFitting.h"

#include "BillPage.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>

namespace school::taxbill {

namespace {

using printing::Point;
using printing::PrinterObject;

PrinterObject &P() { return printing::Printer(); }

// Set anew by every call of PrintHorizontalCoupons.
double CouponWidth = 10550;
double CouponLeft = 500;

double RightEdge() { return CouponLeft + CouponWidth; }
// Three quarters of the way to the right edge, 0.75 * 11050 = 8287.5 twips: the axis of the
// right-hand column, not the middle of the coupon.
double Centre() { return 0.75 * (CouponLeft + CouponWidth); }

// Measures in the current font, so size and weight must be set first. A positive shift moves the
// text left of the axis.
void Centred(std::string_view text, double shift = 0)
{
    P().CurrentX(Centre() - P().TextWidth(text) / 2 - shift);
    P().Print(text);
}

constexpr const char *kMoney = "$###,###,###.00";
constexpr const char *kDate = "mm/dd/yyyy";

std::string PercentText(const db::Recordset &rs, std::string_view column)
{
    // The percent sign is added after formatting, since inside a Format pattern it would multiply
    // by 100: a rate of 2 prints as 2.00%.
    return vb::Format(vb::Variant(Number(rs, column)), "0.00") + "%";
}

void ShiftHalfLine(bool up)
{
    const double h = P().TextHeight("H");
    P().CurrentY(P().CurrentY() + (up ? -h / 2 : h / 2));
}

void PrintCutLine()
{
    std::string line;
    while (P().TextWidth(line) < CouponWidth)
        line += "- ";
    P().CurrentX(CouponLeft);
    P().PrintRule(line);
}

void PrintCouponHeader(const db::Recordset &rsMaster)
{
    PrintCutLine();
    P().FontBold(true);
    P().FontSize(10);
    P().CurrentX(CouponLeft);
    P().PrintKeepLine("TAX COLLECTOR COPY - MUST RETURN WITH PAYMENT FOR PROPER CREDIT");
    P().FontSize(12);
    const std::string billNo = "BILL # " + Text(rsMaster, "BillNo");
    // Measured at 12 point bold, after the font change, so the number ends flush with the right
    // edge, 11050, on the line the heading left open.
    P().CurrentX(RightEdge() - P().TextWidth(billNo));
    P().Print(billNo);
    // The address widths and the height of the payment box are measured in this 9 point regular
    // type, so the header has to be printed before them.
    P().FontSize(9);
    P().FontBold(false);
}

// The address block stops short of the payment box and the centred texts.
double AddressWidth() { return CouponWidth - CouponWidth * 4.25 / 7 - 50; }

// Prints the address block from y, up to its payee line, and returns where the
// payee line stands.
double PrintCouponAddress(double y, const db::Recordset &address)
{
    // A line too wide for the block prints a point or two smaller, or breaks
    // onto the next: no word of it, the ZIP code least of all, is lost.
    auto line = [](const std::string &text) { core::PrintPacked(P(), CouponLeft, text, AddressWidth()); };
    P().CurrentY(y);
    line(vb::UCase(Text(address, "Name")));
    const bool blank1 = vb::Trim(Text(address, "Addr1")).empty();
    const bool blank2 = vb::Trim(Text(address, "Addr2")).empty();
    if (!blank1)
        line(Text(address, "Addr1"));
    if (!blank2)
        line(Text(address, "Addr2"));
    line(vb::RTrim(Text(address, "City")) + " " + Text(address, "State") + "  " +
         vb::Left(Text(address, "ZipCode"), 5));
    // An empty address line is made up for below the city, so the payee line hardly moves: five
    // lines below y with both lines filled, four and a half with one or both blank, as long as
    // nothing wraps.
    if (blank1)
        P().Print();
    if (blank2)
        P().Print();
    P().Print();
    if (blank1 || blank2)
        ShiftHalfLine(true);
    return P().CurrentY();
}

std::string PayeeLine(const db::Recordset &rsMillfile) { return "Payable to: " + Text(rsMillfile, "Line1"); }

// The payee line closes the address block at y; where it is too wide there
// even a point or two smaller, it breaks onto the lines below.
double PrintPayee(double y, const db::Recordset &rsMillfile)
{
    P().CurrentY(y);
    core::PrintWrapped(P(), CouponLeft, PayeeLine(rsMillfile), AddressWidth());
    return P().CurrentY();
}

std::string ControlLine(const db::Recordset &rsMaster, const db::Recordset &rsAmounts)
{
    return "Control #: " + Text(rsMaster, "Control") + "     Tax Map " + Text(rsAmounts, "Map");
}

void PrintInstallmentStub(int n, const db::Recordset &rsMaster, const db::Recordset &rsMillfile,
                          const db::Recordset &rsAmounts, const db::Recordset &address)
{
    const std::string number = std::to_string(n);
    PrintCouponHeader(rsMaster);
    ShiftHalfLine(false);
    const double y1 = P().CurrentY();
    const double payeeY = PrintCouponAddress(y1, address);
    // Decided before the payee prints: one that fits goes into the address block, and one that
    // does not waits until the centred lines are done and its place below them is known.
    const bool payeeFits = core::FitsShrunk(P(), PayeeLine(rsMillfile), AddressWidth());
    const double addressEnd = payeeFits ? PrintPayee(payeeY, rsMillfile) : payeeY;
    P().CurrentY(y1);
    Centred(ControlLine(rsMaster, rsAmounts));
    ShiftHalfLine(false);
    P().FontBold(true);
    // The number picks the columns: for n = 3 they are Payment3Date, Payment3 and PenPayment3.
    const std::string due = DateText(rsMillfile["Payment" + number + "Date"], kDate);
    Centred("If using payment plan return this stub with");
    Centred("Installment Payment # " + number);
    Centred("Due " + due + " Pay Face Amount of " + MoneyText(rsAmounts, "Payment" + number, kMoney));
    Centred("After " + due + " Pay Penalty Amount of " + MoneyText(rsAmounts, "PenPayment" + number, kMoney));
    P().FontBold(false);
    // A payee line too wide for the address block stands under both columns,
    // where it has the stub's width.
    if (!payeeFits) {
        P().CurrentY(std::max(P().CurrentY(), payeeY));
        core::PrintWrapped(P(), CouponLeft, PayeeLine(rsMillfile), CouponWidth);
    }
    // The next stub's cut line comes after whichever column ran longer.
    P().CurrentY(std::max(P().CurrentY(), addressEnd));
}

void PrintCouponRow(double inset, const std::array<std::string, 5> &texts)
{
    // Starts in sevenths of the coupon width: 2.75 is where the payment box begins, 7 - 4.25, so
    // the first text stands one inset inside its left side. The fifth text is placed by its right
    // end instead, which lines the amounts up.
    constexpr std::array<double, 4> columns{2.75, 3.625, 4.375, 5.25};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        P().CurrentX(CouponLeft + inset + CouponWidth * columns[i] / 7);
        P().PrintKeepLine(texts[i]);
    }
    P().CurrentX(CouponLeft + CouponWidth - inset - P().TextWidth(texts[4]));
    P().Print(texts[4]);
}

void PrintPaymentBox(const db::Recordset &rsAmounts, const db::Recordset &rsMillfile)
{
    constexpr double m = 20;
    const double h = P().TextHeight("H");
    P().CurrentY(P().CurrentY() + m);
    const double y0 = P().CurrentY();
    // Room for three rows plus a margin above and below; a further row in the box needs another h
    // here.
    const double bottom = y0 + 3 * h + 2 * m;
    const double left = CouponLeft + CouponWidth - CouponWidth * 4.25 / 7;
    P().DrawWidth(5);
    P().Line(Point{left, y0}, Point{RightEdge(), y0});
    P().Line(Point{left, bottom}, Point{RightEdge(), bottom});
    P().Line(Point{left, y0}, Point{left, bottom});
    P().Line(Point{RightEdge(), y0}, Point{RightEdge(), bottom});
    P().DrawWidth(3);
    P().CurrentY(y0 + m);
    // The box shows the school levy alone.
    PrintCouponRow(m, {"Before", DateText(rsMillfile["DiscDate"], kDate), PercentText(rsMillfile, "SD"), "Discount",
                       MoneyText(rsAmounts, "SDiscount", kMoney)});
    PrintCouponRow(m, {"Between", DateText(rsMillfile["FaceDate1"], kDate), "And", DateText(rsMillfile["FaceDate2"], kDate),
                       MoneyText(rsAmounts, "School", kMoney)});
    PrintCouponRow(m, {"Beginning", DateText(rsMillfile["PenDate"], kDate), PercentText(rsMillfile, "SP"), "Penalty",
                       MoneyText(rsAmounts, "SPenalty", kMoney)});
    P().CurrentY(bottom + 2 * m);
}

void PrintFullPaymentStub(bool installments, const db::Recordset &rsMaster, const db::Recordset &rsMillfile,
                          const db::Recordset &rsAmounts, const db::Recordset &address)
{
    PrintCouponHeader(rsMaster);
    ShiftHalfLine(false);
    const double y1 = P().CurrentY();
    P().CurrentX(CouponLeft);
    P().Print(ControlLine(rsMaster, rsAmounts));
    ShiftHalfLine(false);
    const double addressEnd = PrintPayee(PrintCouponAddress(P().CurrentY(), address), rsMillfile);
    P().CurrentY(y1);
    P().FontBold(true);
    if (installments) {
        Centred("If you are paying your bill in full please return this portion");
        Centred("of the bill with the payment as listed in the box below.");
    } else {
        // Two empty lines stand in for the two sentences, keeping the payment box at the same
        // height with or without installments.
        P().Print();
        P().Print();
    }
    ShiftHalfLine(false);
    P().FontBold(false);
    PrintPaymentBox(rsAmounts, rsMillfile);
    P().FontBold(true);
    ShiftHalfLine(false);
    if (installments) {
        const std::string due = DateText(rsMillfile["Payment1Date"], kDate);
        Centred("If using payment plan return this stub with Installment Payment # 1", 200);
        Centred("Due " + due + " Pay Face Amount of " + MoneyText(rsAmounts, "Payment1", kMoney));
        Centred("After " + due + " no installment payments allowed by resolution");
    }
    P().FontBold(false);
    P().CurrentY(std::max(P().CurrentY(), addressEnd));
}

} // namespace

void PrintHorizontalCoupons(double top, const db::Recordset &rsMaster, const db::Recordset &rsMillfile,
                            const db::Recordset &, const db::Recordset &rsAmounts,
                            const db::Recordset &rsCurrentAddress)
{
    CouponWidth = 10550;
    CouponLeft = 500;
    P().CurrentY(top);
    const bool installments = Money(rsAmounts, "Payment1") != vb::Currency();
    if (!installments) {
        PrintCutLine();
    } else {
        // The first installment has no stub of its own: PrintFullPaymentStub carries its wording.
        PrintInstallmentStub(3, rsMaster, rsMillfile, rsAmounts, rsCurrentAddress);
        PrintInstallmentStub(2, rsMaster, rsMillfile, rsAmounts, rsCurrentAddress);
    }
    // The last stub starts at least 3440 twips below top, 9840 for a top of 6400, even when just a
    // cut line stands above it. Two long stubs push it lower, so that it does not print over them.
    P().CurrentY(std::max(top + 3440, P().CurrentY()));
    PrintFullPaymentStub(installments, rsMaster, rsMillfile, rsAmounts, rsCurrentAddress);
}

} // namespace school::taxbill
