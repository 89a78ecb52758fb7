// Every date column of every program's schema, holding what another tool may
// leave there, written with SQLite's own statements and the checks off: each
// shape a date column's CHECK admits (the column's own day with a time of day,
// "hh:mm" after a blank or a "T", trailing blanks, its bytes as a blob) and
// shapes it refuses (a day the calendar lacks, a typed form, a text that is no
// date). Each is run through every reader of that column: the recordset, the
// SQL conditions the reports, the receipt ranges and the data verification
// compare by (Is Null and a range of days, through stored_day()), the restore's
// check of a backup's values, and the column's own readers below. What the
// CHECK admits reads as its day on every path and the restore takes it; what it
// refuses reads as a date not given everywhere, and the restore refuses the
// file naming the column.
//
// Readers left out, each with its reason:
//   - the receipt query's date lookup (TCReceipt.RDate): it finds in the file's
//     own order of the stored text, where a time of day sorts within its day;
//   - the receipts' and refunds' RDate, the batches' DisbDate and the school
//     interim bills' IntDate are shown and printed, never compared: they read
//     through the recordset, which is enumerated;
//   - the distribution's cut: it takes the receipts by their numbers, whose
//     first eight digits are the day, not by a date column.
#include "MenuRuns.h"
#include "core/WritableDatabase.h"

#include "core/ReceiptRanges.h"
#include "distribution/backup/BackupService.h"
#include "ledger/OddValues.h"
#include "ledger/Installation.h"
#include "reports/common/ReportFrame.h"

#include "Retype.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <set>

using core::gcnWritable;

using namespace forms;
using namespace menu_runs;

namespace {

struct ShapeCase {
    const char *name;
    const char *stored; // native SQL over the column's day as the codec writes it, "?"
    bool isDate;        // the CHECK admits it and every reader reads its day
    bool hasTime;       // read with a time of day
};
constexpr ShapeCase kShapes[] = {
    {"a time of day", "? || ' 14:30:00'", true, true},
    {"hours and minutes", "? || ' 14:30'", true, true},
    {"hours and minutes after a T", "? || 'T14:30'", true, true},
    {"trailing blanks", "? || '  '", true, false},
    {"its bytes as a blob", "cast(? as blob)", true, false},
    {"a day the calendar lacks", "'2019-04-31'", false, false},
    {"the typed form", "strftime('%m/%d/%Y', ?)", false, false},
    {"its day and more", "? || 'x'", false, false},
    {"a text that is no date", "'not a date'", false, false},
};


class StoredDates : public MenuRunsTest {
protected:
    void SetUp() override
    {
        const Program &p = GetParam();
        fixtures::TempDatabase &db = Database(p.edition, 8);
        db::Connection cn = db.open();
        Fill(cn, p.edition);
        cn.Execute("Update tbl_Printers set DeviceName = 'LASER-1'");
        cn.Execute("Update TCMaster set PayFlag = ' ' where PayFlag Is Null");
        cn.Execute("Insert into TCAdds (Control, BillNo, AdjDate, Reason) values ('100001', '    1', "
                   "'03/10/2019', 'NEW HOUSE')");
        cn.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '01/31/2019')");
        if (p.district)
            MoveInstallation(cn, p.district);
        cn.Close();
        main_ = &Start();
    }
    void TearDown() override { EndProgram(main_); }
    Edition E() const { return GetParam().edition; }
    void GoodDates() { GoodPeriodDates(E()); }

