// The programs write '' and 0 themselves, but a file made elsewhere may hold Null
// in any column. Every column of every table of the schema is turned Null
// against its own '' or 0, a bill's discount or penalty amount against its face,
// a key the rows are found by ('' stands for it on one row of a unique key)
// against '', and a date against the date it holds (its printed and shown dates
// taken out of both); each program then runs its desk and every report, proof,
// tax return and distribution run. What was said, shown, printed and written
// must be the same, and every stored row after, as the programs read it.
// The desk looks bills up for payment in the discount and the penalty period,
// lists taxpayers and receipts, steps through the individual query, shows the
// receipt totals, prints tax bills and verifies the data; it saves through
// every form of the menus that writes: a payment, one overpaid with its refund
// (a payee, and the rest to the owner), a change of address, a void, an
// adjustment, an added bill and an exoneration (and in the county editions an
// unexoneration), a mortgage company's payment file, a millage change, the
// printers of the roles; after the runs, where the program reverses
// distributions, the one they made.
// The file holds earlier batches, as one restored from another office's
// backup does (a receipt distribution with a voided receipt and its void, a
// refund distribution), so the distribution tables have rows to set Null and
// the runs make the batches after them; every table of each file holds a row
// when the Nulls go on, but those named in kNoRows with the reason.
// The columns go in groups (one table, one kind of value; each key alone), on
// every other row and on every row, so a run of a program takes seconds.
// Left out, each with its reason where GroupOf leaves it: a printer's device
// name, the installation rows' District and Ward, the counters, the
// installation's dates. The menu items no desk or run works in are in
// kLeftOut, each with its reason.
#include "MenuRuns.h"

#include "bills/AdjustForm.h"
#include "distribution/frmDistributeReceipts.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/ProgramEdition.h"
#include "ledger/Distributions.h"
#include "ledger/PeriodAmounts.h"

#include "Retype.h"
#include "forms/DataGrid.h"
#include "forms/FileLists.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>
#include <regex>

using core::SetProgramEdition;
using core::gcnWritable;
using distribution::frmDistributeReceipts;

using namespace forms;
using namespace menu_runs;

namespace {

// The text columns the rows are found and told apart by: each is tried alone, as
// a Null there and an empty one find the same rows (none).
bool IsKey(const std::string &column)
{
    static const char *const kKeys[] = {"BillNo", "District", "Ward", "RecNum", "PrinterType", "DeviceName", "State"};
    for (const char *k : kKeys)
        if (vb::UCase(column) == vb::UCase(k))
            return true;
    return false;
}

// The menu items whose forms write and that the desk does not work in, each
// with its reason.
const std::map<std::string, std::string> kLeftOut = {
    {"mnuUtilitiesBackup", "copies the database file as it stands; no row is read or written"},
    {"mnuUtilitiesRestore",
     "replaces the database file with a backup, which its check takes whole or refuses; its own tests try "
     "backups holding unusable values"},
    {"mnuUtilitiesZipAndEmail", "zips the database file and sends it; no row is read or written"},
};

std::optional<Group> GroupOf(const setup::TableDef &t, const setup::ColumnDef &c)
{
    // A printer's device name Null is "no printer assigned", '' a name no
    // printer has: the two are told apart on purpose.
    if (vb::UCase(c.name) == "DEVICENAME")
        return std::nullopt;
    // The counters: Null gives no next number, and the payment says so in its
    // own words (the counter faults' test); the restore refuses such a file.
    if (t.name == "TCReceiptNum" || t.name == "TCBillNum")
        return std::nullopt;
    // The installation's dates. DiscDate and PenDate decide a payment's period:
    // without them the payment, the millage form and the restore refuse, in
    // their own tests. The others print on the bills, right-aligned after their
    // words, so a bill without them cannot be compared with one that has them.
    if (t.name == "Millfile" && c.kind == setup::Kind::Date)
        return std::nullopt;
    // The installation's rows, found by District and Ward: without them, blank
    // or Null alike, no program starts (the restore refuses such a file and the
    // start-up names the row; both are tried in their own tests).
    const std::string installationKey = vb::UCase(c.name);
    if ((installationKey == "DISTRICT" || installationKey == "WARD") &&
        (t.name == "tbl_District" || t.name == "Millfile" || t.name == "tbl_Twpboro"))
        return std::nullopt;
    if (IsKey(c.name))
        return c.kind == setup::Kind::Text ? std::optional<Group>(Group::Key) : std::nullopt;
    switch (c.kind) {
    case setup::Kind::Text:
    case setup::Kind::Flag:
        return Group::Text;
    case setup::Kind::Long:
    case setup::Kind::Integer:
    case setup::Kind::Double:
    case setup::Kind::YesNo:
        return Group::Number;
    case setup::Kind::Currency:
        return IsBillTable(t.name) && ledger::FaceOfPeriodColumn(c.name) ? Group::PeriodAmount : Group::Number;
    case setup::Kind::Date:
        return Group::Date;
    }
    return std::nullopt;
}

// Every group of columns of the edition's schema, table by table.
std::vector<Variant> Variants(Edition e)
{
    std::vector<Variant> out;
    for (const setup::TableDef &t : setup::tables()) {
        std::map<Group, std::vector<std::string>> groups;
        for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e)))
            if (std::optional<Group> g = GroupOf(t, c))
                groups[*g].push_back(c.name);
        for (auto &[g, columns] : groups) {
            std::vector<std::vector<std::string>> sets = {columns};
            if (g == Group::Key) // each key alone: the rows are found by it
                sets.assign(columns.size(), {});
            for (std::size_t k = 0; g == Group::Key && k < columns.size(); ++k)
                sets[k] = {columns[k]};
            for (const std::vector<std::string> &set : sets) {
                if (g == Group::Key && InUniqueKey(t, set[0])) {
                    out.push_back({t.name, g, set, "first row"});
                    continue;
                }
                for (const char *rows : {"odd rows", "every row"})
                    out.push_back({t.name, g, set, rows});
            }
        }
    }
    return out;
}

