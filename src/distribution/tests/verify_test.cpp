#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmVerifyData.h"
#include "core/ProgramEdition.h"
#include "ledger/OddValues.h"

#include "ChildProcess.h"
#include "TestEnvironment.h"
#include "DatabaseFileCheck.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

using core::gcnWritable;
using distribution::frmVerifyData;

using namespace forms;
using namespace disttest;

namespace {

const char *kDone = "Data Integrity Check Completed Succesfully!";
// After findings for Support the run does not say it succeeded.
forms::testing::ExpectedMessage Found(int problems)
{
    if (problems == 0)
        return {kDone, "Verify Data Integrity", vbOKOnly | vbInformation};
    return {"Data Integrity Check Completed. " + std::to_string(problems) +
                (problems == 1 ? " problem was" : " problems were") + " found. Call Support.",
            "Verify Data Integrity", vbOKOnly | vbExclamation};
}

class VerifyTest : public DistributionTest {
protected:
    VerifyTest()
    {
        printing::InstallRecordingPrinters({{"Office Laser"}, {"Other"}}, 1);
        gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
        // Bills "    1" .. "    3" of the sample; the others are left out of the checks.
        gcnWritable.Execute("Delete from TCMaster where BillNo > '    3'");
    }
    void Flags(const char *billNo, const char *adj, const char *addr, const char *pay)
    {
        gcnWritable.Execute("Update TCMaster set AdjFlag = ?, CAddrFlag = ?, PayFlag = ? where BillNo = ?",
                            {adj, addr, pay, billNo});
    }
    void Adjustment(const char *billNo, int adjNo, const Amounts &amounts = {}, const char *control = nullptr)
    {
        std::string columns = "BillNo, Control, AdjNo, AdjDate", marks = "?, ?, ?, '02/01/2019'";
        db::Params p = {billNo, control ? std::string(control) : ControlOf(billNo), adjNo};
        for (const auto &[c, v] : amounts) {
            columns += ", " + c;
            marks += ", ?";
            p.emplace_back(v);
        }
        gcnWritable.Execute("Insert into TCAdjust (" + columns + ") values (" + marks + ")", p);
    }
    frmVerifyData &Run()
    {
        frmVerifyData &f = Instance<frmVerifyData>();
        f.Show();
        driver.Click(f.cmdVerify);
        return f;
    }
    // Every printed line of the run's job, in order.
    std::vector<std::string> Printed()
    {
        std::vector<std::string> out;
        for (const printing::Job &job : printing::RecordedJobs())
            for (const printing::Page &page : job.pages)
                for (const printing::Item *t : page.Texts())
                    out.push_back(t->text);
        return out;
    }
};

} // namespace

TEST_F(VerifyTest, ACleanDatabaseCountsItsBillsPrintsNothingAndCloses)
{
    gcnWritable.Execute("Delete from TCMaster");
    dialogs.ExpectMessage({kDone, "Verify Data Integrity", vbOKOnly | vbInformation});
    frmVerifyData &f = Run();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(VerifyTest, FlagsWithoutTheirRowsAreResetAndPrintedInBillOrder)
{
    Flags("    1", "A", "A", "F"); // none of its rows exist
    Flags("    2", "A", " ", "X"); // an adjustment of another Control does not count; X is not looked up
    Adjustment("    2", 1, {}, "999999");
    Flags("    3", " ", "A", "F"); // its address row and its voided receipt exist
    gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, ADate) values ('    3', ?, 1, '03/01/2019')", {ControlOf("    3")});
    Receipt("201903050001", {}, "      ", "TCReceipt", "X", 0, "    3");
    Void("201903050001");
    gcnWritable.Execute("Update TCVoidReceipt set BillNo = '    3', Control = ?", {ControlOf("    3")});
    gcnWritable.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    3'");

    // Pass 2 then sees bill 3 paid with its only receipt voided: shown, not changed.
    dialogs.ExpectMessage({"Receipts for Bill #     3 do not match. Call Support.", App().Title(), vbOKOnly});
    // Pass 3: the adjustment row of the other Control has no bill to judge it by,
    // so it is shown and kept.
    dialogs.ExpectMessage({"Adjustments for Bill #     2 have no bill on file. Call Support.", App().Title(), vbOKOnly});
    dialogs.ExpectMessage(Found(2));
    frmVerifyData &f = Run();
    EXPECT_FALSE(f.IsLoaded());

    EXPECT_EQ(Printed(), (std::vector<std::string>{
                             "Bill #     1 has an incomplete ADJUSTMENT.",
                             "Status: REPAIRED",
                             "Action required by user: Re-enter the adjustment.",
                             "Real Estate Bill #     1 has an incomplete ADDRESS CHANGE.",
                             "Status: REPAIRED",
                             "Action required by user: Re-enter the address change.",
                             "Real Estate Bill #     1 has an incomplete RECEIPT.",
                             "Status: REPAIRED",
                             "Action required by user: Re-enter the county receipt.",
                             "Bill #     2 has an incomplete ADJUSTMENT.",
                             "Status: REPAIRED",
                             "Action required by user: Re-enter the adjustment.",
                         }));
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    EXPECT_EQ(printing::RecordedJobs()[0].deviceName, "Office Laser");
    EXPECT_EQ(printing::RecordedJobs()[0].pages[0].orientation, printing::vbPRORLandscape);
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), " ");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "PayFlag"), " ");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    2'", "PayFlag"), "X");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    3'", "CAddrFlag"), "A");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    3'", "PayFlag"), "F");
    EXPECT_EQ(CountOf("Select * from TCAdjust"), 1);
}

