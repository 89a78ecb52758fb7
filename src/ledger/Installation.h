#pragma once
// The installation: the collector's District and Ward from the single row of
// tbl_District, and its Millfile row (rates, percentages, period dates,
// tolerance, tax year, the collector's lines), with the one check of the dates a
// payment, a bill or a restore needs of that row.
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Date.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ledger {

struct Installation {
    bool found = false; // false when the table has no row
    std::string District;
    std::string Ward;
};

// Opens the installation's tbl_District row, for a form that keeps it open.
void OpenInstallationRow(db::Recordset &row, const db::Reader &cn);
void OpenInstallationRow(db::Recordset &row);

// The District and Ward of the tbl_District row `row` stands on, for a form that
// keeps the row open for its other columns; not found when it is at its end.
Installation InstallationOf(const db::Recordset &row);

Installation ReadInstallation(const db::Reader &cn);
Installation ReadInstallation();

// The school installations of District "06" and "11" (exactly, no trimming):
// every bill is paid in installments and printed as the district's coupon bill
// (so no address page of the school bill), and the distribution file has a
// comma-separated file beside it. The one place the districts are named.
bool IsInstallmentDistrict(const std::string &district);

// Opens the Millfile row of the District and Ward on `millfile`.
void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward,
                              const db::Reader &cn);
void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward);

// Opens the county-wide Millfile row (District "00", Ward "0"): the county
// millages and percentages.
void OpenCountyMillfile(db::Recordset &millfile, const db::Reader &cn);
void OpenCountyMillfile(db::Recordset &millfile);

// Opens the first Millfile row: the school editions hold only the installation's.
void OpenFirstMillfile(db::Recordset &millfile, const db::Reader &cn);
void OpenFirstMillfile(db::Recordset &millfile);


// The dates of a Millfile row, as Maintain Millages names them.
enum class MillfileDate { Mail, Discount, FirstFace, LastFace, Penalty, LastTax, TaxClaim, Payment1, Payment2, Payment3 };
struct MillfileDateColumn {
    MillfileDate date;
    const char *column;
    const char *label;
};
// Every date of the row, in the order the millage forms show them.
std::span<const MillfileDateColumn> MillfileDateColumns();
const MillfileDateColumn &DateColumnOf(MillfileDate date);

// The two dates the period of a payment is decided by.
inline constexpr MillfileDate kPeriodDates[] = {MillfileDate::Discount, MillfileDate::Penalty};
// The due dates of the three installments, for a bill payable in them.
inline constexpr MillfileDate kInstallmentDates[] = {MillfileDate::Payment1, MillfileDate::Payment2,
                                                     MillfileDate::Payment3};

// A date as a Millfile row holds it: nothing for Null, blank or a text that is
// no date.
std::optional<vb::Date> MillfileDateValue(const vb::Variant &value);

// What a reader finds of the dates it needs in the installation's Millfile row:
// those not set (no row at all: every one), and a discount date that is not
// before the penalty date (where both are needed and set), which would give
// the discount to a date of the penalty period.
struct MillfileDatesCheck {
    std::vector<std::string> missing; // labels, in the order asked
    std::optional<vb::Date> discDate, penDate;
    bool disordered = false;
    bool Usable() const { return missing.empty() && !disordered; }
    // "The installation's Discount Date and Penalty Date are not set." or "The
    // installation's Discount Date 07/01/2019 is not before its Penalty Date
    // 04/30/2019."; empty when usable.
    std::string Reason() const;
    // The reason and where the collector sets the dates.
    std::string Refusal() const;
};
MillfileDatesCheck CheckMillfileDates(const db::Recordset &millfile, std::span<const MillfileDate> needed);
MillfileDatesCheck CheckMillfileDates(const db::Recordset &millfile, std::initializer_list<std::span<const MillfileDate>> needed);

// Where the collector sets the installation's dates.
inline constexpr const char *kSetDatesWhere = "Set them under Utilities, Maintain Millages.";

// The first day of the tax year the installation collects: January 1 of the
// row's TaxYear; nothing when the row holds no year.
std::optional<vb::Date> TaxYearStart(const db::Recordset &millfile);
// The refusal of a date before that day, naming both ("Date Received 5/15/2018
// is before tax year 2019, which begins 1/1/2019."): a slip of the year would
// take a period nobody is in. Empty from that day on, and when no year is known.
std::string BeforeTaxYearRefusal(const std::string &what, const vb::Date &date,
                                 const std::optional<vb::Date> &taxYearStart);

} // namespace ledger
