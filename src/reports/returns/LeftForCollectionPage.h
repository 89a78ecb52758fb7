#pragma once
// The page of the tax returns report: the band its lines are drawn in, the
// room an entry and the page totals take, and the drawing steps the form's
// run and its pages share.
#include "printing/Printer.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace returns::page {

// The report spans x = 500 to 10750 of a coordinate system whose origin lies
// 700 twips right of the printable area's left edge, where the area is wide
// enough (11520 twips across, the PDF printer's, and wider).
inline constexpr double kLeft = 500;
inline constexpr double kRight = 10750;
inline constexpr double kBand = kRight - kLeft;

// Where the page totals begin on a page of the usual height.
inline constexpr double kPageTotalsTop = 13880;
// An entry is one 7-point line of its source, six rows, an empty line, and 10
// twips above and below them.
inline constexpr int kEntryLines = 8;
// The page totals: an empty line and at most six tax lines.
inline constexpr int kPageTotalsLines = 7;

inline constexpr const char *kAmountMask = "###,###,###.00";

std::string Amount(const vb::Currency &amount);
bool BlankText(std::string_view text);
double Rounded(double twips);
// Texts of this report are placed on widths taken to whole twips.
void Text(printing::PrinterObject &p, double x, std::string_view text);
void RightAt(printing::PrinterObject &p, double edge, std::string_view text, bool endLine = false);
void CentredOnPage(printing::PrinterObject &p, std::string_view text);
// A line too wide for the band prints a point or two smaller, centred; wider
// still, it breaks at blanks onto the lines below. Returns how many it took.
std::size_t CentredFitted(printing::PrinterObject &p, std::string_view text);
void RuleAt(printing::PrinterObject &p, double y);
// An assessment as a plain whole number; a missing one is 0.
std::string Whole(const vb::Variant &value);
long WholeValue(const vb::Variant &value);

} // namespace returns::page
