/*
 * Checks the readers of the installation's own row, of the dates and tax year in Millfile, and the
 * rule for installment districts. The tests that need data build a temporary database for one
 * edition, open it as the program database, change rows with SQL and compare what the readers
 * return with exact values. Since ReadInstallation takes no connection, the program database has
 * to be open before it is called and is closed again at the end of each such test.
 */
#include "ledger/Installation.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "SourceWalk.h"
#include "TempDatabase.h"

#include "vb/Variant.h"

#include <gtest/gtest.h>

#include <regex>

namespace ledger {
namespace {

TEST(Installation, TheRowAFormKeepsOpenAndTheOneReadAfreshAgree)
{
    // Declared first, so it is destroyed last, after the recordsets below and after the program
    // database has been closed.
    fixtures::TempDatabase db{Edition::School};
    fixtures::OpenProgramDatabase(db.connectionString());
    fixtures::Execute("Update tbl_District set District = '06', Ward = '1'");
    db::Recordset row;
    OpenInstallationRow(row);
    // One result comes from the recordset already open, the other from a read of its own; both
    // must give the same values.
    for (const Installation &inst : {InstallationOf(row), ReadInstallation()}) {
        EXPECT_TRUE(inst.found);
        EXPECT_EQ(inst.District, "06");
        EXPECT_EQ(inst.Ward, "1");
    }
    row.Close();

    // No installation: nothing found, and blanks rather than an error.
    fixtures::Execute("Delete from tbl_District");
    OpenInstallationRow(row);
    // Never opened at all, yet it must read like the open recordset without a row: not found, with
    // blank fields.
    db::Recordset closed;
    for (const Installation &inst : {InstallationOf(row), InstallationOf(closed), ReadInstallation()}) {
        EXPECT_FALSE(inst.found);
        EXPECT_EQ(inst.District, "");
        EXPECT_EQ(inst.Ward, "");
    }
    row.Close();
    fixtures::CloseProgramDatabase();
}


TEST(Installation, ADateOfTheRowIsSetOnlyWhenItReadsAsADate)
{
    const vb::Date day = vb::Date::fromYMD(2019, 4, 30);
    EXPECT_EQ(MillfileDateValue(vb::Variant(day)), day);
    // Text in month/day/year form gives the same day as a stored date, while null, empty, blank or
    // wordy values below give no date.
    EXPECT_EQ(MillfileDateValue(vb::Variant(std::string("04/30/2019"))), day);
    for (const vb::Variant &unset : {vb::Variant(vb::Null), vb::Variant(), vb::Variant(std::string()),
                                     vb::Variant(std::string("   ")), vb::Variant(std::string("SOON"))})
        EXPECT_FALSE(MillfileDateValue(unset).has_value()) << unset.text();
}

TEST(Installation, ThePeriodDatesDecideAPeriodOnlyWhenSetAndInOrder)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const Installation inst = ReadInstallation();
    struct Case {
        // Spliced into the Update as written, so a date brings its own quotes and Null stands
        // bare.
        const char *disc, *pen; // SQL
        const char *reason;
    } cases[] = {
        {"'04/30/2019'", "'07/01/2019'", ""},
        {"Null", "'07/01/2019'", "The installation's Discount Date is not set."},
        {"'04/30/2019'", "Null", "The installation's Penalty Date is not set."},
        {"Null", "Null", "The installation's Discount Date and Penalty Date are not set."},
        {"'07/01/2019'", "'07/01/2019'",
         "The installation's Discount Date 07/01/2019 is not before its Penalty Date 07/01/2019."},
        {"'08/31/2019'", "'07/01/2019'",
         "The installation's Discount Date 08/31/2019 is not before its Penalty Date 07/01/2019."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.disc) + " " + c.pen);
        // Without a where clause every Millfile row takes the dates, so the installation's row has
        // them whichever it is.
        fixtures::Execute(std::string("Update Millfile set DiscDate = ") + c.disc + ", PenDate = " + c.pen);
        db::Recordset millfile;
        OpenInstallationMillfile(millfile, inst.District, inst.Ward);
        const MillfileDatesCheck check = CheckMillfileDates(millfile, kPeriodDates);
        // An empty reason marks the usable case. The order is strict: 07/01/2019 against
        // 07/01/2019 is refused just as 08/31/2019 is.
        EXPECT_EQ(check.Usable(), std::string(c.reason).empty());
        EXPECT_EQ(check.Reason(), c.reason);
        EXPECT_EQ(check.Refusal(), check.Usable() ? "" : std::string(c.reason) + "\r\n" + kSetDatesWhere);
        // Asked once, a date is named once, in the order asked.
        const MillfileDatesCheck twice =
            CheckMillfileDates(millfile, {kPeriodDates, std::span<const MillfileDate>(kPeriodDates)});
        EXPECT_EQ(twice.Reason(), check.Reason());
    }
    // No row at all: every date asked is missing.
    db::Recordset none;
    OpenInstallationMillfile(none, "99", "9");
    EXPECT_EQ(CheckMillfileDates(none, kPeriodDates).Reason(),
              "The installation's Discount Date and Penalty Date are not set.");
    // Two names are joined by "and" alone; five take commas, with "and" before the last. The names
    // follow the order of the lists asked.
    EXPECT_EQ(CheckMillfileDates(none, {kPeriodDates, std::span<const MillfileDate>(kInstallmentDates)}).Reason(),
              "The installation's Discount Date, Penalty Date, Payment1 Date, Payment2 Date, and Payment3 Date "
              "are not set.");
    fixtures::CloseProgramDatabase();
}

