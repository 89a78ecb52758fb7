// The distribution runs, files and desktop copies of the editions other than the
// county's: every statement of a run failing in turn, every write and rename of
// a file. A failed run leaves the database as it was; a failed file leaves the
// older file of its name and nothing partial.
#include "Actions.h"
#include "Harness.h"

#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"
#include "Receipts.h"

#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmTransferDistribution.h"
#include "school/distribution/SchoolTransfer.h"
#include "school/distribution/frmCreateDistributionFile.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using core::EditionSettingsFor;
using core::gcnWritable;
using distribution::RecordBatchWritten;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;
using distribution::frmTransferDistributionDesktop;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;

namespace {

// Every edition but the two county ones counts as a school edition, the interims included.
bool IsSchool(Edition e) { return e != Edition::County && e != Edition::CountyInterim1; }

// Installation 13-0 (or the one given), tax year 2019, no money rows but the action's own.
void Installation(Session &run, const char *district = "13")
{
    // The dates of earlier distributions go too, so a number such as 01 is new unless the action
    // adds its date again.
    for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "tbl_DisbDates",
                          "tbl_District"})
        run.Execute(std::string("Delete from ") + t);
    // District and ward together make the number in the file names: 13 and 0 give 130, 06 and 0
    // give 060.
    run.Execute("Insert into tbl_District (District, Ward) values (?, '0')", {district});
    run.Execute("Update Millfile set TaxYear = '2019'");
}

// A receipt, void or distribution row of bill "    1", its amount in the
// edition's first levy; the school's installment columns set where it has them.
void Row(Session &run, Edition e, const std::string &table, const char *recNum, const char *disbNum, int amount)
{
    const std::string levy = IsSchool(e) ? "School" : "County";
    // Receipts go through the shared fixture, which is told the edition; the other three tables
    // are filled by the plain insert below.
    if (table == "TCReceipt") {
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = "    1";
        r.map = "12-003-045-678-9012";
        r.payFlag = "F";
        r.disbNum = disbNum;
        r.payor = "JOHN SMITH";
        r.amounts = {{levy, vb::Currency(amount)}};
        fixtures::AddReceipt(gcnWritable, e, r);
    } else {
        // True for the void table only, in spite of its name, as real receipts took the branch
        // above. It adds the Payor and Checknum columns, which the two distribution tables are
        // filled without. Their values are literals, so the statement keeps three bound values
        // either way: receipt number, distribution number and amount.
        const bool receipt = table == "TCVoidReceipt";
        run.Execute("Insert into " + table + " (Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum, " +
                        levy + (receipt ? ", Payor, Checknum" : "") + ") values ('100001', '    1', 0, ?, " +
                        "'SMITH JOHN', '12-003-045-678-9012', 'F', ?, ?" +
                        (receipt ? ", 'JOHN SMITH', '1001'" : "") + ")",
                    {recNum, disbNum, amount});
    }
    // Only the School edition itself, not its interims. There is no where clause, so rows added
    // earlier are set again, to the same values.
    if (e == Edition::School)
        run.Execute("Update " + table + " set Pay1Flag = ' ', Pay2Flag = ' ', Pay3Flag = ' ', Payment1 = 0, "
                    "Payment2 = 0, Payment3 = 0, PenPayment1 = 0, PenPayment2 = 0, PenPayment3 = 0");
}

// Opens the form and types the distribution number. It works for any form type with a txtDisbNum
// box, which lets one helper serve the forms of all these editions. The reference returned is to
// the shared Instance of the form, so pointers to its buttons stay usable after the call.
template <class F>
F &OpenWithNumber(Session &run, const char *number)
{
    auto &f = Instance<F>();
    f.Show();
    f.txtDisbNum.SetText("");
    run.driver.Type(f.txtDisbNum, number);
    return f;
}

// Leaves the form filled in but not pressed: the click belongs to the action's act, after prepare
// has ended.
template <class F>
void OpenDistribution(Session &run)
{
    auto &f = OpenWithNumber<F>(run, "01");
    run.Retype(f.txtDisbDate, "03/05/2019");
    run.button = &f.cmdDistribute;
}

// One edition's distribution form and the state it is run from.
struct DistributionRun {
    Edition edition;
    bool rerun; // distribution 01 run again, or run for the first time
    std::function<void(Session &)> open;
};

