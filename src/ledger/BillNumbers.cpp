/*
 * Puts bill numbers into the five-character form used for lookups and hands out numbers for added
 * bills. NextFreeAddedBill starts at the counter in TCBillNum and probes TCMaster until a number
 * is free, but writes nothing. The counter moves only when the caller passes the number used to
 * AdvanceAddedBillCounter.
 */
#include "ledger/BillNumbers.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/Rows.h"
#include "core/MdlPublicFunctions.h"

#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cstdio>

using core::FormatRight;
using core::gcnDatabase;

namespace ledger {

std::string BillNumberForLookup(std::string_view text)
{
    std::string t = vb::Trim(text);
    bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        return FormatRight(vb::Variant(t), "####0");
    // Not a number: only right-justified (FormatRight leaves such text as it is).
    std::string kept(text);
    // The length is tested first because 5 - size is unsigned and would wrap for longer text.
    // Blanks typed around such text are kept and count towards the five.
    return kept.size() >= 5 ? kept : std::string(5 - kept.size(), ' ') + kept;
}

std::string AddedBillNumberForLookup(std::string_view digits)
{
    return "A" + FormatRight(vb::Variant(std::string(digits)), "0000");
}

std::string AddedBillNumber(long counter)
{
    char buf[24];
    // The width is a minimum: 7 gives "A0007", but 10000 would give six characters, hence the
    // bound in NextFreeAddedBill.
    std::snprintf(buf, sizeof buf, "A%04ld", counter);
    return buf;
}

bool BillOnFile(const std::string &billNo)
{
    db::Recordset taken;
    taken.Open("Select BillNo from TCMaster where BillNo=?", gcnDatabase, {billNo});
    return !taken.Eof();
}

std::optional<long> NextFreeAddedBill()
{
    db::Recordset counter;
    counter.Open("Select * from TCBillNum", gcnDatabase);
    long next = 1;
    if (!counter.Eof()) {
        const vb::Variant v = counter["BillNum"];
        try {
            next = v.isNull() || v.isEmpty() ? 0 : long(v.toLong());
        } catch (const vb::Error &) {
            next = 0; // a counter that is no number starts again from the lowest free number
        }
    }
    counter.Close();
    if (next < 0)
        next = 0;
    // With the counter at 12 and A0012 on file, A0013 is tried next and 13 returned.
    for (; next <= kLastAddedBill; ++next)
        if (!BillOnFile(AddedBillNumber(next)))
            return next;
    return std::nullopt;
}

void AdvanceAddedBillCounter(long used)
{
    ExecuteSQL("Update TCBillNum set BillNum=?", {used + 1});
    // No row changed means the table is empty, so the counter row is created; after bill 7 it
    // holds 8.
    if (RowsChanged() == 0)
        ExecuteSQL("Insert into TCBillNum (BillNum) values (?)", {used + 1});
}

} // namespace ledger