TEST(Installation, TheTaxYearBeginsOnTheFirstOfJanuaryOfTheRowsYear)
{
    fixtures::TempDatabase db{Edition::School};
    fixtures::OpenProgramDatabase(db.connectionString());
    db::Recordset millfile;
    OpenFirstMillfile(millfile);
    EXPECT_EQ(TaxYearStart(millfile), vb::Date::fromYMD(2019, 1, 1));
    const std::optional<vb::Date> start = TaxYearStart(millfile);
    // The last day before the year is refused and January 1 itself is accepted; without a known
    // start even a date in 1900 passes.
    EXPECT_EQ(BeforeTaxYearRefusal("Date Received", vb::Date::fromYMD(2018, 12, 31), start),
              "Date Received 12/31/2018 is before tax year 2019, which begins 1/1/2019.");
    EXPECT_EQ(BeforeTaxYearRefusal("Date Received", vb::Date::fromYMD(2019, 1, 1), start), "");
    EXPECT_EQ(BeforeTaxYearRefusal("Date Received", vb::Date::fromYMD(1900, 1, 1), std::nullopt), "");
    for (const char *year : {"Null", "''", "'19'", "'TY19'"}) {
        fixtures::Execute(std::string("Update Millfile set TaxYear = ") + year);
        // Opened again after each Update so the new value is read. A two-digit '19' is not widened
        // to 2019; it gives no start.
        OpenFirstMillfile(millfile);
        EXPECT_FALSE(TaxYearStart(millfile).has_value()) << year;
    }
    fixtures::CloseProgramDatabase();
}

TEST(Installation, TheInstallmentDistrictsAreDecidedOnceAndExactly)
{
    struct Case {
        const char *district;
        bool installments;
    };
    // The comparison is exact: a missing zero or a blank on either side makes it another district.
    for (const Case &c : {Case{"06", true}, Case{"11", true}, Case{"6", false}, Case{"06 ", false},
                          Case{" 11", false}, Case{"01", false}, Case{"110", false}, Case{"", false}})
        EXPECT_EQ(IsInstallmentDistrict(c.district), c.installments) << "'" << c.district << "'";

    // The coupon bill, the installments, the address page and the comma-separated
    // file all ask the one rule: no other source compares a district with both.
    const std::regex decision(R"re(==\s*"06"[^;]*==\s*"11"|==\s*"11"[^;]*==\s*"06")re");
    // The pattern finds both comparisons, in either order, with no semicolon between them, so
    // district == "06" || district == "11" matches even across a line break.
    const int scanned = sourcewalk::WalkSources([&](const std::filesystem::path &path, const std::string &text) {
        if (path.generic_string() != "ledger/Installation.cpp") {
            EXPECT_FALSE(std::regex_search(text, decision)) << path;
        }
    });
    // A walk that found no sources would pass the check above without testing anything.
    EXPECT_GT(scanned, 100);
}

} // namespace
} // namespace ledger
