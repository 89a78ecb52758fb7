/*
 * Splits a payment file into lines and cuts each one at fixed positions into a record. A line that
 * cannot be read still gives a record, with its raw text and readable left unset, so the records
 * keep the order of the file.
 */
#include "SchoolMortgageFile.h"

#include "BillNumbers.h"

#include "vb/Runtime.h"

namespace school {

MortgageRecord ParseMortgageRecord(std::string_view line)
{
    MortgageRecord r;
    r.raw = std::string(line);
    // The payor starts at offset 26, so a line of exactly 26 characters is accepted with an empty
    // payor.
    if (line.size() < 26)
        return r;
    // The amount is in cents without a point: 1234 becomes 12.34.
    std::string cents = vb::Trim(line.substr(11, 9));
    // Nine characters hold at most 999,999,999 cents: a 32-bit whole number.
    if (cents.empty() || cents.find_first_not_of("0123456789") != std::string::npos)
        return r;
    r.control = std::string(line.substr(0, 6));
    r.billNo = bills::BillNumberForLookup(vb::Trim(line.substr(6, 5)));
    r.amount = vb::Currency::fromCents(std::stoll(cents));
    r.checkNum = std::string(line.substr(20, 6));
    std::string_view payor = line.substr(26);
    if (std::size_t cr = payor.find('\r'); cr != std::string_view::npos)
        payor = payor.substr(0, cr);
    r.payor = std::string(payor.substr(0, 30));
    r.readable = true;
    return r;
}

std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < contents.size()) {
        std::size_t lf = contents.find('\n', at);
        std::size_t end = lf == std::string_view::npos ? contents.size() : lf;
        std::string_view line = contents.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        at = lf == std::string_view::npos ? contents.size() : lf + 1;
    }
    // Empty lines are dropped at the end only; one in the middle stays as an unreadable record.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<MortgageRecord> records;
    records.reserve(lines.size());
    for (std::string_view line : lines)
        records.push_back(ParseMortgageRecord(line));
    return records;
}

} // namespace school