TEST_F(VerifyTest, ReceiptCrossReferenceCases)
{
    struct Case {
        const char *what;
        const char *payFlag;
        std::vector<std::pair<const char *, bool>> receipts; // number, voided
        int messages;
    } cases[] = {
        {"two live receipts: once per receipt row", "F", {{"201903050001", false}, {"201903060001", false}}, 2},
        {"unpaid bill with a live last receipt", " ", {{"201903050001", false}, {"201903060001", true}, {"201903070001", false}}, 3},
        {"first voided, second live, paid", "F", {{"201903050001", true}, {"201903060001", false}}, 0},
        {"exonerated with every receipt voided", "X", {{"201903050001", true}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"TCReceipt", "TCVoidReceipt"})
            gcnWritable.Execute(std::string("Delete from ") + t);
        Flags("    1", " ", " ", c.payFlag);
        for (const auto &[recNum, voided] : c.receipts) {
            Receipt(recNum);
            if (voided)
                Void(recNum);
        }
        for (int i = 0; i < c.messages; ++i)
            dialogs.ExpectMessage({"Receipts for Bill #     1 do not match. Call Support.", App().Title(), vbOKOnly});
        dialogs.ExpectMessage(Found(c.messages));
        Run();
        dialogs.Verify();
    }
}

TEST_F(VerifyTest, AdjustmentRowsOfAnUnflaggedBillGetTheirFlagBackAndAreKept)
{
    Adjustment("    1", 1);
    Adjustment("    1", 2);
    Adjustment("    1", 3);
    dialogs.ExpectMessage(kDone);
    frmVerifyData &f = Instance<frmVerifyData>();
    f.Show();
    std::vector<std::string> corrected;
    f.txtREAdjCorrected2.Change = [&] { corrected.push_back(f.txtREAdjCorrected2.Text()); };
    driver.Click(f.cmdVerify);
    // Once flagged, the bill's further rows are an adjusted bill's rows.
    EXPECT_EQ(corrected, (std::vector<std::string>{"1"}));
    EXPECT_EQ(CountOf("Select * from TCAdjust where BillNo = '    1'"), 3);
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), "A");
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Real Estate Bill #     1 has adjustments but no adjustment flag.",
                                                   "Status: REPAIRED", "Adjustment flag set."}));
}

// A change of address on file whose bill's flag is blank or Null: the bill has
// it, so the flag is set, once per bill, and the rows are kept.
TEST_F(VerifyTest, ChangesOfAddressOfAnUnflaggedBillGetTheirFlagBack)
{
    for (int id : {1, 2})
        gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, Name, ADate) values ('    1', ?, ?, "
                            "'NEW OWNER', '02/01/2019')",
                            {ControlOf("    1"), id});
    gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, Name, ADate) values ('    2', ?, 1, "
                        "'NEW OWNER', '02/01/2019')",
                        {ControlOf("    2")});
    Flags("    1", " ", " ", " ");
    gcnWritable.Execute("Update TCMaster set CAddrFlag = Null where BillNo = '    2'");
    dialogs.ExpectMessage(kDone);
    Run();
    dialogs.Verify();
    for (const char *bill : {"    1", "    2"})
        EXPECT_EQ(Value(std::string("Select * from TCMaster where BillNo = '") + bill + "'", "CAddrFlag"), "A") << bill;
    EXPECT_EQ(CountOf("Select * from TCAddress"), 3);
    EXPECT_EQ(Printed(), (std::vector<std::string>{
                             "Real Estate Bill #     1 has address changes but no address change flag.",
                             "Status: REPAIRED", "Address change flag set.",
                             "Real Estate Bill #     2 has address changes but no address change flag.",
                             "Status: REPAIRED", "Address change flag set."}));
}

