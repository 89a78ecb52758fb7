/*
 * Reads the installation's own row and its rates rows through recordsets, and judges whether the
 * dates in a rates row can be used. The overloads without a reader pass the shared gcnDatabase to
 * the ones that take one, so each query text stands once. Callers open a Millfile recordset first
 * and then hand it to the date and tax year checks, which read its current row without moving it.
 * Findings come back as values: an empty optional or empty text stands for a date not set or
 * nothing to refuse.
 */
#include "ledger/Installation.h"

#include "core/Database.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <algorithm>

using core::gcnDatabase;

namespace ledger {

void OpenInstallationRow(db::Recordset &row, const db::Reader &cn) { row.Open("Select * from tbl_District", cn); }

void OpenInstallationRow(db::Recordset &row) { OpenInstallationRow(row, gcnDatabase); }

Installation InstallationOf(const db::Recordset &row)
{
    Installation inst;
    if (row.IsOpen() && !row.Eof() && !row.Bof()) {
        inst.found = true;
        inst.District = row["District"].text();
        inst.Ward = row["Ward"].text();
    }
    return inst;
}

// The values are copied into the result before the recordset closes, so nothing returned depends
// on the row. A caller that needs further columns opens the row itself and uses InstallationOf.
Installation ReadInstallation(const db::Reader &cn)
{
    db::Recordset rs;
    OpenInstallationRow(rs, cn);
    Installation inst = InstallationOf(rs);
    rs.Close();
    return inst;
}

Installation ReadInstallation() { return ReadInstallation(gcnDatabase); }

bool IsInstallmentDistrict(const std::string &district) { return district == "06" || district == "11"; }

void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward,
                              const db::Reader &cn)
{
    millfile.Open("Select * from Millfile where District = ? and Ward = ?", cn, {district, ward});
}

void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward)
{
    OpenInstallationMillfile(millfile, district, ward, gcnDatabase);
}

void OpenCountyMillfile(db::Recordset &millfile, const db::Reader &cn)
{
    millfile.Open("Select * from Millfile where District = '00' and Ward = '0'", cn);
}

void OpenCountyMillfile(db::Recordset &millfile) { OpenCountyMillfile(millfile, gcnDatabase); }

void OpenFirstMillfile(db::Recordset &millfile, const db::Reader &cn) { millfile.Open("Select * from Millfile", cn); }

void OpenFirstMillfile(db::Recordset &millfile) { OpenFirstMillfile(millfile, gcnDatabase); }


namespace {

// DateColumnOf falls back to the first entry, and the labels go word for word into the refusal
// texts, so reordering or renaming here changes what other code returns.
constexpr MillfileDateColumn kDateColumns[] = {
    {MillfileDate::Mail, "MailDate", "Mail Date"},
    {MillfileDate::Discount, "DiscDate", "Discount Date"},
    {MillfileDate::FirstFace, "FaceDate1", "First Face Date"},
    {MillfileDate::LastFace, "FaceDate2", "Last Face Date"},
    {MillfileDate::Penalty, "PenDate", "Penalty Date"},
    {MillfileDate::LastTax, "LastDate", "Last Tax Date"},
    {MillfileDate::TaxClaim, "TaxDate", "Tax Claim Date"},
    {MillfileDate::Payment1, "Payment1Date", "Payment1 Date"},
    {MillfileDate::Payment2, "Payment2Date", "Payment2 Date"},
    {MillfileDate::Payment3, "Payment3Date", "Payment3 Date"},
};

// One label stands alone, two give "A and B", three give "A, B, and C"; the comma before "and"
// comes only with more than two.
std::string Listed(const std::vector<std::string> &labels)
{
    std::string text;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0)
            text += i + 1 == labels.size() ? (labels.size() > 2 ? ", and " : " and ") : ", ";
        text += labels[i];
    }
    return text;
}

std::string DateText(const vb::Date &d) { return vb::Format(vb::Variant(d), "mm/dd/yyyy"); }

} // namespace

std::span<const MillfileDateColumn> MillfileDateColumns() { return kDateColumns; }

