#pragma once
// The widest texts the reports' columns are laid out for, which the layout
// checks fill their widest data with.
#include <cstddef>
#include <string>

namespace testsupport {

// A name or description of `length` characters in the shape the widest data
// takes in this run (WidestData.h): one word of wide capitals, or words of wide
// and narrow letters with blanks ("UPPER MOUNT BETHEL TOWNSHIP ...").
std::string WideName(std::size_t length);

// Thirty characters of a name, an address line or a municipality at its longest.
inline const std::string kWide = WideName(30);
// A map number of its full twenty characters.
inline const std::string kWideMap = "99-999-99-9999-99999";
inline const std::string kWideControl = "999999";

// A receipt or distribution row at its widest: a five-character bill in
// version 99, the longest control, a wide name and a full map.
template <class Row> void WidenRow(Row &r)
{
    r.billNo = "A9999";
    r.adjNo = 99;
    r.control = kWideControl;
    r.name = kWide;
    r.map = kWideMap;
}

} // namespace testsupport
