#pragma once
// Every report, proof, tax return and distribution run of a program on one
// fixture (bills as billed, paid, adjusted, moved, voided, refunded, and in the
// school edition paid in part by installments), written down as what was said,
// printed and written: the tests that compare a variant of the fixture with it.
#include "ledger/FileUpgrade.h"
#include "apps/MenuForms.h"
#include "core/WritableDatabase.h"
#include "ShellFixture.h"
#include "Retype.h"

#include "tools/Schema.h"

#include "bills/AdjustForm.h"
#include "distribution/frmDistributeReceipts.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "core/Database.h"
#include "core/ProgramEdition.h"
#include "ledger/Distributions.h"
#include "ledger/PeriodAmounts.h"

#include "forms/DataGrid.h"
#include "forms/FileLists.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include "printing/Recording.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace menu_runs {

using namespace forms;

namespace fs = std::filesystem;

inline setup::Edition SetupEdition(Edition e) { return setup::Edition(int(e)); }

// Column names as the database takes them: without case.
struct CaseLess {
    bool operator()(const std::string &a, const std::string &b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};
using Values = std::map<std::string, vb::Variant, CaseLess>;
using Change = std::function<void(db::Connection &, Edition)>;

// Answers each message with its first button (OK, Yes: the run goes on) and
// writes it down; a modal form is written down, worked in by `modal` when one
// is given, and closed.
class GoAhead : public DialogService {
public:
    explicit GoAhead(std::vector<std::string> &log, const std::function<void(Form &)> *modal = nullptr)
        : log_(log), modal_(modal), previous_(App().GetDialogService())
    {
        App().SetDialogService(this);
    }
    ~GoAhead() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        log_.push_back("message [" + title + "] " + prompt);
        return AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        log_.push_back("modal " + form.Name());
        if (modal_ && *modal_ && form.IsLoaded())
            (*modal_)(form);
        // Closed as the collector closes it: its close box first.
        if (form.IsLoaded())
            App().CloseBox(form);
        if (form.IsLoaded())
            form.Unload();
    }

private:
    std::vector<std::string> &log_;
    const std::function<void(Form &)> *modal_;
    DialogService *previous_;
};

// Ends a test's program: every form but its main window and the backdrop
// unloaded, whatever they ask, and the file closed.
inline void EndProgram(const Form *main)
{
    std::vector<std::string> ignored;
    GoAhead answers(ignored);
    for (Form *f : App().LoadedForms())
        if (f != main && f->Name() != "frmZendral" && f->IsLoaded())
            f->Unload();
    core::gcnWritable.Close();
}

// The runs, in the order a collector makes them: the distribution first, so the
// distribution reports and file have something to show.
const char *const kRuns[] = {
    "mnuDistributionDistributeReceipts", "mnuDistributionPrintCounty", "mnuDistributionPrintTwp",
    "mnuDistributionPrintSchool",        "mnuDistributionCreateDistributionFile",
    "mnuDistributionRefunds",            "mnuDistributionPrintRefunds",
    "mnuReportsPrintRecieptsRecnum",     "mnuReportsPrintRecieptsBill",
    "mnuReportsPrintAddressChanges",     "mnuReportsPrintAdjustments",
    "mnuReportsPrintSummaryReport",      "mnuReportsPrintReturnsProof",     "mnueReportsPrintReturnsProof",
    "mnuReportsPrintLeftForCollectionReport",
};

// The other items of the Reports and Distribution menus: none reads a selection
// of bills, receipts or refunds.
const std::set<std::string> kNotRuns = {
    "mnuDistributionTransferEmail",       // zips and sends the file the create run wrote
    "mnuDistributionTransferDesktop",     // zips and copies that file
    "mnuDistributionReverseDistribution", // takes back the last distribution: after the runs (AfterRuns)
    "mnuReportsPrintTaxBill",             // one bill, by its number
    "mnuReportsPrintVoidedReceipts",      // shows nothing
};

// The runs that print nothing of their own: they number receipts and refunds
// for the reports and the file after them.
const std::set<std::string> kUnprinted = {"mnuDistributionDistributeReceipts", "mnuDistributionRefunds",
                                          "mnuDistributionCreateDistributionFile"};

