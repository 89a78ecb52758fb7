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

// The tables whose discount and penalty columns are a bill's period amounts (a
// receipt's are differences, and read as 0).
bool IsBillTable(const std::string &table) { return table == "TCMaster" || table == "TCAdjust"; }

// The menu items whose forms write and that the desk does not work in, each
// with its reason.
const std::map<std::string, std::string> kLeftOut = {
    {"mnuUtilitiesBackup", "copies the database file as it stands; no row is read or written"},
    {"mnuUtilitiesRestore",
     "replaces the database file with a backup, which its check takes whole or refuses; its own tests try "
     "backups holding unusable values"},
    {"mnuUtilitiesZipAndEmail", "zips the database file and sends it; no row is read or written"},
};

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

// The columns an edition's distribution form copies into a batch's rows.
template <class DistributionForm> struct CopiedColumns : DistributionForm {
    std::pair<std::vector<std::string>, std::vector<std::string>> Get() const
    {
        return {this->ColumnsBeforeNumber(), this->ColumnsAfterNumber()};
    }
};
std::pair<std::vector<std::string>, std::vector<std::string>> CopiedColumnsOf(Edition e)
{
    switch (e) {
    case Edition::School:
        return CopiedColumns<school::frmDistributeReceipts>().Get();
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        return CopiedColumns<school_interim::frmDistributeReceipts>().Get();
    default:
        return CopiedColumns<frmDistributeReceipts>().Get();
    }
}

class NullColumnsTest : public MenuRunsTest {
protected:
    // The runs make the batches after the fixture's earlier ones.
    NullColumnsTest()
    {
        typed["txtDisbNum"] = "2";
        typed["txtPrintDisbNum"] = "2";
    }

    // Both variants: the period dates fixed, so the desk's two dates fall in the
    // discount and the penalty period.
    static void Periods(db::Connection &cn)
    {
        cn.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    }

    // Earlier batches, as a file restored from another office's backup holds
    // them, made as the programs make them: the voided bill paid and voided once
    // before, in January's first days, and the paid bill's receipt in a receipt
    // distribution of 01/15, the fixture's refund in the first refund
    // distribution. The later receipts and the fixture's void are left to the
    // runs' second batch, for its reports and file to show.
    static void EarlierBatches(db::Connection &cn, Edition e)
    {
        db::Recordset bills = cn.Execute("Select BillNo from TCMaster order by BillNo");
        for (int k = 0; k < 3; ++k)
            bills.MoveNext();
        const std::string bill = bills["BillNo"].text();
        bills.Close();
        const char *face = e == Edition::County || e == Edition::CountyInterim1 ? "County" : "School";
        Values receipt = {{"RecNum", "201901100001"}, {"PayFlag", "F"},       {"DisbNum", "      "},
                          {"Payor", "PAYOR"},         {"CheckNum", "99"},     {"AdjNo", 0},
                          {"RDate", "01/10/2019"},    {"VDate", "01/12/2019"}};
        if (e == Edition::School)
            for (const char *f : {"Pay1Flag", "Pay2Flag", "Pay3Flag"})
                receipt[f] = " ";
        CopyBill(cn, e, bill, "TCReceipt", receipt);
        CopyBill(cn, e, bill, "TCVoidReceipt",
                 {{"RecNum", "201901100001"},
                  {"PayFlag", "F"},
                  {"DisbNum", "      "},
                  {"RDisbNum", "      "},
                  {"VDate", "01/12/2019"}});
        cn.Execute(std::string("Update TCVoidReceipt set ") + face + " = -" + face + " where RecNum = '201901100001'");
        SetProgramEdition(e);
        gcnWritable.Open(cn.ConnectionString());
        ledger::ReceiptDistribution batch;
        batch.shown = ledger::ReadLastBatch();
        batch.number = 1;
        batch.date = vb::CDate(vb::Variant(std::string("01/15/2019")));
        std::tie(batch.columnsBefore, batch.columnsAfter) = CopiedColumnsOf(e);
        EXPECT_EQ(ledger::DistributeReceipts(batch).status, ledger::BatchStatus::Done);
        std::vector<std::pair<std::string, vb::Variant>> open;
        {
            db::Recordset refunds;
            ledger::OpenUndistributedRefunds(refunds);
            for (; !refunds.Eof(); refunds.MoveNext())
                open.emplace_back(refunds["RecNum"].text(), refunds["RecNumID"]);
        }
        EXPECT_FALSE(open.empty());
        long given = 0;
        for (const auto &[recNum, id] : open)
            EXPECT_EQ(ledger::DistributeRefund(recNum, id, 1, given++).status,
                      ledger::RefundDistributionStatus::Distributed);
        gcnWritable.Close();
    }

