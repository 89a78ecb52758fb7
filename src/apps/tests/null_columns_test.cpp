// The programs write '' and 0 themselves, but a file made elsewhere may hold Null
// in any column. Every column of every table of the schema is turned Null
// against its own '' or 0, a bill's discount or penalty amount against its face,
// a key the rows are found by ('' stands for it on one row of a unique key)
// against '', and a date against the date it holds (its printed and shown dates
// taken out of both); each program then runs its desk (the payment lookup in the
// discount and the penalty period, the taxpayer and receipt lists, the tax
// bills, the data verification) and every report, proof, tax return and
// distribution run. What was said, shown, printed and written must be the same.
// The columns go in groups (one table, one kind of value; each key alone), on
// every other row and on every row, so a run of a program takes seconds.
// Left out, each with its reason where GroupOf leaves it: a printer's device
// name, the installation rows' District and Ward, the counters, the
// installation's dates. The desk saves a payment, a change of address and a
// void, and every stored row is compared as the programs read it.
#include "MenuRuns.h"

#include "ledger/PeriodAmounts.h"

#include "Retype.h"
#include "forms/DataGrid.h"
#include "vb/Runtime.h"

#include <optional>
#include <regex>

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

// The tables whose discount and penalty columns are a bill's period amounts (a
// receipt's are differences, and read as 0).
bool IsBillTable(const std::string &table) { return table == "TCMaster" || table == "TCAdjust"; }

// Texts and flags ('' their own), numbers and amounts (0), a bill's period
// amounts (its face), and each text key alone ('').
enum class Group { Text, Number, PeriodAmount, Key, Date };
const char *NameOf(Group g)
{
    static const char *const kNames[] = {"texts", "numbers", "period amounts", "key", "dates"};
    return kNames[int(g)];
}

// A column of one of the table's unique keys: '' may stand on one row only.
bool InUniqueKey(const setup::TableDef &t, const std::string &column)
{
    for (const setup::IndexDef &ix : t.indexes)
        if (ix.unique)
            for (const std::string &c : ix.columns)
                if (vb::UCase(c) == vb::UCase(column))
                    return true;
    return false;
}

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

// One variant: some columns of one table, each set to its own value or to Null.
struct Variant {
    std::string table;
    Group group;
    std::vector<std::string> columns;
    // The rows set: every other row (some Null, some not, the desk's bills among
    // the others), every row (the desk's bills too, and sums of nothing but
    // Null), or a unique key's first row alone ('' may stand once).
    const char *rows = "odd rows";
    std::string Name() const
    {
        return table + " " + NameOf(group) + (group == Group::Key ? " " + columns[0] : "") + ", " + rows;
    }
    std::string Where() const
    {
        static const std::map<std::string, std::string> kWhere = {
            {"odd rows", "rowid Mod 2 = 1"}, {"every row", "1 = 1"}, {"first row", ""}};
        const std::string &w = kWhere.at(rows);
        return w.empty() ? "rowid = (Select min(rowid) from " + table + ")" : w;
    }
};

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

// The programs' own value of the column, as SQL: '' for a text or a flag, 0 for
// a number or an amount, the face for a bill's period amount.
std::string OwnValue(Group g, const std::string &column)
{
    switch (g) {
    case Group::Text:
    case Group::Key:
        return "''";
    case Group::PeriodAmount:
        return ledger::FaceOfPeriodColumn(column);
    case Group::Date:
        return column;
    default:
        return "0";
    }
}

class NullColumnsTest : public MenuRunsTest {
protected:
    // Both variants: the period dates fixed, so the desk's two dates fall in the
    // discount and the penalty period.
    static void Periods(db::Connection &cn)
    {
        cn.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    }

