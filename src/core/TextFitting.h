#pragma once
// A printed text that must not lose a word (an address, a payee or office line,
// a city with its ZIP code) where its room is narrower than the text: it prints
// a point or two smaller, standing on its line's foot, before anything is cut.
#include "printing/Printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// How many points smaller a text may print to fit its room.
inline constexpr double kMostShrink = 2;

// The font size, the current one or down to kMostShrink points below it in half
// points, at which `text` is at most `width` wide; the smallest when none is.
double SizeToFit(printing::PrinterObject &p, std::string_view text, double width);

// Prints `text` at x on the print line at the size SizeToFit gives (cut to the
// width only where even that is too wide), then ends the line by the height of
// the line's own font, which is the current font again afterwards.
void PrintFitted(printing::PrinterObject &p, double x, std::string_view text, double width);

// Whether `text` is at most `width` wide a point or two smaller at the most.
bool FitsShrunk(printing::PrinterObject &p, std::string_view text, double width);

// The width of `text` printed as small as it may print (kMostShrink smaller).
double ShrunkWidth(printing::PrinterObject &p, std::string_view text);

// PrintFitted, keeping the position on the line after the text (a label before
// its amount): the text stands on the line's foot, the font is the current one again.
void KeepFitted(printing::PrinterObject &p, double x, std::string_view text, double width);

// Prints `text` at x as the lines FitOrWrap gives, a word wider than the width
// even so broken where it reaches the width, each as PrintFitted prints it,
// and returns how many lines it took.
int PrintWrapped(printing::PrinterObject &p, double x, std::string_view text, double width);

// `text` as the lines it prints on within `width`: itself where it fits a point
// or two smaller, else broken at blanks at the smallest size.
std::vector<std::string> FitOrWrap(printing::PrinterObject &p, std::string_view text, double width);

// Prints `text` at x within `width` for a block whose lines close up where they
// print smaller (a crowded band): at the size SizeToFit gives, taking that
// size's line, or where even the smallest is too wide, broken at blanks onto
// that many of the smallest size's lines (a word wider than the width broken
// where it reaches the width). Returns how many lines it took.
int PrintPacked(printing::PrinterObject &p, double x, std::string_view text, double width);

// The height PrintPacked takes for `text`, at the current font.
double PackedHeight(printing::PrinterObject &p, std::string_view text, double width);

// `text` broken at blanks into lines at most `width` wide at the current font;
// a word wider than the width stands alone on its line.
std::vector<std::string> WrapToWidth(const printing::PrinterObject &p, std::string_view text, double width);

} // namespace core
