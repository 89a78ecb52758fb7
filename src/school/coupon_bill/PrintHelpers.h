#pragma once
// The small drawing steps every block of the coupon bill is made of, on the
// current printer. Positions are twips; widths are whole twips, as the blocks
// keep them.
#include "core/TextFitting.h"
#include "school/taxbill/BillFormat.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace school::coupon {

inline printing::PrinterObject &P() { return printing::Printer(); }

// Whole twips, halves to the even one.
inline int32_t Whole(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

inline void Font(std::string_view name, double size, bool bold = false)
{
    P().FontName(name);
    P().FontSize(size);
    P().FontBold(bold);
}

inline int32_t Measure(std::string_view text) { return Whole(P().TextWidth(text)); }

using taxbill::FitText;

// Printed at x; the line ends.
inline void At(double x, std::string_view text)
{
    P().CurrentX(x);
    P().Print(text);
}

// A line to write on, printed at x: a mark, drawn clipped to the printable area.
inline void RuleAt(double x, std::string_view line)
{
    P().CurrentX(x);
    P().PrintRule(line);
}

// Printed at x; the line stays open after it.
inline void AtOpen(double x, std::string_view text)
{
    P().CurrentX(x);
    P().PrintKeepLine(text);
}

inline void EmptyLines(int count = 1)
{
    for (int i = 0; i < count; ++i)
        P().Print();
}

inline void MoveY(double by) { P().CurrentY(P().CurrentY() + by); }

// A rule is a box of height 0, a divider one of width 0.
inline void Rule(double x, double y, double length)
{
    P().Line(printing::Point{x, y}, printing::Step(length, 0), printing::B);
}
inline void Divider(double x, double y, double length)
{
    P().Line(printing::Point{x, y}, printing::Step(0, length), printing::B);
}
inline void Frame(double x, double y, double width, double height)
{
    P().Line(printing::Point{x, y}, printing::Step(width, height), printing::B);
}
inline void FilledBox(double x, double y, double width, double height)
{
    P().Line(printing::Point{x, y}, printing::Step(width, height), printing::BF);
}

// Database values as the bill prints them; Nulls read as empty or zero.
using taxbill::MoneyText;
inline std::string DateText(const vb::Variant &value) { return taxbill::DateText(value, "m/dd/yyyy"); }
inline int64_t WholeValue(const vb::Variant &value) { return taxbill::Whole(value); }
inline double NumberValue(const vb::Variant &value) { return taxbill::Number(value); }
// A percentage or rate in its plain text form: 2, 10, 2.5.
inline std::string PlainNumber(const vb::Variant &value) { return vb::DoubleToString(NumberValue(value)); }

} // namespace school::coupon
