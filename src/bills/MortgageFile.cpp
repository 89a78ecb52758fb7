#include "MortgageFile.h"

#include "ledger/BillNumbers.h"

#include "vb/Runtime.h"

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

std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents, MortgageFields fields)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < contents.size()) {
        std::size_t end = contents.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = contents.size();
        lines.push_back(contents.substr(at, end - at));
        at = end;
        if (at < contents.size() && contents[at] == '\r')
            ++at;
        if (at < contents.size() && contents[at] == '\n')
            ++at;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<MortgageRecord> records;
    records.reserve(lines.size());
    for (std::string_view line : lines)
        records.push_back(ParseMortgageRecord(line, fields));
    return records;
}

} // namespace bills
