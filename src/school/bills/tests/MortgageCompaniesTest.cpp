// The school mortgage-company update: a payment file of good, mismatched, paid,
// partly paid, unknown and unreadable records, what is posted, and what the
// error report prints.
#include "SchoolBillsFixture.h"

#include "school/bills/SchoolMortgageFile.h"
#include "school/bills/frmMortgageCompanies.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace forms;
using school::testing::kBill;
using school::testing::SchoolBillsTest;

const char *kTitle = "Update From Mortgage Companies";

TEST(SchoolMortgageFile, RecordsAreLinesWhateverTheirEnds)
{
    std::vector<school::MortgageRecord> r = school::ReadMortgageRecords(
        "100001    1000010000CHK001FIRST BANK  \r\n"
        "10000200002000000500CHK002" + std::string(35, 'P') + "\n"
        "100003ABCDE0000x0500CHK003BAD AMOUNT\r\n"
        "100004    4000000100CHK004\r\n\r\n");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].readable);
    EXPECT_EQ(r[0].billNo, "    1");
    EXPECT_EQ(r[0].amount, *vb::Currency::parse("100"));
    EXPECT_EQ(r[0].checkNum, "CHK001");
    EXPECT_EQ(r[0].payor, "FIRST BANK  "); // trailing blanks kept
    // A payor longer than 30 makes the line longer than a record: it is none, and
    // the rest of its line is no new record either.
    EXPECT_FALSE(r[1].readable);
    EXPECT_EQ(r[1].raw, "10000200002000000500CHK002" + std::string(35, 'P'));
    EXPECT_FALSE(r[2].readable);
    EXPECT_EQ(r[2].raw, "100003ABCDE0000x0500CHK003BAD AMOUNT");
    EXPECT_TRUE(r[3].readable);
    EXPECT_EQ(r[3].payor, "");
    // The last line without its end is a record too, and a lone CR ends one.
    EXPECT_EQ(school::ReadMortgageRecords("100001    1000010000CHK001BANK").size(), 1u);
    EXPECT_EQ(school::ReadMortgageRecords("100001    1000010000CHK001BANK\r100002    2000010000CHK002BANK").size(),
              2u);
}

class MortgageCompanies : public SchoolBillsTest {
protected:
    school::frmMortgageCompanies &form = Instance<school::frmMortgageCompanies>();

    void SetUp() override
    {
        // Bill 2: School 10.00 (9.80 / 11.00) and Debt 5.00 (4.90 / 5.50); bill 3 paid.
        Execute("Update TCMaster set School = 10, SDiscount = 9.8, SPenalty = 11, School1 = 5, S1Discount = 4.9, "
                "S1Penalty = 5.5, Control = '100002' where BillNo = '    2'");
        Execute("Update TCMaster set School = 10, PayFlag = 'F', Control = '100003' where BillNo = '    3'");
        Execute("Update TCReceiptNum set ReceiptNum = 41");
        form.Show();
        form.Dir1.SetPath(database.folder());
    }
    void Run(const std::string &contents)
    {
        std::ofstream(database.folder() + "/payments.txt", std::ios::binary) << contents;
        form.File1.SetPath(database.folder());
        driver.SelectFile(form.File1, "payments.txt");
        driver.Click(form.cmdUpdate);
    }
    std::string Today() { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }
};

