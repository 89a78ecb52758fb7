/*
 * Drives the receipt distribution, its reversal, the distribution file and the refund distribution
 * through their forms, then reads tables and files to see what each run left. A test lays down
 * receipts, voids, refunds or earlier batches, queues the messages it expects, and then types and
 * clicks; a message has to be queued before the click or the opening that raises it. A receipt
 * batch is known by a stamp of year and two-digit number, such as 201901, which ties a receipt to
 * its copy in the distribution tables, while tbl_DisbDates holds one row per batch. A refund
 * carries a plain number instead, with 0 for one still open. The reversal fixture builds on the
 * distribution fixture, so one test can distribute, reverse and distribute again.
 */
#include "DistributionFixture.h"
#include "ledger/Refunds.h"
#include "db/KeyHold.h"

#include <filesystem>
#include "core/WritableDatabase.h"
#include "distribution/BatchFiles.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmDistributeReceiptsReversal.h"
#include "distribution/frmDistributeRefunds.h"
#include "core/frmZendral.h"

#include "ledger/BatchStamps.h"
#include "vb/Runtime.h"

using core::frmZendral;
using core::gcnWritable;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;
using distribution::frmDistributeReceiptsReversal;
using distribution::frmDistributeRefunds;

using namespace forms;
using namespace disttest;
namespace fs = std::filesystem;

namespace {

// Used as a bare prompt in most tests and once with title and buttons. The spelling is part of the
// expected text, so it has to change together with the form's message.
const char *kDone = "Distibution Complete.";

// Takes the default edition of DistributionTest. ReverseTest derives from it to reach Open as
// well.
class DistributeTest : public DistributionTest {
protected:
    // The tests read the offered number and the previous batch right after this call, so showing
    // the form must already have filled its boxes. A completed run unloads the form, which is why
    // tests call this again before the next run.
    frmDistributeReceipts &Open()
    {
        frmDistributeReceipts &f = Instance<frmDistributeReceipts>();
        f.Show();
        return f;
    }
};

} // namespace

// The date limit takes in the whole day. The first four digits of a receipt number are the year,
// then month and day, so 201903059999 still belongs to a run dated 3/5/2019 and 201903060001 does
// not.
TEST_F(DistributeTest, FirstBatchTakesWhatWasRecordedUpToTheDateIntoTheDistributionTables)
{
    // The six blanks mean not yet distributed, the same value the left-out receipt still shows at
    // the end. The apostrophe in the name checks that a quote passes through the copy into
    // TCDistribution unharmed.
    Receipt("201903050001", {{"County", Money("100")}, {"DCounty", Money("-2")}, {"Overage", Money("0.5")}}, "      ",
            "TCReceipt", "O'NEIL MARY");
    Receipt("201903059999", {{"Twp", Money("40")}});
    Receipt("201903060001", {{"Twp", Money("7")}}); // recorded the day after
    // Voids have tables of their own: this row is to be copied to TCVoidDistribution and stamped
    // in TCVoidReceipt under the same number as the receipts.
    Void("201903050002", {{"County", Money("-25")}});

    // With no batch on file the form offers 01 and leaves both previous-batch boxes empty, and the
    // date box starts at today.
    frmDistributeReceipts &f = Open();
    EXPECT_EQ(f.txtDisbNum.Text(), "01");
    EXPECT_EQ(f.txtPrevDisbDate.Text(), "");
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "");
    EXPECT_EQ(f.txtDisbDate.Text(), vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    EXPECT_EQ(f.Width(), 6225);
    EXPECT_EQ(f.Height(), 2760);

    // Without an earlier batch no number but 1 is accepted. The refusal puts the focus back on the
    // number and writes no date row, though the typed date has by then been rewritten from
    // 3/5/2019 to 03/05/2019.
    dialogs.ExpectMessage({"First Distribution Number Must Be 1", "Enter Distribution Number", vbOKOnly | vbExclamation});
    Run(f, "3/5/2019", "2");
    EXPECT_EQ(f.txtDisbDate.Text(), "03/05/2019");
    EXPECT_EQ(driver.FocusedName(), "txtDisbNum");
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);

    dialogs.ExpectMessage({kDone, "Distribute Receipts", vbOKOnly});
    Run(f, "3/5/2019", "1");
    EXPECT_FALSE(f.IsLoaded());

    // Two receipts (0001 and 9999 of March 5) and one void carry the stamp 201901; the receipt of
    // March 6 keeps its blanks and waits for a later batch.
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201901'"), 2);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution where DisbNum = '201901'"), 1);
    EXPECT_EQ(Value("Select * from TCReceipt where Recnum = '201903060001'", "DisbNum"), "      ");
    EXPECT_EQ(Value("Select * from TCReceipt where Recnum = '201903050001'", "DisbNum"), "201901");
    EXPECT_EQ(Value("Select * from TCVoidReceipt where Recnum = '201903050002'", "DisbNum"), "201901");
    EXPECT_EQ(Value("Select * from TCDistribution where Recnum = '201903050001'", "Name"), "O'NEIL MARY");
    // Negative and fractional amounts must arrive in the copy unchanged, so they are compared as
    // Money and not as text.
    db::Recordset copy;
    copy.Open("Select * from TCDistribution where Recnum = '201903050001'", gcnWritable);
    EXPECT_EQ(copy["County"].money(), Money("100"));
    EXPECT_EQ(copy["DCounty"].money(), Money("-2"));
    EXPECT_EQ(copy["Overage"].money(), Money("0.5"));
    EXPECT_EQ(copy["PayFlag"].text(), "F");
    EXPECT_EQ(copy["Map"].text(), "123456-78-901234-567");
    copy.Close();
    EXPECT_EQ(Value("Select * from TCVoidDistribution", "County"), "-25");
    // The table holds the date without leading zeros, unlike the date box, so a query for the
    // stored text has to use 3/5/2019.
    EXPECT_EQ(Value("Select * from tbl_DisbDates where DisbNum = 1", "DisbDate"), "3/5/2019");
}