// A run of the log: its menu item ("" for what came before the first), the
// messages it said and every line it logged; `printed` unless the run is one
// of kUnprinted.
struct LoggedRun {
    std::string item;
    std::vector<std::string> said, lines;
    bool printed = false;
};

inline std::vector<LoggedRun> RunsOf(const std::vector<std::string> &log)
{
    std::vector<LoggedRun> runs(1);
    for (const std::string &line : log) {
        if (line.starts_with("run ")) {
            const std::string item = line.substr(4);
            runs.push_back({item, {}, {}, !kUnprinted.count(item)});
        } else if (line.starts_with("message ")) {
            runs.back().said.push_back(line.substr(line.find("] ") + 2));
        }
        runs.back().lines.push_back(line);
    }
    return runs;
}

// The period dates a program's fixture starts from: in order, of tax year 2019
// (the school's installments due after the face period).
inline void GoodPeriodDates(Edition e)
{
    core::gcnWritable.Execute(
        "Update Millfile set TaxYear = '2019', MailDate = '03/01/2019', DiscDate = '04/30/2019', "
        "FaceDate1 = '05/01/2019', FaceDate2 = '06/30/2019', PenDate = '07/01/2019', LastDate = '12/31/2019', "
        "TaxDate = '01/15/2020', Tolerance = 5");
    if (e == Edition::School)
        core::gcnWritable.Execute(
            "Update Millfile set Payment1Date = '05/31/2019', Payment2Date = '07/31/2019', Payment3Date = '09/30/2019'");
}

// What the runs type, by box; a box not named keeps what its form put there.
const std::map<std::string, std::string> kTyped = {
    {"txtDisbDate", "12/31/2019"},       {"txtDisbNum", "1"},
    {"txtPrintDisbNum", "1"},            {"txtStartDate", "01/01/2019"},
    {"txtEndDate", "12/31/2019"},        {"txtStartRecNum", "201901010001"},
    {"txtEndRecNum", "201912319999"},
};

// The button that starts a form's run.
const char *const kStarters[] = {"cmdDistribute", "cmdCreate", "cmDistributeRefunds", "cmdOK", "cmdPrint"};

struct Program {
    Edition edition;
    const char *district = nullptr; // the installation moved there: "06" writes the comma-separated file too
};

// "quarvelcounty", "quarveldistrictDistrict06": a test name for the program.
inline std::string ProgramName(const ::testing::TestParamInfo<Program> &info)
{
    std::string name = core::EditionSettingsFor(info.param.edition).DeliverableName;
    if (info.param.district)
        name += std::string("District") + info.param.district;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// Every program, and the school district's installation moved to 06.
inline const Program kEveryProgram[] = {{Edition::County},       {Edition::CountyInterim1}, {Edition::School},
                                        {Edition::School, "06"}, {Edition::SchoolInterim1}, {Edition::SchoolInterim2}};

// The installation moved to `district`: its rows and its bills go with it.
inline void MoveInstallation(db::Connection &cn, const char *district)
{
    db::Recordset rs = cn.Execute("Select * from tbl_District");
    const db::Params moved{district, rs["District"].text()};
    for (const char *t : {"tbl_District", "tbl_Twpboro", "Millfile", "TCMaster"})
        cn.Execute(std::string("Update ") + t + " set District = ? where District = ?", moved);
}

// A form's control by its name; one the form lacks is a fault of the test.
inline Control &Named(Form &f, const char *name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name)
            return *c;
    throw std::logic_error(f.Name() + " has no " + name);
}
inline TextBox &Box(Form &f, const char *name) { return dynamic_cast<TextBox &>(Named(f, name)); }

