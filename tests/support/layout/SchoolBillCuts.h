#pragma once
// Where the school bill cuts a name or a description to its room: a one-word
// text wider than its room even a point or two smaller loses its tail there.
// Every other text of the bill, its payee and address lines among them, keeps
// all it holds.
#include "LayoutCheck.h"
#include "ReportCuts.h"

namespace testsupport {

// The taxpayer block starts at 750, or at the margin where a line is too wide there.
inline ItemMatcher InTaxpayerBlock()
{
    return [at750 = TextWithin(750, 750, 3000, 7000), at500 = TextWithin(500, 500, 3000, 7000)](
               const printing::Item &it) { return at750(it) || at500(it); };
}

// `cn` holds the data the bills were printed from: a cut of the taxpayer's
// name is excused in the taxpayer block, a cut of an address line there is not.
inline LayoutRules SchoolBillCuts(db::Connection cn)
{
    LayoutRules rules;
    AddCutsOfRole(rules, {cn}, "the school's name in the title bar", {"tbl_Twpboro.SchoolName", "tbl_Twpboro.Twpboro"},
                  AfterCaption(TextWithin(0, 1e9, 0, 1e9), "SCHOOL REAL ESTATE"));
    AddCutsOfRole(rules, {cn}, "a tax's name in the tax table, moved left to the box's edge", kTaxNames,
                  TextWithin(510, 550, 0, 1e9));
    AddCutsOfRole(rules, {cn}, "a name or description in the property block", kPropertyTexts,
                  WithoutCaption(TextStartingAt(7750), {"Control #:", "Parcel #:", "Map #:", "Deed Ref:", "Acreage:"}));
    AddCutsOfRole(rules, {cn}, "the taxpayer's name", {"TCMaster.Name", "TCAddress.Name"}, InTaxpayerBlock());
    return rules;
}

} // namespace testsupport
