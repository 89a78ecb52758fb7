#pragma once
// Small text helpers of the school edition.
#include <cstdint>
#include <string>

// How many times `delimiter` occurs in `text`, counted left to right without
// overlap, case-sensitive. An empty text gives -1 and an empty delimiter 0: the
// upper bound of the pieces the text splits into. The justified notice lines of
// the district coupon bill spread their spare width over the blanks it counts.
int32_t CountDelimiters(std::string text, std::string delimiter);