class MenuRunsTest : public ShellTest, public ::testing::WithParamInterface<Program> {
protected:
    // Copies a TCMaster row into another table, columns as that table has them.
    static void CopyBill(db::Connection &cn, Edition e, const std::string &billNo, const std::string &table,
                         const Values &set)
    {
        db::Recordset bill;
        bill.Open("Select * from TCMaster where BillNo = ?", cn, {billNo});
        ASSERT_FALSE(bill.Eof()) << billNo;
        std::string columns, marks;
        db::Params values;
        for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable(table), SetupEdition(e))) {
            auto it = set.find(c.name);
            if (it == set.end() && !bill.HasField(c.name))
                continue;
            columns += (columns.empty() ? "" : ", ") + c.name;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(it != set.end() ? it->second : bill[c.name]);
        }
        cn.Execute("Insert into " + table + " (" + columns + ") values (" + marks + ")", values);
    }

    // Bills as billed, one paid in full, one adjusted, one with a new address,
    // one whose receipt was voided, a refund, and in the school edition one
    // paid in part by installments; every blank stored as " ".
    static void Fill(db::Connection &cn, Edition e)
    {
        const bool school = e == Edition::School;
        const bool schools = school || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
        const char *face = schools ? "School" : "County";
        std::vector<std::string> bills;
        for (db::Recordset rs = cn.Execute("Select BillNo from TCMaster order by BillNo"); !rs.Eof(); rs.MoveNext())
            bills.push_back(rs["BillNo"].text());
        ASSERT_GE(bills.size(), 7u);
        auto receipt = [&](const std::string &billNo, const char *recNum, const char *payFlag) {
            Values set = {{"RecNum", recNum},    {"PayFlag", payFlag},
                                                      {"DisbNum", "      "}, {"Payor", "PAYOR"},
                                                      {"CheckNum", "100"},   {"AdjNo", 0},
                                                      {"RDate", "01/15/2019"}};
            if (school)
                for (const char *f : {"Pay1Flag", "Pay2Flag", "Pay3Flag"})
                    set[f] = " ";
            CopyBill(cn, e, billNo, "TCReceipt", set);
        };
        // Paid in full at face, with a refund not yet distributed.
        cn.Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {bills[0]});
        receipt(bills[0], "201901150001", "F");
        cn.Execute("Update TCReceipt set Overage = 5, Refund = 5 where RecNum = '201901150001'");
        CopyBill(cn, e, bills[0], "TCRefund",
                 {{"RecNum", "201901150001"}, {"RecNumID", 1}, {"Refund", 5}, {"DisbNum", 0}, {"AdjNo", 0}});
        // Adjusted up by ten: the adjustment's own flag blank.
        cn.Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {bills[1]});
        CopyBill(cn, e, bills[1], "TCAdjust", {{"AdjNo", 1}, {"AdjFlag", " "}, {"AdjDate", "02/01/2019"}});
        cn.Execute(std::string("Update TCAdjust set ") + face + " = " + face + " + 10 where BillNo = ?", {bills[1]});
        // A new address.
        cn.Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {bills[2]});
        CopyBill(cn, e, bills[2], "TCAddress",
                 {{"AddrID", 1}, {"Name", "NEW OWNER"}, {"Addr1", "5 OAK LN"}, {"ADate", "03/01/2019"}});
        // A receipt voided: the bill is unpaid again.
        receipt(bills[3], "201901160001", "F");
        cn.Execute("Update TCReceipt set VDate = '01/20/2019' where RecNum = '201901160001'");
        CopyBill(cn, e, bills[3], "TCVoidReceipt",
                 {{"RecNum", "201901160001"},
                  {"PayFlag", "F"},
                  {"DisbNum", "      "},
                  {"RDisbNum", "      "},
                  {"VDate", "01/20/2019"}});
        cn.Execute(std::string("Update TCVoidReceipt set ") + face + " = -" + face);
        if (school) {
            // Paid in part by installments, each bill owing one of its three.
            for (int owing = 0; owing < 3; ++owing) {
                const std::string &billNo = bills[4 + owing];
                const std::string recNum = "20190117000" + std::to_string(owing + 1);
                const char *paid[3] = {"F", "F", "F"};
                paid[owing] = " ";
                cn.Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = ?, Pay2Flag = ?, Pay3Flag = ?, "
                           "Payment1 = 40, Payment2 = 30, Payment3 = 30, PenPayment1 = 0, PenPayment2 = 33, "
                           "PenPayment3 = 33, School = 100, SPenalty = 110 where BillNo = ?",
                           {paid[0], paid[1], paid[2], billNo});
                receipt(billNo, recNum.c_str(), "I");
                cn.Execute("Update TCReceipt set Pay1Flag = ?, Pay2Flag = ?, Pay3Flag = ?, School = 100 - ?, "
                           "SDiscount = 0, SPenalty = 0, School1 = 0, S1Discount = 0, S1Penalty = 0, "
                           "Payment1 = 0, Payment2 = 0, Payment3 = 0 where RecNum = ?",
                           {paid[0], paid[1], paid[2], owing == 0 ? 40 : 30, recNum});
            }
        }
    }

    // Runs every run of the program and writes down what it said, printed and wrote.
    // `change` turns the filled fixture into the variant run (nothing for the
    // fixture as filled); `desk` runs the desk's lookups and queries first.
    std::vector<std::string> RunAll(const Program &program, const Change &change, bool desk = false)
    {
        const Edition e = program.edition;
        // The tax returns read the interim databases of the program.
        std::vector<std::unique_ptr<fixtures::TempDatabase>> interims;
        if (e == Edition::County)
            interims.push_back(std::make_unique<fixtures::TempDatabase>(Edition::CountyInterim1, 8, 2));
        if (e == Edition::School)
            for (Edition i : {Edition::SchoolInterim1, Edition::SchoolInterim2})
                interims.push_back(std::make_unique<fixtures::TempDatabase>(i, 8, 3));
        for (auto &i : interims) {
            db::Connection cn = i->open();
            Fill(cn, i->edition());
            change(cn, i->edition());
            cn.Close();
        }
        fixtures::TempDatabase &db = Database(e, 8);
        {
            db::Connection cn = db.open();
            Fill(cn, e);
            change(cn, e);
            cn.Execute("Update tbl_Printers set DeviceName = 'LASER-1'");
            if (program.district)
                MoveInstallation(cn, program.district);
            // Texts a change stored in the code page are rewritten as an earlier
            // start did, which said so then: the runs read the file the start leaves.
            ledger::MakeTextOne(cn);
            cn.Close();
        }
        std::vector<std::string> log;
        frmZivIduvezudu &main = Start();
        main_ = &main;
        carried = MenuItemNames(main);
        if (checkPrinted)
            EveryReportItemIsARun(main);
        {
            GoAhead answers(log, &modal);
            if (desk)
                DeskRuns(e, log);
            for (const char *item : kRuns) {
                MenuAction action = MenuActionFor(e, item);
                if (!action || !carried.count(item))
                    continue;
                log.push_back(std::string("run ") + item);
                printing::ClearRecordedJobs();
                OnItsOwn(log, [&] {
                    for (Form *f : OpenedBy(action)) {
                        StartRun(*f);
                        if (f->IsLoaded())
                            f->Unload();
                    }
                });
                if (checkPrinted && !kUnprinted.count(item)) {
                    EXPECT_FALSE(printing::RecordedJobs().empty()) << item << " printed nothing";
                }
                Printed(log);
                RunPrinted(item, e);
            }
            AfterRuns(e, log);
        }
        Stored(log);
        Written(log, db);
        for (std::string &line : log)
            for (std::size_t at; (at = line.find(db.folder())) != std::string::npos;)
                line.replace(at, db.folder().size(), "<folder>");
        CloseQuietly(main);
        return log;
    }

    // What prints at the desk: a tax bill, a change of address label and the
    // data verification's report, each run logged as "run <item>"; `printed`
    // is called after each, while the program is open.
    void DeskPrints(Edition e, std::vector<std::string> &log, const std::function<void(const char *)> &printed = {})
    {
        const std::string bill = vb::Trim(core::gcnWritable.Execute("Select BillNo from TCMaster order by BillNo")["BillNo"].text());
        const auto desk = [&](const char *item, const std::function<void(Form &)> &work) {
            MenuAction action = MenuActionFor(e, item);
            if (!action)
                return;
            log.push_back(std::string("run ") + item);
            for (Form *f : OpenedBy(action)) {
                if (f->IsLoaded())
                    work(*f);
                if (f->IsLoaded())
                    f->Unload();
            }
            if (printed)
                printed(item);
        };
        const auto press = [&](Form &f, const char *name) { driver.Click(Named(f, name)); };
        desk("mnuReportsPrintTaxBill", [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtBillNo"), bill);
            driver.Tab();
            if (f.IsLoaded())
                press(f, "cmdOK");
        });
        desk("mnuPaymentsChangeAddress", [&](Form &f) {
            fixtures::Retype(driver, Box(f, "txtBillNo"), bill);
            driver.Tab();
            press(f, "cmdPrintLabel");
        });
        desk("mnuUtilitiesVerifyData", [&](Form &f) {
            // A flag without its rows: the report has a line to print, and the repair
            // (answered Yes) leaves the file as the runs after it read it.
            core::gcnWritable.Execute("Update TCMaster set AdjFlag = 'A' where BillNo = (Select max(BillNo) from TCMaster)");
            press(f, "cmdVerify");
        });
    }

    // With `eachOnItsOwn`, a run or a desk step that lets an error out is
    // written down as "thrown " and its text, its forms are closed and the
    // program goes on with the next: a throw in one hides none of the others.
    // Without it the error ends the test's program, as it ends the caller.
    bool eachOnItsOwn = false;
    template <class Work> void OnItsOwn(std::vector<std::string> &log, Work &&work)
    {
        if (!eachOnItsOwn) {
            work();
            return;
        }
        try {
            work();
        } catch (const std::exception &e) {
            log.push_back(std::string("thrown ") + e.what());
            std::vector<std::string> ignored;
            GoAhead answers(ignored);
            for (Form *f : App().LoadedForms())
                if (f != main_ && f->Name() != "frmZendral" && f->IsLoaded())
                    f->Unload();
        }
    }
    // The program's main window, once started.
    const Form *main_ = nullptr;

    // What one run printed, while the program is open: overridden by a test that checks it.
    virtual void RunPrinted(const char * /*item*/, Edition) {}
    // The desk's readers, in the variant run's log: overridden by a test that reads them.
    virtual void DeskRuns(Edition, std::vector<std::string> &) {}
    // What follows the runs, on what they made (a distribution to take back).
    virtual void AfterRuns(Edition, std::vector<std::string> &) {}
    // The rows the runs leave, in the log: overridden by a test that compares them.
    virtual void Stored(std::vector<std::string> &) {}
    // The menu items the program's main window carries, as the run started it.
    std::set<std::string> carried;
    // What a run does in a modal form before it is closed (nothing: closed at once).
    std::function<void(Form &)> modal;
    // Every report run is expected to print something (the fixture as filled).
    bool checkPrinted = false;

    // What the runs type, by box: kTyped unless a test's fixture asks otherwise.
    std::map<std::string, std::string> typed = kTyped;

    // Every item of the Reports and Distribution menus the program carries is
    // run here or named as no run.
    static void EveryReportItemIsARun(frmZivIduvezudu &main)
    {
        for (MenuItem *top : main.Menus())
            if (top->Name() == "mnuReports" || top->Name() == "mnuDistribution")
                ForEachLeafItem(*top, [](MenuItem &item) {
                    EXPECT_TRUE(std::find(std::begin(kRuns), std::end(kRuns), item.Name()) != std::end(kRuns) ||
                                kNotRuns.count(item.Name()))
                        << item.Name() << " is neither run nor named as no run";
                });
    }

    void StartRun(Form &f)
    {
        for (Control *c : f.Controls()) {
            auto *box = dynamic_cast<TextBox *>(c);
            if (!box || !box->Enabled() || box->Locked())
                continue;
            if (auto it = typed.find(box->Name()); it != typed.end())
                box->SetText(it->second);
        }
        for (const char *name : kStarters)
            for (Control *c : f.Controls())
                if (c->Name() == name && c->Enabled() && f.IsLoaded()) {
                    driver.Click(*c);
                    return;
                }
    }

    static void Printed(std::vector<std::string> &log)
    {
        for (const printing::Job &job : printing::RecordedJobs()) {
            log.push_back("job " + job.deviceName);
            for (std::size_t p = 0; p < job.pages.size(); ++p)
                for (const printing::Item *t : job.pages[p].Texts()) {
                    std::ostringstream line;
                    line << "page " << p + 1 << " at " << t->x << "," << t->y << ": " << t->text;
                    log.push_back(line.str());
                }
        }
    }

    // Every file the runs left beside the database, with its bytes.
    static void Written(std::vector<std::string> &log, const fixtures::TempDatabase &db)
    {
        std::vector<std::string> files;
        for (const fs::directory_entry &f : fs::recursive_directory_iterator(db.folder()))
            if (f.is_regular_file() && f.path() != fs::path(db.path()) &&
                f.path().string().find(db.path()) != 0 && f.path().extension() != ".ini")
                files.push_back(f.path().string());
        std::sort(files.begin(), files.end());
        for (const std::string &f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            log.push_back("file " + fs::relative(f, db.folder()).string() + ": " + bytes.str());
        }
    }

    void CloseQuietly(frmZivIduvezudu &main)
    {
        std::vector<std::string> ignored;
        GoAhead answers(ignored);
        // No to the backup offer: the first button would start one.
        App().SetDialogService(&no_);
        driver.Close(main);
        App().SetDialogService(&answers);
        core::gcnWritable.Close();
    }

    class AnswerNo : public DialogService {
    public:
        int MsgBox(const std::string &, int style, const std::string &) override { return AnswersOf(style).back(); }
        void ShowModal(Form &form) override { form.Unload(); }
    } no_;
};

