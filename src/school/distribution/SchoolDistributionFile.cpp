/*
 * Builds the text lines, the bill number form and the path for the school's distribution files. A
 * row becomes either a fixed-width line of 167 characters or a comma-separated line, and both take
 * their levy amounts from LineAmounts and their flags from kFlags. Text goes through ToSingleByte,
 * so one character fills one byte. The fixed-width line can refuse a row; it then returns an empty
 * string and leaves the reason in why.
 */
#include "SchoolDistributionFile.h"

#include "DistributionSupport.h"
#include "MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <array>

namespace school {

namespace {

struct Levy {
    const char *face, *discount, *penalty;
};
constexpr std::array<Levy, 2> kLevies{{{"School", "SDiscount", "SPenalty"}, {"School1", "S1Discount", "S1Penalty"}}};
constexpr std::array<const char *, 6> kInstallments{"Payment1",    "Payment2",    "Payment3",
                                                    "PenPayment1", "PenPayment2", "PenPayment3"};
constexpr std::array<const char *, 4> kFlags{"PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"};

// The amounts of a line in file order: per levy its face, then discount plus
// penalty; then the six installments.
std::vector<vb::Currency> LineAmounts(const db::Recordset &row)
{
    // Four values come back, two for each levy. A discount of -2.00 with a penalty of 0 gives
    // -2.00, and -0.41 with 1.10 gives 0.69. The installments are added by SchoolDistributionLine
    // alone, so the comma-separated line has none.
    std::vector<vb::Currency> amounts;
    for (const Levy &l : kLevies) {
        amounts.push_back(row[l.face].money());
        amounts.push_back(row[l.discount].money() + row[l.penalty].money());
    }
    return amounts;
}

std::string Quoted(const std::string &s) { return "\"" + s + "\""; }

} // namespace

// The comparison is on text, so the leading zero matters: "6" does not match.
bool WritesCommaSeparatedFile(const std::string &district) { return district == "06" || district == "11"; }

std::string ToSingleByte(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow; 0 here marks a byte that cannot
        // start a sequence, which becomes one '?' and is stepped over alone.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        unsigned code = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < utf8.size(); ++k, ++j)
            code = (code << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        // Code points up to 0xFF fit one byte: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Higher ones
        // become a single '?', so the character count still holds.
        out += extra && code <= 0xFF ? char(code) : '?';
        i = extra ? j : i + 1;
    }
    return out;
}

// The caller passes why empty, because the final return tests it to decide between the line and an
// empty string.
std::string SchoolDistributionLine(const db::Recordset &row, bool isVoid, std::string &why)
{
    const std::string recNum = row["Recnum"].text();
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    if (adj > 99) {
        why = "Receipt # " + recNum + " has adjustment number " + std::to_string(adj) +
              ", more than the two digits the file holds.";
        return {};
    }
    // Conversion comes before padding, since an accented letter takes two bytes in UTF-8 and would
    // shorten the field. Padding to 20 also keeps the substr calls below within range for a short
    // or empty map.
    const std::string map = vb::FixedLength(ToSingleByte(row["Map"].text()), 20);

    std::string line;
    // 70 characters of identification, 36 for four levy amounts, 4 flags, 2 for the distribution
    // number, 54 for six installments and 1 void mark make 167.
    line.reserve(167);
    // Writers store these at their widths; the widths are kept here too so a Null
    // cannot shift every later column.
    line += vb::FixedLength(row["BillNo"].text(), 5);
    // Adjustments 0 and 1 both print as two blanks; numbering shows from 2 on, as "02".
    line += adj > 1 ? FormatRight(vb::Variant(adj), "00") : std::string("  ");
    // Mid counts from 1, so "201903150001" loses its century and becomes "1903150001".
    line += vb::Mid(recNum, 3, 10);
    line += vb::FixedLength(row["Control"].text(), 6);
    line += vb::FixedLength(ToSingleByte(row["Name"].text()), 30);
    // The county office's map field leaves out the three separators.
    line += map.substr(0, 6) + map.substr(7, 2) + map.substr(10, 6) + map.substr(17, 3);

    auto amount = [&](vb::Currency value) {
        std::string item = FormatRight(vb::Variant(value), "######.00");
        // Only the first amount that is too wide is reported. 1234567.00 takes ten characters and
        // would shift every later column.
        if (item.size() != 9 && why.empty())
            why = "Receipt # " + recNum + " has the amount " + vb::Format(vb::Variant(value), "0.00") +
                  ", wider than the nine characters the file holds.";
        line += item;
    };
    for (vb::Currency value : LineAmounts(row))
        amount(value);
    for (const char *flag : kFlags)
        line += vb::FixedLength(row[flag].text(), 1);
    // Characters 5 and 6 are the number without its year: "201901" gives "01".
    line += vb::FixedLength(vb::Mid(row["DisbNum"].text(), 5, 2), 2);
    for (const char *column : kInstallments)
        amount(row[column].money());
    line += isVoid ? "V" : " ";
    return why.empty() ? line : std::string();
}

// Gives six characters for an X bill, an added bill or an empty one: "X1234" becomes "X01234",
// "A0001" becomes " A0001", and empty text becomes six blanks. A numeric bill such as "  123" is
// formatted as a number and right-justified.
std::string CommaSeparatedBillNumber(const std::string &billNo)
{
    const std::string trimmed = vb::Trim(billNo);
    if (!trimmed.empty() && trimmed[0] == 'X')
        return vb::FixedLength("X0" + trimmed.substr(1), 6);
    if (!trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos)
        return FormatRight(vb::Variant(trimmed), "#####0");
    // An added bill ("A0001"): as typed, right-justified like the numbers.
    const std::string cut = trimmed.substr(0, 6);
    // The cut to six above keeps this unsigned subtraction from wrapping round.
    return std::string(6 - cut.size(), ' ') + cut;
}

std::string SchoolCommaSeparatedLine(const db::Recordset &row, const std::string &district, const std::string &ward)
{
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    std::vector<std::string> fields = {
        Quoted(district),
        Quoted(ward),
        Quoted(row["Control"].text()),
        Quoted(CommaSeparatedBillNumber(row["BillNo"].text())),
        std::to_string(adj),
        Quoted(row["Recnum"].text()),
        Quoted(row["Name"].text()),
        Quoted(row["Map"].text()),
    };
    for (vb::Currency value : LineAmounts(row))
        fields.push_back(vb::Format(vb::Variant(value), "######.00"));
    for (const char *flag : kFlags)
        fields.push_back(Quoted(row[flag].text()));
    fields.push_back(Quoted(row["DisbNum"].text()));
    fields.push_back(Quoted(row["Payor"].text()));
    // Five empty quoted fields hold their places, so the check number stays the 24th field.
    for (int i = 0; i < 5; ++i)
        fields.push_back(Quoted(""));
    fields.push_back(Quoted(row["Checknum"].text()));

    std::string line;
    for (const std::string &f : fields)
        line += (line.empty() ? "" : ",") + f;
    return ToSingleByte(line);
}

std::string CommaSeparatedFilePath(const std::string &district, const std::string &taxYear, const std::string &nn)
{
    // District "06", year "2019" and number "01" give a name ending in RE06School201901.txt.
    return UnderProgramFolder("\\Dist-S\\RE") + district + "School" + taxYear + nn + ".txt";
}

} // namespace school
