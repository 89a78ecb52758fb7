#pragma once
// The widest texts the reports' columns are laid out for, which the layout
// checks fill their widest data with.
#include <string>

namespace testsupport {

// Thirty wide letters: a name, an address line or a municipality at its longest.
inline const std::string kWide(30, 'W');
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