// A run removes each distribution file that no longer holds its distribution as
// the tables do, with its zipped file, and says which and why: the number run
// again, a file changed by hand, a file of no record. A file that holds its
// distribution stays; with nothing removed nothing more is said.
TEST_F(DistributeTest, ARunSaysWhichDistributionFilesItRemovedAndWhy)
{
    Batch(1, "01/10/2019");
    Batch(2, "02/10/2019");
    // The stamp recorded for a file has to carry the year the tables use, so it is read from
    // Millfile instead of being written out here. Its first four characters and the file's number
    // make the stamp, for example 2019 and 02 give 201902.
    db::Recordset year = gcnWritable.Execute("Select TaxYear from Millfile");
    const std::string taxYear = year["TaxYear"].text().substr(0, 4);
    year.Close();
    const std::string dist = Folder() + "/Dist-R/County-130-";
    fs::create_directories(Folder() + "/Dist-R");
    // One file for each outcome: 01 is kept, 02 belongs to the number being run again, 03 has no
    // record, and 04 has a record but other contents. 03 also has no zipped file, so its line in
    // the message must not mention one.
    struct File {
        const char *nn;
        bool stamped, zipped, changedByHand;
    } files[] = {
        {"01", true, true, false},  // holds distribution 01: stays
        {"02", true, true, false},  // distribution 02 is run again
        {"03", false, false, false},
        {"04", true, true, true},
    };
    for (const File &f : files) {
        // Each unnamed stream closes at the end of its statement, so the text is complete on disk
        // before the record is made.
        const std::string txt = dist + f.nn + ".txt";
        std::ofstream(txt, std::ios::binary) << "ONE LINE\r\n";
        if (f.zipped)
            std::ofstream(dist + f.nn + ".zip") << "ZIPPED";
        if (f.stamped) {
            // An empty result means the record was made. It is taken over the original text and
            // must come before the change by hand below; the other way round, 04 would match its
            // own record and the test would lose that case.
            ASSERT_EQ(distribution::RecordBatchWritten(txt, ledger::BatchStamp(taxYear + f.nn), "ONE LINE\r\n"), "");
        }
        if (f.changedByHand)
            std::ofstream(txt, std::ios::binary) << "ONE LINE, CHANGED\r\n";
    }
    // Dated on the day of batch 2, so running 02 again has a receipt to take and the batch is no
    // longer what its file was written from.
    Receipt("201902100001", {{"County", Money("10")}});
    dialogs.ExpectMessage(kDone);
    // Comes as a second message after the completion, with the files in order of number and a
    // reason for each.
    dialogs.ExpectMessage({"The distribution removed these distribution files, so that none is sent that no longer "
                           "matches the distributions as they now stand:\r\n"
                           "County-130-02.txt and its zipped file: distribution #02 no longer stands as it did when "
                           "the file was written.\r\n"
                           "County-130-03.txt: no record stands of the distribution it was written from.\r\n"
                           "County-130-04.txt and its zipped file: the file was changed after it was written.\r\n"
                           "Create the distribution file again before it is transferred.",
                           "Distribute Receipts", vbOKOnly | vbInformation});
    Run(Open(), "02/10/2019", "02");
    dialogs.Verify();
    for (const File &f : files)
        for (const char *ext : {".txt", ".zip"}) {
            SCOPED_TRACE(std::string(f.nn) + ext);
            // True for both files of 01 and false for the rest. For 03 the zipped file was not
            // there to begin with, so its check merely confirms that none appeared.
            EXPECT_EQ(fs::exists(dist + f.nn + ext), std::string(f.nn) == "01" && (f.zipped || ext[1] == 't'));
        }
    // The record goes with its file. One left behind would speak for a file that no longer exists.
    EXPECT_FALSE(fs::exists(distribution::BatchStampPath(dist + "02.txt")));

    // Nothing more to remove: the run says only that it is complete.
    Receipt("201902100002", {{"County", Money("10")}});
    // Writes the same bytes again, so 01 still agrees with its record and the run of 03 has
    // nothing to remove.
    std::ofstream(dist + "01.txt", std::ios::binary) << "ONE LINE\r\n";
    dialogs.ExpectMessage(kDone);
    Run(Open(), "02/10/2019", "03");
    dialogs.Verify();
    EXPECT_TRUE(fs::exists(dist + "01.txt"));
}

// The only batch's number stored as Null is batch 0, as 0 would be: the form
// opens offering 01 after it.
TEST_F(DistributeTest, ALastBatchNumberStoredAsNullIsBatchZero)
{
    // Both stored forms must give the same three boxes: previous number 00, next number 01 and the
    // date of the row. A Null number is not the same as an empty table, where the previous boxes
    // stay empty.
    for (const vb::Variant &number : {vb::Variant(vb::Null), vb::Variant(0)}) {
        SCOPED_TRACE(number.isNull() ? "Null" : "0");
        gcnWritable.Execute("Delete from tbl_DisbDates");
        gcnWritable.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, '01/10/2019')", {number});
        frmDistributeReceipts &f = Open();
        EXPECT_EQ(f.txtPrevDisbNum.Text(), "00");
        EXPECT_EQ(f.txtDisbNum.Text(), "01");
        EXPECT_EQ(f.txtPrevDisbDate.Text(), "01/10/2019");
        // No run takes place here to close the form, so it is unloaded by hand; the next pass then
        // opens it anew on the other stored number.
        f.Unload();
    }
}

