#pragma once
// The cuts of the county bill's layout, which the county and interim editions
// print and the school interim edition prints with its own title.
#include "LayoutCheck.h"
#include "ReportCuts.h"

#include <string>
#include <vector>

namespace testsupport {

// Where the county bill cuts a name or a description to its room: a one-word
// text wider than its room even a point or two smaller loses its tail there.
// Every other text of the bill keeps all it holds.
// A text from x0 to x1 on the rows of the notice's property block or of the
// collector copy's, clear of the payment terms and the mailer.
inline ItemMatcher InPropertyBlock(double x0, double x1)
{
    return [notice = TextWithin(x0, x1, 3100, 4300), collector = TextWithin(x0, x1, 7600, 11200)](
               const printing::Item &it) { return notice(it) || collector(it); };
}

// The taxpayer's names the bills print from: a cut of one is excused in its
// place, a cut of an address line under it is not.
inline const std::vector<std::string> kTaxpayerNames{"TCMaster.Name", "TCAddress.Name"};

// `cn` holds the data the bills were printed from.
inline LayoutRules CountyBillCuts(db::Connection cn)
{
    LayoutRules rules;
    AddCutsOfRole(rules, {cn}, "a tax's name in the tax table, short of its rate", kTaxNames,
                  TextWithin(600, 600, 2375, 4425));
    AddCutsOfRole(rules, {cn}, "the school's or municipality's name in the collector copy's title",
                  {"tbl_Twpboro.Twpboro", "tbl_Twpboro.SchoolName", "tbl_County.County"},
                  TextWithin(500, 500, 7100, 7600));
    AddCutsOfRole(rules, {cn}, "the land description in the property block", kPropertyTexts,
                  WithoutCaption(InPropertyBlock(4700, 4700), {"Control #:", "Map #:", "ASSESSED"}));
    AddCutsOfRole(rules, {cn}, "a description or the municipality in the property block's right column",
                  kPropertyTexts, WithoutCaption(InPropertyBlock(7500, 8050), {"ACREAGE:", "DEED REF:"}));
    AddCutsOfRole(rules, {cn}, "the taxpayer's name on the notice", kTaxpayerNames, TextWithin(1000, 1000, 4850, 6375));
    AddCutsOfRole(rules, {cn}, "the taxpayer's name on the collector copy", kTaxpayerNames,
                  TextWithin(500, 500, 7600, 7700));
    return rules;
}

} // namespace testsupport