// The order matters: SchoolDistributionAction at the end of the file takes entry 1, the School
// edition's first run. A row put in above it would change what that action does.
const DistributionRun kDistributionRuns[] = {
    {Edition::CountyInterim1, false, OpenDistribution<frmDistributeReceipts>},
    {Edition::School, false, OpenDistribution<school::frmDistributeReceipts>},
    {Edition::School, true, OpenDistribution<school::frmDistributeReceipts>},
    {Edition::SchoolInterim1, false, OpenDistribution<school_interim::frmDistributeReceipts>},
    {Edition::SchoolInterim2, true, OpenDistribution<school_interim::frmDistributeReceipts>},
};

Action DistributionAction(const DistributionRun &r)
{
    Action a;
    a.name = "receipt distribution, edition " + EditionSettingsFor(r.edition).Code + (r.rerun ? ", run again" : "");
    a.edition = r.edition;
    a.counted = Count::Statements;
    a.mainWindow = true;
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    // The run is captured by value, so the action returned does not depend on the caller's object.
    a.prepare = [r](Session &run) {
        Installation(run);
        // To run 01 again, its date and a receipt of 25 already stamped 201901 are put in place,
        // with the matching distribution row. The form is then given number 01 once more, now with
        // the later date 03/05/2019.
        if (r.rerun) {
            run.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
            Row(run, r.edition, "TCReceipt", "201903010001", "201901", 25);
            Row(run, r.edition, "TCDistribution", "201903010001", "201901", 25);
        }
        // Up to the cut-off of 03/05/2019 the new rows come to 100 + 40 - 40 = 100. The 60 is
        // numbered from 03/06, one day too late.
        Row(run, r.edition, "TCReceipt", "201903050001", "      ", 100);
        Row(run, r.edition, "TCReceipt", "201903050002", "      ", 40);
        Row(run, r.edition, "TCVoidReceipt", "201903050002", "      ", -40);
        Row(run, r.edition, "TCReceipt", "201903060001", "      ", 60); // after the cut-off
        // Opened last, so that whatever the form reads on opening is the finished setup.
        r.open(run);
    };
    a.success = "Distibution Complete.";
    a.failure = "The distribution was not made; nothing of it was saved.";
    return a;
}

TEST(EditionDistributionFaults, ReceiptDistribution)
{
    for (const DistributionRun &r : kDistributionRuns)
        RunAllFailurePoints(DistributionAction(r));
}

// One distribution file case. The files list must not be empty, because its first entry names the
// action.
struct DistributionFile {
    Edition edition;
    const char *district;
    std::vector<const char *> files; // under the program folder, each with an earlier run's file
    std::function<forms::CommandButton &(Session &)> open;
};

// Types "5" with no leading zero, while the rows are stamped 201905 and the file names end in 05.
template <class F>
forms::CommandButton &OpenCreate(Session &run)
{
    return OpenWithNumber<F>(run, "5").cmdCreate;
}

const DistributionFile kDistributionFiles[] = {
    {Edition::CountyInterim1, "13", {"Dist-R1/County1-130-05.txt"}, OpenCreate<frmCreateDistributionFile>},
    {Edition::School, "13", {"Dist-S/School-130-05.txt"}, OpenCreate<school::frmCreateDistributionFile>},
    // The comma-separated file beside it.
    {Edition::School,
     "06",
     {"Dist-S/School-060-05.txt", "Dist-S/RE06School201905.txt"},
     OpenCreate<school::frmCreateDistributionFile>},
    {Edition::SchoolInterim1, "13", {"Dist-S1/School1-130-05.txt"},
     OpenCreate<school_interim::frmCreateDistributionFile>},
    {Edition::SchoolInterim2, "13", {"Dist-S2/School2-130-05.txt"},
     OpenCreate<school_interim::frmCreateDistributionFile>},
};

// The part shared by the file and desktop actions, with failures counted over file operations. The
// caller still has to set prepare, success and failure, and prepare must set run.button.
Action FileAction(std::string name, Edition edition)
{
    Action a;
    a.name = std::move(name);
    a.edition = edition;
    a.counted = Count::Files;
    a.mainWindow = true;
    a.checkFiles = true;
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    return a;
}

