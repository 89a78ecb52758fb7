#pragma once
// What the layout checks of the returns reports of every edition share: a bill
// at the widest its columns hold, and the heading every page must carry.
#include "layout/WidestData.h"
#include "layout/WidestTexts.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "printing/Page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace returns::testing {

using testsupport::kWide;

// Any edition's test bill: a 30-letter name and address lines, the longest
// control, map and city, a ZIP+4, and assessments of seven digits.
template <class Bill>
void Widen(Bill &b)
{
    b.name = kWide;
    b.control = testsupport::kWideControl;
    b.map = testsupport::kWideMap;
    b.addr1 = b.addr2 = kWide;
    b.city = std::string(25, 'W');
    b.zip2 = "9999";
    b.land = b.impr = 9999999;
}

// Every bill and version of the database with every text at the length the
// file stores, and the installation's names as well; the amounts stay, and the
// special taxes keep the names a test gives them (what marks a local total).
inline void WidenProperties(db::Connection cn)
{
    for (const char *table : {"TCMaster", "TCAdjust"})
        testsupport::WidenTexts(cn, table);
    testsupport::WidenInstallationNames(cn);
}

// Every page of the job carries a text that holds `heading`.
inline void ExpectHeadingOnEveryPage(const printing::Job &job, std::string_view heading)
{
    for (const printing::Page &page : job.pages) {
        const auto texts = page.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const printing::Item *t) { return t->text.find(heading) != std::string::npos; }))
            << "page " << page.number << " has no heading";
    }
}

} // namespace returns::testing
