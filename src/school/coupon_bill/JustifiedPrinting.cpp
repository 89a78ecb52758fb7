/*
 * Sets one line of text flush left and right by sharing the spare width among its blanks and
 * printing each word at its own X. CountDelimiters supplies the number of blanks that
 * PrintJustified divides by.
 */
#include "school/coupon_bill/JustifiedPrinting.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>

namespace school {

namespace {
// Whole twips, halves to the even one.
double Whole(double value) { return std::nearbyint(value); }
} // namespace

int32_t CountDelimiters(const std::string &text, const std::string &delimiter)
{
    if (text.empty())
        return -1;
    if (delimiter.empty())
        return 0;
    int32_t count = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, at + delimiter.size()))
        ++count;
    return count;
}

void PrintJustified(const std::string &text, const int32_t &width)
{
    printing::PrinterObject &p = printing::Printer();
    const double x0 = Whole(p.CurrentX());
    const double y0 = Whole(p.CurrentY());
    p.FontTransparent(true);
    if (text.empty())
        return;

    const std::vector<std::string> words = vb::Split(text, " ");
    const double slack = Whole(width - p.TextWidth(text));
    const int32_t blanks = CountDelimiters(text, " ");
    double gap = p.TextWidth(" ");
    // A single word has no blank to widen, and the test avoids dividing by zero. With 300 spare, 3
    // blanks and a blank 50 wide, the gap is 50 + 300 / 3 = 150. Text wider than the line gives
    // negative slack and narrower gaps.
    if (blanks != 0)
        gap += slack / blanks;
    gap = Whole(gap);

    double x = x0;
    for (const std::string &word : words) {
        // Print ends the line after each word, so Y must be reset to keep the words level.
        p.CurrentY(y0);
        p.CurrentX(x);
        p.Print(word);
        x = Whole(p.TextWidth(word) + x + gap);
    }
}

} // namespace school