    // The shape written over every dated row of the column, as another tool writes it.
    void Store(const std::string &table, const std::string &column, const ShapeCase &shape)
    {
        std::string value = shape.stored;
        for (std::size_t at = value.find('?'); at != std::string::npos; at = value.find('?', at + column.size()))
            value.replace(at, 1, column);
        gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON; Update " + table + " set " + column + " = " +
                                  value + " where " + column + " Is Not Null; PRAGMA ignore_check_constraints = OFF");
    }
    long Count(const std::string &sql, const db::Params &params = {})
    {
        return long(gcnWritable.Execute("Select Count(*) as n from " + sql, params)["n"].whole());
    }

    // Receive Payment with the date typed and left, then bill 1 looked up: what
    // was said, and whether the bill was taken.
    bool LookUp(const std::string &date, std::vector<std::string> &said)
    {
        GoAhead answers(said);
        std::vector<Form *> opened = OpenedBy(MenuActionFor(E(), "mnuPaymentsReceivePayments"));
        if (opened.empty())
            throw std::logic_error("Receive Payment opened nothing");
        Form &f = *opened.front();
        fixtures::Retype(driver, Box(f, "txtDate"), date);
        driver.Tab();
        // The last bill, which the fixture leaves unpaid and unchanged.
        const std::string billNo =
            vb::Trim(gcnWritable.Execute("Select Max(BillNo) as b from TCMaster")["b"].text());
        fixtures::Retype(driver, Box(f, "txtBillNo"), billNo);
        driver.Tab();
        const bool taken = !Box(f, "txtBillNo").Enabled();
        f.Unload();
        return taken;
    }

    frmZivIduvezudu *main_ = nullptr;
};