    // The edition's tables that hold no row when the Nulls go on, by edition.
    std::map<Edition, std::set<std::string>> emptyAtNulls;
    void NoteEmptyTables(db::Connection &cn, Edition e)
    {
        std::set<std::string> &empty = emptyAtNulls[e];
        empty.clear();
        for (const setup::TableDef &t : setup::tables())
            if (!setup::columnsFor(t, SetupEdition(e)).empty() &&
                cn.Execute("Select Count(*) as n from " + t.name)["n"].whole() == 0)
                empty.insert(t.name);
    }

    std::vector<std::string> Run(const Program &program, const Variant *v, bool toNull)
    {
        return RunWith(program, v, [&](const setup::ColumnDef &c) {
            return toNull ? std::string("Null") : OwnValue(v->group, c.name);
        });
    }

    // The runs with the variant's columns set each to what `valueOf` gives, as SQL.
    std::vector<std::string> RunWith(const Program &program, const Variant *v,
                                     const std::function<std::string(const setup::ColumnDef &)> &valueOf)
    {
        current_ = program.edition;
        const vb::Date first = vb::Date::today();
        std::vector<std::string> log = RunAll(
            program,
            [&](db::Connection &cn, Edition e) {
                Periods(cn);
                EarlierBatches(cn, e);
                NoteEmptyTables(cn, e);
                if (!v || !setup::findTable(v->table))
                    return;
                // An interim file has the columns of its own edition.
                std::string set;
                for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable(v->table), SetupEdition(e)))
                    if (std::find(v->columns.begin(), v->columns.end(), c.name) != v->columns.end())
                        set += (set.empty() ? "" : ", ") + c.name + " = " + valueOf(c);
                if (set.empty())
                    return;
                cn.Execute("Update " + v->table + " set " + set + " where " + v->Where());
            },
            true);
        // The desk stamps today on what it saves; two runs either side of
        // midnight are the same runs.
        for (vb::Date day : {first, vb::Date::today()})
            for (const char *mask : {"mm/dd/yyyy", "m/d/yyyy", "yyyy-mm-dd", "yyyymmdd"}) {
                const std::string text = vb::Format(vb::Variant(day), mask);
                for (std::string &line : log)
                    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at))
                        line.replace(at, text.size(), "(today)");
            }
        return log;
    }

    // The desk: what the forms show and say as a collector looks bills up, and
    // what each form of the menus that writes saves.
    void DeskRuns(Edition e, std::vector<std::string> &log) override
    {
        std::vector<std::string> bills;
        for (db::Recordset rs = gcnWritable.Execute("Select BillNo from TCMaster order by BillNo"); !rs.Eof();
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
        Desk(e, "mnuQueryIndividual", log, [&](Form &f) {
            for (int bill = 0; bill < 4 && f.IsLoaded(); ++bill) {
                Shown(f, log);
                Press(f, "cmdForward");
            }
        });
        Desk(e, "mnuQueryDisplayReceiptTotals", log, [&](Form &f) {
            StartRun(f);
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
            db::Recordset last = gcnWritable.Execute("Select Recnum from TCReceipt order by rowid desc");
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
        // The bill adjustment form's recordings: the moved bill's assessment
        // adjusted, a bill added, the adjusted bill exonerated and, where the
        // edition undoes exonerations, another bill exonerated and restored.
        Desk(e, "mnuPaymentsAdjustTaxBill", log, [&](Form &f) {
            auto &action = dynamic_cast<ComboBox &>(Named(f, "cboAction"));
            auto lookUp = [&](int index, const std::string &bill) {
                Press(f, "cmdClearScreen");
                driver.Choose(action, index);
                fixtures::Retype(driver, Box(f, "txtBillNo"), bill);
                driver.Tab();
            };
            lookUp(bills::AdjustForm::ActionAdjust, bills[2]);
            Shown(f, log);
            TextBox &land = Box(f, "txtAssLand");
            // Typed as the collector would: 1000 more than shown, and a number
            // shown beyond what an entry takes typed over with one it takes.
            const long long more = std::stoll(land.Text()) + 1000;
            fixtures::Retype(driver, land, std::to_string(more <= INT32_MAX ? more : 1000));
            driver.Tab();
            TextBox &impr = Box(f, "txtAssImpr");
            if (std::stoll(impr.Text()) > INT32_MAX) {
                fixtures::Retype(driver, impr, "2000");
                driver.Tab();
            }
            fixtures::Retype(driver, Box(f, "txtReason"), "REASSESSED");
            Press(f, "cmdAccept");

            Press(f, "cmdClearScreen");
            driver.Choose(action, bills::AdjustForm::ActionAdd);
            for (const auto &[box, text] :
                 {std::pair{"txtControl", "100099"}, {"txtName", "NEW OWNER"}, {"txtAddr1", "7 ELM ST"},
                  {"txtCity", "VALCREST"}, {"txtZipCode", "17001"}, {"txtAssLand", "1000"},
                  {"txtAssImpr", "2000"}, {"txtOldLand", "500"}, {"txtOldImpr", "500"},
                  {"txtIntDate", "07/01/2019"}, {"txtReason", "NEW HOUSE"}}) {
                if (!Has(f, box))
                    continue;
                fixtures::Retype(driver, Box(f, box), text);
                driver.Tab();
            }
            // The first state and land use of the lists as the form read them.
            for (const char *combo : {"cboState", "cboLandUse"}) {
                auto &list = dynamic_cast<ComboBox &>(Named(f, combo));
                if (list.ListCount() > 0)
                    driver.Choose(list, 0);
            }
            Press(f, "cmdAccept");

            lookUp(bills::AdjustForm::ActionExonerate, bills[1]);
            if (action.ListCount() > bills::AdjustForm::ActionUnexonerate) {
                lookUp(bills::AdjustForm::ActionExonerate, bills[5]);
                lookUp(bills::AdjustForm::ActionUnexonerate, bills[5]);
            }
        });
        // An overpayment of the last bill refunded: part to a payee at the
        // owner's address, the rest left to the owner as the refund closes.
        modal = [&](Form &refund) {
            fixtures::Retype(driver, Box(refund, "txtRefund"), "20.00");
            driver.Tab();
            Press(refund, "cmdDisplayOwnersAddress");
            fixtures::Retype(driver, Box(refund, "txtDesc1"), "OVERPAID");
            Shown(refund, log);
            Press(refund, "cmdApplyRefund");
        };
        Desk(e, "mnuPaymentsReceivePayments", log, [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtDate"), "04/15/2019");
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtBillNo"), bills.back());
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtPayor"), "O");
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtChecknum"), "1235");
            driver.Tab();
            const vb::Currency overpaid = MoneyShown(Box(f, "txtTotal")) + vb::Currency::fromCents(5000);
            fixtures::Retype(driver, Box(f, "txtAmount"), vb::Format(vb::Variant(overpaid), "0.00"));
            driver.Tab();
            Press(f, "cmdAccept");
        });
        modal = nullptr;
        // A mortgage company's file paying the adjusted bill its face total, as
        // the payment form asks it in the face period, on the control number the
        // form shows.
        std::string control;
        vb::Currency total;
        Desk(e, "mnuPaymentsReceivePayments", log, [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtDate"), "06/01/2019");
            driver.Tab();
            fixtures::Retype(driver, Box(f, "txtBillNo"), bills[2]);
            driver.Tab();
            Shown(f, log);
            control = Box(f, "txtControl").Text();
            total = MoneyShown(Box(f, "txtTotal"));
        });
        Desk(e, "mnuPaymentsMortgageCompanies", log, [&](Form &f) {
            // Control number, bill number right-justified, the amount in cents,
            // cheque and payor.
            const std::string folder = db_->folder() + "/mortgage";
            fs::create_directories(folder);
            std::ofstream(folder + "/payments.txt", std::ios::binary)
                << vb::FixedLength(control, 6) << std::string(5 - std::min<std::size_t>(bills[2].size(), 5), ' ')
                << bills[2] << vb::Format(vb::Variant(total.raw() / (vb::Currency::Scale / 100)), "000000000")
                << "CHK900FIRST BANK\r\n";
            if (Has(f, "cmdUpdate") && Named(f, "cmdUpdate").Visible()) {
                // The school district's form picks the file in lists of its own.
                dynamic_cast<DirListBox &>(Named(f, "Dir1")).SetPath(folder);
                auto &files = dynamic_cast<FileListBox &>(Named(f, "File1"));
                files.SetPath(folder);
                driver.SelectFile(files, "payments.txt");
                Press(f, "cmdUpdate");
                return;
            }
            modal = [&](Form &picker) {
                dynamic_cast<DirListBox &>(Named(picker, "Dir1")).SetPath(folder);
                driver.SelectFile(dynamic_cast<FileListBox &>(Named(picker, "File1")), "payments.txt", true);
            };
            Press(f, "cmdSelectFile");
            modal = nullptr;
            Press(f, "cmdAccept");
        });
        // A rate and a printed line of the installation changed.
        Desk(e, "mnuUtilitiesMillages", log, [&](Form &f) {
            Shown(f, log);
            for (const char *rate : {"txtCMR", "txtSMR"})
                if (Has(f, rate))
                    fixtures::Retype(driver, Box(f, rate), "12.5");
            fixtures::Retype(driver, Box(f, "txtLine1"), "OFFICE HOURS 9 TO 5");
            Press(f, "cmdAccept");
        });
        // The printers of the three roles assigned again, the one the runs print on.
        Desk(e, "mnuPrinters", log, [&](Form &f) {
            Shown(f, log);
            for (const char *role : {"cboReport", "cboTaxBill", "cboReceipt"})
                driver.Choose(dynamic_cast<ComboBox &>(Named(f, role)), "LASER-1");
            Press(f, "cmdOK");
        });
    }

    // The distribution the runs made, taken back through its form; the files
    // first, as the runs wrote them: the reversal deletes the batch's file.
    void AfterRuns(Edition e, std::vector<std::string> &log) override
    {
        Written(log, *db_);
        Desk(e, "mnuDistributionReverseDistribution", log, [&](Form &f) {
            Shown(f, log);
            Press(f, "cmdDistribute");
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
            for (db::Recordset rs = gcnWritable.Execute("Select * from " + t.name + " order by rowid"); !rs.Eof();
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
        if (!action || !carried.count(item))
            return;
        driven.insert(item);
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

    // The items the desk worked in, this run.
    std::set<std::string> driven;

    // An amount as a box shows it: "$1,481.44"; 0 when it shows none.
    static vb::Currency MoneyShown(const TextBox &box)
    {
        return vb::Currency::parse(vb::Replace(vb::Replace(box.Text(), ",", ""), "$", "")).value_or(vb::Currency());
    }

    static bool Has(Form &f, const char *name)
    {
        for (Control *c : f.Controls())
            if (c->Name() == name)
                return true;
        return false;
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
            else if (auto *list = dynamic_cast<ComboBox *>(c))
                log.push_back(list->Name() + ": " + list->Text());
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
// Not yet said by its column: the tables and the titles of the messages whose
// runs still end in the runtime's word, each with the path it is on.
const std::map<std::string, std::set<std::string>> kNotYetNamed = {
};
// The tables whose whole numbers still let the runtime's error out of a form at
// the desk, ending the run: none now.
const std::set<std::string> kNotYetNamedWhenThrown = {};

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
            EXPECT_TRUE(kNotYetNamedWhenThrown.count(t.name) ||std::any_of(v.columns.begin(), v.columns.end(), [&](const std::string &column) {
                return said.find("." + column + " of ") != std::string::npos;
            })) << "names no column: " << said;
            EndProgram(nullptr);
        }
        for (const std::string &line : log) {
            if (!line.starts_with("message [") || !line.ends_with(bare))
                continue;
            const std::string title = line.substr(9, line.find(']') - 9);
            const auto known = kNotYetNamed.find(t.name);
            EXPECT_TRUE(known != kNotYetNamed.end() && known->second.count(title)) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, NullColumnsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
