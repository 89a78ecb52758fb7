#include "DistributionLine.h"

#include "SingleByteText.h"

#include "ledger/StoredFlags.h"

#include "vb/Runtime.h"

#include <cstdint>
#include <string_view>

namespace distribution {

namespace {

constexpr const char *kCountyFlags[] = {"PayFlag"};
constexpr std::size_t kAmountWidth = 9;

// `text` cut or padded with blanks to `width`, as the column is stored. The file
// is in the office's single-byte code page and its widths are bytes of it: the
// text is turned into it first, so a byte is a letter and a cut parts none.
// `changed` is set when a control character in the part kept became a blank.
void AppendFixed(std::string &line, std::string_view text, std::size_t width, bool &changed)
{
    std::string kept = ToSingleByte(text).substr(0, width);
    if (BlankControlCharacters(kept))
        changed = true;
    line += kept;
    line.append(width - kept.size(), ' ');
}

} // namespace

const DistributionLayout kCountyLayout{kCountyBodies, kCountyFlags, {}};

void AppendDistributionAmount(std::string &line, vb::Currency value)
{
    // Written here rather than through the mask: 21 amounts a line, and the
    // mask's general path is most of a large file's cost.
    const int64_t raw = value.raw();
    const uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const uint64_t cents = (magnitude + vb::Currency::Scale / 200) / (vb::Currency::Scale / 100);
    char text[32];
    char *end = text + sizeof text, *at = end;
    *--at = char('0' + cents % 10);
    *--at = char('0' + cents / 10 % 10);
    *--at = '.';
    for (uint64_t whole = cents / 100; whole > 0; whole /= 10)
        *--at = char('0' + whole % 10);
    if (raw < 0 && cents > 0) // what rounds to nothing is written without a sign
        *--at = '-';
    const std::size_t length = std::size_t(end - at);
    if (length < kAmountWidth)
        line.append(kAmountWidth - length, ' ');
    line.append(at, length);
}

DistributionLines::DistributionLines(const db::Recordset &rows, const DistributionLayout &layout)
    : rows_(rows), recnum_(rows.FieldIndex("Recnum")), adjNo_(rows.FieldIndex("AdjNo")),
      billNo_(rows.FieldIndex("BillNo")), control_(rows.FieldIndex("Control")), name_(rows.FieldIndex("Name")),
      map_(rows.FieldIndex("Map")), disbNum_(rows.FieldIndex("DisbNum"))
{
    for (const BodyColumns &b : layout.bodies)
        bodies_.push_back({rows.FieldIndex(b.face), rows.FieldIndex(b.discount), rows.FieldIndex(b.penalty)});
    for (const char *flag : layout.flags) {
        flags_.push_back(rows.FieldIndex(flag));
        flagNames_.push_back(flag);
    }
    for (const char *column : layout.amountsAfterNumber)
        amountsAfterNumber_.push_back(rows.FieldIndex(column));
}

std::string DistributionLines::Line(bool isVoid, std::string &why, std::vector<std::string> *changed) const
{
    // A text with a control character is written with a blank for it; which
    // columns were is handed back to be said.
    auto text = [&](std::string &line, const char *column, std::string_view value, std::size_t width) {
        bool blanked = false;
        AppendFixed(line, value, width, blanked);
        if (blanked && changed)
            changed->push_back(column);
    };
    const std::string recNum = RecNum();
    const vb::Variant adjNo = rows_.Fields(adjNo_);
    // Compared as stored: a number beyond the runtime's whole numbers is refused
    // as any other above 99.
    const double stored = adjNo.isNull() || adjNo.isEmpty() ? 0 : adjNo.toDouble();
    if (!(stored <= 99) || stored < -2147483648.0) {
        why = "Receipt # " + recNum + " has adjustment number " + adjNo.text() +
              ", more than the two digits the file holds.";
        return {};
    }
    const long adj = long(adjNo.isNull() || adjNo.isEmpty() ? 0 : adjNo.toLong());

    std::string line;
    line.reserve(256);
    // Stored at these widths already; kept here so a Null cannot shift the columns.
    text(line, "BillNo", rows_.Fields(billNo_).text(), 5);
    if (adj > 1) {
        line += char('0' + adj / 10);
        line += char('0' + adj % 10);
    } else {
        line += "  ";
    }
    text(line, "Recnum", recNum.size() > 2 ? std::string_view(recNum).substr(2) : std::string_view(), 10);
    text(line, "Control", rows_.Fields(control_).text(), 6);
    text(line, "Name", rows_.Fields(name_).text(), 30);
    // The county office's map field leaves out the three separators (byte
    // places of the single-byte text, one letter each).
    std::string map = ToSingleByte(rows_.Fields(map_).text());
    map.resize(20, ' ');
    if (BlankControlCharacters(map) && changed)
        changed->push_back("Map");
    line.append(map, 0, 6).append(map, 7, 2).append(map, 10, 6).append(map, 17, 3);

    auto amount = [&](vb::Currency value) {
        const std::size_t at = line.size();
        AppendDistributionAmount(line, value);
        if (line.size() - at != kAmountWidth && why.empty())
            why = "Receipt # " + recNum + " has the amount " + vb::Format(vb::Variant(value), "0.00") +
                  ", wider than the nine characters the file holds.";
    };
    for (const Body &b : bodies_) {
        amount(rows_.Fields(b.face).money());
        amount(rows_.Fields(b.discount).money() + rows_.Fields(b.penalty).money());
    }
    // A flag as every reader takes it: "f" or " F" is written "F"; one that is
    // no letter is no line of the file, and is said.
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        std::string letter = " ";
        try {
            letter = ledger::flag::Read(rows_.Fields(flags_[i]), isVoid ? "TCVoidDistribution" : "TCDistribution",
                                        flagNames_[i], "receipt # " + recNum);
        } catch (const ledger::flag::NoLetter &e) {
            if (why.empty())
                why = e.what();
        }
        text(line, flagNames_[i], letter, 1);
    }
    const std::string disbNum = rows_.Fields(disbNum_).text();
    text(line, "DisbNum", disbNum.size() > 4 ? std::string_view(disbNum).substr(4) : std::string_view(), 2);
    for (int column : amountsAfterNumber_)
        amount(rows_.Fields(column).money());
    line += isVoid ? 'V' : ' ';
    return why.empty() ? line : std::string();
}

} // namespace distribution