// After batch 3 of 03/15/2019 the form accepts 3, which extends that batch, or 4, which opens the
// next, and a date no earlier than 03/15/2019. The refusals come first, on one open form, and then
// the accepted runs build on each other.
TEST_F(DistributeTest, NumberAndDateRulesAgainstTheLastBatch)
{
    Batch(1, "01/10/2019");
    Batch(2, "02/10/2019");
    Batch(3, "03/15/2019");
    // 02 lies before the last batch, 05 would leave a gap after 03, and AB is no number. 03/14 is
    // one day before the last date and 13/45 is no date. The title and the focus tell which of the
    // two boxes was refused.
    struct Case {
        const char *date, *number, *message, *title, *focus;
    } refused[] = {
        {"03/15/2019", "02", "Invalid Distribution Number", "Enter Distribution Number", "txtDisbNum"},
        {"03/15/2019", "05", "Invalid Distribution Number", "Enter Distribution Number", "txtDisbNum"},
        {"03/15/2019", "AB", "Invalid Distribution Number", "Enter Distribution Number", "txtDisbNum"},
        {"03/14/2019", "04", "Distribution Date Must Later Than Previous Distribution Date", "Enter Distribution Date",
         "txtDisbDate"},
        {"13/45/2019", "04", "Distribution Date Must Be A Valid Date", "Enter Distribution Date", "txtDisbDate"},
    };
    frmDistributeReceipts &f = Open();
    EXPECT_EQ(f.txtPrevDisbDate.Text(), "03/15/2019");
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "03");
    EXPECT_EQ(f.txtDisbNum.Text(), "04");
    // A refusal leaves the form loaded, so each case types over the boxes of the one before it.
    for (const Case &c : refused) {
        SCOPED_TRACE(std::string(c.date) + " " + c.number);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        Run(f, c.date, c.number);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(driver.FocusedName(), c.focus);
    }
    // Still the three batches laid down above: none of the five refusals wrote a date row.
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 3);

    // The same date re-runs batch 3 and moves its date; the next number opens batch 4.
    Receipt("201903150001", {{"County", Money("10")}});
    dialogs.ExpectMessage(kDone);
    // A single digit is enough: 3 is taken as batch 03, and the receipt is stamped 201903.
    Run(f, "03/15/2019", "3");
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 3);
    EXPECT_EQ(Value("Select * from TCDistribution", "DisbNum"), "201903");

    // Running 3 again with a later date takes this receipt into the same batch, making two under
    // 201903, and moves the row's date from 3/15 to 3/20 without adding a row.
    Receipt("201903200001", {{"County", Money("10")}});
    frmDistributeReceipts &g = Open();
    dialogs.ExpectMessage(kDone);
    Run(g, "03/20/2019", "3");
    EXPECT_EQ(Value("Select * from tbl_DisbDates where DisbNum = 3", "DisbDate"), "3/20/2019");
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201903'"), 2);

    // The new batch has the same date as the one before it, which shows that an equal date is
    // accepted.
    frmDistributeReceipts &h = Open();
    dialogs.ExpectMessage(kDone);
    Run(h, "03/20/2019", "04");
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 4);
    // Nothing left to take: the date row is still written.
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201904'"), 0);
}

// What decides is the stamp and not the receipt's age: anything blank or empty is taken, whether
// it is a receipt or a void.
TEST_F(DistributeTest, RowsResetByAReversalAndLateVoidsAreTakenByTheNextBatch)
{
    Batch(1, "03/01/2019");
    // This receipt and its void share a number but are stamped apart. The receipt keeps 201901 and
    // is not copied again, while its unstamped void goes into 201902.
    Receipt("201902010001", {{"County", Money("50")}}, "201901");      // distributed before
    Void("201902010001", {{"County", Money("-50")}});                  // voided later
    // Two blanks are what the reversal writes back, where a new receipt has six. Both have to
    // count as undistributed, or reversed receipts would be lost to later batches.
    Receipt("201902020001", {{"County", Money("30")}}, "  ");          // reset by a reversal
    Receipt("201902030001", {{"County", Money("30")}}, ""); // empty
    frmDistributeReceipts &f = Open();
    dialogs.ExpectMessage(kDone);
    Run(f, "03/10/2019", "02");
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201902'"), 2);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution where DisbNum = '201902'"), 1);
    EXPECT_EQ(Value("Select * from TCReceipt where Recnum = '201902010001'", "DisbNum"), "201901");
}