// Every key column of the class in every table that holds it: a value out of
// the shape the programs look it up in is printed as read and said once;
// nothing is repaired, since which key was meant cannot be told.
TEST_F(VerifyTest, KeysOutOfTheShapeTheProgramsLookThemUpByAreNamed)
{
    gcnWritable.Execute("Update TCMaster set State = 'PENNSYLVANIA' where BillNo = '    2'");
    gcnWritable.Execute("Update TCMaster set BillNo = '3' where BillNo = '    3'");
    gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, Name, State, ADate) values ('    1', ?, 1, "
                        "'NEW OWNER', 'P A', '02/01/2019')",
                        {ControlOf("    1")});
    Flags("    1", " ", "A", " ");
    const std::string before = fixtures::ContentsOf(db.path());
    dialogs.ExpectMessage({"3 values are not as the programs write them (a bill number without its padding, a "
                           "state of more than two letters, a date that is no date). They are listed on the report. "
                           "Call Support.",
                           App().Title(), vbOKOnly});
    dialogs.ExpectMessage(Found(3));
    Run();
    dialogs.Verify();
    const std::vector<std::string> printed = Printed();
    auto row = [&](const std::string &where) { return fixtures::FirstValue(db.path(), "select rowid from " + where); };
    for (const std::string &line :
         {"TCMaster.BillNo holds the text '3' where a bill number right-justified to 5 characters belongs, as the "
          "programs look it up (row " + row("TCMaster where BillNo = '3'") + ").",
          "TCMaster.State holds the text 'PENNSYLVANIA' where a state of two letters belongs, as the list of states "
          "holds it (row " + row("TCMaster where BillNo = '    2'") + ").",
          "TCAddress.State holds the text 'P A' where a state of two letters belongs, as the list of states holds it "
          "(row " + row("TCAddress where State = 'P A'") + ")."})
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end())
            << line << " not among:\n" << ::testing::PrintToString(printed);
    EXPECT_TRUE(fixtures::ContentsOf(db.path()) == before) << "the run changed the records";
}

TEST_F(VerifyTest, EachLiveReceiptIsComparedWithTheVersionItPaid)
{
    Flags("    2", "A", " ", "F");
    Adjustment("    2", 1, {{"County", Money("80")}});
    Adjustment("    2", 2, {{"County", Money("90")}, {"DCounty", Money("-1")}});
    // A voided receipt, then the live one, paid on version 1 before the second
    // adjustment: it differs from version 2, and from its own only in a D column.
    Receipt("201903030001", {{"County", Money("70")}}, "      ", "TCReceipt", "X", 1, "    2");
    Void("201903030001");
    Receipt("201903040001", {{"County", Money("80")}, {"DCounty", Money("-3")}}, "      ", "TCReceipt", "X", 1,
            "    2");
    dialogs.ExpectMessage(kDone);
    Run();
    dialogs.Verify();

    // Paying version 2, it does not match: found with no void on the bill at
    // all, once per adjustment row as the pass reads them.
    gcnWritable.Execute("Delete from TCVoidReceipt");
    gcnWritable.Execute("Delete from TCReceipt where Recnum = '201903030001'");
    gcnWritable.Execute("Update TCReceipt set AdjNo = 2 where Recnum = '201903040001'");
    dialogs.ExpectMessage({"RE Receipts for Bill #     2 do not match adjusted amounts. Call Support.", App().Title(), vbOKOnly});
    dialogs.ExpectMessage({"RE Receipts for Bill #     2 do not match adjusted amounts. Call Support.", App().Title(), vbOKOnly});
    dialogs.ExpectMessage(Found(2));
    Run();
}