TEST_F(MortgageCompanies, GoodRecordsArePostedAndTheRestGoToTheErrorReport)
{
    Execute("Update TCMaster set LandUse = 'C', Payment1 = 33.34, Pay1Flag = 'P', PayFlag = 'I', "
            "Control = '100099' where BillNo = 'A0001'");
    dialogs.ExpectMessage({"Update Complete", kTitle, vbOKOnly});
    Run("10000100001000009800CHK001FIRST O'BANK\r\n" // bill 1 at its discount total
        "999999    2000001500CHK002SECOND BANK\r\n"    // control number is not the bill's
        "100003    3000001000CHK003THIRD BANK\r\n"     // paid already
        "100099A0001000010000CHK004FOURTH BANK\r\n"    // an installment paid
        "10000988888000001000CHK005FIFTH BANK\r\n"     // neither the bill nor the control number
        "NOT A RECORD\r\n"                             // cannot be read
        "100001    1000009800CHK006FIRST BANK\r\n"     // the same bill again: paid by now
        "10000299999000001650CHK007BY CONTROL\n"       // bill 2 found by its control, at penalty, LF only
        "100002    2000001400CHK008WRONG AMOUNT");     // bill 2 is paid by now
    EXPECT_FALSE(form.IsLoaded());

    EXPECT_EQ(Count("TCReceipt"), 2);
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 43);
    db::Recordset r = Query("Select * from TCReceipt where BillNo = ?", {kBill});
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Recnum"].text(), Today() + "0041");
    EXPECT_EQ(r["PayFlag"].text(), "D");
    EXPECT_EQ(r["School"].money(), Money("100"));
    EXPECT_EQ(r["SDiscount"].money(), Money("-2"));
    EXPECT_TRUE(r["SPenalty"].money().isZero());
    EXPECT_TRUE(r["Payment1"].money().isZero());
    EXPECT_EQ(r["Payor"].text(), "FIRST O'BANK");
    EXPECT_EQ(r["Checknum"].text(), "CHK001");
    EXPECT_EQ(r["DisbNum"].text(), "      ");
    EXPECT_EQ(r["Pay1Flag"].text(), " ");
    EXPECT_EQ(r["RDate"].toDate(), vb::Date::today());
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "D");
    db::Recordset p = Query("Select * from TCReceipt where BillNo = '    2'");
    ASSERT_FALSE(p.Eof());
    EXPECT_EQ(p["PayFlag"].text(), "P");
    EXPECT_EQ(p["SPenalty"].money(), Money("1"));
    EXPECT_EQ(p["S1Penalty"].money(), Money("0.5"));
    EXPECT_EQ(p["Recnum"].text(), Today() + "0042");

    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs()[0];
    EXPECT_EQ(job.deviceName, "Office Laser");
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts = Texts(job.pages[0]);
    auto has = [&texts](const std::string &t) { return std::count(texts.begin(), texts.end(), t); };
    EXPECT_EQ(has("Tax Collector Mortgage Company Error Report"), 1);
    EXPECT_EQ(has("School"), 1);
    EXPECT_EQ(has("Page:    1"), 1);
    for (const char *control : {"999999", "100003", "100099", "100009", "100001", "100002"})
        EXPECT_EQ(has(control), 1) << control;
    EXPECT_EQ(has("NOT A RECORD"), 1);
    EXPECT_EQ(has("88888"), 1);
    EXPECT_EQ(has("$14.00"), 1);
    // The amounts end where their heading ends, in 12 points not bold.
    const printing::Item *heading = job.pages[0].FindText("Amount");
    const printing::Item *amount = job.pages[0].FindText("$14.00");
    ASSERT_TRUE(heading && amount);
    EXPECT_NEAR(amount->x + amount->width, heading->x + heading->width, 1);
}

TEST_F(MortgageCompanies, AFileWithNothingToReportPrintsNothing)
{
    dialogs.ExpectMessage("Update Complete");
    Run("");
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(MortgageCompanies, NoPrinterOrNoFileStopsBeforeAnythingIsPosted)
{
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbCritical});
    Run("10000100001000009800CHK001FIRST BANK\r\n");
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 0);

    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    form.File1.SetListIndex(-1);
    dialogs.ExpectMessage({"Disk File From Mortgage Company Cannot Be Read", kTitle, vbExclamation});
    driver.Click(form.cmdUpdate);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 0);
}

TEST_F(MortgageCompanies, AFailingPostingStopsTheRunKeepingThePostingsBeforeIt)
{
    // Bill 2's receipt number is taken by a receipt the counter has passed over
    // and then none is free: the posting fails as a whole.
    Execute("Delete from TCReceiptNum");
    struct AnyMessage : DialogService {
        std::vector<std::string> prompts;
        int MsgBox(const std::string &prompt, int, const std::string &) override
        {
            prompts.push_back(prompt);
            return vbOK;
        }
        void ShowModal(Form &) override {}
    } any;
    DialogService *scripted = App().GetDialogService();
    App().SetDialogService(&any);
    Run("999999    2000001500CHK002SECOND BANK\r\n"
        "10000100001000009800CHK001FIRST BANK\r\n");
    App().SetDialogService(scripted);
    dialogs.Verify();
    ASSERT_EQ(any.prompts.size(), 1u);
    EXPECT_EQ(MessageLines(any.prompts[0])[0].rfind("The update stopped at bill 1", 0), 0u);
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    // The refusal of the first record is printed, then where the run stopped.
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    std::vector<std::string> texts = Texts(printing::RecordedJobs()[0].pages.at(0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "999999"), 1);
    EXPECT_EQ(texts.back().rfind("The update stopped at record 2 (bill 1): ", 0), 0u);
    EXPECT_TRUE(form.IsLoaded());
}

} // namespace