// The receipt and the void go to different tables, so a failure on the void side shows whether the
// receipt side is undone with it: no copy, no stamp, no date row.
TEST_F(DistributeTest, AFailingStatementLeavesTheWholeBatchUndone)
{
    Receipt("201903050001", {{"County", Money("100")}});
    Void("201903050002", {{"County", Money("-25")}});
    // The run needs this table to copy the void, so it fails partway. Without the void recorded
    // above it might have nothing to write here.
    gcnWritable.ExecuteNative("DROP TABLE TCVoidDistribution");
    frmDistributeReceipts &f = Open();
    {
        // Collects whatever is shown during the run, because only the start of the text is
        // checked. Searching backwards from position 0 can match at position 0 alone, so it works
        // as a test for how the prompt begins.
        AnyMessages any;
        Run(f, "03/05/2019", "01");
        ASSERT_EQ(any.messages.size(), 1u);
        EXPECT_EQ(any.messages[0].prompt.rfind("The distribution was not made", 0), 0u);
        EXPECT_EQ(any.messages[0].title, "Distribute Receipts");
        EXPECT_EQ(any.messages[0].style, vbOKOnly | vbCritical);
    }
    // After a failure the form stays open, where a completed run would have unloaded it.
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
    EXPECT_EQ(Value("Select * from TCReceipt", "DisbNum"), "      ");
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);
}

TEST_F(DistributeTest, CancelWritesNothing)
{
    Receipt("201903050001");
    frmDistributeReceipts &f = Open();
    driver.Click(f.cmdCancel);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
}

namespace {

// Adds to the distribution fixture what a reversal needs: a batch laid down as already
// distributed, the path of its file, and the reversal form with its opening warning.
class ReverseTest : public DistributeTest {
protected:
    // Opening the form raises the backup warning, so it is queued first. Every test that opens the
    // reversal expects it in this way, even one that cancels.
    frmDistributeReceiptsReversal &OpenReversal()
    {
        dialogs.ExpectMessage({"Make sure you have a good backup of your data before reversing any distributions!",
                               "Reverse Distribution", vbExclamation});
        frmDistributeReceiptsReversal &f = Instance<frmDistributeReceiptsReversal>();
        f.Show();
        return f;
    }
    // Lays down what a run would leave, without making one: the stamped receipt and its copy under
    // the same stamp, and on request a void with the same receipt number in the two void tables.
    // The date row is not included; a test adds it with Batch.
    void Distributed(const char *recNum, const char *disbNum, bool alsoVoid)
    {
        Receipt(recNum, {{"County", Money("10")}}, disbNum);
        gcnWritable.Execute("Insert into TCDistribution (Recnum, DisbNum, County) values (?, ?, 10)", {recNum, disbNum});
        if (alsoVoid) {
            Void(recNum, {{"County", Money("-10")}}, disbNum);
            gcnWritable.Execute("Insert into TCVoidDistribution (Recnum, DisbNum) values (?, ?)", {recNum, disbNum});
        }
    }
    // The name holds the batch number but not the year.
    std::string FileOf(const char *nn) { return Folder() + "/Dist-R/County-130-" + nn + ".txt"; }
};

} // namespace

// Reverses batch 3, then batch 2, and distributes again. Each step starts from what the one before
// left, so the order matters.
TEST_F(ReverseTest, TheLastBatchIsUndoneWholeAndItsFileDeleted)
{
    Batch(1, "01/10/2019");
    Batch(2, "02/10/2019");
    Batch(3, "03/15/2019");
    Distributed("201901100001", "201901", false);
    Distributed("201902100001", "201902", true);
    Distributed("201903100001", "201903", true);
    Distributed("201903150001", "201903", false);
    fs::create_directories(Folder() + "/Dist-R");
    // The files have no record of what they were written from, yet the reversal deletes the one of
    // its own batch.
    std::ofstream(FileOf("03")) << "x";
    std::ofstream(FileOf("02")) << "x";

    frmDistributeReceiptsReversal &f = OpenReversal();
    EXPECT_EQ(f.txtPrevDisbDate.Text(), "03/15/2019");
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "03");
    EXPECT_EQ(f.Width(), 5175);
    // Centred on the main window. The check that follows rules out a main window without a width,
    // for which this formula would still hold with a negative result.
    EXPECT_EQ(f.Left(), (main.Width() - 5175) / 2);
    EXPECT_GT(f.Left(), 0) << "the main window has its size";
    dialogs.ExpectMessage({"Distibution Reversal Complete.", "Reverse Distribution", vbOKOnly});
    driver.Click(f.cmdDistribute);
    EXPECT_FALSE(f.IsLoaded());

    // Batch 3 had two receipts and one void. Their copies go and their stamps become two blanks,
    // while the two copies of batches 1 and 2 remain.
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201903'"), 0);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution where DisbNum = '201903'"), 0);
    EXPECT_EQ(CountOf("Select * from TCReceipt where DisbNum = '  '"), 2);
    EXPECT_EQ(CountOf("Select * from TCVoidReceipt where DisbNum = '  '"), 1);
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 2);
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 2);
    EXPECT_FALSE(fs::exists(FileOf("03")));
    EXPECT_TRUE(fs::exists(FileOf("02")));

    // The batch before is now the last; without its file the reversal still completes.
    fs::remove(FileOf("02"));
    frmDistributeReceiptsReversal &g = OpenReversal();
    EXPECT_EQ(g.txtPrevDisbNum.Text(), "02");
    dialogs.ExpectMessage("Distibution Reversal Complete.");
    driver.Click(g.cmdDistribute);
    // Batch 2 is gone as well, and the copy left is that of batch 1.
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 1);

    // The reset receipts are taken again by the next distribution.
    frmDistributeReceipts &d = Open();
    // Batch 1 is the last again, so 02 is offered once more. The run takes the one receipt
    // reversed from batch 2 and the two from batch 3, which makes three.
    EXPECT_EQ(d.txtDisbNum.Text(), "02");
    dialogs.ExpectMessage(kDone);
    Run(d, "03/15/2019", "02");
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201902'"), 3);
}