TEST_F(VerifyTest, DistributedReceiptsAreComparedWithTheirCopies)
{
    Flags("    1", " ", " ", "F");
    Receipt("201903050001", {{"County", Money("10")}}, "201901");
    Receipt("201903050002", {{"County", Money("10")}}, "201901");
    Receipt("201903050003", {{"County", Money("10")}}, "  ");
    Receipt("201903050004", {{"County", Money("10")}}, "201901");
    gcnWritable.Execute("Update TCReceipt set DisbNum = Null where Recnum = '201903050004'");
    gcnWritable.Execute("Insert into TCDistribution (Recnum, County, DCounty, PayFlag) values ('201903050001', 10, 5, 'F')");
    gcnWritable.Execute("Insert into TCDistribution (Recnum, County, PayFlag) values ('201903050002', 10, 'D')");
    // Pass 2: four live receipts of one bill.
    for (int i = 0; i < 4; ++i)
        dialogs.ExpectMessage("Receipts for Bill #     1 do not match. Call Support.");
    dialogs.ExpectMessage({"RE Receipts for Bill #     1 do not match distribution amounts. Call Support.", "Verify Data",
                           vbOKOnly | vbExclamation});
    dialogs.ExpectMessage(Found(5));
    Run();

    gcnWritable.Execute("Delete from TCDistribution");
    gcnWritable.Execute("Delete from TCReceipt where Recnum <> '201903050001'");
    dialogs.ExpectMessage({"Real Estate Distribution Record for Receipt # 201903050001 can not be found in the "
                           "Distribution File. Call Support.",
                           "Verify Data", vbOKOnly | vbExclamation});
    dialogs.ExpectMessage(Found(1));
    Run();
}

TEST_F(VerifyTest, NoReportPrinterStopsBeforeAnythingIsRead)
{
    Flags("    1", "A", " ", " ");
    gcnWritable.Execute("Delete from tbl_Printers where PrinterType = 'Report'");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    frmVerifyData &f = Run();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.txtREBills.Text(), "0");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), "A");
}

TEST_F(VerifyTest, AFailureMidRunDiscardsThePrintoutAndNamesTheRepairsMade)
{
    Flags("    1", "A", " ", " ");
    Adjustment("    3", 1);
    Flags("    3", "A", " ", " ");
    // Pass 3 reads a table that is gone.
    gcnWritable.ExecuteNative("DROP TABLE TCVoidReceipt");
    AnyMessages any;
    frmVerifyData &f = Run();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
    ASSERT_EQ(any.messages.size(), 1u);
    EXPECT_EQ(any.messages[0].title, "Verify Data Integrity");
    EXPECT_EQ(any.messages[0].prompt.rfind("The data verification stopped: ", 0), 0u);
    // In the office's words, not the database layer's.
    for (const char *words : {"TCVoidReceipt", "no such table"})
        EXPECT_EQ(any.messages[0].prompt.find(words), std::string::npos) << any.messages[0].prompt;
    EXPECT_NE(any.messages[0].prompt.find("Bill #     1 has an incomplete ADJUSTMENT."), std::string::npos);
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), " ");
}

// A control number stored as Null on the bill, its rows or both finds the rows as
// the empty control does: nothing is missing, nothing is repaired or printed.
TEST_F(VerifyTest, AControlStoredAsNullFindsItsRowsAsAnEmptyOneDoes)
{
    const vb::Variant null = vb::Null, empty = std::string();
    struct Case {
        const char *what;
        vb::Variant bill, rows;
    } cases[] = {{"both Null", null, null}, {"bill Null, rows empty", null, empty}, {"bill empty, rows Null", empty, null}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCAdjust", "TCAddress"})
            gcnWritable.Execute(std::string("Delete from ") + t);
        Flags("    1", "A", "A", "F");
        Receipt("201903050001", {}, "      ", "TCReceipt", "SMITH JOHN", 1, "    1");
        Adjustment("    1", 1);
        gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, ADate) values ('    1', '', 1, '03/01/2019')");
        gcnWritable.Execute("Update TCMaster set Control = ? where BillNo = '    1'", {c.bill});
        for (const char *t : {"TCReceipt", "TCAdjust", "TCAddress"})
            gcnWritable.Execute(std::string("Update ") + t + " set Control = ?", {c.rows});
        printing::ClearRecordedJobs();
        dialogs.ExpectMessage(Found(0));
        Run();
        dialogs.Verify();
        EXPECT_TRUE(Printed().empty());
        EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "PayFlag"), "F");
        EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), "A");
        EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "CAddrFlag"), "A");
    }
}

