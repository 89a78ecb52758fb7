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
                for (Form *f : OpenedBy(action)) {
                    StartRun(*f);
                    if (f->IsLoaded())
                        f->Unload();
                }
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

} // namespace menu_runs