// A batch's year has one reading: where the first Millfile row and the
// county-wide row say different years, the file and the reversal still find
// the batch the run stamped, and the reversal leaves nothing of it behind.
TEST_F(ReverseTest, TheFileAndTheReversalFindTheBatchTheRunStampedWhateverRowComesFirst)
{
    // Gives the county-wide row another year and moves it behind all others by its rowid. Whoever
    // read the year from the wrong row would look for 201801 and miss the batch.
    gcnWritable.Execute("Update Millfile set TaxYear = '2018', rowid = (select max(rowid) from Millfile) + 1 "
                        "where District = '00' and Ward = '0'");
    Receipt("201903050001", {{"County", Money("100")}});
    Void("201903050002", {{"County", Money("-25")}});
    frmDistributeReceipts &d = Open();
    dialogs.ExpectMessage(kDone);
    Run(d, "03/05/2019", "1");
    // The stamp is read back from the receipt so that the later queries look for what the run
    // really wrote.
    const std::string stamped = Value("Select * from TCReceipt", "DisbNum");
    EXPECT_EQ(stamped, "201901");

    frmCreateDistributionFile &file = Instance<frmCreateDistributionFile>();
    file.Show();
    driver.Type(file.txtDisbNum, "1");
    dialogs.ExpectMessage("Distribution File Created");
    driver.Click(file.cmdCreate);
    dialogs.Verify();
    EXPECT_TRUE(fs::exists(FileOf("01")));

    frmDistributeReceiptsReversal &f = OpenReversal();
    dialogs.ExpectMessage("Distibution Reversal Complete.");
    driver.Click(f.cmdDistribute);
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution"), 0);
    // Asks by the run's own stamp: a reversal that worked with another year would leave these rows
    // stamped.
    EXPECT_EQ(CountOf("Select * from TCReceipt where DisbNum = ?", {stamped}), 0);
    EXPECT_EQ(CountOf("Select * from TCVoidReceipt where DisbNum = ?", {stamped}), 0);
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);
    EXPECT_FALSE(fs::exists(FileOf("01")));
}

// The file is handled apart from the tables: failing to delete it gives a warning ahead of the
// completion message but does not undo the reversal. The folder inside matters, since an empty
// directory can be removed by the same library call as a file.
TEST_F(ReverseTest, AFileThatCannotBeDeletedIsNamedAfterTheReversal)
{
    Batch(1, "01/10/2019");
    Distributed("201901100001", "201901", false);
    // A folder in the file's place: it exists and cannot be removed as a file.
    fs::create_directories(FileOf("01") + "/inside");
    frmDistributeReceiptsReversal &f = OpenReversal();
    dialogs.ExpectMessage({"The distribution file " + FileOf("01") +
                               " could not be deleted. Delete it before the number is distributed again.",
                           "Reverse Distribution", vbOKOnly | vbExclamation});
    dialogs.ExpectMessage({"Distibution Reversal Complete.", "Reverse Distribution", vbOKOnly});
    driver.Click(f.cmdDistribute);
    dialogs.Verify();
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0) << "the reversal stands";
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
}

// A last batch numbered Null is shown as batch 0 and is reversed as batch 0
// is: its date row goes, the batch before is the last again.
TEST_F(ReverseTest, ALastBatchNumberedNullIsReversedAsBatchZero)
{
    for (const vb::Variant &number : {vb::Variant(vb::Null), vb::Variant(0)}) {
        SCOPED_TRACE(number.isNull() ? "Null" : "0");
        gcnWritable.Execute("Delete from tbl_DisbDates");
        Batch(1, "01/10/2019");
        // Batch writes the row with number 1 and its date; the update then replaces the number
        // with Null or 0. It has no condition because this is the one row in the table.
        gcnWritable.Execute("Update tbl_DisbDates set DisbNum = ?", {number});
        frmDistributeReceiptsReversal &f = OpenReversal();
        EXPECT_EQ(f.txtPrevDisbNum.Text(), "00");
        dialogs.ExpectMessage("Distibution Reversal Complete.");
        driver.Click(f.cmdDistribute);
        dialogs.Verify();
        EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);
    }
}

// An empty table is told by an empty previous number, unlike the 00 of a batch numbered Null or 0.
// The refusal leaves the form open, so Cancel can be tried on it next.
TEST_F(ReverseTest, NothingToReverseAndCancelChangeNothing)
{
    frmDistributeReceiptsReversal &f = OpenReversal();
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "");
    dialogs.ExpectMessage({"There is no distribution to reverse.", "Reverse Distribution", vbOKOnly | vbExclamation});
    driver.Click(f.cmdDistribute);
    EXPECT_TRUE(f.IsLoaded());
    driver.Click(f.cmdCancel);
    EXPECT_FALSE(f.IsLoaded());

    // Now there is a batch to reverse, so Cancel has something it could have harmed.
    Batch(1, "01/10/2019");
    Distributed("201901100001", "201901", false);
    frmDistributeReceiptsReversal &g = OpenReversal();
    driver.Click(g.cmdCancel);
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 1);
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 1);
}

