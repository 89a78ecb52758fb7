#pragma once
// Where the reports every edition shares cut a name or a description to its
// column: a one-word text too wide even a point or two smaller loses its tail
// there. Every other text of a report keeps all it holds.
#include "LayoutCheck.h"
#include "WidestData.h"

#include "vb/Runtime.h"

namespace testsupport {

// The names a tax prints by: a special tax's, the school's own tax's and the
// taxing bodies'.
inline const std::vector<std::string> kTaxNames{"Spectax.Desc1", "Millfile.S1TaxName", "tbl_Twpboro.Twpboro",
                                                "tbl_Twpboro.SchoolName", "tbl_County.County"};
// What describes a property: its descriptions, its land use's and its municipality.
inline const std::vector<std::string> kPropertyTexts{
    "TCMaster.Desc1", "TCMaster.Desc2", "TCMaster.Desc3", "TCMaster.LDesc", "TCAdjust.Desc1", "TCAdjust.Desc2",
    "TCAdjust.Desc3", "TCAdjust.LDesc", "tbl_LandUse.Desc1", "tbl_Twpboro.Twpboro", "tbl_Twpboro.SchoolName"};
inline const std::vector<std::string> kTaxpayerNameColumns{"TCMaster.Name", "TCAdjust.Name", "TCAddress.Name"};

// The cuts of one role, from the data of each of `cns`, added to rules.
inline void AddCutsOfRole(LayoutRules &rules, const std::vector<db::Connection> &cns, const std::string &name,
                          const std::vector<std::string> &columns, const ItemMatcher &where)
{
    for (const db::Connection &cn : cns)
        for (AllowedCut &cut : CutsOfRole(cn, name, columns, where))
            rules.cuts.push_back(std::move(cut));
}

// The municipality's name in a report's page header, which keeps its first
// 30 characters of the 40 the file stores.
inline void AddMunicipalityCuts(LayoutRules &rules, const std::vector<db::Connection> &cns)
{
    AddCutsOfRole(rules, cns, "the municipality's name, kept to 30 characters", {"tbl_Twpboro.Twpboro"}, {});
}

// A tax's name as a column head, on the head row whose top is at y, short of
// the head before it.
inline LayoutRules ColumnHeadCuts(db::Connection cn, double y)
{
    LayoutRules rules;
    AddMunicipalityCuts(rules, {cn});
    AddCutsOfRole(rules, {cn}, "a tax's name as a column head", kTaxNames, TextWithin(0, 1e9, y, y + 1));
    return rules;
}

// `cn` holds the data the report printed from.
inline LayoutRules ReceiptReportCuts(db::Connection cn) { return ColumnHeadCuts(cn, 899); }

// The adjustment report cuts a name or a reason by what it is, wherever the
// printable width puts its column: the taxpayer's name and the reason for the
// change, as the widest data holds them. The map beside the name is a number
// and is never cut.
inline LayoutRules AdjustmentReportCuts()
{
    LayoutRules rules;
    rules.cuts.push_back({"the municipality's name, kept to 30 characters", vb::Trim(WidestText("tbl_Twpboro", "Twpboro"))});
    for (const char *table : {"TCMaster", "TCAdjust"})
        rules.cuts.push_back({"the taxpayer's name, short of the assessments", vb::Trim(WidestText(table, "Name"))});
    for (const char *table : {"TCAdjust", "TCAdds"})
        rules.cuts.push_back({"the reason, short of the adjust date", vb::Trim(WidestText(table, "Reason"))});
    return rules;
}

inline LayoutRules AddressReportCuts(db::Connection cn)
{
    LayoutRules rules;
    AddMunicipalityCuts(rules, {cn});
    AddCutsOfRole(rules, {cn}, "the reason for the change", {"TCAddress.Reason"},
                  AfterCaption(TextStartingAt(6010), "Reason: "));
    return rules;
}

inline LayoutRules DistributionReportCuts(db::Connection cn) { return ColumnHeadCuts(cn, 899); }

// `cns` hold the data the proof printed from.
inline LayoutRules ReturnsProofCuts(const std::vector<db::Connection> &cns)
{
    LayoutRules rules;
    for (const db::Connection &cn : cns)
        for (AllowedCut &cut : ColumnHeadCuts(cn, 807).cuts)
            rules.cuts.push_back(std::move(cut));
    AddCutsOfRole(rules, cns, "the taxpayer's name, short of the first figure", kTaxpayerNameColumns,
                  TextStartingAt(3800));
    return rules;
}

// The tax returns print from a margin of 700: their columns at 500, 3350 and
// 7350 stand at 1200, 4050 and 8050 of the page. `cns` hold the data they
// printed from.
// The places are those of the report's origin 700 twips in from the area's
// left edge; `origin` is where a narrower area put it.
inline LayoutRules TaxReturnsCuts(const std::vector<db::Connection> &cns, double origin = 700)
{
    const double shift = origin - 700;
    LayoutRules rules;
    AddCutsOfRole(rules, cns, "the municipality's name in the heading, after its code",
                  {"tbl_Twpboro.Twpboro", "tbl_Twpboro.SchoolName"}, TextWithin(1201 + shift, 4000 + shift, 0, 400));
    // An address line prints a point or two smaller before it is cut; the
    // name keeps the column's size.
    AddCutsOfRole(rules, cns, "the taxpayer's name, short of the bill number", kTaxpayerNameColumns,
                  [shift](const printing::Item &it) {
                      return TextStartingAt(1200 + shift)(it) && it.pageY > 400 && it.font.size >= 7;
                  });
    AddCutsOfRole(rules, cns, "a property description, short of its label", kPropertyTexts,
                  WithoutCaption(TextStartingAt(4050 + shift), {"Deed Book/Page:", "LandUse:"}));
    AddCutsOfRole(rules, cns, "a tax's name on a tax line", kTaxNames, TextStartingAt(8050 + shift));
    return rules;
}

} // namespace testsupport
