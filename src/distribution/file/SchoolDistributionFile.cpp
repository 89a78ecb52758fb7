#include "distribution/file/SchoolDistributionFile.h"

#include "distribution/DistributionLine.h"
#include "distribution/ProgramPaths.h"
#include "distribution/SingleByteText.h"
#include "core/MdlPublicFunctions.h"
#include "ledger/StoredFlags.h"

#include "vb/Runtime.h"

using core::FormatRight;
using distribution::BodyColumns;
using distribution::DistributionLayout;
using distribution::ToSingleByte;
using distribution::UnderProgramFolder;

namespace school {

namespace {

constexpr const auto &kLevies = ledger::kSchoolLevyColumns;
constexpr const char *kInstallments[] = {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"};
constexpr const char *kFlags[] = {"PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"};
constexpr const char *kInterimFlags[] = {"PayFlag"};

// The amounts of a line in file order: per levy its face, then discount plus
// penalty; then the six installments.
std::vector<vb::Currency> LineAmounts(const db::Recordset &row)
{
    std::vector<vb::Currency> amounts;
    for (const BodyColumns &l : kLevies) {
        amounts.push_back(row[l.face].money());
        amounts.push_back(row[l.discount].money() + row[l.penalty].money());
    }
    return amounts;
}

std::string Quoted(const std::string &s) { return "\"" + s + "\""; }

} // namespace

const DistributionLayout kSchoolLayout{kLevies, kFlags, kInstallments};
const DistributionLayout kSchoolInterimLayout{kLevies, kInterimFlags, {}};

std::string CommaSeparatedBillNumber(const std::string &billNo)
{
    const std::string trimmed = vb::Trim(billNo);
    if (!trimmed.empty() && trimmed[0] == 'X')
        return vb::FixedLength("X0" + trimmed.substr(1), 6);
    if (!trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos)
        return FormatRight(vb::Variant(trimmed), "#####0");
    // An added bill ("A0001"): as typed, right-justified like the numbers.
    const std::string cut = vb::Left(trimmed, 6);
    return vb::Space(6 - vb::Len(cut)) + cut;
}

std::string SchoolCommaSeparatedLine(const db::Recordset &row, const std::string &district, const std::string &ward,
                                     std::vector<std::string> *changed)
{
    // A text as the file holds it: quoted, a control character made a blank.
    auto text = [&](const char *column, std::string value) {
        if (distribution::BlankControlCharacters(value) && changed)
            changed->push_back(column);
        return Quoted(value);
    };
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    std::vector<std::string> fields = {
        Quoted(district),
        Quoted(ward),
        text("Control", row["Control"].text()),
        text("BillNo", CommaSeparatedBillNumber(row["BillNo"].text())),
        std::to_string(adj),
        text("Recnum", row["Recnum"].text()),
        text("Name", row["Name"].text()),
        text("Map", row["Map"].text()),
    };
    for (vb::Currency value : LineAmounts(row))
        fields.push_back(vb::Format(vb::Variant(value), "######.00"));
    // A flag as every reader takes it, one character wide: Null or empty is the
    // blank one, "f" or " F" is "F"; one that is no letter stops the file (NoLetter).
    for (const char *flag : kFlags)
        fields.push_back(text(flag, vb::FixedLength(ledger::flag::Read(row[flag], "TCDistribution", flag,
                                                                       "receipt # " + row["Recnum"].text()),
                                                    1)));
    fields.push_back(text("DisbNum", row["DisbNum"].text()));
    fields.push_back(text("Payor", row["Payor"].text()));
    for (int i = 0; i < 5; ++i)
        fields.push_back(Quoted(""));
    fields.push_back(text("Checknum", row["Checknum"].text()));

    std::string line;
    for (const std::string &f : fields)
        line += (line.empty() ? "" : ",") + f;
    return ToSingleByte(line);
}

std::string CommaSeparatedFilePath(const std::string &district, const std::string &taxYear, const std::string &nn)
{
    return UnderProgramFolder("\\Dist-S\\RE") + district + "School" + taxYear + nn + ".txt";
}

} // namespace school