namespace {

// Works on TCRefund alone unless a test also records receipts. A test that does so keeps each
// receipt's Refund equal to the sum of its rows, unless the difference is what it is about.
class RefundDistributionTest : public DistributionTest {
protected:
    // Lays down one refund row. A disbNum of 0 leaves it open, and id is the payee's number within
    // the receipt. The name joins both, as in PAYEE 201903010001-2, so a test can tell from the
    // name box which row is on the screen.
    void Refund(const char *recNum, int id, long disbNum, const char *amount = "12.5")
    {
        gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, City, "
                            "State, ZipCode, Refund, DisbNum, Desc1) values ('100001', '    1', 0, ?, ?, 'MAP', ?, "
                            "'1 MAIN ST', 'YORK', 'PA', '17401', ?, ?, 'OVERPAID')",
                            {recNum, id, std::string("PAYEE ") + recNum + "-" + std::to_string(id), Money(amount),
                             disbNum});
    }
    frmDistributeRefunds &Open()
    {
        frmDistributeRefunds &f = Instance<frmDistributeRefunds>();
        f.Show();
        return f;
    }
};

} // namespace

TEST_F(RefundDistributionTest, NoRefundsGivesNumberOneAndEndsAtOnce)
{
    frmDistributeRefunds &f = Open();
    EXPECT_EQ(f.txtDisbNum.Text(), "1");
    EXPECT_EQ(f.Top(), (Instance<frmZendral>().Height() - 5970) / 2 - 390);
    dialogs.ExpectMessage({"There are no more refunds to distribute.", "Distribute Refunds", vbOKOnly});
    driver.Click(f.cmDistributeRefunds);
    EXPECT_FALSE(f.IsLoaded());
}

// Holds this desk cannot read (the holds file cannot be opened here) are never
// taken as free: the rest is held back and the collector told why, nothing paid.
TEST_F(RefundDistributionTest, ARestWhoseHoldCannotBeToldIsHeldBackAndSaysWhy)
{
    Receipt("201903010001", {{"Refund", Money("10")}});
    // The one row holds the receipt's whole refund of $10.00, so no question about a difference
    // follows the message that it is held back.
    Refund("201903010001", ledger::kRestPayee, 0, "10");
    const std::string holds = db::HoldsFileOf(gcnWritable.DatabasePath());
    std::filesystem::remove(holds);
    // A directory under the name of the holds file makes opening it fail, and the system's own
    // reason for that appears in the expected message.
    std::filesystem::create_directory(holds);
    frmDistributeRefunds &f = Open();
    dialogs
        .ExpectMessage({"The refund of $10.00 of Receipt # 201903010001 for Bill # 1 is held back: whether Apply "
                        "Refunds is open for the receipt at another desk cannot be told. The file " + holds +
                            ", which keeps what each desk has open in the database, cannot be used here (Is a "
                            "directory). Until every desk that works on the database can write it, nothing that "
                            "another desk may have open is given out here.",
                        "Distribute Refunds", vbOKOnly | vbExclamation})
        .ExpectMessage("There are no more refunds to distribute.");
    driver.Click(f.cmDistributeRefunds);
    dialogs.Verify();
    EXPECT_EQ(CountOf("Select * from TCRefund where DisbNum <> 0"), 0);
    // Clears the directory away so that a holds file can be made under this name again.
    std::filesystem::remove(holds);
}