using core::SetProgramEdition;
using core::gcnWritable;
using distribution::frmDistributeReceipts;

// The tables whose discount and penalty columns are a bill's period amounts (a
// receipt's are differences, and read as 0).
inline bool IsBillTable(const std::string &table) { return table == "TCMaster" || table == "TCAdjust"; }

// Texts and flags ('' their own), numbers and amounts (0), a bill's period
// amounts (its face), and each text key alone ('').
enum class Group { Text, Number, PeriodAmount, Key, Date };
inline const char *NameOf(Group g)
{
    static const char *const kNames[] = {"texts", "numbers", "period amounts", "key", "dates"};
    return kNames[int(g)];
}

// A column of one of the table's unique keys: '' may stand on one row only.
inline bool InUniqueKey(const setup::TableDef &t, const std::string &column)
{
    for (const setup::IndexDef &ix : t.indexes)
        if (ix.unique)
            for (const std::string &c : ix.columns)
                if (vb::UCase(c) == vb::UCase(column))
                    return true;
    return false;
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

// The programs' own value of the column, as SQL: '' for a text or a flag, 0 for
// a number or an amount, the face for a bill's period amount.
inline std::string OwnValue(Group g, const std::string &column)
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
inline std::pair<std::vector<std::string>, std::vector<std::string>> CopiedColumnsOf(Edition e)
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

// The desk and every run of a program on the fixture with earlier batches, a
// variant's columns set as a test asks: the machinery of the tests that store
// other values in the schema's columns and compare or judge what the runs did.
class DeskAndRunsTest : public MenuRunsTest {
protected:
    // The runs make the batches after the fixture's earlier ones.
    DeskAndRunsTest()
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
        return RunChanged(program, [&](db::Connection &cn, Edition e) {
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
        });
    }

    // The runs with the fixture and its earlier batches changed by `change`.
    std::vector<std::string> RunChanged(const Program &program, const Change &change)
    {
        current_ = program.edition;
        const vb::Date first = vb::Date::today();
        std::vector<std::string> log = RunAll(
            program,
            [&](db::Connection &cn, Edition e) {
                Periods(cn);
                EarlierBatches(cn, e);
                NoteEmptyTables(cn, e);
                change(cn, e);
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
            fixtures::Retype(driver, land, AssessmentTyped(land.Text()));
            driver.Tab();
            TextBox &impr = Box(f, "txtAssImpr");
            if (std::strtod(impr.Text().c_str(), nullptr) > INT32_MAX) {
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
        OnItsOwn(log, [&] {
            for (Form *f : OpenedBy(action)) {
                if (f->IsLoaded())
                    work(*f);
                if (f->IsLoaded())
                    f->Unload();
            }
        });
        Printed(log);
    }

    // What the desk types over a shown assessment, as the collector would: a
    // thousand above it, and over one beyond what an entry takes, one it takes.
    static std::string AssessmentTyped(const std::string &shown)
    {
        const double more = std::strtod(shown.c_str(), nullptr) + 1000;
        return more <= INT32_MAX ? vb::Format(vb::Variant(more), "0") : std::string("1000");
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

} // namespace menu_runs
