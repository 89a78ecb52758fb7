#include "MortgageFile.h"

#include "ledger/BillNumbers.h"

#include "vb/CodePage.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <sstream>

namespace bills {

namespace {

// A record is 26 characters up to the payor and at most 30 of payor.
constexpr std::size_t kShortestRecord = 26, kLongestRecord = 56;
// Of a line longer than any record, as much as an error line can show.
constexpr std::size_t kKeptOfLongLine = 1024;

// The C0 and C1 controls and DEL.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// `text` made `width` characters long with blanks (it is never longer).
std::string Padded(std::u32string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, U' ');
    return vb::ToUtf8(text);
}

} // namespace

MortgageRecord ParseMortgageRecord(std::string_view line, MortgageFields fields)
{
    MortgageRecord r;
    // Stored as every typed text is, in UTF-8; the positions count characters.
    r.raw = vb::FromFileText(line);
    const std::u32string chars = vb::CodePoints(r.raw);
    // A line longer than a record, or one holding a control character (a NUL, a
    // tab, a form feed), is not a record that was sent: nothing of it is posted.
    if (chars.size() < kShortestRecord || chars.size() > kLongestRecord)
        return r;
    if (std::any_of(chars.begin(), chars.end(), IsControl))
        return r;
    auto part = [&](std::size_t from, std::size_t count) { return chars.substr(from, count); };
    // Nine characters hold at most 999,999,999 cents.
    std::string cents = vb::Trim(vb::ToUtf8(part(11, 9)));
    if (cents.empty() || cents.find_first_not_of("0123456789") != std::string::npos)
        return r;
    r.control = vb::ToUtf8(part(0, 6));
    r.billNo = ledger::BillNumberForLookup(vb::Trim(vb::ToUtf8(part(6, 5))));
    r.amount = vb::Currency::fromCents(std::stoll(cents));
    if (fields == MortgageFields::Padded) {
        r.checkNum = Padded(part(20, 6), 10);
        r.payor = Padded(part(26, 30), 30);
    } else {
        r.checkNum = vb::ToUtf8(part(20, 6));
        r.payor = vb::ToUtf8(part(26, 30));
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
    // An editor's byte order mark before the first record is no part of it.
    if (atStart_) {
        atStart_ = false;
        static constexpr char kMark[] = "\xEF\xBB\xBF";
        std::size_t matched = 0;
        while (matched < 3 && in_->sgetc() == traits::to_int_type(kMark[matched])) {
            in_->sbumpc();
            ++matched;
        }
        // Not a mark after all: what was taken is the line's start again.
        if (matched < 3)
            while (matched-- > 0)
                in_->sungetc();
    }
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