// What the refund distribution never pays, each said with its receipt, bill
// and amount: a rest whose Apply Refunds is open at a desk, a payee whose
// address cannot take a cheque, a refund of a voided receipt. And a receipt
// whose rows do not make up its Refund (a file from elsewhere) is named; what
// no row holds is given out only on the collector's Yes, as the owner's rest,
// once, and never beside a row of the bill without its receipt number.
TEST_F(RefundDistributionTest, WhatCannotBePaidIsHeldBackAndADifferenceIsGivenOutOnlyOnce)
{
    // Wraps the amount as a Variant so it can stand among the other parameters of the insert.
    const auto money = [](const char *text) { return vb::Variant(Money(text)); };
    // Unlike Refund, this takes the city, which may be empty, and uses the control number of the
    // bill itself. The rows start open.
    const auto row = [&](const char *recNum, int id, const char *amount, const char *city) {
        gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, City, "
                            "State, ZipCode, Refund, DisbNum, Desc1) values (?, '    1', 0, ?, ?, 'MAP', 'SMITH JOHN', "
                            "'1 MAIN ST', ?, 'PA', '17401', ?, 0, 'OVERPAYMENT')",
                            {ControlOf("    1"), recNum, id, city, money(amount)});
    };
    Receipt("201903010001", {{"Refund", Money("10")}});
    row("201903010001", ledger::kRestPayee, "10", "YORK"); // its Apply Refunds open at another desk
    // Taken by the test itself, it stands for the other desk. It has to be held through the first
    // run and is released before the second.
    ledger::RefundHold elsewhere = ledger::RefundHold::Take("201903010001");
    ASSERT_TRUE(elsewhere.Held());
    Receipt("201903020001", {{"Refund", Money("20")}});
    row("201903020001", ledger::kRestPayee, "20", ""); // the owner has no city
    Receipt("201903030001", {{"Refund", Money("30")}});
    row("201903030001", 1, "30", "YORK");
    Void("201903030001"); // bounced, its row left by another tool
    // The rows give out 20 of 50, so 30 are on no row. The three receipts before it are made up in
    // full and raise no such question.
    Receipt("201903040001", {{"Refund", Money("50")}});
    row("201903040001", 1, "20", "YORK"); // an earlier build's refund form ended: $30.00 on no row

    frmDistributeRefunds &f = Open();
    const char *title = "Distribute Refunds";
    // The refunds come in order of receipt number, and the difference is asked about after the
    // last of them. The answer No leaves the rest without a city where it is; the answer Yes
    // writes the missing $30.00 as a new row.
    dialogs
        .ExpectMessage({"The refund of $10.00 of Receipt # 201903010001 for Bill # 1 is held back: Apply Refunds is "
                        "open for the receipt at another desk, where its payee is being chosen.",
                        title, vbOKOnly | vbExclamation})
        .ExpectMessage({"The refund of $20.00 of Receipt # 201903020001 for Bill # 1 is held back: its payee's address "
                        "lacks a city, so no cheque can be mailed to it.",
                        title, vbOKOnly | vbExclamation})
        .ExpectMessage({"It is the rest of the refund, left with the owner. Do you want to apply it to a payee now?",
                        title, vbYesNo | vbQuestion},
                       vbNo)
        .ExpectMessage({"The refund of $30.00 of Receipt # 201903030001 for Bill # 1 is held back: its receipt has been "
                        "voided, so there is no payment to refund.",
                        title, vbOKOnly | vbExclamation})
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Refund Distributed in Refund Distribution #1.")
        .ExpectMessage({"Receipt # 201903040001 for Bill # 1 was saved with a refund of $50.00, but its refund rows "
                        "give out $20.00. Do you want to give out the $30.00 that no row holds? It goes to the owner, "
                        "and Apply Refunds opens for it to be applied to payees.",
                        title, vbYesNo | vbQuestion},
                       vbYes)
        .ExpectMessage("There are no more refunds to distribute.");
    driver.Click(f.cmDistributeRefunds);
    dialogs.Verify();
    // Four refunds were open and one was paid, the $20.00 row of the last receipt.
    EXPECT_EQ(CountOf("Select * from TCRefund where DisbNum <> 0"), 1);
    EXPECT_EQ(Value("Select * from TCRefund where DisbNum <> 0", "RecNum"), "201903040001");
    // The difference is the owner's rest now: the receipt is made up, and the
    // next opening offers the rest, names nothing and holds back the rest whose
    // desk still has it open.
    EXPECT_EQ(Value("Select * from TCRefund where RecNum = '201903040001' and RecNumID = -1", "Refund"), "30");
    // Made up means that the rows add up to the receipt's refund, paid or not, so the refunds held
    // back above are not named here.
    EXPECT_TRUE(ledger::RefundsNotMadeUp().empty());
    elsewhere.Release();

    // A row of the bill without its receipt number may be what no row holds: named, never given out.
    for (const char *table : {"TCRefund", "TCReceipt", "TCVoidReceipt"})
        gcnWritable.Execute(std::string("Delete from ") + table + " where RecNum <> '201903040001'");
    Receipt("201903050001", {{"Refund", Money("5")}});
    // Entered with an empty receipt number, then set to Null and marked as distributed, so the run
    // does not offer it but still finds it on the bill.
    row("", 1, "5", "YORK");
    gcnWritable.Execute("Update TCRefund set RecNum = Null where RecNum = ''");
    gcnWritable.Execute("Update TCRefund set DisbNum = 1 where RecNum is Null");
    frmDistributeRefunds &again = Open();
    // The first question is for the $30.00 rest written in the first run. Its number is 2 because
    // distribution 1 has been used. For the new receipt no question comes, just the notice.
    dialogs.ExpectMessage("Do you want to distribute this refund?", vbNo)
        .ExpectMessage("Refund NOT Distributed!2")
        .ExpectMessage({"Receipt # 201903050001 for Bill # 1 was saved with a refund of $5.00, but its refund rows give "
                        "out $0.00. Refund rows of $5.00 for the bill carry no receipt number and may be this refund, "
                        "so its $5.00 is not given out. Call Support.",
                        title, vbOKOnly | vbExclamation})
        .ExpectMessage("There are no more refunds to distribute.");
    driver.Click(again.cmDistributeRefunds);
    dialogs.Verify();
    EXPECT_EQ(CountOf("Select * from TCRefund where RecNum = '201903050001'"), 0);
}

// The highest number in use is 2, so this run is 3. Cancel ends it at once: refunds already
// answered Yes stay paid, and neither the one on the screen nor those after it are touched.
TEST_F(RefundDistributionTest, EachOpenRefundIsOfferedInOrderAndCancelKeepsTheYesAnswers)
{
    Refund("201901010001", 1, 1);
    Refund("201901020001", 1, 2);
    // Payee 2 is entered before payee 1, so the expected order cannot come from the order of
    // entry.
    Refund("201903010001", 2, 0);
    Refund("201903010001", 1, 0, "3.25");
    Refund("201903020001", 1, 0);
    Refund("201903030001", 1, 0);
    Refund("201903040001", 1, 0);
    frmDistributeRefunds &f = Open();
    EXPECT_EQ(f.txtDisbNum.Text(), "3");
    const char *title = "Distribute Refunds";
    dialogs.ExpectMessage({"Do you want to distribute this refund?", title, vbYesNoCancel}, vbYes)
        .ExpectMessage({"Refund Distributed in Refund Distribution #3.", title, vbOKOnly})
        .ExpectMessage("Do you want to distribute this refund?", vbNo)
        .ExpectMessage({"Refund NOT Distributed!3", title, vbOKOnly | vbExclamation})
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Refund Distributed in Refund Distribution #3.")
        .ExpectMessage("Do you want to distribute this refund?", vbCancel)
        .ExpectMessage({"Refund Distribution CANCELLED!", title, vbOKOnly | vbExclamation});
    // The two payees of one receipt come one after the other, payee 1 first.
    std::vector<std::string> shown;
    // Attached after the form is open, so it records the names the run itself shows. The names all
    // differ, so each refund changes the box and is seen.
    f.txtName.Change = [&] { shown.push_back(f.txtName.Text()); };
    driver.Click(f.cmDistributeRefunds);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(shown, (std::vector<std::string>{"PAYEE 201903010001-1", "PAYEE 201903010001-2", "PAYEE 201903020001-1",
                                       "PAYEE 201903030001-1"}));
    EXPECT_EQ(CountOf("Select * from TCRefund where DisbNum = 3"), 2);
    EXPECT_EQ(Value("Select * from TCRefund where RecNum = '201903010001' and RecNumID = 1", "DisbNum"), "3");
    EXPECT_EQ(Value("Select * from TCRefund where RecNum = '201903010001' and RecNumID = 2", "DisbNum"), "0");
    // Left open are payee 2 (No), the refund of 201903030001 (Cancel) and that of 201903040001,
    // which was not reached.
    EXPECT_EQ(CountOf("Select * from TCRefund where DisbNum = 0"), 3);
}