TEST_F(VerifyTest, TheCloseBoxStopsTheRunKeepingTheRepairsMadeAndPrintingNothing)
{
    Flags("    1", "A", " ", " ");
    Flags("    3", "A", " ", " ");
    App().SetPaintInterval(std::chrono::milliseconds(0));
    frmVerifyData &f = Instance<frmVerifyData>();
    f.Show();
    // Closed as bill 1 is done: the run, not the click, closes the window.
    int looks = 0;
    App().SetDoEventsHandler([&] {
        if (++looks == 1) {
            driver.Close(f);
            EXPECT_TRUE(f.IsLoaded());
        }
    });
    dialogs.ExpectMessage({"The data verification was stopped when its window was closed.\r\nRepairs made before it "
                           "stopped:\r\nBill #     1 has an incomplete ADJUSTMENT.",
                           "Verify Data Integrity", vbOKOnly | vbCritical});
    driver.Click(f.cmdVerify);
    App().SetDoEventsHandler({});
    EXPECT_EQ(looks, 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // Each repair is its own: the one made stays, the next was never begun.
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    1'", "AdjFlag"), " ");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    3'", "AdjFlag"), "A");
}

namespace {

// The run's messages, answered OK; while the one starting so waits, another
// program (a real second process) makes its change.
class MessagesBetween : public AnyMessages {
public:
    std::string when;
    std::function<void()> meanwhile;
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        if (meanwhile && prompt.rfind(when, 0) == 0)
            std::exchange(meanwhile, nullptr)();
        return AnyMessages::MsgBox(prompt, style, title);
    }
};

// Statements run by another process on its own connection to the file; its
// answer is "done" or what went wrong.
std::string InSecondProcess(const std::string &connection, const std::vector<std::string> &statements)
{
    return fixtures::OutputOfChild([&] {
        try {
            db::Connection other;
            other.Open(connection);
            for (const std::string &sql : statements)
                other.ExecuteNative(sql);
            other.Close();
            return std::string("done");
        } catch (const std::exception &e) {
            return std::string(e.what());
        }
    });
}

} // namespace

// Each repair reads again, in its own unit of work, what it is about to change:
// while a finding's message waits, another program sets a bill straight or takes
// its rows away. The run repairs only what still needs it, prints a repair that
// came to nothing with its reason, and goes on to its end.
TEST_F(VerifyTest, ARepairReadsAgainWhatAnotherProgramChangedMeanwhile)
{
    // Bill 0 is not on file: its adjustment is a finding for Support, and its
    // message is where the other program steps in.
    Adjustment("    0", 0, {}, "000000");
    // Bill 2 exonerated, without its flag: the pass would set it back.
    Adjustment("    2", 0);
    gcnWritable.Execute("Update TCAdjust set AdjFlag = 'X' where BillNo = '    2'");
    Flags("    2", " ", " ", "X");
    // Bill 3 the same, left alone: repaired.
    Adjustment("    3", 0);
    MessagesBetween messages;
    messages.when = "Adjustments for Bill #     0 have no bill on file.";
    messages.meanwhile = [&] {
        // Bill 2 unexonerated: its only version goes.
        EXPECT_EQ(InSecondProcess(db.connectionString(),
                                  {"Delete from TCAdjust where BillNo = '    2'",
                                   "Update TCMaster set AdjFlag = ' ', PayFlag = ' ' where BillNo = '    2'"}),
                  "done");
    };
    frmVerifyData &f = Run();
    EXPECT_FALSE(messages.meanwhile) << "the other program's change was never made";
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().prompt, Found(1).prompt);
    for (const auto &m : messages.messages)
        EXPECT_EQ(m.prompt.find("BOF"), std::string::npos) << m.prompt;
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    2'", "AdjFlag"), " ");
    EXPECT_EQ(Value("Select * from TCMaster where BillNo = '    3'", "AdjFlag"), "A");
    EXPECT_EQ(Printed(),
              (std::vector<std::string>{"Real Estate Bill #     2 has adjustments but no adjustment flag.",
                                        "Status: NOT REPAIRED",
                                        "The rows were removed by another program meanwhile: nothing to repair.",
                                        "Real Estate Bill #     3 has adjustments but no adjustment flag.",
                                        "Status: REPAIRED", "Adjustment flag set."}));
}

