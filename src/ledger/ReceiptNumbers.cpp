/*
 * Judges whether a stored counter can be counted on from, and makes receipt numbers out of the
 * receipt counter. TakeReceiptNumber checks the counter first, then tries the number its last four
 * digits give, searches the day only when that one is in use, and writes the counter back last. An
 * unusable counter or a full day leaves by exception before the counter is touched.
 */
#include "ledger/ReceiptNumbers.h"

#include "ledger/Rows.h"

#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <array>
#include <cmath>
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

// Taking a long double lets a Double such as 1e300 be compared with the limit before anything
// narrows it to an integer.
CounterFault InRange(long double n, int64_t largest)
{
    if (n < 0)
        return CounterFault::Negative;
    return n > static_cast<long double>(largest) ? CounterFault::TooLarge : CounterFault::None;
}

} // namespace

CounterFault CounterFaultOf(const vb::Variant &v, int64_t largest)
{
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        return CounterFault::Blank;
    case vb::VarType::Long:
        return InRange(static_cast<long double>(*v.asLong()), largest);
    case vb::VarType::Double: {
        const double d = *v.asDouble();
        // Infinity equals its own floor, so the finite test has to stand beside the comparison.
        if (!std::isfinite(d) || d != std::floor(d))
            return CounterFault::NotWhole;
        return InRange(d, largest);
    }
    case vb::VarType::Currency: {
        const int64_t raw = v.asCurrency()->raw();
        // The raw amount counts units of 1/Scale, so a remainder means the amount has a fraction.
        if (raw % vb::Currency::Scale != 0)
            return CounterFault::NotWhole;
        return InRange(static_cast<long double>(raw / vb::Currency::Scale), largest);
    }
    case vb::VarType::String: {
        const std::string t = vb::Trim(*v.asString());
        if (t.empty())
            return CounterFault::Blank;
        // A lone "-" has no digits and is not a whole number; "-0" and "-000" count as zero and
        // pass; "-5" is below zero.
        const std::size_t digits = t[0] == '-' ? 1 : 0;
        if (t.size() == digits || t.find_first_not_of("0123456789", digits) != std::string::npos)
            return CounterFault::NotWhole;
        if (digits)
            return t.find_first_not_of('0', 1) == std::string::npos ? CounterFault::None : CounterFault::Negative;
        // Nineteen digits are enough for any int64_t, so longer text is called too large without
        // converting it.
        return t.size() > 19 ? CounterFault::TooLarge : InRange(std::stold(t), largest);
    }
    case vb::VarType::Date:
    case vb::VarType::Boolean:
        break;
    }
    return CounterFault::NotWhole;
}

std::string CounterFaultWords(CounterFault fault, int64_t largest)
{
    switch (fault) {
    case CounterFault::None: break;
    case CounterFault::Blank: return "is blank";
    case CounterFault::NotWhole: return "is not a whole number";
    case CounterFault::Negative: return "is below zero";
    case CounterFault::TooLarge: return "is past " + std::to_string(largest) + ", the most it can count to";
    }
    return {};
}

ReceiptNumber TakeReceiptNumber(db::Connection &c, const vb::Date &today)
{
    db::Recordset counter = c.Execute("Select ReceiptNum from TCReceiptNum");
    if (counter.Eof())
        throw vb::Error(vb::ErrorNumber::Database, "The receipt counter (TCReceiptNum) has no row.");
    const vb::Variant stored = counter["ReceiptNum"];
    counter.Close();
    // Counting on from a value that is no counter would give any number, one
    // already given among them: the collector is told, and nothing is saved.
    if (CounterFault fault = CounterFaultOf(stored, kLargestReceiptCounter); fault != CounterFault::None)
        throw NoReceiptNumberFree("The receipt counter (TCReceiptNum) " +
                                  CounterFaultWords(fault, kLargestReceiptCounter) +
                                  ", so no receipt number can be given. The receipt was not saved. Restore your "
                                  "last good backup, or have your support set the counter to the next receipt's "
                                  "number.");
    const int64_t value = stored.toLong();

    const std::string day = vb::Format(vb::Variant(today), "yyyymmdd");
    // A counter of 120045 gives 45, written "0045". The result always lies from 0 to 9999, so it
    // can index the table of taken numbers below.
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
            // The query compares text, so a longer value such as the day followed by "00001" also
            // falls in its range and is passed over here. The bounds on s keep text such as "-001"
            // from indexing outside the array.
            if (n.size() == 12 && n.compare(0, 8, day) == 0) {
                long s = std::strtol(n.c_str() + 8, nullptr, 10);
                if (s >= 0 && s < kSequences)
                    taken[s] = true;
            }
        }
        // Starts at 1 because the first number is already known to be taken. With a counter of
        // 9998, 9998 and 9999 taken and 0000 free, skipped ends at 2, the sequence is 0, and the
        // counter goes back as 10001, so the next receipt tries 0001.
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
    // 2147483647 plus one is 2147483648, which is stored as 3648: the sequence runs on unbroken.
    if (next > std::numeric_limits<int32_t>::max())
        next %= kSequences;
    ExecuteSQL(c, "Update TCReceiptNum set ReceiptNum = ?", {vb::Variant(static_cast<long long>(next))});

    ReceiptNumber r;
    r.RecNum = day + sequenceText(sequence);
    // This is the counter as read, before any skipping, so its last four digits can differ from
    // those of RecNum.
    r.Counter = int32_t(value);
    return r;
}

} // namespace ledger
