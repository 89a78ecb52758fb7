// The distribution runs and the data verification, every write failing in turn.
#include "Actions.h"
#include "Harness.h"

#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmDistributeReceiptsReversal.h"
#include "distribution/frmDistributeRefunds.h"
#include "distribution/frmVerifyData.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::gcnWritable;
using distribution::frmDistributeReceipts;
using distribution::frmDistributeReceiptsReversal;
using distribution::frmDistributeRefunds;
using distribution::frmVerifyData;

using namespace faults;
using namespace forms;
namespace fs = std::filesystem;

namespace {

// Installation 13-0, tax year 2019, no money rows but those each action adds.
void Installation(Session &run)
{
    // Rows are cleared before the district, tax year and flags are set, so a run finds only what
    // its own prepare step adds afterwards. The three TCMaster flags go back to a blank on every
    // bill, which leaves the verification no flaws but the ones planted for it.
    for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "TCRefund",
                          "TCAdjust", "TCAddress", "tbl_DisbDates", "tbl_District"})
        run.Execute(std::string("Delete from ") + t);
    run.Execute("Insert into tbl_District (District, Ward) values ('13', '0')");
    run.Execute("Update Millfile set TaxYear = '2019'");
    run.Execute("Update TCMaster set AdjFlag = ' ', CAddrFlag = ' ', PayFlag = ' '");
}

// Adds one row for bill "    1" to the receipt or void table, its amount in the County column. Six
// blanks as disbNum mark a row that no distribution has taken yet; a stamp such as "201902" is the
// tax year followed by the two-digit distribution number.
void Receipt(Session &run, const char *table, const char *recNum, const char *disbNum, int county)
{
    // The table name is joined into the statement because SQL takes no parameter in its place; the
    // values that vary are bound.
    run.Execute(std::string("Insert into ") + table +
                    " (Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum, County) "
                    "values ('100001', '    1', 0, ?, 'SMITH JOHN', 'MAP', 'F', ?, ?)",
                {recNum, disbNum, county});
}

// The part the county actions share. The click goes to whatever run.button points at when act
// runs, so each prepare must set it, or the action must bring an act of its own.
Action Distribution(const char *name)
{
    Action a;
    a.name = name;
    a.edition = Edition::County;
    a.mainWindow = true;
    a.checkFiles = true;
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    return a;
}

} // namespace

Action faults::CountyDistributionAction()
{
    Action a = Distribution("receipt distribution");
    a.prepare = [](Session &run) {
        Installation(run);
        // Two receipts of 100 and 40 and a void of -40 with the second one's number, so the rows
        // net to 100. The receipt numbers begin with 20190305, the date typed below, so all three
        // fall within the cut-off.
        Receipt(run, "TCReceipt", "201903050001", "      ", 100);
        Receipt(run, "TCReceipt", "201903050002", "      ", 40);
        Receipt(run, "TCVoidReceipt", "201903050002", "      ", -40);
        auto &f = Instance<frmDistributeReceipts>();
        f.Show();
        // Emptied first, so the text typed does not depend on what the form put in the box when it
        // opened.
        f.txtDisbDate.SetText("");
        run.driver.Type(f.txtDisbDate, "03/05/2019");
        f.txtDisbNum.SetText("");
        run.driver.Type(f.txtDisbNum, "01");
        run.button = &f.cmdDistribute;
    };
    a.success = "Distibution Complete.";
    a.failure = "The distribution was not made; nothing of it was saved.";
    return a;
}