// A row the reports cannot place, by each key its readers find it by (stored
// Null or blank) and each date of a change (Null): printed for Support, said
// once, and nothing repaired. The numbers of a version, a change and a payee
// are not among them: stored Null they are 0, as the programs write them.
TEST_F(VerifyTest, RowsWithoutAKeyOrADateAreNamedForSupport)
{
    struct Case {
        const char *table, *column;
        const char *insert; // the row, its key or date given as ?
        const char *named;  // how the report names it
        const char *adjFlag = " "; // bill 1's, as its rows have it
        const char *before = nullptr; // what an earlier pass says of the row
    } cases[] = {
        {"TCMaster", "BillNo", nullptr, "Control # 100001"},
        {"TCAdjust", "BillNo", "Insert into TCAdjust (BillNo, Control, AdjNo, AdjDate) values (?, '100009', 1, '02/01/2019')",
         "Control # 100009", " ", "Adjustments for Bill # "},
        {"TCAdjust", "AdjDate", "Insert into TCAdjust (BillNo, Control, AdjNo, AdjDate) values ('    1', '100001', 1, ?)",
         "Bill # 1, Adjustment # 1", "A"},
        {"TCAdds", "BillNo", "Insert into TCAdds (BillNo, Control, AdjDate) values (?, '100009', '02/01/2019')",
         "Control # 100009"},
        {"TCAdds", "AdjDate", "Insert into TCAdds (BillNo, Control, AdjDate) values ('    1', '100001', ?)",
         "Bill # 1, Control # 100001"},
        {"TCAddress", "BillNo", "Insert into TCAddress (BillNo, Control, AddrID, ADate) values (?, '100009', 1, '02/01/2019')",
         "Control # 100009"},
        {"TCAddress", "ADate", "Insert into TCAddress (BillNo, Control, AddrID, ADate) values ('    1', '100001', 2, ?)",
         "Bill # 1, Address change # 2"},
        {"TCReceipt", "Recnum", "Insert into TCReceipt (BillNo, Control, Recnum) values ('    1', '100001', ?)",
         "Bill # 1, Control # 100001"},
        {"TCReceipt", "BillNo", "Insert into TCReceipt (BillNo, Control, Recnum) values (?, '100009', '201903050001')",
         "Receipt # 201903050001, Control # 100009"},
        {"TCVoidReceipt", "Recnum", "Insert into TCVoidReceipt (BillNo, Control, Recnum) values ('    1', '100001', ?)",
         "Bill # 1, Control # 100001"},
        {"TCDistribution", "Recnum", "Insert into TCDistribution (BillNo, Control, Recnum) values ('    1', '100001', ?)",
         "Bill # 1, Control # 100001"},
        {"TCVoidDistribution", "Recnum",
         "Insert into TCVoidDistribution (BillNo, Control, Recnum) values ('    1', '100001', ?)",
         "Bill # 1, Control # 100001"},
        {"TCRefund", "RecNum", "Insert into TCRefund (BillNo, Control, RecNum, RecNumID) values ('    1', '100001', ?, 1)",
         "Bill # 1, Control # 100001"},
    };
    const vb::Variant null = vb::Null, blank = std::string("     ");
    for (const Case &c : cases) {
        const bool isDate = std::string(c.column).find("Date") != std::string::npos;
        for (const vb::Variant &stored : {null, blank}) {
            if (isDate && !stored.isNull())
                continue; // a date column holds a date or nothing
            SCOPED_TRACE(std::string(c.table) + "." + c.column + (stored.isNull() ? " Null" : " blank"));
            for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCAdjust", "TCAdds", "TCAddress", "TCDistribution",
                                  "TCVoidDistribution", "TCRefund"})
                gcnWritable.Execute(std::string("Delete from ") + t);
            gcnWritable.Execute("Update TCMaster set BillNo = '    1', Control = '100001' where Control = '100001'");
            // Bill 1's own change of address has its flag: the run then repairs nothing.
            Flags("    1", c.adjFlag, c.insert && std::string(c.table) == "TCAddress" && std::string(c.column) != "BillNo" ? "A" : " ", " ");
            if (c.insert)
                gcnWritable.Execute(c.insert, {stored});
            else
                gcnWritable.Execute("Update TCMaster set BillNo = ? where BillNo = '    1'", {stored});
            const std::string finding = std::string(c.table) + " row of " + c.named + " has no " +
                                        (isDate ? "date" : std::string(c.column).starts_with("Rec") ? "receipt number"
                                                                                                     : "bill number") +
                                        " (" + c.column + ").";
            printing::ClearRecordedJobs();
            const std::string before = fixtures::ContentsOf(db.path());
            if (c.before)
                dialogs.ExpectMessage({std::string(c.before) + (stored.isNull() ? "" : stored.text()) +
                                           " have no bill on file. Call Support.",
                                       App().Title(), vbOKOnly});
            dialogs.ExpectMessage({"1 row has no bill number, receipt number or date to be placed by. They are listed "
                                   "on the report. Call Support.",
                                   App().Title(), vbOKOnly});
            dialogs.ExpectMessage(Found(c.before ? 2 : 1));
            Run();
            dialogs.Verify();
            const std::vector<std::string> printed = Printed();
            EXPECT_NE(std::find(printed.begin(), printed.end(), finding), printed.end())
                << finding << " not among:\n" << ::testing::PrintToString(printed);
            EXPECT_TRUE(fixtures::ContentsOf(db.path()) == before) << "the run changed the records";
        }
    }
}

