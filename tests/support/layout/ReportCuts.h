#pragma once
// Where the reports every edition shares cut a name or a description to its
// column: a one-word text too wide even a point or two smaller loses its tail
// there. Every other text of a report keeps all it holds.
#include "LayoutCheck.h"
#include "WidestData.h"

#include "vb/Runtime.h"

namespace testsupport {

// A special tax's or taxing body's name as a column head, on the head row whose
// top is at y, short of the head before it.
inline AllowedCut ColumnHeadCut(double y)
{
    return {"a tax's name as a column head", "", TextWithin(0, 1e9, y, y + 1)};
}

inline const LayoutRules kReceiptReportCuts{{}, {ColumnHeadCut(899)}};

// The adjustment report cuts a name or a reason by what it is, wherever the
// printable width puts its column: the taxpayer's name and the reason for the
// change, as the widest data holds them. The map beside the name is a number
// and is never cut.
inline LayoutRules AdjustmentReportCuts()
{
    LayoutRules rules;
    for (const char *table : {"TCMaster", "TCAdjust"})
        rules.cuts.push_back({"the taxpayer's name, short of the assessments", vb::Trim(WidestText(table, "Name"))});
    for (const char *table : {"TCAdjust", "TCAdds"})
        rules.cuts.push_back({"the reason, short of the adjust date", vb::Trim(WidestText(table, "Reason"))});
    return rules;
}

inline const LayoutRules kAddressReportCuts{
    {}, {{"the reason for the change", "", AfterCaption(TextStartingAt(6010), "Reason: ")}}};

inline const LayoutRules kDistributionReportCuts{{}, {ColumnHeadCut(899)}};

inline const LayoutRules kReturnsProofCuts{
    {}, {ColumnHeadCut(807), {"the taxpayer's name, short of the first figure", "", TextStartingAt(3800)}}};

// The tax returns print from a margin of 700: their columns at 500, 3350 and
// 7350 stand at 1200, 4050 and 8050 of the page.
inline const LayoutRules kTaxReturnsCuts{
    {},
    {{"the municipality's name in the heading, after its code", "", TextWithin(1201, 4000, 0, 400)},
     // An address line prints a point or two smaller before it is cut; the
     // name keeps the column's size.
     {"the taxpayer's name, short of the bill number", "",
      [](const printing::Item &it) { return TextStartingAt(1200)(it) && it.pageY > 400 && it.font.size >= 7; }},
     {"a property description, short of its label", "",
      WithoutCaption(TextStartingAt(4050), {"Deed Book/Page:", "LandUse:"})},
     {"a tax's name on a tax line", "", TextStartingAt(8050)}}};

} // namespace testsupport
