/*
 * Builds the text of fixed-pitch lines from a padded label and fields that PutField sets against
 * fixed end columns. FaceLine appends count and face, and NetLine extends that same string with
 * discount and penalty, so fields must be put in left to right.
 */
#include "SummaryLines.h"

#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

using core::FormatRight;

namespace reports {

std::string SummaryLines::Padded(std::string_view text, std::size_t width) { return vb::FixedLength(text, width); }

std::string SummaryLines::Padded(std::string_view first, std::string_view second)
{
    return Padded(vb::FixedLength(first, 40) + std::string(second));
}

std::string SummaryLines::Count(int32_t count) { return FormatRight(vb::Variant(long(count)), "###,##0"); }

std::string SummaryLines::Money(vb::Currency amount) { return FormatRight(vb::Variant(amount), "$###,###,##0.00"); }

void SummaryLines::PutField(std::string &line, const std::string &field, std::size_t end)
{
    // A line of 72 characters and a 15-character field due to end at 92 get five blanks between
    // them.
    if (line.size() + field.size() < end)
        line.append(end - field.size() - line.size(), ' ');
    // Only blanks already at the end of the line can be given up: 77 characters ending in blanks
    // and a 17-character field due at 92 lose two. After a digit nothing is taken, and the field
    // runs past its column.
    while (line.size() + field.size() > end && line.size() >= 2 && line.back() == ' ' && line[line.size() - 2] == ' ')
        line.pop_back();
    line += field;
}

std::string SummaryLines::FaceLine(const std::string &label, int32_t count, vb::Currency face)
{
    std::string line = label;
    PutField(line, Count(count), kCountEnd);
    PutField(line, Money(face), kFaceEnd);
    return line;
}

std::string SummaryLines::NetLine(const std::string &label, int32_t count, vb::Currency face,
                                       vb::Currency discount, vb::Currency penalty)
{
    std::string line = FaceLine(label, count, face);
    PutField(line, Money(discount), kDiscountEnd);
    PutField(line, Money(penalty), kPenaltyEnd);
    return line;
}

std::string SummaryLines::CountOnlyLine(std::string_view label, int32_t bills)
{
    if (bills > 0) {
        std::string line = Padded(label);
        // The count is passed as positive and printed negative, so 4 bills show as -4.
        PutField(line, Count(-bills), kCountEnd);
        return line;
    }
    // The zero in parentheses, its closing one a column past the counts.
    return Padded(label) + FormatRight(vb::Variant(0), "(###,##0)");
}

std::string SummaryLines::AdjustmentsLine(vb::Currency amount)
{
    std::string line = Padded("Adjustments Made To Tax Duplicate", 77);
    PutField(line, Money(amount), kFaceEnd);
    return line;
}

const std::string &SummaryLines::RuleLine()
{
    static const std::string rule(132, '-');
    return rule;
}

} // namespace reports