TEST_P(StoredDates, EveryReaderOfADateColumnReadsItsDayOrNoDate)
{
    const setup::Edition edition = SetupEdition(E());
    std::set<std::string> enumerated;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
            if (c.kind != setup::Kind::Date)
                continue;
            const std::string where = t.name + "." + c.name;
            enumerated.insert(where);
            const long rows = Count(t.name);
            ASSERT_GT(rows, 0) << where;
            // A column the fixture leaves Null gets a day on its first row.
            if (Count(t.name + " where " + c.name + " Is Not Null") == 0)
                gcnWritable.Execute("Update " + t.name + " set " + c.name + " = '01/15/2019' where rowid = (Select "
                                    "min(rowid) from " + t.name + ")");
            // The rows as they are, to be put back after each shape.
            std::vector<std::pair<long long, vb::Variant>> before;
            std::vector<std::string> days;
            for (db::Recordset rs = gcnWritable.Execute("Select rowid as r, " + c.name + " as d from " + t.name +
                                                        " order by rowid");
                 !rs.Eof(); rs.MoveNext()) {
                before.emplace_back(rs["r"].whole(), rs["d"]);
                if (!rs["d"].isNull())
                    days.push_back(vb::Format(rs["d"], "mm/dd/yyyy"));
            }
            const long dated = long(days.size());
            const std::string first = days.front();
            const vb::Date firstDay = vb::CDate(first);
            const long onDay = long(std::count(days.begin(), days.end(), first));
            const long after = long(std::count_if(days.begin(), days.end(), [&](const std::string &d) {
                return vb::CDate(d).serial() > firstDay.serial();
            }));
            for (const ShapeCase &s : kShapes) {
                SCOPED_TRACE(where + " holding " + s.name);
                GoodDates();
                Store(t.name, c.name, s);
                const bool noDate = !s.isDate;

                // The recordset: Null, or the row's own day with its time.
                std::vector<std::string> read;
                for (db::Recordset rs = gcnWritable.Execute("Select " + c.name + " as d from " + t.name +
                                                            " order by rowid");
                     !rs.Eof(); rs.MoveNext()) {
                    if (rs["d"].isNull())
                        continue;
                    ASSERT_NE(rs["d"].asDate(), nullptr) << rs["d"].text();
                    EXPECT_EQ(rs["d"].asDate()->hasTime(), s.hasTime);
                    read.push_back(vb::Format(rs["d"], "mm/dd/yyyy"));
                }
                EXPECT_EQ(read, noDate ? std::vector<std::string>{} : days);

                // The SQL conditions: Is Null, a report's range of one day (a
                // date not given is on every report, as a Null is), a later
                // day, Between.
                EXPECT_EQ(Count(t.name + " where " + c.name + " Is Null"), noDate ? rows : rows - dated);
                EXPECT_EQ(Count(t.name + " where " + reports::InDateRange(c.name), {firstDay, firstDay}),
                          noDate ? rows : rows - dated + onDay);
                EXPECT_EQ(Count(t.name + " where " + c.name + " > ?", {first}), noDate ? 0 : after);
                EXPECT_EQ(Count(t.name + " where " + c.name + " <= ?", {first}), noDate ? 0 : dated - after);
                EXPECT_EQ(Count(t.name + " where " + c.name + " Between ? And ?", {first, first}), noDate ? 0 : onDay);

                // A backup of it is restored; a value that is no date is named,
                // as Verify Data names it, by its column.
                const std::string restorable =
                    distribution::CheckRestorable(gcnWritable.DatabasePath(), core::EditionSettingsFor(E()));
                EXPECT_EQ(restorable.find(where + " "), std::string::npos) << restorable;
                const ledger::OddValuesFound odd =
                    ledger::OddValuesIn(gcnWritable.DatabasePath(), core::EditionSettingsFor(E()).Code);
                EXPECT_EQ(odd.unreadable, "");
                EXPECT_EQ(std::any_of(odd.values.begin(), odd.values.end(),
                                      [&](const ledger::OddValue &v) { return v.table + "." + v.column == where; }),
                          noDate);

                if (where == "TCVoidReceipt.VDate") {
                    // A void dated by no day lies with its receipt; one with a
                    // time of day, on its own day.
                    const std::string voided = std::string("TCReceipt where ") + receipt_ranges::kVoidedInRange;
                    EXPECT_EQ(Count(voided, {firstDay.addDays(-1)}), noDate ? 1 : 0);
                    EXPECT_EQ(Count(voided, {firstDay}), 1);
                    EXPECT_EQ(Count(std::string("TCVoidReceipt where ") + receipt_ranges::kVoidsOfOtherRanges,
                                    {"999999999999", firstDay, firstDay}),
                              noDate ? 0 : 1);
                }
                if (t.name == "Millfile") {
                    ledger::MillfileDate date{};
                    for (const ledger::MillfileDateColumn &m : ledger::MillfileDateColumns())
                        if (m.column == c.name)
                            date = m.date;
                    const std::string label = ledger::DateColumnOf(date).label;
                    db::Recordset millfile;
                    ledger::OpenFirstMillfile(millfile);
                    const ledger::MillfileDate needed[] = {date};
                    const ledger::MillfileDatesCheck check = ledger::CheckMillfileDates(millfile, needed);
                    millfile.Close();
                    EXPECT_EQ(check.Reason(), noDate ? "The installation's " + label + " is not set." : "");
                    // The payment's period, at the desk: refused naming the
                    // date, or priced by its day.
                    if (date == ledger::MillfileDate::Discount || date == ledger::MillfileDate::Penalty) {
                        const long receipts = Count("TCReceipt");
                        std::vector<std::string> said;
                        EXPECT_EQ(LookUp("04/30/2019", said), !noDate) << ::testing::PrintToString(said);
                        if (noDate) {
                            const std::string refusal = "message [Receive Payment] The period of the date received "
                                                        "cannot be decided.\r\nThe installation's " +
                                                        label + " is not set.\r\nSet them under Utilities, "
                                                                "Maintain Millages.";
                            EXPECT_NE(std::find(said.begin(), said.end(), refusal), said.end())
                                << ::testing::PrintToString(said);
                        }
                        EXPECT_EQ(Count("TCReceipt"), receipts);
                    }
                }
                for (const auto &[rowid, value] : before)
                    gcnWritable.Execute("Update " + t.name + " set " + c.name + " = ? where rowid = ?",
                                        {value, rowid});
            }
        }
    // The columns the readers above name are among those enumerated.
    for (const char *named : {"TCVoidReceipt.VDate", "Millfile.DiscDate", "Millfile.PenDate", "TCAdjust.AdjDate",
                              "TCAdds.AdjDate", "TCAddress.ADate", "TCReceipt.VDate"})
        EXPECT_TRUE(enumerated.count(named)) << named;
}

INSTANTIATE_TEST_SUITE_P(Programs, StoredDates, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
