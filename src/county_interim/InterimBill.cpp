#include "InterimBill.h"

#include "ledger/StoredNumbers.h"
#include "vb/Runtime.h"

#include <array>

namespace county_interim {

std::string InterimNumber(const db::Recordset &bill)
{
    const vb::Variant iBillNo = bill["IBillNo"];
    // "####0" drops the blanks of a number; a value that is no number stays as it is.
    std::string number = iBillNo.isNull() ? std::string() : vb::Format(iBillNo, "####0");
    // An IntNo stored as Null is the 0 of a main database; one the programs
    // cannot hold is said by its column and bill, and nothing prints with it.
    const std::string column = bill.HasField("AdjNo") ? "TCAdjust.IntNo" : "TCMaster.IntNo";
    return "I" + std::to_string(ledger::StoredWhole(bill["IntNo"], column, "bill " + vb::Trim(bill["BillNo"].text()))) +
           "-" + number;
}

std::string AdjustmentIBillNo(std::string_view masterIBillNo) { return vb::FixedLength(masterIBillNo, 5); }

namespace {

constexpr std::array<PostagePermit, 9> kPermits{{
    {"020", "Tarrowby Ferry, PA.", "Permit No. 95"},
    {"030", "Quenlow, PA.", "Permit No. 68"},
    {"040", "Ollendale, PA.", "Permit No. 92"},
    {"050", "Fennick, PA.", "Permit No. 98"},
    {"060", "Kelvastonia, PA.", "Permit No. 67"},
    {"070", "Oskavale, PA.", "Permit No. 97"},
    {"100", "Wystrel, PA.", "Permit No. 97"},
    {"120", "Quenlow, PA.", "Permit No. 61"},
    {"130", "Oskavale, PA.", "Permit No. 63"},
}};

} // namespace

const PostagePermit *PermitFor(std::string_view districtWard)
{
    for (const PostagePermit &p : kPermits)
        if (districtWard == p.code)
            return &p;
    return nullptr;
}

} // namespace county_interim