// An owner's rest is shown by the payee number its distribution gives it, after
// the receipt's payees (distributed or not), never by the mark it waits under;
// a receipt with no payee gives its rest number 1.
TEST_F(RefundDistributionTest, AnOwnersRestShowsThePayeeNumberItsDistributionGivesIt)
{
    // The three rows of 10, 5 and 15 make up the 30, so no question about a difference comes
    // between the offers.
    Receipt("201903010001", {{"Refund", Money("30")}});
    Refund("201903010001", 1, 1, "10");
    Refund("201903010001", 2, 0, "5");
    Refund("201903010001", ledger::kRestPayee, 0, "15");
    Receipt("201903020001", {{"Refund", Money("12.5")}});
    Refund("201903020001", ledger::kRestPayee, 0);
    frmDistributeRefunds &f = Open();
    std::vector<std::string> shown;
    // Records each payee number as it is shown, so the waiting mark -1 would appear in the list if
    // it ever reached the screen.
    f.txtRecnumID.Change = [&] { shown.push_back(f.txtRecnumID.Text()); };
    dialogs.ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Refund Distributed in Refund Distribution #2.")
        .ExpectMessage("Do you want to distribute this refund?", vbNo)
        .ExpectMessage("Refund NOT Distributed!2")
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Refund Distributed in Refund Distribution #2.")
        .ExpectMessage("There are no more refunds to distribute.");
    driver.Click(f.cmDistributeRefunds);
    dialogs.Verify();
    // The rest of the first receipt comes first and shows 3, since 1 and 2 are taken; then comes
    // its payee 2, and last the rest of the second receipt, which has no payee and shows 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(Value("Select * from TCRefund where RecNum = '201903010001' and RecNumID = 3", "Refund"), "15");
    EXPECT_EQ(Value("Select * from TCRefund where RecNum = '201903020001' and RecNumID = 1", "DisbNum"), "2");
    // Both rests were answered Yes, so their rows now carry the numbers that were shown and
    // nothing waits under the mark.
    EXPECT_EQ(CountOf("Select * from TCRefund where RecNumID = -1"), 0);
}

// A refund row's version number past the programs' whole numbers is shown as
// stored and the refund distributed; a payee number past them is said naming
// its column and row, and that refund is left undistributed.
TEST_F(RefundDistributionTest, AVersionBeyondTheWholeNumbersIsShownAndAPayeeBeyondThemIsNamed)
{
    Receipt("201903010001", {{"Refund", Money("12.5")}});
    Receipt("201903020001", {{"Refund", Money("12.5")}});
    Refund("201903010001", 1, 0);
    Refund("201903020001", 1, 0);
    // Written by native statements. 1099511627776 is 2 to the power of 40, well above the limit of
    // 2147483647. Both rows get it as version number, and the second also as payee number.
    gcnWritable.ExecuteNative("UPDATE TCRefund SET AdjNo = 1099511627776");
    gcnWritable.ExecuteNative("UPDATE TCRefund SET RecNumID = 1099511627776 WHERE RecNum = '201903020001'");
    frmDistributeRefunds &f = Open();
    dialogs.ExpectMessage({"Do you want to distribute this refund?", "Distribute Refunds", vbYesNoCancel}, vbYes);
    dialogs.ExpectMessage({"Refund Distributed in Refund Distribution #1.", "Distribute Refunds", vbOKOnly});
    // Comes in place of the question for the second refund and ends the run. The first refund was
    // saved before it and keeps its number 1.
    dialogs.ExpectMessage(
        {"The refund on the screen was not distributed; those distributed before it keep Refund Distribution #1.\r\n"
         "TCRefund.RecNumID of the refund of receipt # 201903020001 holds 1099511627776, a number larger than the "
         "programs can work with (at most 2147483647). Correct that row, or restore the last backup made before it "
         "was changed.",
         "Distribute Refunds", vbOKOnly | vbCritical});
    driver.Click(f.cmDistributeRefunds);
    dialogs.Verify();
    EXPECT_EQ(f.txtAdjNo.Text(), "1099511627776");
    EXPECT_EQ(CountOf("Select * from TCRefund where RecNum = '201903010001' and DisbNum = 1"), 1);
    EXPECT_EQ(CountOf("Select * from TCRefund where RecNum = '201903020001' and DisbNum = 0"), 1);
}