class NullColumnsTest : public DeskAndRunsTest {};

// A date has no empty value of its own: the run with the row's date is the
// one compared, its printed and shown dates taken out of both (and a printed
// item left blank by that). The data verification names a change without its
// date, which is no fault of the change: its own test reads that report.
void WithoutDates(std::vector<std::string> &log)
{
    static const std::regex kDate(R"(\b\d{1,2}/\d{1,2}/\d{4}\b|\b\d{4}-\d{2}-\d{2}\b)");
    static const std::regex kBlankItem(R"(^page \d+ at [-0-9.]+,[-0-9.]+: *$)");
    std::vector<std::string> kept;
    bool verifying = false;
    for (std::string &line : log) {
        if (line.starts_with("desk ") || line.starts_with("run "))
            verifying = line == "desk mnuUtilitiesVerifyData";
        line = std::regex_replace(line, kDate, "");
        if (!verifying && !std::regex_match(line, kBlankItem))
            kept.push_back(line);
    }
    log = std::move(kept);
}

TEST_P(NullColumnsTest, NullReadsAsTheProgramsOwnEmptyTextZeroOrFace)
{
    const Program &program = GetParam();
    for (const Variant &v : Variants(program.edition)) {
        SCOPED_TRACE(v.Name());
        std::vector<std::string> own = Run(program, &v, false);
        std::vector<std::string> nulls = Run(program, &v, true);
        if (v.group == Group::Date) {
            WithoutDates(own);
            WithoutDates(nulls);
        }
        if (own == nulls)
            continue;
        for (std::size_t i = 0; i < std::max(own.size(), nulls.size()); ++i) {
            const std::string a = i < own.size() ? own[i] : "(none)";
            const std::string b = i < nulls.size() ? nulls[i] : "(none)";
            if (a != b) {
                std::string before;
                for (std::size_t j = i > 4 ? i - 4 : 0; j < i; ++j)
                    before += "\n  " + own[j];
                ADD_FAILURE() << "first difference at line " << i << ", after:" << before << "\n  own: " << a
                              << "\n  Null: " << b;
                break;
            }
        }
    }
}

// The fixture reaches what it is for: the desk shows bills and the runs print.
TEST_P(NullColumnsTest, TheDeskAndTheRunsShowTheFixture)
{
    checkPrinted = true;
    const std::vector<std::string> log = Run(GetParam(), nullptr, false);
    auto has = [&](const std::string &start) {
        return std::any_of(log.begin(), log.end(), [&](const std::string &l) { return l.starts_with(start); });
    };
    EXPECT_TRUE(has("job "));
    // Every table of each file the runs read holds a row when the Nulls go on,
    // the earlier batches' tables too, but those named here with the reason.
    const std::map<std::pair<Edition, std::string>, const char *> kNoRows = {
        {{Edition::School, "Spectax"},
         "the school district's file carries the special taxes, but no form of its program reads them"},
    };
    for (const auto &[edition, empty] : emptyAtNulls)
        for (const std::string &t : empty)
            EXPECT_TRUE(kNoRows.count({edition, t})) << t << " holds no row in the file of edition " << int(edition);
    for (const auto &[where, why] : kNoRows)
        if (emptyAtNulls.count(where.first)) {
            EXPECT_TRUE(emptyAtNulls[where.first].count(where.second)) << where.second << " is named empty but holds rows";
        }
    // The runs' batch follows the earlier one: its report reads where that one ended.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string &l) {
        return l.find("Distribution #02 from 01/15/2019") != std::string::npos;
    }));
    EXPECT_TRUE(has("dtgMasterList row 0:"));
    EXPECT_TRUE(has("txtTotal: $"));
    // The saves were made: the desk's messages say so, each as often as it saves.
    auto said = [&](const std::string &end) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string &l) { return l.starts_with("message [") && l.ends_with(end); });
    };
    const bool unexonerates = GetParam().edition == Edition::County || GetParam().edition == Edition::CountyInterim1;
    const std::pair<const char *, long> kSaves[] = {
        {"Payment Received", 2},
        {"Address Changed.", 1},
        {"Receipt Voided", 1},
        {"Adjustment Recorded", unexonerates ? 5 : 3},
        {"at the address of the bill.", 1}, // the refund's rest, to the owner
        {"Record Changed", 1},
        {"Update Complete", 1}, // the mortgage company's file
    };
    for (const auto &[end, times] : kSaves)
        EXPECT_EQ(said(end), times) << end << ":\n" << ::testing::PrintToString(log);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "desk mnuDistributionReverseDistribution") == log.end() ||
                said("Distibution Reversal Complete.") == 1);
    // The refund's first payee, at the owner's address.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "txtRefundLeft: $50.00") != log.end());
    // What the desk's form of an item said and printed.
    auto section = [&](const std::string &item) {
        std::vector<std::string> lines;
        auto at = std::find(log.begin(), log.end(), "desk " + item);
        EXPECT_NE(at, log.end()) << item;
        for (; at != log.end() && ++at != log.end() && !at->starts_with("desk ") && !at->starts_with("run ");)
            if (at->starts_with("message [") || at->starts_with("job "))
                lines.push_back(*at);
        return lines;
    };
    // The mortgage company's record was posted: no error report.
    EXPECT_EQ(section("mnuPaymentsMortgageCompanies"),
              std::vector<std::string>{"message [Update From Mortgage Companies] Update Complete"});
    // The printers were saved: the form closes without a word.
    EXPECT_EQ(section("mnuPrinters"), std::vector<std::string>{});
    // The distribution file is compared as the runs wrote it, before the reversal deletes it.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string &l) {
        return l.starts_with("file Dist-") && l.find("/.") == std::string::npos; // not the batch's stamp
    }));
}

