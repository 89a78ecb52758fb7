#pragma once
// What the layout tests of the distribution reports of every edition share: the
// ordinary and the widest data, the widest row, and the check of the one job a
// run printed.
#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestTexts.h"
#include "printing/Recording.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace distlayout {

struct Data {
    const char *name;
    bool widest;
    int rows; // per section; the widest data breaks pages in both
};
inline const Data kData[] = {{"ordinary", false, 2}, {"widest", true, 61}};

using testsupport::kWide;

// Receipt n + 1 of the day: the receipts and the voids of a test take different days.
inline std::string RecNum(const char *day, int n)
{
    char recNum[24];
    std::snprintf(recNum, sizeof recNum, "2019%s%04d", day, n + 1);
    return recNum;
}

// The one job a run printed from `cn` passes the layout check and prints every
// text of `texts` (a report of ReportTexts.h) from the rows `rows` picks;
// LAYOUT_DUMP=1 shows its pages when it does not.
inline void ExpectClean(db::Connection cn, const char *report, const Data &data, std::size_t minPages,
                        const char *texts, const testsupport::RowsPrinted &rows)
{
    ASSERT_EQ(printing::RecordedJobs().size(), 1u) << report << ", " << data.name;
    const printing::Job &job = printing::RecordedJobs().back();
    EXPECT_GE(job.pages.size(), minPages) << report << ", " << data.name;
    EXPECT_LAYOUT_CLEAN(job, testsupport::DistributionReportCuts(cn)) << report << ", " << data.name;
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, texts, {{cn, rows}})) << report << ", " << data.name;
    if (::testing::Test::HasFailure() && std::getenv("LAYOUT_DUMP"))
        for (const printing::Page &page : job.pages)
            std::cerr << page.Dump();
    printing::ClearRecordedJobs();
}

// The widest amounts: each amount column prints 9,999,999.99 or its negative on
// some line, and so does the line total, while the totals blocks stay within
// the same seven digits.

// A taxing body's columns of a distribution row.
struct Body {
    std::string face, discount, penalty;
};

// Row n of the widest data. Rows go P1, -P1, P2, -P2, ... with
//   P1: every face 9,999,999.99 and every discount its negative, but the last
//       body's face negative and its discount and penalty nothing (total -9,999,999.99);
//   P2: every face 9,999,999.99 and every discount its negative (total .00);
// so over a count of rows that leaves a remainder of 1 when divided by 4 the
// sums are those of P1.
inline std::map<std::string, vb::Currency> WidestAmounts(const std::vector<Body> &bodies, int n)
{
    const vb::Currency a = *vb::Currency::parse("9999999.99");
    const int64_t sign = (n % 2) ? -1 : 1;
    const bool first = n % 4 < 2;
    std::map<std::string, vb::Currency> amounts;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const bool last = i + 1 == bodies.size();
        amounts[bodies[i].face] = (first && last ? -a : a) * sign;
        amounts[bodies[i].discount] = (first && last ? vb::Currency() : -a) * sign;
        amounts[bodies[i].penalty] = vb::Currency();
    }
    return amounts;
}

} // namespace distlayout