    std::vector<std::string> Run(const Program &program, const Variant *v, bool toNull)
    {
        current_ = program.edition;
        return RunAll(
            program,
            [&](db::Connection &cn, Edition e) {
                Periods(cn);
                if (!v || !setup::findTable(v->table))
                    return;
                // An interim file has the columns of its own edition.
                std::string set;
                for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable(v->table), SetupEdition(e)))
                    if (std::find(v->columns.begin(), v->columns.end(), c.name) != v->columns.end())
                        set += (set.empty() ? "" : ", ") + c.name + " = " +
                               (toNull ? std::string("Null") : OwnValue(v->group, c.name));
                if (set.empty())
                    return;
                cn.Execute("Update " + v->table + " set " + set + " where " + v->Where());
            },
            true);
    }

    // The desk: what the forms show and say as a collector looks bills up.
    void DeskRuns(Edition e, std::vector<std::string> &log) override
    {
        std::vector<std::string> bills;
        for (db::Recordset rs = gcnDatabase.Execute("Select BillNo from TCMaster order by BillNo"); !rs.Eof();
             rs.MoveNext())
            bills.push_back(vb::Trim(rs["BillNo"].text()));
        // Adjusted, unpaid again after a void, and in the school edition paid in
        // part by installments.
        std::vector<std::string> looked = {bills[1], bills[3]};
        if (e == Edition::School)
            looked.push_back(bills[5]);
        for (const char *date : {"04/15/2019", "07/15/2019"})
            for (const std::string &bill : looked)
                Desk(e, "mnuPaymentsReceivePayments", log, [&](Form &f) {
                    fixtures::Retype(driver, Box(f, "txtDate"), date);
                    driver.Tab();
                    fixtures::Retype(driver, Box(f, "txtBillNo"), bill);
                    driver.Tab();
                    Shown(f, log);
                });
        for (const std::string &bill : looked)
            Desk(e, "mnuReportsPrintTaxBill", log, [&](Form &f) {
                fixtures::Retype(driver, Box(f, "txtBillNo"), bill);
                driver.Tab();
                if (f.IsLoaded())
                    Press(f, "cmdOK");
            });
        Desk(e, "mnuQueryTaxpayers", log, [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtName"), "A");
            Press(f, "cmdSearch");
            Shown(f, log);
        });
        Desk(e, "mnuQueryReceipts", log, [&](Form &f) {
            Press(f, "cmdSearch");
            Shown(f, log);
        });
        Desk(e, "mnuUtilitiesVerifyData", log, [&](Form &f) { Press(f, "cmdVerify"); });
        // The saves, each through its own form: the bill unpaid again after its
        // void paid, the adjusted bill's owner moved, that payment voided.
        Desk(e, "mnuPaymentsReceivePayments", log, [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtDate"), "04/15/2019");
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtBillNo"), bills[3]);
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtPayor"), "O");
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtChecknum"), "1234");
            driver.Tab();
            TextBox &amount = Box(f, "txtAmount");
            fixtures::Retype(driver, amount, amount.Text());
            driver.Tab();
            Press(f, "cmdAccept");
            Shown(f, log);
        });
        Desk(e, "mnuPaymentsChangeAddress", log, [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtBillNo"), bills[1]);
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtNewName"), "O'BRIEN PAT");
            fixtures::Retype(driver, Box(f, "txtNewAddr1"), "12 MAIN ST");
            fixtures::Retype(driver, Box(f, "txtNewCity"), "VALCREST");
            auto &state = dynamic_cast<ComboBox &>(Named(f, "cboNewState"));
            state.SetText("");
            driver.Type(state, "PA");
            fixtures::Retype(driver, Box(f, "txtNewZipCode"), "17001");
            Press(f, "cmdAccept");
        });
        Desk(e, "mnuPaymentsVoidReceipt", log, [&](Form &f) {
            db::Recordset last = gcnDatabase.Execute("Select Recnum from TCReceipt order by rowid desc");
            const std::string recNum = last.Eof() ? std::string() : last["Recnum"].text();
            last.Close();
            fixtures::Retype(driver, Box(f, "txtRecnum"), recNum);
            fixtures::Retype(driver, Box(f, "txtVDate"), vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
            // The school editions ask why.
            for (Control *c : f.Controls())
                if (c->Name() == "txtReason")
                    fixtures::Retype(driver, Box(f, "txtReason"), "KEYED TWICE");
            Press(f, "cmdAccept");
        });
    }

    // Every row of every table, each value as the programs read it: a text
    // stored Null as an empty one, a number or an amount as 0, a bill's period
    // amount as its face.
    void Stored(std::vector<std::string> &log) override
    {
        for (const setup::TableDef &t : setup::tables()) {
            const std::vector<setup::ColumnDef> columns = setup::columnsFor(t, SetupEdition(current_));
            if (columns.empty())
                continue;
            for (db::Recordset rs = gcnDatabase.Execute("Select * from " + t.name + " order by rowid"); !rs.Eof();
                 rs.MoveNext()) {
                std::string row = "row " + t.name + ":";
                for (const setup::ColumnDef &c : columns) {
                    if (!rs.HasField(c.name))
                        continue;
                    vb::Variant v = rs[c.name];
                    if (v.isNull() && IsBillTable(t.name) && ledger::FaceOfPeriodColumn(c.name))
                        v = rs[ledger::FaceOfPeriodColumn(c.name)];
                    const bool number = c.kind != setup::Kind::Text && c.kind != setup::Kind::Flag &&
                                        c.kind != setup::Kind::Date;
                    const vb::Variant none = c.kind == setup::Kind::YesNo ? vb::Variant(false)
                                             : number                     ? vb::Variant(0)
                                                                          : vb::Variant(std::string());
                    row += " | " + (v.isNull() || v.isEmpty() ? none.text() : v.text());
                }
                log.push_back(row);
            }
        }
    }
    Edition current_ = Edition::County;

    void Desk(Edition e, const char *item, std::vector<std::string> &log, const std::function<void(Form &)> &work)
    {
        MenuAction action = MenuActionFor(e, item);
        if (!action)
            return;
        log.push_back(std::string("desk ") + item);
        printing::ClearRecordedJobs();
        for (Form *f : OpenedBy(action)) {
            if (f->IsLoaded())
                work(*f);
            if (f->IsLoaded())
                f->Unload();
        }
        Printed(log);
    }

    // A button the form left disabled (a lookup it refused) is not pressed, in
    // either run: the log says so.
    void Press(Form &f, const char *name)
    {
        Control &button = Named(f, name);
        if (button.Enabled())
            driver.Click(button);
    }

    // Every box, label and list cell the form shows.
    static void Shown(Form &f, std::vector<std::string> &log)
    {
        for (Control *c : f.Controls()) {
            if (!c->Visible() && !dynamic_cast<DataGrid *>(c))
                continue;
            if (auto *box = dynamic_cast<TextBox *>(c))
                log.push_back(box->Name() + ": " + box->Text());
            else if (auto *label = dynamic_cast<Label *>(c))
                log.push_back(label->Name() + ": " + label->Caption());
            else if (auto *grid = dynamic_cast<DataGrid *>(c))
                for (int r = 0; r < grid->RowCount(); ++r) {
                    std::string row = grid->Name() + " row " + std::to_string(r) + ":";
                    for (int k = 0; k < grid->ColumnCount(); ++k) {
                        const vb::Variant v = grid->CellValue(r, k);
                        const std::string &mask = grid->Column(k).NumberFormat;
                        row += " | " + (v.isNull() || v.isEmpty() ? std::string()
                                        : mask.empty()            ? v.text()
                                                                  : vb::Format(v, mask));
                    }
                    log.push_back(row);
                }
        }
    }
};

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
    EXPECT_TRUE(has("dtgMasterList row 0:"));
    EXPECT_TRUE(has("txtTotal: $"));
    // The saves were made: the desk's messages say so.
    for (const char *said : {"Payment Received", "Address Changed.", "Receipt Voided"})
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string &l) { return l.starts_with("message [") && l.ends_with(said); }))
            << said << " not said:\n" << ::testing::PrintToString(log);
}

INSTANTIATE_TEST_SUITE_P(Programs, NullColumnsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
