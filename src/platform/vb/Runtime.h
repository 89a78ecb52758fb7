#pragma once
// The runtime's functions the system's code calls, with the runtime's semantics.
#include "Currency.h"
#include "Date.h"
#include "Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Numbers and conversions.
bool IsNumeric(const Variant &value);      // blanks, sign, "$", commas, point, exponent, parentheses; "" is not
bool IsDate(const Variant &value);
Date CDate(const Variant &value);          // TypeMismatch when not a date
Currency CCur(const Variant &value);
double CDbl(const Variant &value);
int32_t CInt(const Variant &value);        // half to even, Overflow outside 16 bits
int32_t CLng(const Variant &value);        // half to even, Overflow outside 32 bits
double Val(std::string_view text);         // leading number, blanks ignored, stops at the first other character
std::string Str(double value);             // leading blank for non-negative
// A double as the runtime writes it: at most 15 significant digits, no exponent
// for ordinary magnitudes, no trailing zeros ("0.1", "100", "-2.5", "1E+16").
std::string DoubleToString(double value);

// Format with numeric masks ("0", "#", ",", ".", "%", literals, quoted literals,
// a second section after ";" for negatives) and date masks ("mm/dd/yyyy",
// "yyyymmdd", "hh-mm-ss AMPM", ...). Rounds half away from zero on the decimal
// digits. Text that is a number formats as that number; other text comes back as is.
std::string Format(const Variant &value, std::string_view mask);
// Format(value) without a mask: the default text form.
std::string Format(const Variant &value);

// Strings (positions are 1-based as in the runtime). Positions and lengths count
// letters of the UTF-8 text, never bytes: no cut or pad parts a letter.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// Equal but for the case of letters (a text compare), with no copy.
bool SameText(std::string_view a, std::string_view b);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
long Len(std::string_view s);
long InStr(std::string_view haystack, std::string_view needle);
long InStr(long start, std::string_view haystack, std::string_view needle);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ");
std::string Space(long n);
std::string String(long n, char c);
// A fixed-length text of n characters: padded with blanks on the right or cut.
std::string FixedLength(std::string_view s, std::size_t n);

} // namespace vb
