#pragma once
// The payment files the layout tests of every edition's mortgage-company update
// run: a short one, and the widest records a file can carry (the largest amount,
// an added bill's number, check number and payor of wide letters, and every
// tenth line an unreadable one of 150 wide letters), 70 lines so pages break.
#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"

#include <string>

namespace bills::testing {

inline const std::string kShortMortgageFile = "999999    1000014675CHK001FIRST BANK\r\n"
                                              "NOT A RECORD\r\n";

inline const std::string kUnreadableRecord(150, 'W');

// The payor of the widest records: one word of wide letters at the 30 a record carries.
inline const std::string kWidestPayor(30, 'W');

inline std::string WidestMortgageFile()
{
    std::string file;
    for (int i = 0; i < 70; ++i)
        file += (i % 10 == 9 ? kUnreadableRecord : "999999A9999999999999WWWWWW" + kWidestPayor) + "\r\n";
    return file;
}

// The error report prints an unreadable line as it was read, cut at the page's
// edge; a payor and the heading's municipality of one word too wide for their
// room lose their tail there.
// `cn` holds the installation the report heads.
inline testsupport::LayoutRules MortgageReportRules(db::Connection cn)
{
    testsupport::LayoutRules rules{{},
                                   {{"an unreadable record cut at the page's edge", kUnreadableRecord},
                                    {"the payor, short of the amount", kWidestPayor, testsupport::TextStartingAt(4500)}}};
    testsupport::LayoutRules names;
    testsupport::AddCutsOfRole(names, {cn}, "the heading's municipality, short of the title",
                               {"tbl_Twpboro.Twpboro", "tbl_Twpboro.SchoolName"}, testsupport::TextWithin(0, 0, 0, 500));
    // The form keeps the municipality's first 30 characters, a cut it reports,
    // before the title cuts it further.
    testsupport::AddMunicipalityCuts(rules, {cn});
    for (testsupport::AllowedCut &cut : names.cuts) {
        rules.cuts.push_back(cut);
        cut.text = vb::RTrim(cut.text.substr(0, 30));
        rules.cuts.push_back(std::move(cut));
    }
    return rules;
}

// The report heads its pages with the installation's municipality of `cn`.
inline ::testing::AssertionResult PrintsItsMunicipality(const printing::Job &job, db::Connection cn)
{
    return testsupport::PrintsItsTexts(job, "mortgage company error report",
                                       {{cn, testsupport::InstallationRows(cn)}});
}

} // namespace bills::testing
