#include "ledger/ReceiptNumbers.h"

#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <array>
#include <limits>

namespace ledger {

namespace {

constexpr int kSequences = 10000;

std::string sequenceText(int sequence) { return vb::Format(vb::Variant(sequence), "0000"); }

bool receiptExists(db::Connection &c, const std::string &recNum)
{
    db::Recordset rs = c.Execute("Select count(*) as N from TCReceipt where Recnum = ?", {recNum});
    return rs["N"].toLong() > 0;
}

} // namespace

ReceiptNumber TakeReceiptNumber(db::Connection &c, const vb::Date &today)
{
    db::Recordset counter = c.Execute("Select ReceiptNum from TCReceiptNum");
    if (counter.Eof())
        throw vb::Error(vb::ErrorNumber::Database, "The receipt counter (TCReceiptNum) has no row.");
    const int64_t value = counter["ReceiptNum"].toLong();
    counter.Close();

    const std::string day = vb::Format(vb::Variant(today), "yyyymmdd");
    const int first = int(((value % kSequences) + kSequences) % kSequences);
    int sequence = first;
    int skipped = 0;
    if (receiptExists(c, day + sequenceText(first))) {
        // Rare: read the day's numbers once instead of probing one by one.
        std::array<bool, kSequences> taken{};
        db::Recordset rs = c.Execute("Select Recnum from TCReceipt where Recnum >= ? and Recnum <= ?",
                                     {day + "0000", day + "9999"});
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string n = rs["Recnum"].text();
            if (n.size() == 12 && n.compare(0, 8, day) == 0) {
                long s = std::strtol(n.c_str() + 8, nullptr, 10);
                if (s >= 0 && s < kSequences)
                    taken[s] = true;
            }
        }
        for (skipped = 1; skipped < kSequences; ++skipped)
            if (!taken[(first + skipped) % kSequences])
                break;
        if (skipped == kSequences)
            throw NoReceiptNumberFree();
        sequence = (first + skipped) % kSequences;
    }

    // One past the value used, so the next receipt follows this one; the counter
    // stays a 32-bit number and keeps its last four digits when it would overflow.
    int64_t next = value + skipped + 1;
    if (next > std::numeric_limits<int32_t>::max())
        next %= kSequences;
    c.Execute("Update TCReceiptNum set ReceiptNum = ?", {vb::Variant(static_cast<long long>(next))});

    ReceiptNumber r;
    r.RecNum = day + sequenceText(sequence);
    r.Counter = int32_t(value);
    return r;
}

} // namespace ledger
