#pragma once
// A bill's three flags that say it has rows elsewhere: adjusted (TCAdjust),
// address changed (TCAddress), paid (TCReceipt). The data verification sets them
// straight where they and the rows disagree.
#include "vb/Variant.h"

#include <string>
#include <vector>

namespace ledger {

enum class BillFlag { AdjFlag, CAddrFlag, PayFlag };

// "AdjFlag", "CAddrFlag", "PayFlag".
const char *ColumnOf(BillFlag flag);
// The table of the rows the flag points at: "TCAdjust", "TCAddress", "TCReceipt".
const char *TableOf(BillFlag flag);
// Whether the flag as stored says the bill has such rows: "A" for an adjustment
// or a change of address; a paid code for a receipt, where "X" (exonerated)
// points at no receipt.
bool Flagged(BillFlag flag, const std::string &value);

// What a repair found when it read the bill again in its own unit of work.
enum class Repair {
    Made,
    NoLongerNeeded, // the flag or the rows were set straight meanwhile
    RowsGone,       // the rows the finding was about are no longer on file
    BillGone,       // no bill has that number and control any more
    KeyOutOfShape,  // no row keyed as the bill is, but one whose key is out of shape may be its own: left
};

// The bill of that number and control: a control stored as Null is the empty one.
// Each reads the bill and its rows again and writes only where the repair is
// still needed; a database failure is raised with nothing written.
//
// Sets the flag blank where it still says there are rows and none are on file.
Repair ClearFlagWithoutRows(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control);
// Sets AdjFlag "A" where it is still blank and the bill's versions are on file.
Repair FlagAdjustedBill(const vb::Variant &billNo, const vb::Variant &control);
// Sets AdjFlag or CAddrFlag "A" where it is still blank (or Null) and its rows are on file.
Repair FlagBillWithRows(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control);

// A repair a bill's flag needs by the rows on file: the rule the data
// verification repairs by, and a restore by the same, through the two above.
struct FlagRepairDue {
    BillFlag flag;
    bool toRows; // true: a blank AdjFlag or CAddrFlag over its rows; false: a flag over no rows
    vb::Variant BillNo, Control;
};
// Every such repair the file needs, for each flag in turn the flags over no rows
// first, each in bill-number order. A blank payment flag over its receipts is
// the verification's to show, not to guess. A bill without its number is left
// out: its rows cannot be told from another's.
std::vector<FlagRepairDue> FlagRepairsDue();
// Made as ClearFlagWithoutRows or FlagBillWithRows makes it.
Repair MakeFlagRepair(const FlagRepairDue &due);

} // namespace ledger
