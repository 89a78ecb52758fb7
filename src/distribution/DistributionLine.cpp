#include "DistributionLine.h"

#include "core/MdlPublicFunctions.h"
#include "SingleByteText.h"

#include "vb/Runtime.h"

namespace {
constexpr const char *kCountyFlags[] = {"PayFlag"};
}

const DistributionLayout kCountyLayout{kCountyBodies, kCountyFlags, {}};

std::string DistributionLine(const db::Recordset &row, bool isVoid, const DistributionLayout &layout,
                             std::string &why)
{
    const std::string recNum = row["Recnum"].text();
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    if (adj > 99) {
        why = "Receipt # " + recNum + " has adjustment number " + std::to_string(adj) +
              ", more than the two digits the file holds.";
        return {};
    }
    const std::string map = vb::FixedLength(ToSingleByte(row["Map"].text()), 20);

    std::string line;
    line.reserve(200);
    // Stored at these widths already; kept here so a Null cannot shift the columns.
    line += vb::FixedLength(row["BillNo"].text(), 5);
    line += adj > 1 ? FormatRight(vb::Variant(adj), "00") : std::string("  ");
    line += vb::FixedLength(vb::Mid(recNum, 3, 10), 10);
    line += vb::FixedLength(row["Control"].text(), 6);
    line += vb::FixedLength(ToSingleByte(row["Name"].text()), 30);
    // The county office's map field leaves out the three separators.
    line += map.substr(0, 6) + map.substr(7, 2) + map.substr(10, 6) + map.substr(17, 3);

    auto amount = [&](vb::Currency value) {
        const std::string item = FormatRight(vb::Variant(value), "######.00");
        if (item.size() != 9 && why.empty())
            why = "Receipt # " + recNum + " has the amount " + vb::Format(vb::Variant(value), "0.00") +
                  ", wider than the nine characters the file holds.";
        line += item;
    };
    for (const BodyColumns &b : layout.bodies) {
        amount(row[b.face].money());
        amount(row[b.discount].money() + row[b.penalty].money());
    }
    for (const char *flag : layout.flags)
        line += vb::FixedLength(row[flag].text(), 1);
    line += vb::FixedLength(vb::Mid(row["DisbNum"].text(), 5, 2), 2);
    for (const char *column : layout.amountsAfterNumber)
        amount(row[column].money());
    line += isVoid ? "V" : " ";
    return why.empty() ? line : std::string();
}