// Every standing receipt's refund against its refund rows: a rest owed to no
// payee (the program ended while Apply Refunds was open) and rows that give out
// more are each printed for the collector and said once; a receipt whose rows
// make its refund up, and a voided one (its rows go with the void), are not.
TEST_F(VerifyTest, ARefundItsRowsDoNotMakeUpIsNamedAndNotCalledASuccess)
{
    auto refundRow = [](const char *recNum, int id, const char *amount, const char *billNo) {
        gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Refund, DisbNum) "
                            "values ('100001', ?, 0, ?, ?, 'DOE JANE', ?, 0)",
                            {billNo, recNum, id, *vb::Currency::parse(amount)});
    };
    for (const char *bill : {"    1", "    2", "    3"})
        Flags(bill, " ", " ", "F");
    Receipt("201903040001", {{"Refund", *vb::Currency::parse("25")}}, "      ", "TCReceipt", "SMITH JOHN", 0, "    1");
    Void("201903040001");
    Receipt("201903050001", {{"Refund", *vb::Currency::parse("50")}}, "      ", "TCReceipt", "SMITH JOHN", 0, "    1");
    refundRow("201903050001", 1, "20", "    1");
    Receipt("201903050002", {{"Refund", *vb::Currency::parse("40")}}, "      ", "TCReceipt", "SMITH JOHN", 0, "    2");
    refundRow("201903050002", 0, "15", "    2"); // its rest, as a payment records it
    refundRow("201903050002", 1, "25", "    2");
    Receipt("201903050003", {{"Refund", *vb::Currency::parse("10")}}, "      ", "TCReceipt", "SMITH JOHN", 0, "    3");
    refundRow("201903050003", 1, "12", "    3");
    const std::string before = fixtures::ContentsOf(db.path());
    dialogs.ExpectMessage({"2 receipts have a refund that its refund rows do not make up (the first: Receipt # "
                           "201903050001 for Bill # 1). They are listed on the report. Nothing of them is given out "
                           "until you choose to in Distribute Refunds; where the rows give out more, call Support.",
                           "Verify Data", vbOKOnly | vbExclamation});
    dialogs.ExpectMessage(Found(2));
    frmVerifyData &f = Run();
    dialogs.Verify();
    EXPECT_FALSE(f.IsLoaded());
    const std::vector<std::string> printed = Printed();
    for (const char *line :
         {"The refund of Receipt # 201903050001 for Bill # 1 is $50.00, but its refund rows give out $20.00.",
          "Action required by user: Distribute Refunds names the $30.00 that no row holds and gives it out when you "
          "choose to.",
          "The refund of Receipt # 201903050003 for Bill # 3 is $10.00, but its refund rows give out $12.00.",
          "Action required by user: Call Support. The rows give out more than the receipt refunds."})
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end())
            << line << " not among:\n" << ::testing::PrintToString(printed);
    for (const std::string &line : printed)
        EXPECT_EQ(line.find("201903050002"), std::string::npos) << line;
    EXPECT_TRUE(fixtures::ContentsOf(db.path()) == before) << "the run changed the records";
}