namespace {

TEST(DistributionFaults, ReceiptDistribution) { RunAllFailurePoints(CountyDistributionAction()); }

TEST(DistributionFaults, Reversal)
{
    Action a = Distribution("distribution reversal");
    a.prepare = [](Session &run) {
        Installation(run);
        for (auto [number, date] : {std::pair{1, "01/10/2019"}, std::pair{2, "02/10/2019"}})
            run.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, date});
        // One receipt in each distribution, present both in TCReceipt and in TCDistribution under
        // the same stamp. Distribution 2 of tax year 2019 is "201902" here, 2 in tbl_DisbDates and
        // "02" in the file name below.
        for (auto [recNum, disbNum] : {std::pair{"201901100001", "201901"}, std::pair{"201902100001", "201902"}}) {
            Receipt(run, "TCReceipt", recNum, disbNum, 10);
            run.Execute("Insert into TCDistribution (Recnum, DisbNum, County) values (?, ?, 10)", {recNum, disbNum});
        }
        // The second batch also holds a void, 10 - 10 = 0, so its reversal has rows in all four
        // money tables to deal with.
        Receipt(run, "TCVoidReceipt", "201902100001", "201902", -10);
        run.Execute("Insert into TCVoidDistribution (Recnum, DisbNum) values ('201902100001', '201902')");
        // The batch's file goes with it; the one before stays.
        fs::create_directories(run.files / "Dist-R");
        std::ofstream(run.files / "Dist-R" / "County-130-02.txt") << "batch 2";
        std::ofstream(run.files / "Dist-R" / "County-130-01.txt") << "batch 1";
        // No number is typed: the click works on the distribution the form offers when it opens.
        auto &f = Instance<frmDistributeReceiptsReversal>();
        f.Show();
        run.button = &f.cmdDistribute;
    };
    a.success = "Distibution Reversal Complete.";
    a.failure = "The distribution was not reversed; nothing was changed.";
    RunAllFailurePoints(a);
}

TEST(DistributionFaults, RefundDistribution)
{
    // Each refund is distributed on its own answer: those before a fault keep their number.
    Action a = Distribution("refund distribution");
    a.checkFiles = false;
    a.keepsFinishedParts = true;
    a.prepare = [](Session &run) {
        Installation(run);
        // Two refunds, both with DisbNum 0, so that a fault can fall after the first is finished
        // and before the second is.
        for (const char *recNum : {"201903010001", "201903020001"})
            run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, City, State, "
                        "ZipCode, Refund, DisbNum, Desc1) values ('100001', '    1', 0, ?, 1, 'MAP', 'PAYEE', "
                        "'1 MAIN ST', 'YORK', 'PA', '17401', 12.5, 0, 'OVERPAID')",
                        {recNum});
        auto &f = Instance<frmDistributeRefunds>();
        f.Show();
        run.button = &f.cmDistributeRefunds;
    };
    a.checkFaulted = [](Session &) {
        // No refund is half distributed: each has the run's number or none.
        db::Recordset r;
        // Counts the rows with a number other than 0 or 1. A fault between the two refunds may
        // leave one at 1 and the other at 0, and that passes.
        r.Open("Select count(*) from TCRefund where DisbNum <> 0 and DisbNum <> 1", gcnWritable);
        EXPECT_EQ(r.Fields(0).toLong(), 0);
    };
    a.success = "There are no more refunds to distribute.";
    a.failure = "The refund on the screen was not distributed";
    RunAllFailurePoints(a);
}

TEST(DistributionFaults, VerificationRepairs)
{
    // The repairs are made one by one; a stop names those made before it.
    Action a = Distribution("data verification repairs");
    a.checkFiles = false;
    a.keepsFinishedParts = true;
    a.prepare = [](Session &run) {
        printing::InstallRecordingPrinters({{"Office Laser"}, {"Other"}}, 1);
        run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
        // This must come before the flaws are planted: it blanks the same flags and empties
        // TCAdjust, and would wipe them out.
        Installation(run);
        // Flags without their rows (reset) and a version of a bill never adjusted (deleted).
        run.Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A', PayFlag = 'F' where BillNo = '    1'");
        // Bill "    2" gets an adjustment row numbered 1 while its AdjFlag is still the blank set
        // by Installation.
        run.Execute("Insert into TCAdjust (BillNo, Control, AdjNo, AdjDate) "
                    "select BillNo, Control, 1, '02/01/2019' from TCMaster where BillNo = '    2'");
    };
    // Replaces the shared click, since prepare sets no button here: the form is opened and pressed
    // within the action itself.
    a.act = [](Session &run) {
        auto &f = Instance<frmVerifyData>();
        f.Show();
        run.driver.Click(f.cmdVerify);
    };
    a.success = "Data Integrity Check Completed Succesfully!";
    // Only the opening of the message; what follows the colon depends on where the run stopped.
    a.failure = "The data verification stopped: ";
    RunAllFailurePoints(a);
}

} // namespace