// Binary mode keeps "\r\n" as these two bytes on every platform. The stream is a temporary, closed
// at the end of the statement, so the file is complete before anything reads it. The folder is
// made first because a stream does not create one.
void Earlier(const fs::path &file, const char *text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(EditionDistributionFaults, DistributionFile)
{
    for (const DistributionFile &d : kDistributionFiles) {
        Action a = FileAction(std::string("distribution file, ") + d.files.front(), d.edition);
        a.prepare = [d](Session &run) {
            Installation(run, d.district);
            // A distribution row of 100 and its void of -100 under the same receipt number, both
            // stamped 201905 to match the number typed into the form.
            Row(run, d.edition, "TCDistribution", "201903050001", "201905", 100);
            Row(run, d.edition, "TCVoidDistribution", "201903050001", "201905", -100);
            for (const char *f : d.files)
                Earlier(run.files / f, "AN EARLIER RUN");
            run.button = &d.open(run);
        };
        a.success = "Distribution File Created";
        a.failure = "The distribution file was not created.";
        RunAllFailurePoints(a);
        // The rows read for it failing in turn.
        a.counted = Count::Statements;
        // The same action goes round a second time with only the name and the kind of failure
        // changed; prepare, success and failure are kept.
        a.name += ", its reads";
        RunAllFailurePoints(a);
    }
}

// One edition's transfer to the desktop: the file it starts from, what lies beside it and what the
// desktop should receive.
struct DesktopCopy {
    Edition edition;
    const char *file;    // the distribution file under the program folder
    const char *archive; // the zip beside it, empty where the file goes as it stands
    const char *copy;    // on the desktop
    const char *success;
    std::function<forms::CommandButton &(Session &)> open;
};

template <class F>
forms::CommandButton &OpenTransfer(Session &run)
{
    return OpenWithNumber<F>(run, "05").cmdTransfer;
}

// CountyInterim1 and School send a zip, so their copy is named .zip; the two school interims send
// the text file under its own name and have an empty archive.
const DesktopCopy kDesktopCopies[] = {
    {Edition::CountyInterim1, "Dist-R1/County1-130-05.txt", "Dist-R1/County1-130-05.zip", "County1-130-05.zip",
     "County Interim #1 Distribution #05 has been copied to the desktop as a zipped file.",
     OpenTransfer<frmTransferDistributionDesktop>},
    {Edition::School, "Dist-S/School-130-05.txt", "Dist-S/School-130-05.zip", "School-130-05.zip",
     "School Distribution #05 has been copied to the desktop as a zipped file.",
     OpenTransfer<school::frmTransferDistributionDesktop>},
    {Edition::SchoolInterim1, "Dist-S1/School1-130-05.txt", "", "School1-130-05.txt",
     "School Interim #1 Distribution #05 has been copied.", OpenTransfer<school_interim::frmTransferDistributionDesktop>},
    {Edition::SchoolInterim2, "Dist-S2/School2-130-05.txt", "", "School2-130-05.txt",
     "School Interim #2 Distribution #05 has been copied.", OpenTransfer<school_interim::frmTransferDistributionDesktop>},
};

TEST(EditionDistributionFaults, TransferToTheDesktop)
{
    for (const DesktopCopy &d : kDesktopCopies) {
        Action a = FileAction(std::string("distribution transfer to the desktop, ") + d.copy, d.edition);
        a.prepare = [d](Session &run) {
            Installation(run);
            // The text must be the same as the one recorded for the batch just below, line ending
            // included.
            Earlier(run.files / d.file, "LINE ONE\r\n");
            // Written from distribution 5 as the tables hold it.
            ASSERT_EQ(RecordBatchWritten((run.files / d.file).string(), ledger::BatchStamp("201905"), "LINE ONE\r\n"),
                      "");
            // Tests the first character, so the empty string of the school interims makes no
            // archive.
            if (*d.archive)
                Earlier(run.files / d.archive, "AN EARLIER ARCHIVE");
            // The desktop is a folder under the run's own files, and it already holds a copy of
            // the same name, so a failed transfer can be seen to leave that older copy alone.
            Earlier(run.files / "home" / "Desktop" / d.copy, "AN EARLIER DESKTOP COPY");
            run.button = &d.open(run);
        };
        a.success = d.success;
        a.failure = "Error Copying File To Desktop.";
        RunAllFailurePoints(a);
    }
}

} // namespace

// Defined outside the unnamed namespace because it belongs to faults and other tests use it. It
// can still reach kDistributionRuns, being in the same source file.
Action faults::SchoolDistributionAction() { return DistributionAction(kDistributionRuns[1]); }
