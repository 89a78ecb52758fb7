#pragma once
// The tax summary report's fixed-pitch lines: labels padded to their columns and
// the counts and amounts right-aligned to end in theirs, as every edition's page
// prints them.
#include "vb/Currency.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

class SummaryLines {
public:
    static std::string Padded(std::string_view text, std::size_t width = 65);
    // A receipt or distribution label: its second word starts in column 41.
    static std::string Padded(std::string_view first, std::string_view second);
    static std::string Count(int32_t count);
    static std::string Money(vb::Currency amount);
    // The columns the fields end in: count, face, discount, penalty.
    static constexpr std::size_t kCountEnd = 72, kFaceEnd = 92, kDiscountEnd = 112, kPenaltyEnd = 132;
    // Puts `field` at the end of `line` so that it ends in column `end`. A field
    // wider than its mask (a sum past nine digits) takes blanks before it, one
    // blank always staying, rather than push the columns after it to the right.
    static void PutField(std::string &line, const std::string &field, std::size_t end);
    static std::string FaceLine(const std::string &label, int32_t count, vb::Currency face);
    static std::string NetLine(const std::string &label, int32_t count, vb::Currency face, vb::Currency discount,
                               vb::Currency penalty);
    // "Adjustments Made To Tax Duplicate" and an amount in the face column.
    static std::string AdjustmentsLine(vb::Currency amount);
    // A label and a count taken off the duplicate, or "(0)" when there is none.
    static std::string CountOnlyLine(std::string_view label, int32_t bills);
    static const std::string &RuleLine();
};

} // namespace reports
