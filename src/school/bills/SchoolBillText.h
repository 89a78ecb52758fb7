#pragma once
// Texts about a school bill that several bill maintenance forms show.
#include <string>

namespace school {

// "Bill Paid In Full at Face by " + payor + " - Receipt # " ... " Amount Paid $12.34",
// from the bill's latest TCReceipt row (in RecNum order); the amount is what the
// receipt applied to both levies with their period differences.
std::string PaidBillText(const std::string &billNo, const std::string &payFlag);
// The receipt columns that amount adds up.
extern const char *const kSchoolPaidColumns[6];

bool IsPaidInFull(const std::string &payFlag); // "D", "F" or "P"

} // namespace school
