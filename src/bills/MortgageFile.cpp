#include "MortgageFile.h"

#include "ledger/BillNumbers.h"

#include "vb/Runtime.h"

#include <algorithm>

namespace bills {

MortgageRecord ParseMortgageRecord(std::string_view line, MortgageFields fields)
{
    MortgageRecord r;
    r.raw = std::string(line);
    if (line.size() < 26)
        return r;
    // Nine characters hold at most 999,999,999 cents.
    std::string cents = vb::Trim(line.substr(11, 9));
    if (cents.empty() || cents.find_first_not_of("0123456789") != std::string::npos)
        return r;
    r.control = std::string(line.substr(0, 6));
    r.billNo = ledger::BillNumberForLookup(vb::Trim(line.substr(6, 5)));
    r.amount = vb::Currency::fromCents(std::stoll(cents));
    std::string_view checkNum = line.substr(20, 6);
    std::string_view payor = line.substr(26, 30);
    if (fields == MortgageFields::Padded) {
        r.checkNum = vb::FixedLength(checkNum, 10);
        r.payor = vb::FixedLength(payor, 30);
    } else {
        r.checkNum = std::string(checkNum);
        r.payor = std::string(payor);
    }
    r.readable = true;
    return r;
}

MortgageRecordReader::MortgageRecordReader(std::string_view contents, MortgageFields fields) : fields_(fields)
{
    // After the last character that is no line end there are only empty lines.
    const std::size_t last = contents.find_last_not_of("\r\n");
    done_ = last == std::string_view::npos;
    if (!done_)
        rest_ = contents.substr(0, last + 1);
}

bool MortgageRecordReader::Next(MortgageRecord &record)
{
    if (done_)
        return false;
    const std::size_t end = std::min(rest_.find_first_of("\r\n"), rest_.size());
    record = ParseMortgageRecord(rest_.substr(0, end), fields_);
    std::size_t at = end;
    if (at < rest_.size() && rest_[at] == '\r')
        ++at;
    if (at < rest_.size() && rest_[at] == '\n')
        ++at;
    // The rest never ends in a line end: a line without one is the last.
    done_ = at == end;
    rest_.remove_prefix(at);
    return true;
}

std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents, MortgageFields fields)
{
    std::vector<MortgageRecord> records;
    MortgageRecordReader reader(contents, fields);
    for (MortgageRecord r; reader.Next(r);)
        records.push_back(std::move(r));
    return records;
}

} // namespace bills
