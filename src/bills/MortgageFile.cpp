#include "MortgageFile.h"

#include "ledger/BillNumbers.h"

#include "vb/Runtime.h"

#include <algorithm>
#include <sstream>

namespace bills {

namespace {

// A record is 26 characters up to the payor and at most 30 of payor.
constexpr std::size_t kShortestRecord = 26, kLongestRecord = 56;
// Of a line longer than any record, as much as an error line can show.
constexpr std::size_t kKeptOfLongLine = 1024;

bool IsControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

} // namespace

MortgageRecord ParseMortgageRecord(std::string_view line, MortgageFields fields)
{
    MortgageRecord r;
    r.raw = std::string(line);
    // A line longer than a record, or one holding a control character (a NUL, a
    // tab, a form feed), is not a record that was sent: nothing of it is posted.
    if (line.size() < kShortestRecord || line.size() > kLongestRecord)
        return r;
    if (std::any_of(line.begin(), line.end(), IsControl))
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

MortgageRecordReader::MortgageRecordReader(std::istream &in, MortgageFields fields)
    : in_(in.rdbuf()), fields_(fields)
{
}

bool MortgageRecordReader::TakeLineEnd()
{
    const int c = in_->sgetc();
    if (c == '\n') {
        in_->sbumpc();
        return true;
    }
    if (c != '\r')
        return false;
    in_->sbumpc();
    if (in_->sgetc() == '\n')
        in_->sbumpc();
    return true;
}

bool MortgageRecordReader::Next(MortgageRecord &record)
{
    using traits = std::char_traits<char>;
    if (!in_)
        return false;
    // Empty lines count only when a record follows them: read on to see.
    if (emptyLines_ == 0) {
        while (TakeLineEnd())
            ++emptyLines_;
        if (in_->sgetc() == traits::eof()) {
            in_ = nullptr;
            return false;
        }
    }
    if (emptyLines_ > 0) {
        --emptyLines_;
        record = ParseMortgageRecord({}, fields_);
        return true;
    }
    // A line is held only as far as a record or an error line can use it: the
    // rest of a longer one is passed over unread, so a huge line costs no memory.
    line_.clear();
    std::size_t length = 0;
    for (int c = in_->sgetc(); c != traits::eof() && c != '\r' && c != '\n'; c = in_->snextc(), ++length)
        if (length < kKeptOfLongLine)
            line_.push_back(traits::to_char_type(c));
    TakeLineEnd();
    record = ParseMortgageRecord(line_, fields_);
    if (length > line_.size())
        record.readable = false; // kept only in part: too long for a record in any case
    return true;
}

std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents, MortgageFields fields)
{
    std::vector<MortgageRecord> records;
    std::istringstream in{std::string(contents)};
    MortgageRecordReader reader(in, fields);
    for (MortgageRecord r; reader.Next(r);)
        records.push_back(std::move(r));
    return records;
}

} // namespace bills