// Every item of every menu the program carries is worked in by the desk or a
// run, or named with the reason it is not.
TEST_P(NullColumnsTest, EveryMenuItemIsWorkedInOrNamed)
{
    // The desk and the runs, as the fixture's run drives them.
    Run(GetParam(), nullptr, false);
    const Edition e = GetParam().edition;
    for (const std::string &item : carried) {
        if (!MenuActionFor(e, item) || driven.count(item) ||
            std::find(std::begin(kRuns), std::end(kRuns), item) != std::end(kRuns))
            continue;
        EXPECT_TRUE(kLeftOut.count(item) || kNotRuns.count(item)) << item << " is neither worked in nor named";
    }
    for (const auto &[item, why] : kLeftOut)
        EXPECT_FALSE(driven.count(item)) << item << " is named as left out but worked in";
}

// Whole numbers and rates a column admits past what the programs work with:
// 2^40 in every whole-number column of a table (each row its own, so a unique
// key still holds), 1e300 in every rate. The desk and every run either go
// through or stop with an Overflow that names the column; no message is the
// runtime's bare word for it. An amount column holds ten-thousandths as a whole
// number: its CHECK refuses 1e300 (tried below), and every whole number it
// admits is an amount the programs hold, so the amounts are covered by the CHECK.
TEST_P(NullColumnsTest, AWholeNumberOrRateBeyondTheProgramsIsSaidByItsColumn)
{
    const Program &program = GetParam();
    // The runtime's own word for an overflow, as its conversions give it.
    std::string bare;
    try {
        vb::Variant(1e300).whole();
    } catch (const vb::Error &e) {
        bare = e.what();
    }
    ASSERT_FALSE(bare.empty());
    {
        fixtures::TempDatabase file(program.edition, 1);
        db::Connection cn = file.open();
        for (const setup::TableDef &t : setup::tables())
            for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(program.edition))) {
                if (c.kind != setup::Kind::Currency)
                    continue;
                EXPECT_TRUE(cn.Execute("Select Count(*) as n from (Select 1e300 as " + c.name + ") where " +
                                       setup::columnCheck(c))["n"].whole() == 0)
                    << t.name << "." << c.name << " admits 1e300";
            }
    }
    for (const setup::TableDef &t : setup::tables()) {
        Variant v{t.name, Group::Number, {}, "every row"};
        for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(program.edition)))
            if (c.kind == setup::Kind::Long || c.kind == setup::Kind::Integer || c.kind == setup::Kind::Double)
                v.columns.push_back(c.name);
        if (v.columns.empty())
            continue;
        SCOPED_TRACE(t.name);
        // What the start-up says before the desk's own answers are set up, too.
        std::vector<std::string> log;
        GoAhead atStart(log);
        try {
            const std::vector<std::string> ran = RunWith(program, &v, [](const setup::ColumnDef &c) {
                return std::string(c.kind == setup::Kind::Double ? "1e300" : "1099511627776 + rowid");
            });
            log.insert(log.end(), ran.begin(), ran.end());
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow) << e.what();
            const std::string said = e.what();
            EXPECT_TRUE(std::any_of(v.columns.begin(), v.columns.end(), [&](const std::string &column) {
                return said.find("." + column + " of ") != std::string::npos;
            })) << "names no column: " << said;
            EndProgram(nullptr);
        }
        for (const std::string &line : log) {
            if (!line.starts_with("message [") || !line.ends_with(bare))
                continue;
            ADD_FAILURE() << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, NullColumnsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