const MillfileDateColumn &DateColumnOf(MillfileDate date)
{
    for (const MillfileDateColumn &c : kDateColumns)
        if (c.date == date)
            return c;
    return kDateColumns[0];
}

std::optional<vb::Date> MillfileDateValue(const vb::Variant &value)
{
    if (const vb::Date *d = value.asDate())
        return *d;
    if (value.isNull() || value.isEmpty() || vb::Trim(value.text()).empty())
        return std::nullopt;
    // A text that cannot be converted counts as not set, so the caller reports the date as missing
    // instead of failing on it.
    try {
        return value.toDate();
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

MillfileDatesCheck CheckMillfileDates(const db::Recordset &millfile, std::span<const MillfileDate> needed)
{
    // The braces make a list of one group, which picks the initializer_list overload; a plain
    // argument would call this function again.
    return CheckMillfileDates(millfile, {needed});
}

MillfileDatesCheck CheckMillfileDates(const db::Recordset &millfile,
                                      std::initializer_list<std::span<const MillfileDate>> needed)
{
    MillfileDatesCheck check;
    const bool row = millfile.IsOpen() && !millfile.Eof() && !millfile.Bof();
    bool disc = false, pen = false;
    for (std::span<const MillfileDate> dates : needed)
        for (MillfileDate date : dates) {
            const MillfileDateColumn &c = DateColumnOf(date);
            // The same date may stand in several groups; once listed as missing it is not listed
            // again.
            if (std::find(check.missing.begin(), check.missing.end(), c.label) != check.missing.end())
                continue;
            // Without a current row, or without the column in the recordset, the date counts as
            // missing.
            const std::optional<vb::Date> value =
                row && millfile.HasField(c.column) ? MillfileDateValue(millfile[c.column]) : std::nullopt;
            if (!value)
                check.missing.push_back(c.label);
            if (date == MillfileDate::Discount) {
                disc = true;
                check.discDate = value;
            } else if (date == MillfileDate::Penalty) {
                pen = true;
                check.penDate = value;
            }
        }
    // Only the days are compared, and equal days are out of order too: a discount date and a
    // penalty date both on 04/30/2019 set this.
    check.disordered = disc && pen && check.discDate && check.penDate &&
                       check.discDate->dateOnly() >= check.penDate->dateOnly();
    return check;
}

std::string MillfileDatesCheck::Reason() const
{
    // Missing dates are told first, even when the order is wrong as well. The order text may read
    // both dates because disordered is set only when both have values.
    if (!missing.empty())
        return "The installation's " + Listed(missing) + (missing.size() == 1 ? " is" : " are") + " not set.";
    if (disordered)
        return "The installation's Discount Date " + DateText(*discDate) + " is not before its Penalty Date " +
               DateText(*penDate) + ".";
    return {};
}

std::string MillfileDatesCheck::Refusal() const
{
    return Usable() ? std::string() : Reason() + "\r\n" + kSetDatesWhere;
}

std::optional<vb::Date> TaxYearStart(const db::Recordset &millfile)
{
    if (!millfile.IsOpen() || millfile.Eof() || millfile.Bof() || !millfile.HasField("TaxYear"))
        return std::nullopt;
    const std::string year = vb::Trim(millfile["TaxYear"].text());
    // Exactly four digits pass, so stoi cannot throw: " 2019 " is trimmed and gives January 1,
    // 2019, while "19" or "2019A" gives nothing.
    if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return vb::Date::fromYMD(std::stoi(year), 1, 1);
}

std::string BeforeTaxYearRefusal(const std::string &what, const vb::Date &date,
                                 const std::optional<vb::Date> &taxYearStart)
{
    // For tax year 2019, 12/31/2018 is refused and 1/1/2019 passes at any time of day.
    if (!taxYearStart || date.dateOnly() >= taxYearStart->dateOnly())
        return {};
    return what + " " + vb::Format(vb::Variant(date)) + " is before tax year " +
           std::to_string(taxYearStart->year()) + ", which begins " + vb::Format(vb::Variant(*taxYearStart)) + ".";
}

} // namespace ledger