// A file restored or attached before the start, and the distribution's copy of a
// receipt, may hold a flag in another shape than its letter: every pass reads
// the bills', the receipts' and the copies' flags by the one flag rule, so a
// file in order in any shape is in order, and a value that is no letter is not.
TEST_F(VerifyTest, EveryShapeOfAFlagReadsAsItsLetterInEveryPass)
{
    const auto stored = [](const char *v) { return v ? vb::Variant(std::string(v)) : vb::Null; };
    struct Shape {
        const char *name;
        const char *F, *A, *X; // the shapes of "F", "A" and "X"
        const char *unpaid;    // a blank flag; nullptr: Null
        const char *copy;      // the copy's PayFlag, against its receipt's "F"
        bool copyDiffers;
    } shapes[] = {
        {"the letters", "F", "A", "X", " ", "F", false},
        {"a small letter", "f", "a", "x", " ", "f", false},
        {"a blank before", " F", " A", " X", " ", " F", false},
        {"a blank after", "F ", "A ", "X ", "  ", "F ", false},
        {"Null for blank", "F", "A", "X", nullptr, "F", false},
        {"empty for blank", "F", "A", "X", "", "F", false},
        {"a copy that is no letter", "F", "A", "X", " ", "Q", true},
        {"a copy that is blank", "F", "A", "X", " ", nullptr, true},
    };
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    for (const Shape &s : shapes) {
        SCOPED_TRACE(s.name);
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCAdjust", "TCAddress"})
            gcnWritable.Execute(std::string("Delete from ") + t);
        printing::ClearRecordedJobs();
        // Bill 1 paid, its receipt distributed with its copy; bill 2 adjusted,
        // moved and unpaid; bill 3 exonerated after its receipt was voided.
        Receipt("201903050001", {{"County", Money("10")}}, "201901");
        gcnWritable.Execute("Insert into TCDistribution (Recnum, County, PayFlag) values ('201903050001', 10, ?)",
                            {stored(s.copy)});
        Adjustment("    2", 1);
        gcnWritable.Execute("Insert into TCAddress (BillNo, Control, AddrID, ADate) values ('    2', ?, 1, "
                            "'03/01/2019')",
                            {ControlOf("    2")});
        Receipt("201903060001", {}, "      ", "TCReceipt", "SMITH JOHN", 0, "    3");
        Void("201903060001");
        gcnWritable.Execute("Update TCVoidReceipt set BillNo = '    3', Control = ?", {ControlOf("    3")});
        const db::Params flags[] = {{"    1", " ", " ", s.F}, {"    2", s.A, s.A, stored(s.unpaid)}, {"    3", " ", " ", s.X}};
        for (const db::Params &f : flags)
            gcnWritable.Execute("Update TCMaster set AdjFlag = ?, CAddrFlag = ?, PayFlag = ? where BillNo = ?",
                                {f[1], f[2], f[3], f[0]});
        const std::string before = fixtures::ContentsOf(db.path());

        // A flag not in its letter's shape is named for Support as a value the
        // programs do not write, as a restore names it; nothing else is found.
        const int odd = int(ledger::OddValuesIn(db.path(), core::ProgramEdition().Code).values.size());
        if (s.copyDiffers)
            dialogs.ExpectMessage({"RE Receipts for Bill #     1 do not match distribution amounts. Call Support.",
                                   "Verify Data", vbOKOnly | vbExclamation});
        if (odd > 0)
            dialogs.ExpectMessage({std::to_string(odd) + (odd == 1 ? " value is" : " values are") +
                                       " not as the programs write them (a bill number without its padding, a state "
                                       "of more than two letters, a date that is no date). They are listed on the "
                                       "report. Call Support.",
                                   App().Title(), vbOKOnly});
        dialogs.ExpectMessage(Found(odd + (s.copyDiffers ? 1 : 0)));
        Run();
        dialogs.Verify();
        for (const std::string &line : Printed())
            EXPECT_NE(line, "Status: REPAIRED") << "nothing to repair";
        EXPECT_TRUE(fixtures::ContentsOf(db.path()) == before) << "the run changed the records";
    }
}
