#pragma once
// The payment files the layout tests of every edition's mortgage-company update
// run: a short one, and the widest records a file can carry (the largest amount,
// an added bill's number, check number and payor of wide letters, and every
// tenth line an unreadable one of 150 wide letters), 70 lines so pages break.
#include "layout/LayoutCheck.h"

#include <string>

namespace bills::testing {

inline const std::string kShortMortgageFile = "999999    1000014675CHK001FIRST BANK\r\n"
                                              "NOT A RECORD\r\n";

inline const std::string kUnreadableRecord(150, 'W');

inline std::string WidestMortgageFile()
{
    std::string file;
    for (int i = 0; i < 70; ++i)
        file += (i % 10 == 9 ? kUnreadableRecord : "999999A9999999999999WWWWWW" + std::string(30, 'W')) + "\r\n";
    return file;
}

// The error report prints an unreadable line as it was read, cut at the page's
// edge; a payor and the heading's municipality of one word too wide for their
// room lose their tail there.
inline const testsupport::LayoutRules kMortgageReportRules{
    {},
    {{"an unreadable record cut at the page's edge", kUnreadableRecord},
     {"the payor, short of the amount", "", testsupport::TextStartingAt(4500)},
     {"the heading's municipality, short of the title", "", testsupport::TextWithin(0, 0, 0, 500)}}};

} // namespace bills::testing
